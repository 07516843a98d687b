#include "PopGrowthDocument.h"

#include "Alerts.h"
#include "FineTunePanel.h"
#include "Resources.h"
#include "TrialsWindow.h"
#include "ui_PopGrowthDocument.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>

#include <cmath>
#include <memory>

namespace popgrowth = orvane::popgrowth;

namespace {

constexpr int kStochasticRow = 1;

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// What a field shows for a double: the shortest text that reads back as the same number, in plain
// decimals unless the number is extreme.
QString fieldText(double v) {
    const double magnitude = std::fabs(v);
    const bool plain = magnitude == 0 || (magnitude >= 1e-9 && magnitude < 1e15);
    return QString::number(v, plain ? 'f' : 'g', QLocale::FloatingPointShortest);
}

QString cellText(const orvane::Value& cell) {
    if (const std::string* s = cell.string())
        return fromStd(*s);
    if (cell.isNumber())
        return QString::number(cell.toReal(), 'g', 10);
    return {};
}

} // namespace

PopGrowthDocument::PopGrowthDocument() = default;

PopGrowthDocument::~PopGrowthDocument() {
    delete ui;
}

orvane::popgrowth::LogSink PopGrowthDocument::log() const {
    return [](const std::string& line) { qWarning("%s", line.c_str()); };
}

// --- The parameters window ------------------------------------------------------------------------------

