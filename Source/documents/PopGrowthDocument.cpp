/*
 * Ties the population growth record and its window to the orvane::popgrowth functions, which do
 * the computing. The deterministic or stochastic choice lives in the window's buttons;
 * argumentsForEvaluator copies it to _runStochastic when a run starts, and interpretResult,
 * interpretTrials and analysisLines use that copy, so it must be called before them. A click on a
 * model, mode or distribution synchronizes record and window; showControls then sets the enabled
 * states from the record and doGrowWindow the visible ones from the buttons. The last plot record
 * also carries the reports of its calculation.
 */
#include "PopGrowthDocument.h"

#include "PopGrowthAnalysis.h"
#include "RecordKeys.h"
#include "TrialStream.h"
#include "TrialsWindow.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QLabel>

namespace popgrowth = orvane::popgrowth;

namespace {
// The button id that isStochastic looks for. A group with no button checked reports -1 and so
// counts as deterministic.
constexpr int kStochasticRow = 1;
}

PopGrowthDocument::PopGrowthDocument() = default;

PopGrowthDocument::~PopGrowthDocument() = default;

// Passing the message as an argument of "%s" keeps a percent sign in it from being read as a
// format.
orvane::LogSink PopGrowthDocument::log() const {
    return [](const std::string& line) { qWarning("%s", line.c_str()); };
}

// --- The parameters window ------------------------------------------------------------------------------

void PopGrowthDocument::setupControls() {
    // Without explicit ids Qt hands out negative ones, and the comparison with kStochasticRow
    // would never match.
    ui->stochasticDeterministicMatrix->setId(ui->deterministicButton, 0);
    ui->stochasticDeterministicMatrix->setId(ui->stochasticButton, kStochasticRow);

    // Fields wide enough for "0000000.0000", all of one width so the column lines up.
    const int fieldWidth = numberFieldWidth(*ui->timeIntervalsTextField);
    for (QLineEdit* field :
         {ui->timeIntervalsTextField, ui->initialPopulationTextField, ui->rateOfIncreaseTextField,
          ui->rateOfIncreaseErrorTextField, ui->growthTimeLagTextField, ui->carryingCapacityTextField,
          ui->carryingCapacityErrorTextField, ui->numberOfTrialsTextField})
        field->setFixedWidth(fieldWidth);
    labelsExplainAsTheirFields(ui->timeIntervalsTextField->window());

    // The choices that change what applies re-show the record at once.
    auto resync = [this] { synchronizeParametersAndUserInterface(); };
    // idClicked and activated report user actions, not setChecked or setCurrentIndex. Showing the
    // record in these widgets therefore does not start another resync, but code that changes them
    // must refresh the window itself, as setStochastic does.
    connect(ui->modelSelectionMatrix, &QButtonGroup::idClicked, this, resync);
    connect(ui->stochasticDeterministicMatrix, &QButtonGroup::idClicked, this, resync);
    connect(ui->rateOfIncreaseErrorDistributionPopUpButton, &QComboBox::activated, this, resync);
    connect(ui->carryingCapacityErrorDistributionPopUpButton, &QComboBox::activated, this, resync);
}

void PopGrowthDocument::windowControllerDidLoadNib() {
    if (TrialsWindow* window = trialsWindow()) {
        window->setSaveNeedsRows(true);
        // Wide enough for the six columns with two noisy values.
        window->window()->resize(860, 360);
        QTableView* table = window->table();
        // The noise texts ("0.050±0.100 (Normally distributed)") take the room they need, on one line.
        table->setWordWrap(false);
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // A lower bound for the content widths: a column whose texts need 40 pixels still gets 72.
        table->horizontalHeader()->setMinimumSectionSize(72);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    RecordDocument::windowControllerDidLoadNib();
}

// Null until the window is built, like the other group below; callers have to check.
QButtonGroup* PopGrowthDocument::modelSelectionMatrix() const {
    return ui ? ui->modelSelectionMatrix : nullptr;
}

QButtonGroup* PopGrowthDocument::stochasticDeterministicMatrix() const {
    return ui ? ui->stochasticDeterministicMatrix : nullptr;
}

// Without a window the answer is false, so a run started then is deterministic.
bool PopGrowthDocument::isStochastic() const {
    return ui && ui->stochasticDeterministicMatrix->checkedId() == kStochasticRow;
}

// The choice is kept only in the buttons, so with no window there is nothing to set. setChecked
// does not emit idClicked, hence the direct call to doGrowWindow to bring the noise columns in
// line.
void PopGrowthDocument::setStochastic(bool stochastic) {
    if (!ui)
        return;
    (stochastic ? ui->stochasticButton : ui->deterministicButton)->setChecked(true);
    doGrowWindow();
}

// Reads the model and distributions from params, not from the widgets, so the record must be up to
// date first. For a logistic model with a fixed K, the error field is disabled but its
// distribution pop-up stays enabled, so that another distribution can be picked; for the
// exponential model both are off.
void PopGrowthDocument::showControls() {
    const bool logistic = params.modelType == orvane::kModelLogistic;
    // The noise on r applies to both models, so only its distribution counts here.
    ui->rateOfIncreaseErrorTextField->setEnabled(params.rateOfIncreaseErrorDistributionType !=
                                                 orvane::kDistributionFixed);
    // K and its noise mean nothing to the exponential model.
    ui->carryingCapacityErrorTextField->setEnabled(logistic && params.carryingCapacityErrorDistributionType !=
                                                                   orvane::kDistributionFixed);
    ui->carryingCapacityErrorDistributionPopUpButton->setEnabled(logistic);
    for (QWidget* w :
         {static_cast<QWidget*>(ui->growthTimeLagTextField), static_cast<QWidget*>(ui->growthTimeLagLabel),
          static_cast<QWidget*>(ui->carryingCapacityTextField),
          static_cast<QWidget*>(ui->carryingCapacityLabel), static_cast<QWidget*>(ui->timeToKCheckBox)})
        w->setEnabled(logistic);
    doGrowWindow();
}

// Visibility follows the buttons alone and is separate from the enabled states: a noise field can
// be visible yet disabled when its distribution is fixed.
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
        // The content shrinks or grows first, since hidden widgets no longer count in its layout;
        // the window then fits itself to the new size.
        window->centralWidget()->adjustSize();
        window->adjustSize();
    }
}

