// The population genetics document: one locus with two alleles under selection and drift. Its record
// is shown in the parameters window by field name; the selection and drift boxes switch their fields on
// and off. Each result becomes three plots and, for multiple-trials calculations, rows of the trials
// table, which can be saved as text or LaTeX. What that needs is computed in orvane_core.
#pragma once

#include "PopGenParameters.h"
#include "PopGenResults.h"
#include "RecordDocument.h"
#include "ui_PopGenDocument.h"

class PopGenDocument : public RecordDocument<orvane::PopGenParameters, Ui::PopGenDocument> {
    Q_OBJECT

public:
    PopGenDocument();
    ~PopGenDocument() override;

    // Uses up the record's seed: the next calculation (and the next save) gets the following one.
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    std::optional<orvane::TrialCalculation> interpretResult(std::string_view output) override;
    orvane::AnalysisLines analysisLines(const orvane::TrialCalculation* calculation) override;
    std::unique_ptr<orvane::TrialStream> makeTrialStream() override;
    std::optional<orvane::TrialCalculation> interpretTrials(std::vector<orvane::DictionaryPtr> trials,
                                                            std::string_view engineMessages) override;
    void compactTrial(orvane::Dictionary& trial) override { orvane::compactTrial(trial); }

    std::vector<std::string> multipleTrialsColumnTitles() const override;
    std::string multipleTrialsCellText(std::span<const orvane::DictionaryPtr> rows, int row,
                                       const std::string& title) override;
    // Text and LaTeX, in the Save pop-up's order.
    QList<TrialsExport> multipleTrialsExports() override;

    // The check boxes' actions: the dependent labels grey out and their fields are disabled with the box off.
    void selectionToggle();
    void driftToggle();
    orvane::DictionaryPtr parametersDictionary() const { return params.parametersDictionary(); }

    // The three plots of the last calculation that delivered them (none before).
    orvane::DictionaryPtr resultsPlot(orvane::popgen::PlotIndex index) const;

    // Queries on trials()[index]; a trial without the data they need is logged and answers 0 or false.
    int timeToFixOrLossInTrialIndex(int index);
    bool fixationInTrialIndex(int index);
    bool lossInTrialIndex(int index);

protected:
    void windowControllerDidLoadNib() override;
    void setupControls() override;
    void showControls() override;

private:
    orvane::LogSink log() const;
};
