/*
 * Shows and edits a matrix of cells held through a shared pointer, which the Qt model reads and
 * writes in place. A request from the table goes from the model's cellAt through
 * cellIndexOfColumn, which turns a column into a cell index, to the row in the matrix. Typed text
 * passes the delegate's key filter and then the model's setData; pasted text writes the cells
 * directly and resets the model once at the end. Code that changes the number of rows must reset
 * the model afterwards, as the model itself does not notice.
 */
#include "SimpleTableView.h"

#include "RecordLayout.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>
#include <functional>

namespace {

// White space around the number is dropped first, so " 12 " reads as 12. The editor's validator,
// the model's setData, the paste and the alignment of text cells ask here, so they agree on what a
// number is.
std::optional<double> numberOfText(const QString& text) {
    const std::string s = text.trimmed().toStdString();
    return orvane::finiteNumberText(s);
}

// Qt counts rows and columns in int; a larger size is cut to INT_MAX, as a plain conversion could
// turn negative.
int clampedInt(std::size_t n) {
    return n > static_cast<std::size_t>(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

// Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3. A cell that is neither
// text nor number gives an empty string.
QString textOfCell(const orvane::Value& v) {
    if (const std::string* s = v.string())
        return QString::fromStdString(*s);
    if (const std::int32_t* i = v.integer())
        return QString::number(*i);
    if (const double* d = v.real())
        return QString::number(*d, 'g', 15);
    return QString();
}

// A number keeps the kind of the cell it replaces where it can: a whole number stays an integer in an
// integer cell (the starting counts of a new row).
orvane::Value numberCell(const orvane::Value& old, double number) {
    // In an integer cell 3 stays an integer, while 2.5 and 3e9 become doubles. The range is tested
    // before the cast, since casting a double that does not fit is undefined.
    if (old.integer() && number == std::trunc(number) && std::fabs(number) <= INT32_MAX)
        return orvane::Value(static_cast<std::int32_t>(number));
    return orvane::Value(number);
}

// Typing is free; only a number is acceptable, so Return on anything else keeps the editor open.
class NumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Intermediate rather than Invalid: a line edit rejects keystrokes that make its text Invalid,
    // so "-" or "1e" could not be typed on the way to "-1" or "1e5".
    State validate(QString& input, int&) const override {
        return numberOfText(input) ? Acceptable : Intermediate;
    }
};

// Makes the cell editors and keeps one open while a committing key meets text that is not a
// number. An editor that loses the focus commits without such a key, so the model's setData checks
// the text again.
class NumberCellDelegate : public QStyledItemDelegate {
public:
    using Refused = std::function<void(const QString& text, const QModelIndex& index)>;
    NumberCellDelegate(QObject* parent, Refused refused)
        : QStyledItemDelegate(parent), _refused(std::move(refused)) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(new NumberValidator(editor));
        // The editor is also the connection's context object, so the connection ends with it.
        QObject::connect(editor, &QLineEdit::textChanged, editor, [editor] { markEditor(editor); });
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QLineEdit*>(object);
        // Accepting the override only claims the key. Qt then sends it to the editor as a
        // KeyPress, which is handled below or by the base class.
        if (editor && event->type() == QEvent::ShortcutOverride) {
            // Return commits the cell and Esc cancels it, before a window's default button takes them.
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                event->accept();
                return true;
            }
        }
        if (editor && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Esc is not among these keys, so an edit can be cancelled whatever text the editor
            // holds.
            const bool commits =
                key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab;
            if (commits && !editor->hasAcceptableInput()) {
                // Marking comes first because it sets the tool tip text that showText reads next.
                markEditor(editor);
                QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), editor->toolTip(),
                                   editor);
                if (_refused)
                    _refused(editor->text(), currentIndex(editor));
                return true; // the editor stays open with its text
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Runs at each text change, so the colour and the tool tip go away as soon as the text becomes
    // a number.
    static void markEditor(QLineEdit* editor) {
        const bool ok = editor->hasAcceptableInput();
        editor->setStyleSheet(ok ? QString() : QStringLiteral("QLineEdit { background: #ffd8d8; }"));
        editor->setToolTip(ok ? QString() : QStringLiteral("Not a number: type a number such as 0.5 or 12"));
    }
    // The editor sits in the view's viewport, not directly in the view, so the search climbs the
    // parents. With no view above it the index is invalid.
    static QModelIndex currentIndex(QWidget* editor) {
        for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget())
            if (auto* view = qobject_cast<QAbstractItemView*>(w))
                return view->currentIndex();
        return {};
    }

    Refused _refused;
};

} // namespace

