#include "PopGrowthDocument.h"

#include "Alerts.h"
#include "FineTunePanel.h"
#include "NumberText.h"
#include "Resources.h"
#include "ShellHooks.h"
#include "ui_PopGrowthDocument.h"

#include <QAbstractTableModel>
#include <QButtonGroup>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <climits>
#include <cmath>

namespace popgrowth = orvane::popgrowth;

namespace {

constexpr int kStochasticRow = 1;

QString fromStd(const std::string& s)
{
    return QString::fromStdString(s);
}

// What a field shows for a double: the shortest text that reads back as the same number, in plain
// decimals unless the number is extreme.
QString fieldText(double v)
{
    const double magnitude = std::fabs(v);
    const bool plain = magnitude == 0 || (magnitude >= 1e-9 && magnitude < 1e15);
    return QString::number(v, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

// Fields read like the engine reads its words: the leading number, 0 when there is none.
int intOf(const QLineEdit* field)
{
    return orvane::leadingInt(field->text().toStdString());
}

double realOf(const QLineEdit* field)
{
    return orvane::leadingReal(field->text().toStdString());
}

QString cellText(const orvane::Value& cell)
{
    if (const std::string* s = cell.string())
        return fromStd(*s);
    if (cell.isNumber())
        return QString::number(cell.toReal(), 'g', 10);
    return {};
}

} // namespace

// The trials table: one row per trial record, the six columns recognised by title as the core knows them.
class PopGrowthDocument::TrialsTableModel : public QAbstractTableModel {
public:
    TrialsTableModel(PopGrowthDocument* document, QObject* parent) : QAbstractTableModel(parent), _document(document) {}

    void reload()
    {
        beginResetModel();
        _rows = _document->trialRecords();
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(std::min<std::size_t>(_rows.size(), INT_MAX));
    }

    int columnCount(const QModelIndex& parent = {}) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(popgrowth::multipleTrialsColumnTitles().size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.column() >= columnCount())
            return {};
        if (role == Qt::DisplayRole) {
            const std::string& title = popgrowth::multipleTrialsColumnTitles()[static_cast<std::size_t>(index.column())];
            return cellText(popgrowth::multipleTrialsCell(_rows, index.row(), title, _document->log()));
        }
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Vertical)
            return section + 1;
        if (section < 0 || section >= columnCount())
            return {};
        return fromStd(popgrowth::multipleTrialsColumnTitles()[static_cast<std::size_t>(section)]);
    }

private:
    PopGrowthDocument* _document;
    std::vector<orvane::DictionaryPtr> _rows;
};

PopGrowthDocument::PopGrowthDocument() = default;

PopGrowthDocument::~PopGrowthDocument()
{
    delete _multipleTrialsWindow;
    delete ui;
}

orvane::popgrowth::LogSink PopGrowthDocument::log() const
{
    return [](const std::string& line) { qWarning("%s", line.c_str()); };
}

// --- The parameters window ------------------------------------------------------------------------------

