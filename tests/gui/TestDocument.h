// A tiny experiment kind for the shell's tests: a 16-byte record, a parameters window built in code, and
// the fake engine, whose steps it sends as the engine's arguments.
#pragma once

#include "OrvaneDocument.h"

#include <QLineEdit>

class TestDocument : public OrvaneDocument {
    Q_OBJECT

public:
    // Adds the kind "Test" (extension "orvtest", batch name "test"), once.
    static void registerKind();
    static QString fakeEngine();

    struct Record {
        qint32 count = 3;
        qint32 randomSeed = 7;
        double value = 0.5;
    };
    static constexpr qsizetype kRecordSize = 16;

    Record params;
    // The engine's steps; empty: a complete result made from the record.
    QStringList script;
    // Where the engine is looked for; empty: the fake engine.
    QStringList searchPaths;
    // Two plots: one drawn, one for a custom view; titles and comment from the output.
    QString fixedTemplate = QStringLiteral("plots: LIST\n"
                                           "DICTIONARY\n"
                                           "short-title: Value/Time\n"
                                           "comment: REF comment\n"
                                           "parameters-report: REF parameters\n"
                                           "END DICTIONARY\n"
                                           "DICTIONARY\n"
                                           "short-title: Table\n"
                                           "custom-view: Simple Table View\n"
                                           "data-matrix: REF matrix\n"
                                           "END DICTIONARY\n"
                                           "END LIST\n");
    // Each framed result handed over, in order.
    QStringList results;
    // When not empty, finishCalculation is replaced and these plots are presented instead.
    std::vector<orvane::DictionaryPtr> readyPlots;
    int helpRequests = 0;

    QString windowNibName() const override { return QStringLiteral("TestDocument"); }
    void setupParametersWindow(QWidget* content) override;
    void synchronizeParamsToUserInterface() override;
    void synchronizeUserInterfaceToParams() override;
    QStringList argumentsForEvaluator() override;
    QString parametersReport() override;
    void setPlotCodeStrings() override;
    QString titleForPlotWindow() override { return QStringLiteral("Test Results: %1").arg(displayName()); }
    void helpButton() override;
    void finishCalculation() override;
    // One line naming the count the run reached.
    orvane::AnalysisLines analysisLines(const orvane::TrialCalculation*) override {
        return {"Count: " + std::to_string(params.count)};
    }

    QByteArray dataOfType(const QString& typeName) override;
    bool readFromData(const QByteArray& data, const QString& typeName, QString* error) override;
    qsizetype minimumFileSize() const override { return kRecordSize; }

    QStringList batchParameterNames() const override;
    bool setBatchParameter(const QString& name, const QString& value, QString* error) override;
    QList<ExportFile> batchExports() override;
    QStringList evaluatorSearchPaths() const override;

    QLineEdit* valueTextField = nullptr;
    QLineEdit* countTextField = nullptr;
};