// The choice is stored before the arguments are built from it, so the evaluator and the later
// interpretation work with the same mode even if a button is clicked during the run.
QStringList PopGrowthDocument::argumentsForEvaluator() {
    _runStochastic = isStochastic();
    return stringList(params.argumentsForEvaluator(_runStochastic, settings()));
}

QString PopGrowthDocument::parametersReport() {
    return QString::fromStdString(params.parametersReport(settings()));
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList PopGrowthDocument::extraBatchParameterNames() const {
    return {QStringLiteral("stochastic")};
}

// Accepts exactly "0" or "1"; "true", "01" or an empty text is refused and leaves the buttons as
// they were. The error pointer may be null.
bool PopGrowthDocument::setExtraBatchParameter(const QString& name, const QString& value, QString* error) {
    if (value != QLatin1String("0") && value != QLatin1String("1")) {
        // Both values go into one arg call, so a "%1" inside the refused text is not replaced in
        // turn. The value 2 for stochastic ends in: not "2".
        if (error)
            *error =
                QStringLiteral("%1 needs 0 (deterministic) or 1 (stochastic), not \"%2\".").arg(name, value);
        return false;
    }
    setStochastic(value == QLatin1String("1"));
    return true;
}

// --- Results --------------------------------------------------------------------------------------------

std::optional<orvane::TrialCalculation> PopGrowthDocument::interpretResult(std::string_view output) {
    return popgrowth::finishCalculation(output, params, settings(), _runStochastic);
}

orvane::AnalysisLines PopGrowthDocument::analysisLines(const orvane::TrialCalculation* calculation) {
    if (!calculation)
        return {};
    // As the run was made, whatever the buttons say now.
    return popgrowth::analysis(params, _runStochastic, calculation->runTrials, settings());
}

// The rows to reserve come from the time span and the point step. Earlier trials are reduced by
// the same popgrowth::compactTrial that the document's own compactTrial calls.
std::unique_ptr<orvane::TrialStream> PopGrowthDocument::makeTrialStream() {
    auto stream = std::make_unique<orvane::TrialStream>(
        orvane::TrialStream::Layout::Table, nullptr,
        orvane::rowsToReserve(orvane::rowsOverTime(params.timeIntervals, params.pointStep)));
    stream->compactEarlierTrials(&popgrowth::compactTrial);
    return stream;
}

std::optional<orvane::TrialCalculation>
PopGrowthDocument::interpretTrials(std::vector<orvane::DictionaryPtr> trials,
                                   std::string_view engineMessages) {
    // The vector is given up here; the mode is the one stored at the start, as in interpretResult.
    return popgrowth::finishCalculation(std::move(trials), params, settings(), _runStochastic,
                                        engineMessages);
}

// The empty check guards first(), which must not be called on an empty list.
orvane::DictionaryPtr PopGrowthDocument::populationResults() const {
    return hasPlotData() && !plotWindowController()->plots().isEmpty()
               ? plotWindowController()->plots().first()
               : nullptr;
}

// Taken from the plot record, not made anew from params, so later edits in the window do not
// change it. No plot, or a plot without this entry, gives an empty string.
QString PopGrowthDocument::lastParametersReport() const {
    const orvane::DictionaryPtr plot = populationResults();
    const std::string* s = plot ? orvane::readString(*plot, orvane::keys::parametersReport) : nullptr;
    return s ? QString::fromStdString(*s) : QString();
}

QString PopGrowthDocument::lastResultsReport() const {
    const orvane::DictionaryPtr plot = populationResults();
    const std::string* s = plot ? orvane::readString(*plot, orvane::keys::resultsReport) : nullptr;
    return s ? QString::fromStdString(*s) : QString();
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

// --- The multiple-trials table --------------------------------------------------------------------------

std::vector<std::string> PopGrowthDocument::multipleTrialsColumnTitles() const {
    return popgrowth::multipleTrialsColumnTitles();
}

std::string PopGrowthDocument::multipleTrialsCellText(std::span<const orvane::DictionaryPtr> rows, int row,
                                                      const std::string& title) {
    // The cell is asked for by column title, so the titles passed in must be those from
    // multipleTrialsColumnTitles.
    return popgrowth::multipleTrialsCellText(rows, row, title, settings(), log());
}

// The writer captures this for its log, so the list must not be used after the document is gone.
QList<OrvaneDocument::TrialsExport> PopGrowthDocument::multipleTrialsExports() {
    return {{QStringLiteral("saveMultipleTrialsTableAsTextMenuItem"), QStringLiteral("txt"),
             QStringLiteral("Text (*.txt)"), [this](std::span<const orvane::DictionaryPtr> rows) {
                 return popgrowth::multipleTrialsText(rows, log());
             }}};
}
