// The predator-prey document: four models (Lotka-Volterra, Leslie, Holling I, Holling II), a tab each, and
// a complete record per model, so that switching tabs never loses another model's values. The selected
// tab's model is the one calculated; its plot code adds the model's two isoclines. The records, the file,
// the arguments, the report and the plot code are orvane_core's (PredatorPreyData and its neighbours); this
// class moves them to and from the window, one RecordForm and one integrator sheet per model.
#pragma once

#include "OrvaneDocument.h"
#include "PredatorPreyData.h"
#include "RecordForm.h"

#include <QPointer>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class ColorWell;
class FineTunePanel;
class QPropertyAnimation;
class QTabWidget;

namespace Ui {
class PredatorPreyDocument;
}

class PredatorPreyDocument : public OrvaneDocument {
    Q_OBJECT

public:
    std::optional<orvane::WorkRefusal> workRefusal() const override { return _data.current().workRefusal(); }
    PredatorPreyDocument();
    ~PredatorPreyDocument() override;

    // The current model and the four records.
    const orvane::PredatorPreyData& data() const { return _data; }
    orvane::PredatorPreyParameters& params(int model) { return _data.params.at(std::size_t(model)); }

    void setupParametersWindow(QWidget* content) override;
    // Measures what each model needs and sizes the window for the current one.
    void windowControllerDidLoadNib() override;
    // The selected tab becomes the current model; the shared starting populations go into all four
    // records, each model's fields and sheet into its own record. A field a model does not show keeps its
    // record's value.
    void synchronizeParamsToUserInterface() override;
    // Each model's fields and sheet show its record, the shared fields the Lotka-Volterra record's starting
    // populations; then the current model's tab is selected and updateTabs runs.
    void synchronizeUserInterfaceToParams() override;
    // The current model's seventeen arguments; uses up that record's seed.
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    // The report, the wells' colours, five curve identifiers and the isoclines of the calculated model.
    std::string generatePlotCode() override;
    orvane::AnalysisLines analysisLines(const orvane::TrialCalculation* calculation) override;

    QByteArray dataOfType(const QString& typeName) override;
    bool readFromData(const QByteArray& data, const QString& typeName, QString* error) override;
    qsizetype minimumFileSize() const override;
    // The records are the file's first bytes; what follows is never read.
    qsizetype largestFileSize() const override { return minimumFileSize(); }
    bool readsLongerFiles() const override { return true; }

    // currentModel and the record's settable names. currentModel counts before every other set, whatever
    // their order: each set replays the sets made so far onto the records as they were before the first
    // one, the model first (PredatorPreyData::setFields). Showing the records in the window (which the
    // batch mode does after its sets) ends the series.
    QStringList batchParameterNames() const override;
    bool setBatchParameter(const QString& name, const QString& value, QString* error) override;

    // --- The parameters window ----------------------------------------------------------------------
    QTabWidget* tabView() const;
    FineTunePanel* fineTunePanel(int model) const;
    ColorWell* preyColorWell() const;
    ColorWell* predatorColorWell() const;
    // The tab labels (long on the current model's tab, short on the others) and the window's height for
    // the current model, animated when the window shows, keeping its width and top edge.
    void updateTabs();
    // The window's height for a model: the heights of the model table scaled so that every model's
    // fields fit with our fonts (never below the table's own numbers).
    int windowHeightForModel(int model) const;
    // Ends a running height animation at its end value.
    void finishWindowAnimation();

private:
    // A tab chosen by the user: window to records, records to window.
    void tabViewDidSelectTabViewItem(int index);
    void selectNextTab(int step);
    // Only the current model's page counts for the window's minimum height.
    void sizePagesForModel(int model);
    double epsilonSetting() const;
    void endBatchSets();

    std::unique_ptr<Ui::PredatorPreyDocument> ui;
    orvane::PredatorPreyData _data;
    std::array<RecordForm, orvane::kPredatorPreyModelCount> _forms;
    std::array<QPointer<FineTunePanel>, orvane::kPredatorPreyModelCount> _fineTunePanels;
    QPointer<QPropertyAnimation> _heightAnimation;
    double _heightScale = 1.0;
    bool _showingRecords = false;
    // The record of the calculation in progress, as it was sent: its plot code describes that run even
    // when the tab changes before the result arrives.
    std::optional<orvane::PredatorPreyParameters> _calculatedRecord;
    // A scripted run's sets so far, and the records before the first of them.
    std::optional<orvane::PredatorPreyData> _recordsBeforeSets;
    std::vector<std::pair<std::string, std::string>> _sets;
};
