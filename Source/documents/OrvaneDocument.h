// The base of the five experiment documents. It owns the parameters window and the results window,
// runs the Evaluator as a child process for each calculation, reads its output on the main loop,
// recognises the complete framed result and hands it to finishCalculation.
//
// A subclass provides the pure virtual operations below. One that builds its plot records itself
// replaces finishCalculation and hands them over with presentPlots(); the others keep the base version,
// which parses the output, their generated plot code and their template.
#pragma once

#include "Document.h"
#include "PlotWindowController.h"
#include "Settings.h"
#include "Value.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QMainWindow>
#include <QPointer>
#include <QProcess>
#include <QStringList>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class QLineEdit;
class QTableView;
class TrialsWindow;

class OrvaneDocument : public Document {
    Q_OBJECT

public:
    OrvaneDocument();
    ~OrvaneDocument() override;

    // --- What every experiment provides --------------------------------------------------------------
    // Name of the parameters window layout (resources/layouts/<name>.ui).
    virtual QString windowNibName() const = 0;
    // Builds that layout into content (with its uic class). The base then finds the outlets
    // calculateButton, progressIndicator and helpButton by object name and connects them.
    virtual void setupParametersWindow(QWidget* content) = 0;
    // Window to parameter record.
    virtual void synchronizeParamsToUserInterface() = 0;
    // Parameter record to window.
    virtual void synchronizeUserInterfaceToParams() = 0;
    // The Evaluator's arguments: type code first, then the model's parameters.
    virtual QStringList argumentsForEvaluator() = 0;
    virtual QString parametersReport() = 0;
    // Sets generatedPlotCode to this run's plot code and makes sure fixedPlotCode holds the template.
    // A subclass that replaces finishCalculation may leave it empty.
    virtual void setPlotCodeStrings() = 0;
    virtual QString titleForPlotWindow() = 0;
    // Opens the help for this experiment: call openHelp().
    virtual void helpButton() = 0;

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
    // Extra files the batch mode writes after a calculation, named "<document> <suffix>", for example
    // {"Trials.txt", text} when the multiple-trials table was filled.
    struct ExportFile {
        QString suffix;
        QByteArray contents;
    };
    virtual QList<ExportFile> batchExports() { return {}; }

    // --- The calculation -----------------------------------------------------------------------------
    // "Calculate" / "Stop".
    void beginCalculation();
    bool isCalculationInProgress() const { return _calculationInProgress; }
    void setCalculationInProgress(bool inProgress);
    bool hasPlotData() const { return _hasPlotData; }
    // The running child, while there is one (tests wait on it).
    QProcess* evaluator() const { return _evaluator; }
    // During finishCalculation: the framed result, from after "EXPERIMENT_STARTING\n" up to and including
    // "EXPERIMENT_DONE".
    QString evaluatorOutput() const { return _evaluatorOutput; }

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
    // For a subclass whose finishCalculation builds its plots: shows them in the results window, the
    // way the base does with parsed plot code.
    void presentPlots(const orvane::ListPtr& plots);
    // Sends the help request for this document to the application.
    void openHelp();
    // For an experiment with a multiple-trials window, made in setupParametersWindow: the base keeps its
    // title and closes it with the document.
    void setTrialsWindow(std::unique_ptr<TrialsWindow> window);
    // Fields read like the engine reads its words: the leading number, 0 when there is none.
    static int intOf(const QLineEdit* field);
    static double realOf(const QLineEdit* field);

    // Moving a parameter record of orvane_core (toBytes/fromBytes, fieldNames/setField) to and from Qt.
    static QStringList stringList(const std::vector<std::string>& words);
    template <class Record> static QByteArray recordImage(const Record& record) {
        const auto bytes = record.toBytes();
        return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    }
    // False (with `error` saying why) leaves the record alone.
    template <class Record>
    static bool readRecordImage(const QByteArray& data, Record& record, QString* error) {
        std::string why;
        const auto read = Record::fromBytes(std::string_view(data.constData(), data.size()), &why);
        if (!read) {
            if (error)
                *error = QString::fromStdString(why);
            return false;
        }
        record = *read;
        return true;
    }
    template <class Record>
    static bool setRecordField(Record& record, const QString& name, const QString& value, QString* error) {
        std::string why;
        if (record.setField(name.toStdString(), value.toStdString(), &why))
            return true;
        if (error)
            *error = QString::fromStdString(why);
        return false;
    }

    QString generatedPlotCode;
    QString fixedPlotCode;

    void updateWindowTitles() override;
    void documentDidRevert() override;

private:
    void startCalculation();
    void stopCalculation();
    void evaluatorDidTerminate();
    void evaluatorFailedToStart();
    void gotData();
    void outputEnded();
    void appendOutput(const QByteArray& chunk);
    void completeResult(qsizetype startEnd, qsizetype doneEnd);
    void dropEvaluator();
    void watchForEdits(QWidget* root);

    QPointer<QProcess> _evaluator;
    QByteArray _output;       // everything read so far
    qsizetype _startEnd = -1; // index just after "EXPERIMENT_STARTING\n", once seen
    QString _evaluatorOutput; // the framed result during the hand-over
    orvane::List _trials;
    QPointer<QMainWindow> _parametersWindow;
    QPointer<PlotWindowController> _plotWindowController;
    QPointer<QAbstractButton> _calculateButton;
    QPointer<QWidget> _progressIndicator;
    QList<QPointer<QWidget>> _ownedWindows;
    std::unique_ptr<TrialsWindow> _trialsWindow;
    bool _hasPlotData = false;
    bool _calculationInProgress = false;
};