void PopGrowthDocument::setupParametersWindow(QWidget* content)
{
    initOrvaneResources();
    ui = new Ui::PopGrowthDocument;
    ui->setupUi(content);

    _modelSelectionMatrix = new QButtonGroup(content);
    _modelSelectionMatrix->addButton(ui->exponentialButton, orvane::kModelExponential);
    _modelSelectionMatrix->addButton(ui->logisiticButton, orvane::kModelLogistic);
    _stochasticDeterministicMatrix = new QButtonGroup(content);
    _stochasticDeterministicMatrix->addButton(ui->deterministicButton, 0);
    _stochasticDeterministicMatrix->addButton(ui->stochasticButton, kStochasticRow);

    // Fields wide enough for "0000000.0000", all of one width so the column lines up.
    const int fieldWidth = content->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")) + 12;
    for (QLineEdit* field : {ui->timeIntervalsTextField, ui->initialPopulationTextField, ui->rateOfIncreaseTextField,
                             ui->rateOfIncreaseErrorTextField, ui->growthTimeLagTextField, ui->carryingCapacityTextField,
                             ui->carryingCapacityErrorTextField, ui->numberOfTrialsTextField})
        field->setFixedWidth(fieldWidth);
    // A parameter's label explains it as its field does.
    for (QLabel* label : content->findChildren<QLabel*>())
        if (QWidget* buddy = label->buddy(); buddy && label->toolTip().isEmpty())
            label->setToolTip(buddy->toolTip());
    // The busy indicator keeps its place while hidden, so the buttons do not move.
    QSizePolicy busyPolicy = ui->progressIndicator->sizePolicy();
    busyPolicy.setRetainSizeWhenHidden(true);
    ui->progressIndicator->setSizePolicy(busyPolicy);

    // The choices that change what applies re-show the record at once.
    auto resync = [this] { synchronizeParametersAndUserInterface(); };
    connect(_modelSelectionMatrix, &QButtonGroup::idClicked, this, resync);
    connect(_stochasticDeterministicMatrix, &QButtonGroup::idClicked, this, resync);
    connect(ui->rateOfIncreaseErrorDistributionPopUpButton, &QComboBox::activated, this, resync);
    connect(ui->carryingCapacityErrorDistributionPopUpButton, &QComboBox::activated, this, resync);

    // The trials window is a window of its own, not a child of the parameters window.
    _multipleTrialsWindow = ui->multipleTrialsWindow;
    addOwnedWindow(_multipleTrialsWindow);
    _multipleTrialsWindow->setParent(nullptr, Qt::Window);
    _multipleTrialsWindow->setAttribute(Qt::WA_DeleteOnClose, false);
    // Wide enough for the six columns with two noisy values.
    _multipleTrialsWindow->resize(860, 360);
    _multipleTrialsWindow->installEventFilter(this);
    _trialsModel = new TrialsTableModel(this, _multipleTrialsWindow);
    QTableView* table = ui->multipleTrialsResultsTable;
    table->setModel(_trialsModel);
    // The noise texts ("0.050±0.100 (Normally distributed)") take the room they need, on one line.
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setMinimumSectionSize(72);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto* saveMenu = new QMenu(_multipleTrialsWindow);
    saveMenu->addAction(ui->saveMultipleTrialsTableAsTextMenuItem);
    ui->saveMenuPopUpButton->setMenu(saveMenu);
    connect(ui->saveMultipleTrialsTableAsTextMenuItem, &QAction::triggered, this,
            &PopGrowthDocument::saveMultipleTrialsTableAsText);
    ShellHooks::installMenus(_multipleTrialsWindow);
    reloadMultipleTrialsTable();
}

void PopGrowthDocument::windowControllerDidLoadNib()
{
    // The sheet belongs to the parameters window, outside the content whose edits modify the document:
    // what counts is what OK confirms.
    _fineTunePanel = new FineTunePanel(parametersWindow());
    connect(_fineTunePanel, &FineTunePanel::settingsChanged, this, [this] { setModified(true); });
    connect(ui->integratorSettingsButton, &QPushButton::clicked, _fineTunePanel, &FineTunePanel::showFineTunePanel);
    OrvaneDocument::windowControllerDidLoadNib();
}

void PopGrowthDocument::makeWindowControllers()
{
    const bool made = parametersWindow() != nullptr;
    OrvaneDocument::makeWindowControllers();
    // The deterministic/stochastic choice is not part of the file: switching it changes nothing to save.
    if (!made && ui) {
        disconnect(ui->deterministicButton, &QAbstractButton::clicked, this, nullptr);
        disconnect(ui->stochasticButton, &QAbstractButton::clicked, this, nullptr);
    }
}

bool PopGrowthDocument::isStochastic() const
{
    return _stochasticDeterministicMatrix && _stochasticDeterministicMatrix->checkedId() == kStochasticRow;
}

void PopGrowthDocument::setStochastic(bool stochastic)
{
    if (!ui)
        return;
    (stochastic ? ui->stochasticButton : ui->deterministicButton)->setChecked(true);
    doGrowWindow();
}

