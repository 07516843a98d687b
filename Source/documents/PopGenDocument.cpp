#include "PopGenDocument.h"

#include "Alerts.h"
#include "Resources.h"
#include "TrialsWindow.h"
#include "ui_PopGenDocument.h"

#include <QHeaderView>

#include <algorithm>
#include <memory>

namespace popgen = orvane::popgen;

namespace {

QString fromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// What a field shows for a double: the shortest text that reads back as the same number.
QString fieldText(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

} // namespace

PopGenDocument::PopGenDocument() : params(orvane::PopGenParameters::newDocument()) {
}

PopGenDocument::~PopGenDocument() {
    delete ui;
}

orvane::popgen::LogSink PopGenDocument::log() const {
    return [](const std::string& line) { qWarning("%s", line.c_str()); };
}

// --- The parameters window ------------------------------------------------------------------------------

void PopGenDocument::setupParametersWindow(QWidget* content) {
    initOrvaneResources();
    ui = new Ui::PopGenDocument;
    ui->setupUi(content);

    // One column of labels and one of fields across the three boxes.
    const QList<QLabel*> labels{ui->generationsLabel,       ui->alleleAFrequencyLabel,
                                ui->genotypeAAFitnessLabel, ui->genotypeAaFitnessLabel,
                                ui->genotypeaaFitnessLabel, ui->populationSizeLabel,
                                ui->numberOfTrialsLabel};
    int labelWidth = 0;
    for (const QLabel* label : labels)
        labelWidth = std::max(labelWidth, label->sizeHint().width());
    for (QLabel* label : labels)
        label->setMinimumWidth(labelWidth);
    const int fieldWidth = content->fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000"));
    for (QLineEdit* field :
         {ui->generationsTextField, ui->alleleAFrequencyTextField, ui->genotypeAAFitnessTextField,
          ui->genotypeAaFitnessTextField, ui->genotypeaaFitnessTextField, ui->populationSizeTextField,
          ui->numberOfTrialsTextField})
        field->setFixedWidth(fieldWidth);
    // The busy indicator keeps its place while hidden, so the buttons do not move.
    QSizePolicy busyPolicy = ui->progressIndicator->sizePolicy();
    busyPolicy.setRetainSizeWhenHidden(true);
    ui->progressIndicator->setSizePolicy(busyPolicy);

    connect(ui->selectionCheckBox, &QCheckBox::toggled, this, &PopGenDocument::selectionToggle);
    connect(ui->driftCheckBox, &QCheckBox::toggled, this, &PopGenDocument::driftToggle);

    // The trials table: the seven columns recognised by title as the core knows them, the outcome centred.
    const std::vector<std::string>& titles = popgen::trialTableColumnTitles();
    auto window = std::make_unique<TrialsWindow>(
        this,
        TrialsWindow::Outlets{ui->multipleTrialsWindow, ui->multipleTrialsResultsTable, ui->trialCountLabel,
                              ui->saveMenuPopUpButton},
        titles, [this](std::span<const orvane::DictionaryPtr> rows, int row, const std::string& title) {
            // The threshold is read when the outcome is judged, so a changed setting shows at once.
            return fromStd(popgen::cellText(popgen::trialTableCell(rows, row, title, settings(), log())));
        });
    window->setColumnAlignment(static_cast<int>(titles.size()) - 1, Qt::AlignCenter);
    QTableView* table = window->table();
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    window->addSaveAction(ui->saveMultipleTrialsTableAsTextMenuItem,
                          [this] { saveMultipleTrialsTableAsText(); });
    window->addSaveAction(ui->saveMultipleTrialsTableForLaTeXMenuItem,
                          [this] { saveMultipleTrialsTableForLaTeX(); });
    setTrialsWindow(std::move(window));
}

void PopGenDocument::synchronizeParamsToUserInterface() {
    if (!ui)
        return;
    params.generations = intOf(ui->generationsTextField);
    params.populationSize = intOf(ui->populationSizeTextField);
    params.alleleAFrequency = realOf(ui->alleleAFrequencyTextField);
    params.genotypeAAFitness = realOf(ui->genotypeAAFitnessTextField);
    params.genotypeAaFitness = realOf(ui->genotypeAaFitnessTextField);
    params.genotypeaaFitness = realOf(ui->genotypeaaFitnessTextField);
    params.numberOfTrials = intOf(ui->numberOfTrialsTextField);
    params.deriveMultipleTrials();
    params.simulateGeneticSelection = ui->selectionCheckBox->isChecked() ? 1 : 0;
    params.drift = ui->driftCheckBox->isChecked() ? 1 : 0;
}

void PopGenDocument::synchronizeUserInterfaceToParams() {
    if (!ui)
        return;
    ui->generationsTextField->setText(QString::number(params.generations));
    ui->populationSizeTextField->setText(QString::number(params.populationSize));
    ui->alleleAFrequencyTextField->setText(fieldText(params.alleleAFrequency));
    ui->genotypeAAFitnessTextField->setText(fieldText(params.genotypeAAFitness));
    ui->genotypeAaFitnessTextField->setText(fieldText(params.genotypeAaFitness));
    ui->genotypeaaFitnessTextField->setText(fieldText(params.genotypeaaFitness));
    ui->numberOfTrialsTextField->setText(QString::number(params.numberOfTrials));
    ui->selectionCheckBox->setChecked(params.simulateGeneticSelection != 0);
    ui->driftCheckBox->setChecked(params.drift != 0);
    selectionToggle();
    driftToggle();
}

void PopGenDocument::selectionToggle() {
    if (!ui)
        return;
    const bool on = ui->selectionCheckBox->isChecked();
    const QList<QWidget*> dependents{ui->genotypeAAFitnessLabel, ui->genotypeAAFitnessTextField,
                                     ui->genotypeAaFitnessLabel, ui->genotypeAaFitnessTextField,
                                     ui->genotypeaaFitnessLabel, ui->genotypeaaFitnessTextField};
    for (QWidget* w : dependents)
        w->setEnabled(on);
}

void PopGenDocument::driftToggle() {
    if (!ui)
        return;
    const bool on = ui->driftCheckBox->isChecked();
    const QList<QWidget*> dependents{ui->populationSizeLabel, ui->populationSizeTextField,
                                     ui->numberOfTrialsLabel, ui->numberOfTrialsTextField};
    for (QWidget* w : dependents)
        w->setEnabled(on);
}

QStringList PopGenDocument::argumentsForEvaluator() {
    return stringList(params.argumentsForEvaluator(settings()));
}

QString PopGenDocument::parametersReport() {
    return fromStd(params.parametersReport(settings()));
}

QString PopGenDocument::titleForPlotWindow() {
    return fromStd(popgen::plotWindowTitle(displayName().toStdString()));
}

void PopGenDocument::helpButton() {
    openHelp();
}

// --- The document file ----------------------------------------------------------------------------------

QByteArray PopGenDocument::dataOfType(const QString&) {
    synchronizeParamsToUserInterface();
    return recordImage(params);
}

bool PopGenDocument::readFromData(const QByteArray& data, const QString&, QString* error) {
    return readRecordImage(data, params, error);
}

// --- The batch mode -------------------------------------------------------------------------------------

QStringList PopGenDocument::batchParameterNames() const {
    return stringList(orvane::PopGenParameters::fieldNames());
}

bool PopGenDocument::setBatchParameter(const QString& name, const QString& value, QString* error) {
    return setRecordField(params, name, value, error);
}

QList<OrvaneDocument::ExportFile> PopGenDocument::batchExports() {
    const std::vector<orvane::DictionaryPtr> rows = trialRecords();
    if (rows.empty())
        return {};
    const orvane::Settings s = settings();
    return {{QStringLiteral("Trials.txt"), QByteArray::fromStdString(popgen::trialsAsText(rows, s, log()))},
            {QStringLiteral("Trials.tex"),
             QByteArray::fromStdString(popgen::trialsAsLaTeX(rows, displayName().toStdString(), s, log()))}};
}

// --- Results --------------------------------------------------------------------------------------------

void PopGenDocument::finishCalculation() {
    const QByteArray output = evaluatorOutput().toLatin1();
    popgen::Calculation c =
        popgen::finishCalculation(std::string_view(output.constData(), output.size()), params, settings());
    for (const orvane::DictionaryPtr& trial : c.newTrials)
        trials().emplace_back(trial);
    if (c.alert) {
        if (TrialsWindow* window = trialsWindow())
            window->calculationFinished(false);
        Alerts::show(documentWindow(), fromStd(c.alert->message), fromStd(c.alert->informativeText));
        return;
    }

    _geneticsResults = c.geneticsResults;
    _meanFitnessResults = c.meanFitnessResults;
    _fitnessResults = c.fitnessResults;
    _parametersReport = fromStd(c.parametersReport);
    _resultsReport = fromStd(c.resultsReport);

    auto plots = orvane::makeList();
    for (const orvane::DictionaryPtr& plot : c.plots())
        plots->emplace_back(plot);
    presentPlots(plots);

    updateWindowTitles();
    if (TrialsWindow* window = trialsWindow())
        window->calculationFinished(c.showMultipleTrialsWindow);
}

int PopGenDocument::timeToFixOrLossInTrialIndex(int index) {
    return popgen::timeToFixOrLossInTrialIndex(trialRecords(), index, log());
}

bool PopGenDocument::fixationInTrialIndex(int index) {
    return popgen::fixationInTrialIndex(trialRecords(), index, settings().popGeneticsFixationLossThreshold,
                                        log());
}

bool PopGenDocument::lossInTrialIndex(int index) {
    return popgen::lossInTrialIndex(trialRecords(), index, settings().popGeneticsFixationLossThreshold,
                                    log());
}

// --- The multiple-trials window -------------------------------------------------------------------------

void PopGenDocument::saveMultipleTrialsTableAsText() {
    saveMultipleTrialsTable(popgen::trialsAsText(trialRecords(), settings(), log()), QStringLiteral("txt"),
                            QStringLiteral("Text (*.txt)"));
}

void PopGenDocument::saveMultipleTrialsTableForLaTeX() {
    saveMultipleTrialsTable(
        popgen::trialsAsLaTeX(trialRecords(), displayName().toStdString(), settings(), log()),
        QStringLiteral("tex"), QStringLiteral("LaTeX (*.tex)"));
}

void PopGenDocument::saveMultipleTrialsTable(const std::string& contents, const QString& extension,
                                             const QString& filter) {
    const QString path = trialsWindow() ? trialsWindow()->askForTablePath(extension, filter) : QString();
    if (!path.isEmpty())
        writeMultipleTrialsTable(path, fromStd(contents).toUtf8());
}

bool PopGenDocument::writeMultipleTrialsTable(const QString& path, const QByteArray& contents) {
    return TrialsWindow::writeTable(multipleTrialsWindow(), path, contents);
}
