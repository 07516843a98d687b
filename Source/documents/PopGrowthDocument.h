// The population growth document: exponential or logistic growth with a time lag and noise on r and K.
// It shows its parameter record in the parameters window (the enabled states follow the model and the
// distributions, and the noise columns show only for a stochastic run), keeps the integrator in its
// settings sheet, saves the record's 120-byte image, and turns each result into the population plot
// and, for multiple-trials calculations, rows of the trials table, which can be saved as text. The
// record, the results and the table's contents are computed in orvane_core; this class moves values
// between them and the windows.
#pragma once

#include "FineTunePanel.h"
#include "OrvaneDocument.h"
#include "PopGrowthParameters.h"
#include "PopGrowthResults.h"

#include <QPointer>

class QButtonGroup;

namespace Ui {
class PopGrowthDocument;
}

class PopGrowthDocument : public OrvaneDocument {
    Q_OBJECT

public:
    PopGrowthDocument();
    ~PopGrowthDocument() override;

    orvane::PopGrowthParameters params;

    // --- The document base's contract -------------------------------------------------------------
    QString windowNibName() const override { return QStringLiteral("PopGrowthDocument"); }
    void setupParametersWindow(QWidget* content) override;
    void windowControllerDidLoadNib() override;
    void makeWindowControllers() override;
    void synchronizeParamsToUserInterface() override;
    void synchronizeUserInterfaceToParams() override;
    // Uses up the record's seed: the next calculation (and the next save) gets the following one.
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    // The plot is built from the numbers, not from plot code.
    void setPlotCodeStrings() override {}
    QString titleForPlotWindow() override;
    void helpButton() override;
    void finishCalculation() override;

    QByteArray dataOfType(const QString& typeName) override;
    bool readFromData(const QByteArray& data, const QString& typeName, QString* error) override;
    qsizetype minimumFileSize() const override { return orvane::PopGrowthParameters::kByteSize; }

    // The record's field names and "stochastic" (0 or 1), the window's deterministic/stochastic choice.
    QStringList batchParameterNames() const override;
    bool setBatchParameter(const QString& name, const QString& value, QString* error) override;
    // The trials table as "Trials.txt" once a calculation filled it.
    QList<ExportFile> batchExports() override;

    // --- The parameters window ----------------------------------------------------------------------
    QButtonGroup* modelSelectionMatrix() const { return _modelSelectionMatrix; }
    QButtonGroup* stochasticDeterministicMatrix() const { return _stochasticDeterministicMatrix; }
    bool isStochastic() const;
    void setStochastic(bool stochastic);
    FineTunePanel* fineTunePanel() const { return _fineTunePanel; }
    // Shows or hides the noise columns; the window follows its layout, keeping its position.
    void doGrowWindow();
    orvane::DictionaryPtr parametersDictionary() const { return params.parametersDictionary(); }

    // --- Results ------------------------------------------------------------------------------------
    // The plot record and reports of the last calculation that delivered them (none before).
    orvane::DictionaryPtr populationResults() const { return _populationResults; }
    QString lastParametersReport() const { return _parametersReport; }
    QString lastResultsReport() const { return _resultsReport; }

    // Queries on trials()[index]; a trial without the data they need is logged and answers 0.
    double finalPopulationInTrialIndex(int index);
    double finalTimeInTrialIndex(int index);
    int doublingTimeInTrialIndex(int index);

    // --- The multiple-trials window's export -----------------------------------------------------------
    // Asks for a file and saves the table there as tab-separated text.
    void saveMultipleTrialsTableAsText();
    // The write behind it: atomically, in UTF-8. False (after the alert on the trials window) on failure.
    bool writeMultipleTrialsTable(const QString& path);

private:
    orvane::popgrowth::LogSink log() const;

    Ui::PopGrowthDocument* ui = nullptr;
    QButtonGroup* _modelSelectionMatrix = nullptr;
    QButtonGroup* _stochasticDeterministicMatrix = nullptr;
    QPointer<FineTunePanel> _fineTunePanel;

    orvane::DictionaryPtr _populationResults;
    QString _parametersReport;
    QString _resultsReport;
};
