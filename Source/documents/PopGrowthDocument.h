// The population growth document: exponential or logistic growth with a time lag and noise on r and K.
// Its record is shown in the parameters window by field name, the integrator in its settings sheet;
// the enabled states follow the model and the distributions, and the noise columns show only for a
// stochastic run. Each result becomes the population plot and, for multiple-trials calculations, rows
// of the trials table, which can be saved as text. What that needs is computed in orvane_core.
#pragma once

#include "PopGrowthParameters.h"
#include "PopGrowthResults.h"
#include "RecordDocument.h"
#include "ui_PopGrowthDocument.h"

class QButtonGroup;

class PopGrowthDocument : public RecordDocument<orvane::PopGrowthParameters, Ui::PopGrowthDocument> {
    Q_OBJECT

public:
    PopGrowthDocument();
    ~PopGrowthDocument() override;

    // Uses up the record's seed: the next calculation (and the next save) gets the following one.
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    std::optional<orvane::TrialCalculation> interpretResult(std::string_view output) override;
    orvane::AnalysisLines analysisLines(const orvane::TrialCalculation* calculation) override;
    std::unique_ptr<orvane::TrialStream> makeTrialStream() override;
    std::optional<orvane::TrialCalculation> interpretTrials(std::vector<orvane::DictionaryPtr> trials,
                                                            std::string_view engineMessages) override;
    void compactTrial(orvane::Dictionary& trial) override { orvane::popgrowth::compactTrial(trial); }

    std::vector<std::string> multipleTrialsColumnTitles() const override;
    std::string multipleTrialsCellText(std::span<const orvane::DictionaryPtr> rows, int row,
                                       const std::string& title) override;
    QList<TrialsExport> multipleTrialsExports() override;

    // --- The parameters window ----------------------------------------------------------------------
    QButtonGroup* modelSelectionMatrix() const;
    QButtonGroup* stochasticDeterministicMatrix() const;
    // The window's deterministic/stochastic choice: not part of the file.
    bool isStochastic() const;
    void setStochastic(bool stochastic);
    // Shows or hides the noise columns; the window follows its layout, keeping its position.
    void doGrowWindow();
    orvane::DictionaryPtr parametersDictionary() const { return params.parametersDictionary(); }

    // --- Results ------------------------------------------------------------------------------------
    // The plot record of the last calculation that delivered one (none before), with its reports.
    orvane::DictionaryPtr populationResults() const;
    QString lastParametersReport() const;
    QString lastResultsReport() const;

    // Queries on trials()[index]; a trial without the data they need is logged and answers 0.
    double finalPopulationInTrialIndex(int index);
    double finalTimeInTrialIndex(int index);
    int doublingTimeInTrialIndex(int index);

protected:
    void windowControllerDidLoadNib() override;
    void setupControls() override;
    void showControls() override;
    // "stochastic" (0 or 1), the window's deterministic/stochastic choice.
    QStringList extraBatchParameterNames() const override;
    bool setExtraBatchParameter(const QString& name, const QString& value, QString* error) override;

private:
    orvane::LogSink log() const;

    // How the running calculation was started (the window's choice may change while it runs).
    bool _runStochastic = false;
};
