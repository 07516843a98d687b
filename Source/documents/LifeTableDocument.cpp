#include "LifeTableDocument.h"

#include "LifeTableAnalysis.h"
#include "NumberFieldValidator.h"
#include "NumberText.h"
#include "Resources.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMainWindow>
#include <QTableView>

#include <cmath>

namespace {

using namespace orvane;

// Whether two tables show the same: as many rows, and cells of the same value.
bool sameCells(const TableMatrix& a, const TableMatrix& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t r = 0; r < a.size(); ++r) {
        if (a[r].size() != b[r].size())
            return false;
        for (std::size_t c = 0; c < a[r].size(); ++c)
            if (tableMatrix::cellReal(a[r], c) != tableMatrix::cellReal(b[r], c))
                return false;
    }
    return true;
}

// The rows the table shows at first, and how many it shows before the window is made taller.
constexpr int kVisibleRows = 6;

} // namespace

LifeTableDocument::LifeTableDocument() : params(LifeTableParameters::newDocument()) {
}

LifeTableDocument::~LifeTableDocument() {
    // The base deletes the window after this part of the document is gone: nothing in it may call here.
    if (QMainWindow* window = parametersWindow()) {
        for (QObject* o : window->findChildren<QObject*>())
            disconnect(o, nullptr, this, nullptr);
        if (ui)
            ui->inputTableParent->setDelegate(nullptr);
    }
}

QTableView* LifeTableDocument::inputTableView() const {
    return ui ? ui->inputTableParent->tableView() : nullptr;
}

// --- The parameters window ------------------------------------------------------------------------------

void LifeTableDocument::setupParametersWindow(QWidget* content) {
    initOrvaneResources();
    ui = std::make_unique<Ui::LifeTableDocument>();
    ui->setupUi(content);

    SimpleTableView* table = ui->inputTableParent;
    table->setDelegate(this);
    table->setEditable(true);
    table->setColumnTitles({QStringLiteral("x"), QStringLiteral("N"), QStringLiteral("l"),
                            QStringLiteral("px err"), QStringLiteral("m"), QStringLiteral("mx err")});
    table->setColumnToolTips(
        {QStringLiteral("x, the age group, numbered from 0 by the row's position"),
         QStringLiteral("N, how many individuals of this age there are at the start of the projection (a "
                        "whole number)"),
         QStringLiteral("l, survivorship: the fraction of the newborn still alive at this age (1 at age 0, "
                        "falling with age)"),
         QStringLiteral("px err, the error size of the survival rate px = l(x+1)/l(x): each period px varies "
                        "at random by up to this much either way"),
         QStringLiteral("m, fecundity: the offspring one individual of this age has per period"),
         QStringLiteral("mx err, the error size of the fecundity m: each period m varies at random by up to "
                        "this much either way")});
    // The age index is the row's position: the calculation does not read it.
    table->setCellReadOnly(kAgeIndexColumn, true);
    // All six columns are there now: the error columns keep their cells while hidden.
    table->rememberColumns();

    QTableView* view = table->tableView();
    // Arrows move between cells, Tab moves on to the next control (in a cell's editor Tab moves to the
    // next cell); the age column labels the rows.
    view->setTabKeyNavigation(false);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    view->horizontalHeader()->setHighlightSections(false);
    view->setMinimumHeight(view->horizontalHeader()->sizeHint().height() +
                           kVisibleRows * view->verticalHeader()->defaultSectionSize() +
                           2 * view->frameWidth());
    table->setFocusProxy(view);
    ui->inputTableLabel->setBuddy(view);
    QWidget::setTabOrder(view, ui->addRowButton);

    const int fieldWidth =
        ui->timePeriodsField->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 12;
    ui->timePeriodsField->setFixedWidth(fieldWidth);
    NumberFieldValidator::install(ui->timePeriodsField, true);

    connect(ui->addRowButton, &QPushButton::clicked, table, [this, table] {
        table->addRow();
        // The new row becomes the current one, ready to be typed into.
        QTableView* v = table->tableView();
        const int row = table->numberOfRows() - 1;
        const int column = table->columnOfCell(kStartingCountColumn);
        if (row >= 0 && column >= 0)
            v->setCurrentIndex(v->model()->index(row, column));
        updateRemoveButton();
    });
    connect(ui->removeRowsButton, &QPushButton::clicked, table, [this, table] {
        table->removeSelectedRows();
        updateRemoveButton();
    });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LifeTableDocument::updateRemoveButton);
    connect(view->model(), &QAbstractItemModel::modelReset, this, [this] {
        updateRemoveButton();
        showFirstCountCell();
    });
    // Rows added or removed change the document as edits of cells do.
    connect(table, &SimpleTableView::dataEdited, this, [this] { setModified(true); });
    // The error columns follow the box at once.
    connect(ui->stochasticButton, &QCheckBox::clicked, this,
            [this] { synchronizeParametersAndUserInterface(); });
    updateRemoveButton();
}

void LifeTableDocument::windowControllerDidLoadNib() {
    OrvaneDocument::windowControllerDidLoadNib();
    if (QMainWindow* window = parametersWindow()) {
        // Room for six rows with the error columns shown; the table grows with the window.
        const QSize hint = window->sizeHint();
        window->resize(std::max(hint.width(), 480), hint.height());
    }
}

