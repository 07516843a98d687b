// The base of the five experiment documents. It owns the parameters window and the results window,
// runs the Evaluator as a child process for each calculation, reads its output on the main loop,
// recognises the complete framed result and hands it to finishCalculation.
//
// What a kind declares (its layout, results window title, help page, plot template) comes from its
// DocumentKind. A subclass provides the record operations below (RecordDocument does most of them for
// a record described by a layout) and either generates its plot code for the kind's template, or, for
// an experiment that builds its plots from the numbers, interprets the result in interpretResult.
#pragma once

#include "Analysis.h"
#include "Document.h"
#include "PlotWindowController.h"
#include "Settings.h"
#include "TrialStream.h"
#include "Trials.h"
#include "Value.h"
#include "WorkLimits.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QTableView;
class TrialsWindow;

namespace orvane {
class EngineOutput;
} // namespace orvane

class OrvaneDocument : public Document {
    Q_OBJECT

public:
    OrvaneDocument();
    ~OrvaneDocument() override;

    // --- What every experiment provides --------------------------------------------------------------
    // Builds the kind's layout into content (with its uic class). The base then finds the outlets
    // calculateButton, progressIndicator, helpButton and, for an experiment that runs trials, the
    // multiple-trials window's, by object name and connects them.
    virtual void setupParametersWindow(QWidget* content) = 0;
    // Window to parameter record.
    virtual void synchronizeParamsToUserInterface() = 0;
    // Parameter record to window.
    virtual void synchronizeUserInterfaceToParams() = 0;
    // The Evaluator's arguments: type code first, then the model's parameters.
    virtual QStringList argumentsForEvaluator() = 0;
    virtual QString parametersReport() = 0;

    // --- From the kind; a subclass may replace them --------------------------------------------------
    // Name of the parameters window layout (resources/layouts/<name>.ui).
    virtual QString windowNibName() const;
    virtual QString titleForPlotWindow();
    // Opens the help at this experiment's page.
    virtual void helpButton();
    // Sets generatedPlotCode to generatePlotCode() and makes sure fixedPlotCode holds the kind's template.
    virtual void setPlotCodeStrings();
    // This run's plot code, placed between the engine's output and the template.
    virtual std::string generatePlotCode() { return {}; }
    // An experiment that builds its plots from the numbers interprets the framed result here; nothing
    // means the plot code path.
    virtual std::optional<orvane::TrialCalculation> interpretResult(std::string_view) { return std::nullopt; }
    // Or it reads its trials as the output arrives: its stream takes the framed bytes chunk by chunk (the
    // text is never kept) and interpretTrials gets the trials read, with the engine's own messages. No
    // stream: the text is kept whole.
    virtual std::unique_ptr<orvane::TrialStream> makeTrialStream() { return nullptr; }
    virtual std::optional<orvane::TrialCalculation> interpretTrials(std::vector<orvane::DictionaryPtr>,
                                                                    std::string_view /*engineMessages*/) {
        return std::nullopt;
    }
    // Keeps of a trial that is no longer the last only what the trials table needs.
    virtual void compactTrial(orvane::Dictionary&) {}

    // What theory predicts beside this run, for the results window's analysis pane and the batch mode's
    // "Analysis.txt". Asked once the result is in, before the plots are made: evaluatorOutput() is the
    // framed result, and `calculation` what interpretResult made of it (null on the plot code path).
    virtual orvane::AnalysisLines analysisLines(const orvane::TrialCalculation* /*calculation*/) {
        return {};
    }

    // A calculation whose output would not fit in memory is refused before it starts (the record has
    // been read from the window). Nothing: go ahead.
    virtual std::optional<orvane::WorkRefusal> workRefusal() const { return std::nullopt; }

    // --- Optional ------------------------------------------------------------------------------------
    // Hands the complete result (evaluatorOutput()) to the results window.
    virtual void finishCalculation();
    // Called once the parameters window is built; the base shows the record in it. Extend, calling the
    // base first.
    virtual void windowControllerDidLoadNib();
    // Called at the end of the base finishCalculation.
    virtual void registerForNotifications() {}

    // Batch mode: the names --set NAME=VALUE accepts (the record's field names plus any window-only
    // choices), and setting one. After all sets the base shows the record in the window, and the
    // calculation reads the window as usual, so a window-only choice must be set on its control.
    virtual QStringList batchParameterNames() const { return {}; }
    virtual bool setBatchParameter(const QString& name, const QString& value, QString* error);
    // Extra files the batch mode writes after a calculation, named "<document> <suffix>": by default the
    // multiple-trials table's exports ("Trials.txt", ...) once a calculation filled it.
    struct ExportFile {
        QString suffix;
        QByteArray contents;
    };
    virtual QList<ExportFile> batchExports();

    // --- Experiments that run several trials -------------------------------------------------------------
    // The multiple-trials table: its columns, each cell's text, and the exports of its Save pop-up (the
    // layout's action named `menuItem`, a file "<name> Trials.<extension>").
    struct TrialsExport {
        QString menuItem;
        QString extension;
        QString filter;
        std::function<std::string(std::span<const orvane::DictionaryPtr> rows)> contents;
    };
    virtual std::vector<std::string> multipleTrialsColumnTitles() const { return {}; }
    virtual std::string multipleTrialsCellText(std::span<const orvane::DictionaryPtr>, int,
                                               const std::string&) {
        return {};
    }
    virtual QList<TrialsExport> multipleTrialsExports() { return {}; }
    // Asks for a file and saves the export there; a failed write is an alert on the trials window.
    void saveMultipleTrialsTable(int exportIndex = 0);
    // The write behind it. False (after the alert) when it could not be written.
    bool writeMultipleTrialsTable(const QString& path, int exportIndex = 0);

