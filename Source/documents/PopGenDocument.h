// The population genetics document: one locus with two alleles under selection and drift. It shows its
// parameter record in the parameters window (with the selection and drift boxes switching their fields
// on and off), saves the record's 72-byte image, and turns each result into three plots and, for
// multiple-trials calculations, rows of the trials table, which can be saved as text or LaTeX. The
// record, the results and the table's contents are computed in orvane_core; this class moves values
// between them and the windows.
#pragma once

#include "OrvaneDocument.h"
#include "PopGenParameters.h"
#include "PopGenResults.h"

#include <string>

namespace Ui {
class PopGenDocument;
}

class PopGenDocument : public OrvaneDocument {
    Q_OBJECT

public:
    PopGenDocument();
    ~PopGenDocument() override;

    orvane::PopGenParameters params;

    // --- The document base's contract -------------------------------------------------------------
    QString windowNibName() const override { return QStringLiteral("PopGenDocument"); }
    void setupParametersWindow(QWidget* content) override;
    void synchronizeParamsToUserInterface() override;
    void synchronizeUserInterfaceToParams() override;
    // Uses up the record's seed: the next calculation (and the next save) gets the following one.
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    // The plots are built from the numbers, not from plot code.
    void setPlotCodeStrings() override {}
    QString titleForPlotWindow() override;
    void helpButton() override;
    void finishCalculation() override;

    QByteArray dataOfType(const QString& typeName) override;
    bool readFromData(const QByteArray& data, const QString& typeName, QString* error) override;
    qsizetype minimumFileSize() const override { return orvane::PopGenParameters::kByteSize; }

    QStringList batchParameterNames() const override;
    bool setBatchParameter(const QString& name, const QString& value, QString* error) override;
    // The trials table as "Trials.txt" and "Trials.tex" once a calculation filled it.
    QList<ExportFile> batchExports() override;

    // --- The parameters window ----------------------------------------------------------------------
    // The check boxes' actions: the dependent labels grey out and their fields are disabled with the box off.
    void selectionToggle();
    void driftToggle();
    orvane::DictionaryPtr parametersDictionary() const { return params.parametersDictionary(); }

    // --- Results ------------------------------------------------------------------------------------
    // The three plot records of the last calculation that delivered them (none before).
    orvane::DictionaryPtr geneticsResults() const { return _geneticsResults; }
    orvane::DictionaryPtr meanFitnessResults() const { return _meanFitnessResults; }
    orvane::DictionaryPtr fitnessResults() const { return _fitnessResults; }

    // Queries on trials()[index]; a trial without the data they need is logged and answers 0 or false.
    int timeToFixOrLossInTrialIndex(int index);
    bool fixationInTrialIndex(int index);
    bool lossInTrialIndex(int index);

    // --- The multiple-trials window's exports ----------------------------------------------------------
    // Ask for a file and save the table there; a failed write is an alert on the trials window.
    void saveMultipleTrialsTableAsText();
    void saveMultipleTrialsTableForLaTeX();
    // The write behind both: atomically, in UTF-8. False (after the alert) when it could not be written.
    bool writeMultipleTrialsTable(const QString& path, const QByteArray& contents);

private:
    orvane::popgen::LogSink log() const;
    void saveMultipleTrialsTable(const std::string& contents, const QString& extension,
                                 const QString& filter);

    Ui::PopGenDocument* ui = nullptr;

    orvane::DictionaryPtr _geneticsResults;
    orvane::DictionaryPtr _meanFitnessResults;
    orvane::DictionaryPtr _fitnessResults;
    QString _parametersReport;
    QString _resultsReport;
};