void PopGrowthDocument::synchronizeParamsToUserInterface()
{
    if (!ui)
        return;
    params.timeIntervals = realOf(ui->timeIntervalsTextField);
    params.initialPopulation = realOf(ui->initialPopulationTextField);
    params.rateOfIncrease = realOf(ui->rateOfIncreaseTextField);
    params.rateOfIncreaseErrorSize = realOf(ui->rateOfIncreaseErrorTextField);
    params.growthTimeLag = realOf(ui->growthTimeLagTextField);
    params.carryingCapacity = realOf(ui->carryingCapacityTextField);
    params.carryingCapacityErrorSize = realOf(ui->carryingCapacityErrorTextField);
    params.numberOfTrials = intOf(ui->numberOfTrialsTextField);
    // An item index outside 0…2 (a record from a file showing an unknown code) keeps the record's code.
    if (const int i = ui->rateOfIncreaseErrorDistributionPopUpButton->currentIndex(); i >= 0)
        params.rateOfIncreaseErrorDistributionType = i;
    if (const int i = ui->carryingCapacityErrorDistributionPopUpButton->currentIndex(); i >= 0)
        params.carryingCapacityErrorDistributionType = i;
    if (const int model = _modelSelectionMatrix->checkedId(); model >= 0)
        params.modelType = model;
    params.differenceEquation = ui->differenceEquationCheckBox->isChecked() ? 1 : 0;
    params.timeToK = ui->timeToKCheckBox->isChecked() ? 1 : 0;
    params.deriveMultipleTrials();
    if (_fineTunePanel) {
        params.integratorType = _fineTunePanel->integratorType();
        params.pointStep = _fineTunePanel->pointStep();
    }
}

void PopGrowthDocument::synchronizeUserInterfaceToParams()
{
    if (!ui)
        return;
    ui->timeIntervalsTextField->setText(fieldText(params.timeIntervals));
    ui->initialPopulationTextField->setText(fieldText(params.initialPopulation));
    ui->rateOfIncreaseTextField->setText(fieldText(params.rateOfIncrease));
    ui->rateOfIncreaseErrorTextField->setText(fieldText(params.rateOfIncreaseErrorSize));
    ui->growthTimeLagTextField->setText(fieldText(params.growthTimeLag));
    ui->carryingCapacityTextField->setText(fieldText(params.carryingCapacity));
    ui->carryingCapacityErrorTextField->setText(fieldText(params.carryingCapacityErrorSize));
    ui->numberOfTrialsTextField->setText(QString::number(params.numberOfTrials));
    // An unknown code selects no item.
    auto showDistribution = [](QComboBox* popUp, int code) {
        popUp->setCurrentIndex(code >= 0 && code < popUp->count() ? code : -1);
    };
    showDistribution(ui->rateOfIncreaseErrorDistributionPopUpButton, params.rateOfIncreaseErrorDistributionType);
    showDistribution(ui->carryingCapacityErrorDistributionPopUpButton, params.carryingCapacityErrorDistributionType);

    const bool logistic = params.modelType == orvane::kModelLogistic;
    ui->rateOfIncreaseErrorTextField->setEnabled(params.rateOfIncreaseErrorDistributionType != orvane::kDistributionFixed);
    // K and its noise mean nothing to the exponential model.
    ui->carryingCapacityErrorTextField->setEnabled(
        logistic && params.carryingCapacityErrorDistributionType != orvane::kDistributionFixed);
    ui->carryingCapacityErrorDistributionPopUpButton->setEnabled(logistic);

    // Each button from its own test: an unknown model code leaves both off.
    _modelSelectionMatrix->setExclusive(false);
    ui->exponentialButton->setChecked(params.modelType == orvane::kModelExponential);
    ui->logisiticButton->setChecked(logistic);
    _modelSelectionMatrix->setExclusive(true);

    for (QWidget* w : {static_cast<QWidget*>(ui->growthTimeLagTextField), static_cast<QWidget*>(ui->growthTimeLagLabel),
                       static_cast<QWidget*>(ui->carryingCapacityTextField),
                       static_cast<QWidget*>(ui->carryingCapacityLabel), static_cast<QWidget*>(ui->timeToKCheckBox)})
        w->setEnabled(logistic);

    ui->differenceEquationCheckBox->setChecked(params.differenceEquation != 0);
    ui->timeToKCheckBox->setChecked(params.timeToK != 0);

    if (_fineTunePanel) {
        _fineTunePanel->setIntegratorType(params.integratorType);
        _fineTunePanel->setPointStep(params.pointStep);
    }
    doGrowWindow();
}

