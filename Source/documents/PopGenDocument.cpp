/*
 * Ties the population genetics record and its window to the orvane::popgen functions, which do the
 * computing. A run starts in argumentsForEvaluator, which builds the arguments from params and
 * settings(). Its result comes back either as one text through interpretResult or as trials
 * through interpretTrials, for which makeTrialStream supplies the stream; both end in
 * popgen::finishCalculation. The trial queries, table cells and exports then work on finished
 * trials and, where they need a setting, read it at the time of the call. In the window, two check
 * boxes decide which fields are enabled.
 */
#include "PopGenDocument.h"

#include "PopGenAnalysis.h"
#include "TrialStream.h"
#include "TrialsWindow.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

namespace popgen = orvane::popgen;

PopGenDocument::PopGenDocument() = default;

PopGenDocument::~PopGenDocument() = default;

// The message goes through "%s" so that a percent sign in it is printed and not taken as a format.
// The sink captures nothing, so it does not depend on the document's lifetime.
orvane::LogSink PopGenDocument::log() const {
    return [](const std::string& line) { qWarning("%s", line.c_str()); };
}

// --- The parameters window ------------------------------------------------------------------------------

void PopGenDocument::setupControls() {
    // One column of labels and one of fields across the three boxes.
    const QList<QLabel*> labels{ui->generationsLabel,       ui->alleleAFrequencyLabel,
                                ui->genotypeAAFitnessLabel, ui->genotypeAaFitnessLabel,
                                ui->genotypeaaFitnessLabel, ui->populationSizeLabel,
                                ui->numberOfTrialsLabel};
    // The widest label sets the minimum for the whole column: size hints of 80, 120 and 95 pixels
    // give each label at least 120.
    int labelWidth = 0;
    for (const QLabel* label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    // Measured in the field's own font, so the room for twelve characters follows the font size.
    const int fieldWidth =
        ui->generationsTextField->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000"));
    for (QLineEdit* field :
         {ui->generationsTextField, ui->alleleAFrequencyTextField, ui->genotypeAAFitnessTextField,
          ui->genotypeAaFitnessTextField, ui->genotypeaaFitnessTextField, ui->populationSizeTextField,
          ui->numberOfTrialsTextField})
        field->setFixedWidth(fieldWidth);

    // toggled fires only when a box changes state. Setting a box to the state it already has runs
    // neither slot, which is why showControls calls both itself.
    connect(ui->selectionCheckBox, &QCheckBox::toggled, this, &PopGenDocument::selectionToggle);
    connect(ui->driftCheckBox, &QCheckBox::toggled, this, &PopGenDocument::driftToggle);
}

void PopGenDocument::showControls() {
    selectionToggle();
    driftToggle();
}

void PopGenDocument::windowControllerDidLoadNib() {
    // The outcome column centred; the table fills its window.
    if (QTableView* table = multipleTrialsResultsTable()) {
        table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
        table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    // The outcome has to stay the last title, since its column is found as the count less one:
    // five titles would give column 4.
    if (TrialsWindow* window = trialsWindow())
        window->setColumnAlignment(static_cast<int>(popgen::multipleTrialsColumnTitles().size()) - 1,
                                   Qt::AlignCenter);
    RecordDocument::windowControllerDidLoadNib();
}

// Only enables or disables: the text in the fields is left alone when the box goes off. Before the
// window is built there is no ui and the call does nothing.
void PopGenDocument::selectionToggle() {
    if (!ui)
        return;
    const bool on = ui->selectionCheckBox->isChecked();
    // The casts give the braced list one element type; labels and fields have different pointer
    // types, from which none could be deduced.
    for (QWidget* w : {static_cast<QWidget*>(ui->genotypeAAFitnessLabel),
                       static_cast<QWidget*>(ui->genotypeAAFitnessTextField),
                       static_cast<QWidget*>(ui->genotypeAaFitnessLabel),
                       static_cast<QWidget*>(ui->genotypeAaFitnessTextField),
                       static_cast<QWidget*>(ui->genotypeaaFitnessLabel),
                       static_cast<QWidget*>(ui->genotypeaaFitnessTextField)})
        w->setEnabled(on);
}

// The number of trials goes with the population size: with drift off, both are disabled, whatever
// the selection box says.
void PopGenDocument::driftToggle() {
    if (!ui)
        return;
    const bool on = ui->driftCheckBox->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(ui->populationSizeLabel), static_cast<QWidget*>(ui->populationSizeTextField),
          static_cast<QWidget*>(ui->numberOfTrialsLabel), static_cast<QWidget*>(ui->numberOfTrialsTextField)})
        w->setEnabled(on);
}