// The model over the view's data matrix: one model column per table column, each showing the cell the
// view has remembered for it.
class SimpleTableModel : public QAbstractTableModel {
public:
    explicit SimpleTableModel(SimpleTableView* view) : QAbstractTableModel(view), _view(view) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : _view->numberOfRows();
    }
    // Titles decide the count even when there are no rows. Without them the first row alone does,
    // so further cells of a longer row have no column.
    int columnCount(const QModelIndex& parent = {}) const override {
        if (parent.isValid())
            return 0;
        if (!_view->_titles.isEmpty())
            return _view->_titles.size();
        const auto& m = _view->_dataMatrix;
        return m && !m->empty() ? clampedInt(m->front().size()) : 0;
    }

    // Gives null for a hidden column that was remembered as showing nothing, and for a row too
    // short to have the cell: with three titles and a row of two cells, the third column has none.
    // The pointer leads into the matrix itself, so it must not be kept while rows are added or
    // removed.
    orvane::Value* cellAt(const QModelIndex& index) const {
        if (!index.isValid() || !_view->_dataMatrix || index.row() >= _view->numberOfRows())
            return nullptr;
        const int cell = _view->cellIndexOfColumn(index.column());
        orvane::TableRow& row = (*_view->_dataMatrix)[static_cast<std::size_t>(index.row())];
        if (cell < 0 || static_cast<std::size_t>(cell) >= row.size())
            return nullptr;
        return &row[static_cast<std::size_t>(cell)];
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const orvane::Value* v = cellAt(index);
        if (!v)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return textOfCell(*v);
        case Qt::TextAlignmentRole: {
            // A text that reads as a number, such as "0.5" from plot code, is aligned like a
            // number.
            const bool number = v->isNumber() || (v->string() && numberOfText(textOfCell(*v)));
            return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
        }
        case Qt::BackgroundRole:
            // A read-only cell looks like a label, not like a cell to type in.
            if (_view->_editable && _view->isCellReadOnly(_view->cellIndexOfColumn(index.column())))
                return _view->palette().color(QPalette::Window);
            return {};
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        orvane::Value* cell = cellAt(index);
        if (role != Qt::EditRole || !cell || !isEditable(index))
            return false;
        // The text is checked before the matrix is touched, so a refused edit leaves the old
        // value. An accepted one is written into the shared matrix, and the signals follow, so
        // their receivers find the new value there.
        const QString text = value.toString();
        const std::optional<double> number = numberOfText(text);
        if (!number) {
            _view->cellRefused(text, index.row(), index.column());
            return false;
        }
        *cell = numberCell(*cell, *number);
        emit dataChanged(index, index);
        _view->clearHint();
        emit _view->dataEdited();
        return true;
    }

    // A cell the user may change: the table is editable and the cell is not a read-only one.
    bool isEditable(const QModelIndex& index) const {
        // Asking cellAt as well keeps the editor from opening where the matrix has no cell to
        // write to.
        return _view->_editable && cellAt(index) &&
               !_view->isCellReadOnly(_view->cellIndexOfColumn(index.column()));
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (isEditable(index))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role == Qt::ToolTipRole && orientation == Qt::Horizontal && section < _view->_toolTips.size())
            return _view->_toolTips.at(section);
        if (role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal && section < _view->_titles.size())
            return _view->_titles.at(section);
        // Rows, and columns without a title, are numbered from 1. The hints take their column
        // names from here too.
        return QString::number(section + 1);
    }

    // For changes of shape: a reset makes the table drop its selection, its current cell and its
    // open editors.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // For changes of content or look only, so the selection stays. An empty table has no valid
    // corner cells to name, hence the test.
    void refresh() {
        if (rowCount() > 0 && columnCount() > 0)
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    }

private:
    SimpleTableView* _view;
};

SimpleTableView::SimpleTableView(QWidget* parent) : QWidget(parent) {
    _tableView = new QTableView(this);
    _tableView->setObjectName(QStringLiteral("tableView"));
    _model = new SimpleTableModel(this);
    _tableView->setModel(_model);
    // The key filter's refusals go to the same hint as those of the model's setData.
    _tableView->setItemDelegate(
        new NumberCellDelegate(this, [this](const QString& text, const QModelIndex& index) {
            cellRefused(text, index.row(), index.column());
        }));
    _tableView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The user may drag columns about; the remembered cells keep each column on its data.
    _tableView->horizontalHeader()->setSectionsMovable(true);
    _tableView->installEventFilter(this);

    _hintLabel = new QLabel(this);
    _hintLabel->setObjectName(QStringLiteral("hintLabel"));
    _hintLabel->setWordWrap(true);
    _hintLabel->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));
    _hintLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_tableView, 1);
    layout->addWidget(_hintLabel);
    // Comes last because it works on both the table view and the model.
    setEditable(true);
}