void PopGrowthDocument::doGrowWindow()
{
    if (!ui)
        return;
    const bool stochastic = isStochastic();
    for (QWidget* w : {static_cast<QWidget*>(ui->errorSizeHeading), static_cast<QWidget*>(ui->distributionHeading),
                       static_cast<QWidget*>(ui->rateOfIncreaseErrorTextField),
                       static_cast<QWidget*>(ui->rateOfIncreaseErrorDistributionPopUpButton),
                       static_cast<QWidget*>(ui->carryingCapacityErrorTextField),
                       static_cast<QWidget*>(ui->carryingCapacityErrorDistributionPopUpButton)})
        w->setVisible(stochastic);
    // The content's layout fixes its size; the window takes it now, keeping its position.
    if (QMainWindow* window = parametersWindow()) {
        window->centralWidget()->adjustSize();
        window->adjustSize();
    }
}

QStringList PopGrowthDocument::argumentsForEvaluator()
{
    QStringList args;
    for (const std::string& word : params.argumentsForEvaluator(isStochastic(), settings()))
        args << fromStd(word);
    return args;
}

QString PopGrowthDocument::parametersReport()
{
    return fromStd(params.parametersReport(settings()));
}

QString PopGrowthDocument::titleForPlotWindow()
{
    return fromStd(popgrowth::titleForPlotWindow(displayName().toStdString()));
}

QString PopGrowthDocument::titleForMultipleTrialsWindow() const
{
    return fromStd(orvane::multipleTrialsWindowTitle(displayName().toStdString()));
}

void PopGrowthDocument::helpButton()
{
    openHelp();
}

void PopGrowthDocument::updateWindowTitles()
{
    OrvaneDocument::updateWindowTitles();
    if (_multipleTrialsWindow)
        _multipleTrialsWindow->setWindowTitle(titleForMultipleTrialsWindow());
}

// --- The document file ----------------------------------------------------------------------------------