void PopGrowthDocument::setupParametersWindow(QWidget* content) {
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
    for (QLineEdit* field :
         {ui->timeIntervalsTextField, ui->initialPopulationTextField, ui->rateOfIncreaseTextField,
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

    // The trials table: the six columns recognised by title as the core knows them.
    auto window = std::make_unique<TrialsWindow>(
        this,
        TrialsWindow::Outlets{ui->multipleTrialsWindow, ui->multipleTrialsResultsTable, ui->trialCountLabel,
                              ui->saveMenuPopUpButton},
        popgrowth::multipleTrialsColumnTitles(),
        [this](std::span<const orvane::DictionaryPtr> rows, int row, const std::string& title) {
            return cellText(popgrowth::multipleTrialsCell(rows, row, title, log()));
        });
    window->setSaveNeedsRows(true);
    // Wide enough for the six columns with two noisy values.
    window->window()->resize(860, 360);
    QTableView* table = window->table();
    // The noise texts ("0.050±0.100 (Normally distributed)") take the room they need, on one line.
    table->setWordWrap(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setMinimumSectionSize(72);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    window->addSaveAction(ui->saveMultipleTrialsTableAsTextMenuItem,
                          [this] { saveMultipleTrialsTableAsText(); });
    setTrialsWindow(std::move(window));
}

void PopGrowthDocument::windowControllerDidLoadNib() {
    // The sheet belongs to the parameters window, outside the content whose edits modify the document:
    // what counts is what OK confirms.
    _fineTunePanel = new FineTunePanel(parametersWindow());
    connect(_fineTunePanel, &FineTunePanel::settingsChanged, this, [this] { setModified(true); });
    connect(ui->integratorSettingsButton, &QPushButton::clicked, _fineTunePanel,
            &FineTunePanel::showFineTunePanel);
    OrvaneDocument::windowControllerDidLoadNib();
}

void PopGrowthDocument::makeWindowControllers() {
    const bool made = parametersWindow() != nullptr;
    OrvaneDocument::makeWindowControllers();
    // The deterministic/stochastic choice is not part of the file: switching it changes nothing to save.
    if (!made && ui) {
        disconnect(ui->deterministicButton, &QAbstractButton::clicked, this, nullptr);
        disconnect(ui->stochasticButton, &QAbstractButton::clicked, this, nullptr);
    }
}

bool PopGrowthDocument::isStochastic() const {
    return _stochasticDeterministicMatrix && _stochasticDeterministicMatrix->checkedId() == kStochasticRow;
}

void PopGrowthDocument::setStochastic(bool stochastic) {
    if (!ui)
        return;
    (stochastic ? ui->stochasticButton : ui->deterministicButton)->setChecked(true);
    doGrowWindow();
}

void PopGrowthDocument::synchronizeParamsToUserInterface() {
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

void PopGrowthDocument::synchronizeUserInterfaceToParams() {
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
    showDistribution(ui->rateOfIncreaseErrorDistributionPopUpButton,
                     params.rateOfIncreaseErrorDistributionType);
    showDistribution(ui->carryingCapacityErrorDistributionPopUpButton,
                     params.carryingCapacityErrorDistributionType);

    const bool logistic = params.modelType == orvane::kModelLogistic;
    ui->rateOfIncreaseErrorTextField->setEnabled(params.rateOfIncreaseErrorDistributionType !=
                                                 orvane::kDistributionFixed);
    // K and its noise mean nothing to the exponential model.
    ui->carryingCapacityErrorTextField->setEnabled(logistic && params.carryingCapacityErrorDistributionType !=
                                                                   orvane::kDistributionFixed);
    ui->carryingCapacityErrorDistributionPopUpButton->setEnabled(logistic);

    // Each button from its own test: an unknown model code leaves both off.
    _modelSelectionMatrix->setExclusive(false);
    ui->exponentialButton->setChecked(params.modelType == orvane::kModelExponential);
    ui->logisiticButton->setChecked(logistic);
    _modelSelectionMatrix->setExclusive(true);

    for (QWidget* w :
         {static_cast<QWidget*>(ui->growthTimeLagTextField), static_cast<QWidget*>(ui->growthTimeLagLabel),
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

void PopGrowthDocument::doGrowWindow() {
    if (!ui)
        return;
    const bool stochastic = isStochastic();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->errorSizeHeading), static_cast<QWidget*>(ui->distributionHeading),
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

QStringList PopGrowthDocument::argumentsForEvaluator() {
    return stringList(params.argumentsForEvaluator(isStochastic(), settings()));
}

QString PopGrowthDocument::parametersReport() {
    return fromStd(params.parametersReport(settings()));
}

QString PopGrowthDocument::titleForPlotWindow() {
    return fromStd(popgrowth::titleForPlotWindow(displayName().toStdString()));
}

void PopGrowthDocument::helpButton() {
    openHelp();
}

// --- The document file ----------------------------------------------------------------------------------

QByteArray PopGrowthDocument::dataOfType(const QString&) {
    synchronizeParamsToUserInterface();
    return recordImage(params);
}

bool PopGrowthDocument::readFromData(const QByteArray& data, const QString&, QString* error) {
    if (!readRecordImage(data, params, error))
        return false;
    synchronizeUserInterfaceToParams();
    return true;
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList PopGrowthDocument::batchParameterNames() const {
    QStringList names = stringList(orvane::PopGrowthParameters::fieldNames());
    names << QStringLiteral("stochastic");
    return names;
}

bool PopGrowthDocument::setBatchParameter(const QString& name, const QString& value, QString* error) {
    if (name == QLatin1String("stochastic")) {
        if (value != QLatin1String("0") && value != QLatin1String("1")) {
            if (error)
                *error = QStringLiteral("stochastic needs 0 (deterministic) or 1 (stochastic), not \"%1\".")
                             .arg(value);
            return false;
        }
        setStochastic(value == QLatin1String("1"));
        return true;
    }
    return setRecordField(params, name, value, error);
}

QList<OrvaneDocument::ExportFile> PopGrowthDocument::batchExports() {
    const std::vector<orvane::DictionaryPtr> rows = trialRecords();
    if (rows.empty())
        return {};
    return {{QStringLiteral("Trials.txt"),
             QByteArray::fromStdString(popgrowth::multipleTrialsText(rows, log()))}};
}

// --- Results --------------------------------------------------------------------------------------------

void PopGrowthDocument::finishCalculation() {
    const QByteArray output = evaluatorOutput().toLatin1();
    popgrowth::Calculation c =
        popgrowth::finishCalculation(std::string_view(output.constData(), output.size()), params, settings());
    for (const orvane::DictionaryPtr& trial : c.trials)
        trials().emplace_back(trial);
    if (c.dataMissing) {
        if (TrialsWindow* window = trialsWindow())
            window->calculationFinished(false);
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
    if (TrialsWindow* window = trialsWindow())
        window->calculationFinished(c.showMultipleTrialsWindow);
}

double PopGrowthDocument::finalPopulationInTrialIndex(int index) {
    return popgrowth::finalPopulationInTrialIndex(trialRecords(), index, log());
}

double PopGrowthDocument::finalTimeInTrialIndex(int index) {
    return popgrowth::finalTimeInTrialIndex(trialRecords(), index, log());
}

int PopGrowthDocument::doublingTimeInTrialIndex(int index) {
    return popgrowth::doublingTimeInTrialIndex(trialRecords(), index, log());
}

// --- The multiple-trials window -------------------------------------------------------------------------

void PopGrowthDocument::saveMultipleTrialsTableAsText() {
    TrialsWindow* window = trialsWindow();
    const QString path =
        window ? window->askForTablePath(QStringLiteral("txt"), QStringLiteral("Text (*.txt)")) : QString();
    if (!path.isEmpty())
        writeMultipleTrialsTable(path);
}

bool PopGrowthDocument::writeMultipleTrialsTable(const QString& path) {
    const QByteArray contents =
        QByteArray::fromStdString(popgrowth::multipleTrialsText(trialRecords(), log()));
    return TrialsWindow::writeTable(multipleTrialsWindow(), path, contents);
}