SimpleTableView::~SimpleTableView() {
    // The table asks its model for data while the widget base closes it, after this class's members are
    // gone: the table goes first.
    delete _tableView;
}

// ---- Columns -----------------------------------------------------------------------------------------

void SimpleTableView::setColumnTitles(const QStringList& titles) {
    _titles = titles;
    // Dropped before the reset, so that the table's next request for a cell maps the new columns
    // instead of using the old map.
    _cellOfColumn.reset();
    _model->reset();
}

void SimpleTableView::setColumnToolTips(const QStringList& toolTips) {
    _toolTips = toolTips;
    // Without columns the range would run from 0 to -1.
    if (const int count = _model->columnCount(); count > 0)
        emit _model->headerDataChanged(Qt::Horizontal, 0, count - 1);
}

void SimpleTableView::rememberColumns() {
    rememberColumnsQuietly();
    _model->refresh();
}

// Walks the header from left to right and numbers the visible columns. With columns A, B, C and B
// hidden, A gets cell 0, B gets -1 and C gets 1; with the order C, A, B, the map for A, B, C is 1,
// 2, 0.
void SimpleTableView::rememberColumnsQuietly() const {
    const QHeaderView* header = _tableView->horizontalHeader();
    const int count = _model->columnCount();
    std::vector<int> cells(static_cast<std::size_t>(count), -1);
    int position = 0;
    for (int visual = 0; visual < count; ++visual) {
        const int column = header->logicalIndex(visual);
        if (column >= 0 && column < count && !header->isSectionHidden(column))
            cells[static_cast<std::size_t>(column)] = position++;
    }
    _cellOfColumn = std::move(cells);
}

void SimpleTableView::ensureColumnsRemembered() const {
    // Columns named by titles are fixed; without titles they follow the data, one per cell.
    // Quietly: this runs inside the table's own requests.
    if (!_cellOfColumn && !_titles.isEmpty())
        rememberColumnsQuietly();
}

int SimpleTableView::cellIndexOfColumn(int column) const {
    ensureColumnsRemembered();
    if (column < 0)
        return -1;
    // Without a map, or past its end, a column shows the cell of its own number.
    if (_cellOfColumn && static_cast<std::size_t>(column) < _cellOfColumn->size())
        return (*_cellOfColumn)[static_cast<std::size_t>(column)];
    return column < _model->columnCount() ? column : -1;
}

int SimpleTableView::columnOfCell(int cell) const {
    if (cell < 0)
        return -1;
    const int count = _model->columnCount();
    for (int column = 0; column < count; ++column)
        if (cellIndexOfColumn(column) == cell)
            return column;
    return -1;
}

void SimpleTableView::setCellColumnHidden(int cell, bool hidden) {
    // Looking up the column remembers titled columns before any is hidden, so the hidden one keeps
    // its cell in the map and the same cell number can bring it back.
    const int column = columnOfCell(cell);
    if (column >= 0)
        _tableView->setColumnHidden(column, hidden);
}

void SimpleTableView::moveColumn(int fromPosition, int toPosition) {
    // Must come before the move: a map made afterwards would number the cells by the new order,
    // and the data would not move with its column.
    ensureColumnsRemembered();
    const int count = _model->columnCount();
    if (fromPosition >= 0 && toPosition >= 0 && fromPosition < count && toPosition < count)
        _tableView->horizontalHeader()->moveSection(fromPosition, toPosition);
}

void SimpleTableView::sizeToFit() {
    _tableView->resizeColumnsToContents();
}

// ---- The data ----------------------------------------------------------------------------------------

void SimpleTableView::setDataMatrix(const MatrixPtr& matrix) {
    // Only the pointer is compared, so rows changed inside the same matrix need reloadData.
    if (matrix && matrix == _dataMatrix)
        return;
    _dataMatrix = matrix;
    // The plot-code matrix is no longer what is shown; forgetting it lets the same one be set
    // again later.
    _shownPlotCodeMatrix.reset();
    reloadData();
}

void SimpleTableView::setDataMatrix(const orvane::MatrixPtr& matrix) {
    // Handled first: an expired weak pointer locks to null and would otherwise count as equal to a
    // null matrix.
    if (!matrix) {
        setDataMatrix(MatrixPtr());
        return;
    }
    // The weak pointer does not keep the plot's matrix alive, and once that is gone it locks to
    // null, so a new matrix at the same address is not taken for the old one.
    if (_shownPlotCodeMatrix.lock() == matrix)
        return;
    _dataMatrix = std::make_shared<orvane::TableMatrix>(orvane::tableMatrix::fromPlotCode(*matrix));
    _shownPlotCodeMatrix = matrix;
    reloadData();
}

