/*
 * Shows the document's trial records as a table in a separate top-level window, with a count label
 * and a Save menu. The document owns the trials: the model keeps its own list of the records,
 * taken afresh by reload(), and turns cells into text through the supplied callback. The end of a
 * calculation, a change of the save rule and a watched close all go through reload(), so table,
 * count and Save button change together. An event filter on the window catches its closing and
 * clears the document's trials.
 */
#include "TrialsWindow.h"

#include "Alerts.h"
#include "FileSaving.h"
#include "OrvaneDocument.h"
#include "ShellHooks.h"
#include "Trials.h"
#include "WindowPlacement.h"

#include <QAbstractTableModel>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStandardPaths>
#include <QTableView>
#include <QToolButton>

#include <algorithm>
#include <climits>

// One row per trial record, the columns recognised by title as the core knows them.
class TrialsWindow::TableModel : public QAbstractTableModel {
public:
    TableModel(OrvaneDocument* document, std::vector<std::string> titles, CellText cellText, QObject* parent)
        : QAbstractTableModel(parent), _document(document), _titles(std::move(titles)),
          _cellText(std::move(cellText)) {}

    // The records are fetched between the reset calls because the row count may change; views drop
    // their old indexes instead of using them on the new list.
    void reload() {
        beginResetModel();
        _rows = _document->trialRecords();
        endResetModel();
    }

    void setAlignment(int column, Qt::Alignment alignment) {
        if (column < 0)
            return;
        // Columns skipped over get the right-aligned default: setting column 2 first grows the
        // list to three, with 0 and 1 at kRight.
        if (static_cast<std::size_t>(column) >= _alignments.size())
            _alignments.resize(static_cast<std::size_t>(column) + 1, kRight);
        _alignments[static_cast<std::size_t>(column)] = alignment;
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        // Qt counts rows in int, so the size is capped before the cast. A valid parent is a cell,
        // and cells in a table have no children.
        return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(_rows.size(), INT_MAX));
    }

    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(_titles.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.column() >= columnCount())
            return {};
        const auto column = static_cast<std::size_t>(index.column());
        if (role == Qt::DisplayRole)
            return _cellText(_rows, index.row(), _titles[column]);
        if (role == Qt::TextAlignmentRole)
            return (column < _alignments.size() ? _alignments[column] : kRight).toInt();
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        if (section < 0 || section >= columnCount())
            return {};
        return QString::fromStdString(_titles[static_cast<std::size_t>(section)]);
    }

private:
    static constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

    OrvaneDocument* _document;
    std::vector<std::string> _titles;
    CellText _cellText;
    std::vector<Qt::Alignment> _alignments;
    std::vector<orvane::DictionaryPtr> _rows;
};

TrialsWindow::TrialsWindow(OrvaneDocument* document, const Outlets& outlets,
                           const std::vector<std::string>& columnTitles, CellText cellText)
    : _document(document), _window(outlets.multipleTrialsWindow), _table(outlets.multipleTrialsResultsTable),
      _countLabel(outlets.trialCountLabel), _saveButton(outlets.saveMenuPopUpButton) {
    // A window of its own, not a child of the parameters window.
    document->addOwnedWindow(_window);
    _window->setParent(nullptr, Qt::Window);
    // Closing only hides the window, so a later show() can bring the same one back with its table.
    _window->setAttribute(Qt::WA_DeleteOnClose, false);
    _window->installEventFilter(this);
    _model = new TableModel(document, columnTitles, std::move(cellText), _window);
    _table->setModel(_model);
    // Headers are sized for their plain titles: set in bold for a selected row, they were cut.
    _table->horizontalHeader()->setHighlightSections(false);
    _table->verticalHeader()->setHighlightSections(false);
    ShellHooks::installMenus(_window);
    reload();
}

TrialsWindow::~TrialsWindow() {
    // The pointer is null if the window was deleted before. Otherwise the filter goes first, so
    // the deletion sends no events to this half-destroyed object.
    if (_window)
        _window->removeEventFilter(this);
    delete _window;
}

QMainWindow* TrialsWindow::window() const {
    return _window;
}