    // --- The calculation -----------------------------------------------------------------------------
    // "Calculate" / "Stop".
    void beginCalculation();
    // The parameters window's fields, shown and enabled, whose text is not a number: Calculate refuses
    // to start while there is one.
    QList<QLineEdit*> invalidParameterFields() const;
    bool isCalculationInProgress() const { return _calculationInProgress; }
    void setCalculationInProgress(bool inProgress);
    bool hasPlotData() const { return _hasPlotData; }
    // The running child, while there is one (tests wait on it).
    QProcess* evaluator() const { return _evaluator; }
    // During finishCalculation: the framed result, from after "EXPERIMENT_STARTING\n" up to and including
    // "EXPERIMENT_DONE".
    std::string_view evaluatorOutput() const;

    // Per-trial result records of the experiments that run several trials.
    orvane::List& trials() { return _trials; }
    // The same as records, as the trials table and the exports read them.
    std::vector<orvane::DictionaryPtr> trialRecords() const;
    // The five settings in effect (stored, or overridden for this run).
    orvane::Settings settings() const;
    // Where the Evaluator is looked for, in order: beside the application, then ../libexec/orvane/.
    virtual QStringList evaluatorSearchPaths() const;

    // --- Windows -------------------------------------------------------------------------------------
    void makeWindowControllers() override;
    void showWindows() override;
    QWidget* documentWindow() const override;
    // Whether the window is one of this document's, so that its menu commands act on this document.
    bool ownsWindow(const QWidget* window) const;
    // A further window of the document's own (a trials table): the menus act on the document there too.
    void addOwnedWindow(QWidget* window) { _ownedWindows.append(window); }
    QMainWindow* parametersWindow() const { return _parametersWindow; }
    // The multiple-trials window of an experiment that runs several trials; null (and the calls below do
    // nothing) for the others.
    TrialsWindow* trialsWindow() const { return _trialsWindow.get(); }
    QMainWindow* multipleTrialsWindow() const;
    QTableView* multipleTrialsResultsTable() const;
    QString titleForMultipleTrialsWindow() const;
    void showMultipleTrialsWindow();
    // Brings the results window forward once there is a result to show.
    void showResults();
    // The document's windows that the Window menu lists: the parameters window, the results window once
    // there is a result, and the trials window of an experiment that runs trials.
    QList<QWidget*> listedWindows() const;
    PlotWindowController* plotWindowController() const { return _plotWindowController; }
    QAbstractButton* calculateButton() const { return _calculateButton; }
    QWidget* progressIndicator() const { return _progressIndicator; }
    void setFileName(const QString& path) override;
    void printDocument() override;
    void close() override;

    // Window to record, then record to window.
    void synchronizeParametersAndUserInterface();

signals:
    // A calculation ended: with its result handed over, or without one (stopped, or the output ended
    // without its end word, or the engine could not be run).
    void calculationEnded(bool delivered);

protected:
    // Shows plots in the results window, as the base does with parsed plot code.
    void presentPlots(const std::vector<orvane::DictionaryPtr>& plots);
    // Sends the help request for this document to the application.
    void openHelp();

    // Moving values of orvane_core to and from Qt.
    static QStringList stringList(const std::vector<std::string>& words);
    // The width of a parameter field: "0000000.0000" in its font, with room for the frame.
    static int numberFieldWidth(const QWidget& field);
    // Each label with a buddy and no tip of its own takes its field's tip.
    static void labelsExplainAsTheirFields(QWidget* window);
    template <class Bytes> static QByteArray byteArray(const Bytes& bytes) {
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }

    std::string generatedPlotCode;
    std::string fixedPlotCode;

    void updateWindowTitles() override;
    void documentDidRevert() override;

private:
    void startCalculation();
    void stopCalculation();
    void evaluatorDidTerminate();
    void evaluatorFailedToStart();
    void gotData();
    void outputEnded();
    void readOutput(QProcess* process);
    void appendOutput(std::string_view chunk);
    void completeResult();
    void abandonCalculation(const orvane::WorkRefusal& why);
    static orvane::WorkRefusal outOfMemory();
    void presentTrialCalculation(orvane::TrialCalculation calculation);
    void dropEvaluator();
    void watchForEdits(QWidget* root);
    void makeTrialsWindow(QWidget* content);

    QPointer<QProcess> _evaluator;
    std::unique_ptr<orvane::EngineOutput> _output;     // everything read of the current run
    std::unique_ptr<orvane::TrialStream> _trialStream; // or the trials read from it, as they arrive
    std::vector<char> _readBuffer;                     // every chunk is read into this one buffer
    std::string_view _evaluatorOutput;                 // the framed result during the hand-over
    orvane::List _trials;
    QPointer<QMainWindow> _parametersWindow;
    QPointer<PlotWindowController> _plotWindowController;
    QPointer<QAbstractButton> _calculateButton;
    QPointer<QWidget> _progressIndicator;
    QList<QPointer<QWidget>> _ownedWindows;
    std::unique_ptr<TrialsWindow> _trialsWindow;
    bool _hasPlotData = false;
    bool _calculationInProgress = false;
    bool _stopRequested = false;
};