void SimpleTableView::setDataMatrix(orvane::TableMatrix rows) {
    // The new pointer differs from the current one, so these rows are shown even when they equal
    // the old ones.
    setDataMatrix(std::make_shared<orvane::TableMatrix>(std::move(rows)));
}

int SimpleTableView::numberOfRows() const {
    return _dataMatrix ? clampedInt(_dataMatrix->size()) : 0;
}

void SimpleTableView::reloadData() {
    _model->reset();
}

QByteArray SimpleTableView::getData(QString* error) const {
    std::string why;
    // No matrix is written as one without rows. The caller's error text is touched only on
    // failure.
    const std::optional<std::string> bytes =
        orvane::tableMatrix::toBytes(_dataMatrix ? *_dataMatrix : orvane::TableMatrix{}, &why);
    if (!bytes) {
        if (error)
            *error = QString::fromStdString(why);
        return {};
    }
    return QByteArray::fromStdString(*bytes);
}

bool SimpleTableView::setData(const QByteArray& bytes, QString* error) {
    // The bytes are read into a separate matrix first, so a failure leaves the shown rows as they
    // were. Success does not emit dataEdited, which stands for the user's changes.
    std::string why;
    std::optional<orvane::TableMatrix> rows =
        orvane::tableMatrix::fromBytes(std::string_view(bytes.constData(), bytes.size()), &why);
    if (!rows) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    // The matrix keeps its identity: whoever shares it sees the new rows.
    if (!_dataMatrix)
        _dataMatrix = std::make_shared<orvane::TableMatrix>();
    *_dataMatrix = std::move(*rows);
    _shownPlotCodeMatrix.reset();
    reloadData();
    return true;
}

// ---- Editing -----------------------------------------------------------------------------------------

void SimpleTableView::setEditable(bool editable) {
    _editable = editable;
    _tableView->setEditTriggers(editable
                                    ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                          QAbstractItemView::AnyKeyPressed
                                    : QAbstractItemView::NoEditTriggers);
    _tableView->verticalHeader()->setVisible(editable);
    // The cells' flags and the background of read-only cells depend on this setting, so the table
    // must ask for them again.
    _model->reset();
}

void SimpleTableView::setCellReadOnly(int cell, bool readOnly) {
    // Removing first keeps a cell in the list once at most, however often it is set.
    _readOnlyCells.removeAll(cell);
    if (readOnly)
        _readOnlyCells << cell;
    _model->refresh();
}

// Adds to the matrix without telling the model, so the caller must call reloadData. This lets a
// paste add many rows and reset once.
bool SimpleTableView::appendNewRow() {
    if (!_dataMatrix)
        _dataMatrix = std::make_shared<orvane::TableMatrix>();
    if (_delegate) {
        // A delegate that returns nothing stops the row; the zeros below are not used in its
        // place.
        std::optional<orvane::TableRow> row = _delegate->newRowForTable(*this);
        if (!row)
            return false;
        _dataMatrix->push_back(std::move(*row));
        return true;
    }
    // Without a delegate a new row is as wide as the table, all zeros.
    std::size_t width = static_cast<std::size_t>(_model->columnCount());
    // With three titles and a first row of five cells the new row gets five zeros. With neither
    // titles nor rows the width is 0 and no row is added.
    if (!_dataMatrix->empty())
        width = std::max(width, _dataMatrix->front().size());
    if (width == 0)
        return false;
    _dataMatrix->push_back(orvane::TableRow(width, orvane::Value(0.0)));
    return true;
}

void SimpleTableView::addRow() {
    if (appendNewRow()) {
        reloadData();
        emit dataEdited();
    }
}

void SimpleTableView::removeSelectedRows() {
    if (!_dataMatrix)
        return;
    // The selection lists cells, not rows: three selected cells of row 2 put 2 into this list
    // three times, and the order is not sorted.
    std::vector<int> rows;
    for (const QModelIndex& index : _tableView->selectionModel()->selectedIndexes())
        rows.push_back(index.row());
    if (rows.empty())
        return;
    orvane::tableMatrix::removeRows(*_dataMatrix, std::move(rows));
    // The delegate is told before the reload, so changes it makes to the remaining rows show at
    // once.
    if (_delegate)
        _delegate->didRemoveRowsFromTable(*this);
    reloadData();
    emit dataEdited();
}