QStringList PopGenDocument::argumentsForEvaluator() {
    return stringList(params.argumentsForEvaluator(settings()));
}

QString PopGenDocument::parametersReport() {
    return QString::fromStdString(params.parametersReport(settings()));
}

// --- Results --------------------------------------------------------------------------------------------

std::optional<orvane::TrialCalculation> PopGenDocument::interpretResult(std::string_view output) {
    return popgen::finishCalculation(output, params, settings());
}

orvane::AnalysisLines PopGenDocument::analysisLines(const orvane::TrialCalculation* calculation) {
    if (!calculation)
        return {};
    // Trials are judged at the comment's threshold, whether or not the run stopped there.
    return popgen::analysis(params, calculation->runTrials, settings().popGeneticsFixationLossThreshold);
}

// The cast comes before the addition, so the sum is made in double: 100 generations pass 101 to
// rowsToReserve.
std::unique_ptr<orvane::TrialStream> PopGenDocument::makeTrialStream() {
    // Generation 0 and each generation after it.
    auto stream =
        std::make_unique<orvane::TrialStream>(orvane::TrialStream::Layout::GeneticsAndFitness, nullptr,
                                              orvane::rowsToReserve(double(params.generations) + 1));
    // The analysis judges each trial of the run on its whole course; the document drops it afterwards.
    stream->compactEarlierTrials(
        [](orvane::Dictionary& trial) { orvane::compactTrial(trial, orvane::popGenKeys::frequency1Data); });
    return stream;
}

std::optional<orvane::TrialCalculation>
PopGenDocument::interpretTrials(std::vector<orvane::DictionaryPtr> trials, std::string_view engineMessages) {
    // The trials are moved on, not copied, so the vector must not be used after this call.
    return popgen::finishCalculation(std::move(trials), params, settings(), engineMessages);
}

// Null answers both a document without plot data and an index past the last plot: with three
// plots, index 3 gives null. The plot window controller is asked only when hasPlotData() holds.
orvane::DictionaryPtr PopGenDocument::resultsPlot(popgen::PlotIndex index) const {
    const QList<orvane::DictionaryPtr> plots =
        hasPlotData() ? plotWindowController()->plots() : QList<orvane::DictionaryPtr>();
    return index < plots.size() ? plots[index] : nullptr;
}

int PopGenDocument::timeToFixOrLossInTrialIndex(int index) {
    return popgen::timeToFixOrLossInTrialIndex(trialRecords(), index, log());
}

// The verdict depends on the threshold now in the settings, so the same trial can get another
// answer after a change there.
bool PopGenDocument::fixationInTrialIndex(int index) {
    return popgen::fixationInTrialIndex(trialRecords(), index, settings().popGeneticsFixationLossThreshold,
                                        log());
}

bool PopGenDocument::lossInTrialIndex(int index) {
    return popgen::lossInTrialIndex(trialRecords(), index, settings().popGeneticsFixationLossThreshold,
                                    log());
}

// --- The multiple-trials table --------------------------------------------------------------------------

std::vector<std::string> PopGenDocument::multipleTrialsColumnTitles() const {
    return popgen::multipleTrialsColumnTitles();
}

std::string PopGenDocument::multipleTrialsCellText(std::span<const orvane::DictionaryPtr> rows, int row,
                                                   const std::string& title) {
    // The threshold is read when the outcome is judged, so a changed setting shows at once.
    return popgen::multipleTrialsCellText(rows, row, title, settings(), log());
}

// Each entry holds a menu item's name, a file extension, a file filter and the function that makes
// the text. The functions capture this, so the list must not be used after the document is gone.
QList<OrvaneDocument::TrialsExport> PopGenDocument::multipleTrialsExports() {
    return {{QStringLiteral("saveMultipleTrialsTableAsTextMenuItem"), QStringLiteral("txt"),
             QStringLiteral("Text (*.txt)"),
             [this](std::span<const orvane::DictionaryPtr> rows) {
                 return popgen::multipleTrialsText(rows, settings(), log());
             }},
            {QStringLiteral("saveMultipleTrialsTableForLaTeXMenuItem"), QStringLiteral("tex"),
             QStringLiteral("LaTeX (*.tex)"), [this](std::span<const orvane::DictionaryPtr> rows) {
                 // The display name is fetched when the export runs, not when the list is built,
                 // so a document renamed in between passes its present name.
                 return popgen::multipleTrialsLaTeX(rows, displayName().toStdString(), settings(), log());
             }}};
}