QTableView* TrialsWindow::table() const {
    return _table;
}

void TrialsWindow::setColumnAlignment(int column, Qt::Alignment alignment) {
    _model->setAlignment(column, alignment);
}

void TrialsWindow::setSaveNeedsRows(bool needsRows) {
    _saveNeedsRows = needsRows;
    reload();
}

void TrialsWindow::addSaveAction(QAction* action, std::function<void()> save) {
    QMenu* menu = _saveButton->menu();
    if (!menu) {
        menu = new QMenu(_window);
        _saveButton->setMenu(menu);
    }
    menu->addAction(action);
    // The document is the connection's context: once it is destroyed, the action no longer calls
    // save.
    connect(action, &QAction::triggered, _document, std::move(save));
}

void TrialsWindow::show() {
    if (!_window || !ShellHooks::windowsShown())
        return;
    // Only the first placed show sets a position; later shows leave the window where the user
    // moved it. Without a parameters window _placed stays false, and the next show tries again.
    if (!_placed)
        placeBelowParametersWindow();
    _window->show();
    _window->raise();
    _window->activateWindow();
}

void TrialsWindow::placeBelowParametersWindow() {
    const QMainWindow* parameters = _document->parametersWindow();
    if (!parameters)
        return;
    // Where it covers neither that window nor the plot.
    _placed = true;
    // The window's own frame counts too: placed by its inner height alone, its bottom went off-screen.
    const QRect frame = parameters->frameGeometry();
    // bottom() is the last row inside the frame: with a top of 100 and a height of 400 it is 499,
    // so the window is asked to start at 515, leaving 15 free rows.
    WindowPlacement::keepOnScreen(_window, QPoint(frame.left(), frame.bottom() + 16));
}

void TrialsWindow::reload() {
    if (!_model)
        return;
    _model->reload();
    const int n = _model->rowCount();
    if (_countLabel)
        _countLabel->setText(n == 0   ? QStringLiteral("No trials")
                             : n == 1 ? QStringLiteral("1 trial")
                                      : QStringLiteral("%1 trials").arg(n));
    if (_saveNeedsRows && _saveButton)
        _saveButton->setEnabled(n > 0);
}

void TrialsWindow::calculationFinished(bool showWindow) {
    _watchingClose = showWindow;
    if (showWindow)
        show();
    reload();
}

void TrialsWindow::close() {
    if (!_window)
        return;
    // With the filter gone, this way of closing cannot clear the document's trials. deleteLater()
    // waits for the event loop, so this may be called from one of the window's own handlers.
    _window->removeEventFilter(this);
    _window->hide();
    _window->deleteLater();
}

bool TrialsWindow::eventFilter(QObject* watched, QEvent* event) {
    // This empties the document's own trials, then reload() brings the table, count and button in
    // line. The base class returns false, so the window still closes.
    if (watched == _window && event->type() == QEvent::Close && _watchingClose) {
        _document->trials().clear();
        reload();
    }
    return QObject::eventFilter(watched, event);
}

QString TrialsWindow::askForTablePath(const QString& extension, const QString& filter) {
    FileSaving::Request request;
    request.title = QStringLiteral("Save Table");
    request.preferredFolder =
        _document->isUntitled() ? QString() : QFileInfo(_document->fileName()).absolutePath();
    // The extension is passed without its dot: "csv" gives a name ending in ".csv".
    request.proposedName =
        QString::fromStdString(orvane::trialsFileName(_document->displayName().toStdString())) + u'.' +
        extension;
    request.filter = filter;
    request.defaultSuffix = extension;
    return FileSaving::askForSaveLocation(_window, request);
}

bool TrialsWindow::writeTable(QWidget* window, const QString& path, const QByteArray& contents) {
    const FileSaving::Result saved = FileSaving::saveAtomically(path, contents);
    if (!saved.ok)
        Alerts::show(window, QString::fromLatin1(orvane::kSaveErrorMessage),
                     QString::fromStdString(orvane::saveErrorInformativeText(saved.error.toStdString())));
    return saved.ok;
}