void SimpleTableView::paste() {
    pasteText(QApplication::clipboard()->text());
}

int SimpleTableView::pasteText(const QString& text) {
    if (!_editable)
        return 0;
    QString all = text;
    // Leaves plain line feeds where the text came with Windows line ends.
    all.remove(QLatin1Char('\r'));
    QStringList lines = all.split(QLatin1Char('\n'));
    // A closing line feed yields one empty last line, which would otherwise count as a further
    // row.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return 0;

    // The visible columns in the order shown: a spreadsheet's columns land where they are seen.
    ensureColumnsRemembered();
    const QHeaderView* header = _tableView->horizontalHeader();
    QList<int> columns;
    for (int visual = 0; visual < _model->columnCount(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!header->isSectionHidden(column))
            columns << column;
    }
    // Without a current cell the paste starts at the top left. If the current cell is in a hidden
    // column, indexOf gives -1, and max makes that the first visible column.
    const QModelIndex current = _tableView->currentIndex();
    const int firstRow = current.isValid() ? current.row() : 0;
    const int firstPosition = current.isValid() ? std::max<int>(0, columns.indexOf(current.column())) : 0;

    int set = 0;
    bool added = false;
    QStringList refused;
    for (int i = 0; i < lines.size(); ++i) {
        const int row = firstRow + i;
        bool haveRow = true;
        // With four rows and the current cell in the last, three pasted lines go to rows 3, 4 and
        // 5 counted from 0, so two rows are added. The row count comes straight from the matrix,
        // so the loop sees each new row before the model is reset.
        while (haveRow && row >= numberOfRows()) {
            haveRow = appendNewRow();
            added = added || haveRow;
        }
        // When no row can be added the remaining lines are dropped, and the cells already set
        // stay.
        if (!haveRow)
            break;
        const QStringList values = lines.at(i).split(QLatin1Char('\t'));
        for (int j = 0; j < values.size() && firstPosition + j < columns.size(); ++j) {
            const int column = columns.at(firstPosition + j);
            const QModelIndex index = _model->index(row, column);
            // Looked up afresh for each value, because appending rows can move the matrix's
            // storage.
            orvane::Value* cell = _model->cellAt(index);
            // The value meant for a read-only cell is skipped, not shifted, so the values after it
            // still land in their own columns.
            if (!cell || !_model->isEditable(index))
                continue;
            const std::optional<double> number = numberOfText(values.at(j));
            if (!number) {
                // The three-argument arg fills the places in one pass, so a "%2" inside the pasted
                // text stays as it is.
                refused << QStringLiteral("“%1” (row %2, %3)")
                               .arg(values.at(j).trimmed(), QString::number(row + 1),
                                    _model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
                continue;
            }
            *cell = numberCell(*cell, *number);
            ++set;
        }
    }
    reloadData();
    if (refused.isEmpty())
        clearHint();
    else
        showHint(QStringLiteral("Not pasted, as they are not numbers: %1.")
                     .arg(refused.join(QStringLiteral(", "))));
    // An added row is an edit even if none of its pasted values was accepted.
    if (set > 0 || added)
        emit dataEdited();
    return set;
}

// Both numbers count from 0 and the column is the model's; the hint shows the row from 1 and the
// column by its header.
void SimpleTableView::cellRefused(const QString& text, int row, int column) {
    showHint(QStringLiteral("“%1” is not a number: the cell in row %2, column %3 keeps its value.")
                 .arg(text.trimmed(), QString::number(row + 1),
                      _model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
}

// The label takes up room in the layout only while it is shown.
void SimpleTableView::showHint(const QString& text) {
    _hintLabel->setText(text);
    _hintLabel->show();
}

void SimpleTableView::clearHint() {
    _hintLabel->clear();
    _hintLabel->hide();
}

bool SimpleTableView::eventFilter(QObject* watched, QEvent* event) {
    // The paste key arrives twice: first as a ShortcutOverride, which is only claimed, then as the
    // KeyPress that pastes.
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    if (watched == _tableView && event->type() == QEvent::KeyPress && _editable &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete &&
        static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
        // Not a cell's editor (that takes its own keys): the table itself, with rows selected.
        removeSelectedRows();
        return true;
    }
    if (watched == _tableView && key && _editable &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        // The table takes the paste key before a window's Paste command does, which would find no text
        // field to paste into.
        if (event->type() == QEvent::ShortcutOverride)
            event->accept();
        else
            paste();
        return true;
    }
    // Other keys, and both of these in a table that is not editable, go on to the table's own
    // handling.
    return QWidget::eventFilter(watched, event);
}