void LifeTableDocument::showFirstCountCell() {
    // Typing into the table starts in a cell that takes it: the age index does not.
    QTableView* view = inputTableView();
    const int column = ui->inputTableParent->columnOfCell(kStartingCountColumn);
    if (!view->currentIndex().isValid() && view->model()->rowCount() > 0 && column >= 0)
        view->selectionModel()->setCurrentIndex(view->model()->index(0, column),
                                                QItemSelectionModel::NoUpdate);
}

void LifeTableDocument::updateRemoveButton() {
    if (!ui)
        return;
    const QItemSelectionModel* selection = inputTableView()->selectionModel();
    ui->removeRowsButton->setEnabled(selection && selection->hasSelection());
}

void LifeTableDocument::synchronizeParamsToUserInterface() {
    if (!ui)
        return;
    const SimpleTableView::MatrixPtr& rows = ui->inputTableParent->dataMatrix();
    params.lifeTable = rows ? *rows : TableMatrix{};
    params.timePeriods = static_cast<int>(NumberFieldValidator::read(ui->timePeriodsField));
    params.stochasticity = ui->stochasticButton->isChecked() ? 1 : 0;
}

void LifeTableDocument::synchronizeUserInterfaceToParams() {
    if (!ui)
        return;
    ui->timePeriodsField->setText(QString::fromStdString(fieldText(params.timePeriods)));
    ui->stochasticButton->setChecked(params.stochasticity != 0);
    const int stochastic = params.stochasticity != 0 ? 1 : 0;
    if (_inputTableStochasticity != stochastic) {
        showErrorColumns(stochastic != 0);
        _inputTableStochasticity = stochastic;
    }
    // Showing the same rows again would only lose the current cell and the selection.
    SimpleTableView* table = ui->inputTableParent;
    if (!table->dataMatrix())
        table->setDataMatrix(params.lifeTable);
    else if (!sameCells(*table->dataMatrix(), params.lifeTable)) {
        *table->dataMatrix() = params.lifeTable;
        table->reloadData();
    }
}

void LifeTableDocument::showErrorColumns(bool shown) {
    // Hidden columns keep their place, so the order stays x, N, l, px err, m, mx err (or wherever the
    // user moved them); the columns share the table's width.
    SimpleTableView* table = ui->inputTableParent;
    table->setCellColumnHidden(kSurvivalErrorColumn, !shown);
    table->setCellColumnHidden(kFecundityErrorColumn, !shown);
}

QStringList LifeTableDocument::argumentsForEvaluator() {
    _calculated = params;
    return stringList(params.argumentsForEvaluator());
}

QString LifeTableDocument::parametersReport() {
    return QString::fromStdString(params.parametersReport());
}

orvane::AnalysisLines LifeTableDocument::analysisLines(const orvane::TrialCalculation*) {
    return lifetable::analysis(_calculated ? *_calculated : params, evaluatorOutput());
}

std::string LifeTableDocument::generatePlotCode() {
    // The reports describe the run: the window may have changed while it ran.
    return (_calculated ? *_calculated : params).generatedPlotCode(evaluatorOutput());
}

// --- The input table ------------------------------------------------------------------------------------

std::optional<TableRow> LifeTableDocument::newRowForTable(SimpleTableView& table) {
    return LifeTableParameters::newRowForTable(table.dataMatrix() ? *table.dataMatrix() : TableMatrix{});
}

void LifeTableDocument::didRemoveRowsFromTable(SimpleTableView& table) {
    if (table.dataMatrix())
        LifeTableParameters::didRemoveRowsFromTable(*table.dataMatrix());
}

// --- The file -------------------------------------------------------------------------------------------

QByteArray LifeTableDocument::dataOfType(const QString&) {
    synchronizeParamsToUserInterface();
    std::string why;
    const std::optional<std::string> bytes = params.toBytes(&why);
    if (!bytes)
        qWarning("The life table cannot be written: %s", why.c_str()); // every row has six cells
    return bytes ? QByteArray::fromStdString(*bytes) : QByteArray();
}

bool LifeTableDocument::readFromData(const QByteArray& data, const QString&, QString* error) {
    std::string why;
    std::optional<LifeTableParameters> read =
        LifeTableParameters::fromBytes(std::string_view(data.constData(), std::size_t(data.size())), &why);
    if (!read) {
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }
    read->randomSeed = params.randomSeed;
    params = std::move(*read);
    synchronizeUserInterfaceToParams();
    return true;
}

qsizetype LifeTableDocument::minimumFileSize() const {
    return qsizetype(LifeTableParameters::kHeaderSize + tableMatrix::kHeaderSize);
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList LifeTableDocument::batchParameterNames() const {
    return stringList(LifeTableParameters::fieldNames());
}

bool LifeTableDocument::setBatchParameter(const QString& name, const QString& value, QString* error) {
    std::string why;
    if (params.setField(name.toStdString(), value.toStdString(), &why))
        return true;
    if (error)
        *error = QString::fromStdString(why);
    return false;
}