QByteArray PopGrowthDocument::dataOfType(const QString&)
{
    synchronizeParamsToUserInterface();
    const auto bytes = params.toBytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool PopGrowthDocument::readFromData(const QByteArray& data, const QString&, QString* error)
{
    std::string why;
    const auto record = orvane::PopGrowthParameters::fromBytes(std::string_view(data.constData(), data.size()), &why);
    if (!record) {
        if (error)
            *error = fromStd(why);
        return false;
    }
    params = *record;
    synchronizeUserInterfaceToParams();
    return true;
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList PopGrowthDocument::batchParameterNames() const
{
    QStringList names;
    for (const std::string& name : orvane::PopGrowthParameters::fieldNames())
        names << fromStd(name);
    names << QStringLiteral("stochastic");
    return names;
}

bool PopGrowthDocument::setBatchParameter(const QString& name, const QString& value, QString* error)
{
    if (name == QLatin1String("stochastic")) {
        if (value != QLatin1String("0") && value != QLatin1String("1")) {
            if (error)
                *error = QStringLiteral("stochastic needs 0 (deterministic) or 1 (stochastic), not \"%1\".").arg(value);
            return false;
        }
        setStochastic(value == QLatin1String("1"));
        return true;
    }
    std::string why;
    if (params.setField(name.toStdString(), value.toStdString(), &why))
        return true;
    if (error)
        *error = fromStd(why);
    return false;
}

QList<OrvaneDocument::ExportFile> PopGrowthDocument::batchExports()
{
    const std::vector<orvane::DictionaryPtr> rows = trialRecords();
    if (rows.empty())
        return {};
    return {{QStringLiteral("Trials.txt"), QByteArray::fromStdString(popgrowth::multipleTrialsText(rows, log()))}};
}

// --- Results --------------------------------------------------------------------------------------------

void PopGrowthDocument::finishCalculation()
{
    // The completion of a result ends the watch on the trials window; this calculation may start it again.
    _watchingMultipleTrialsWindowClose = false;

    const QByteArray output = evaluatorOutput().toLatin1();
    popgrowth::Calculation c =
        popgrowth::finishCalculation(std::string_view(output.constData(), output.size()), params, settings());
    for (const orvane::DictionaryPtr& trial : c.trials)
        trials().emplace_back(trial);
    if (c.dataMissing) {
        reloadMultipleTrialsTable();
        Alerts::show(documentWindow(), QString::fromLatin1(orvane::kDataMissingMessage),
                     QString::fromLatin1(orvane::kDataMissingInformative));
        return;
    }

    _populationResults = c.plot;
    _parametersReport = fromStd(c.parametersReport);
    _resultsReport = fromStd(c.resultsReport);
    auto plots = orvane::makeList();
    plots->emplace_back(c.plot);
    presentPlots(plots);

    updateWindowTitles();
    if (c.showMultipleTrialsWindow) {
        _watchingMultipleTrialsWindowClose = true;
        showMultipleTrialsWindow();
    }
    reloadMultipleTrialsTable();
}

std::vector<orvane::DictionaryPtr> PopGrowthDocument::trialRecords()
{
    std::vector<orvane::DictionaryPtr> records;
    const orvane::List& list = trials();
    records.reserve(list.size());
    for (const orvane::Value& v : list)
        records.push_back(v.dictionaryPtr());
    return records;
}

double PopGrowthDocument::finalPopulationInTrialIndex(int index)
{
    return popgrowth::finalPopulationInTrialIndex(trialRecords(), index, log());
}

double PopGrowthDocument::finalTimeInTrialIndex(int index)
{
    return popgrowth::finalTimeInTrialIndex(trialRecords(), index, log());
}

int PopGrowthDocument::doublingTimeInTrialIndex(int index)
{
    return popgrowth::doublingTimeInTrialIndex(trialRecords(), index, log());
}

// --- The multiple-trials window -------------------------------------------------------------------------

QTableView* PopGrowthDocument::multipleTrialsResultsTable() const
{
    return ui ? ui->multipleTrialsResultsTable : nullptr;
}

void PopGrowthDocument::showMultipleTrialsWindow()
{
    if (!_multipleTrialsWindow || !ShellHooks::windowsShown())
        return;
    _multipleTrialsWindow->show();
    _multipleTrialsWindow->raise();
    _multipleTrialsWindow->activateWindow();
}

void PopGrowthDocument::reloadMultipleTrialsTable()
{
    if (!_trialsModel)
        return;
    _trialsModel->reload();
    const int n = _trialsModel->rowCount();
    ui->trialCountLabel->setText(n == 0   ? QStringLiteral("No trials")
                                 : n == 1 ? QStringLiteral("1 trial")
                                          : QStringLiteral("%1 trials").arg(n));
    ui->saveMenuPopUpButton->setEnabled(n > 0);
}

bool PopGrowthDocument::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _multipleTrialsWindow && event->type() == QEvent::Close)
        windowWillClose();
    return OrvaneDocument::eventFilter(watched, event);
}

void PopGrowthDocument::windowWillClose()
{
    if (!_watchingMultipleTrialsWindowClose)
        return;
    trials().clear();
    reloadMultipleTrialsTable();
}

void PopGrowthDocument::saveMultipleTrialsTableAsText()
{
    QString folder = isUntitled() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                  : QFileInfo(fileName()).absolutePath();
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString proposed = fromStd(orvane::trialsFileName(displayName().toStdString())) +
                             QStringLiteral(".txt");

    QFileDialog dialog(_multipleTrialsWindow, QStringLiteral("Save Table"), folder, QStringLiteral("Text (*.txt)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the extension before it asks about replacing a file.
    dialog.setDefaultSuffix(QStringLiteral("txt"));
    dialog.selectFile(QDir(folder).filePath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    writeMultipleTrialsTable(dialog.selectedFiles().constFirst());
}

bool PopGrowthDocument::writeMultipleTrialsTable(const QString& path)
{
    const QByteArray contents = QByteArray::fromStdString(popgrowth::multipleTrialsText(trialRecords(), log()));
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size() && file.commit())
        return true;
    const QString reason = file.errorString();
    file.cancelWriting();
    Alerts::show(_multipleTrialsWindow, QString::fromLatin1(orvane::kSaveErrorMessage),
                 fromStd(orvane::saveErrorInformativeText(reason.toStdString())));
    return false;
}

void PopGrowthDocument::close()
{
    if (isClosed())
        return;
    if (_multipleTrialsWindow) {
        _multipleTrialsWindow->removeEventFilter(this);
        _multipleTrialsWindow->hide();
        _multipleTrialsWindow->deleteLater();
    }
    OrvaneDocument::close();
}
