/*
 * Runs the simulation engine as a child process for one document and turns its output into plots,
 * table rows and windows. startCalculation() checks the fields and the amount of work, then starts
 * the process; gotData() and outputEnded() pass what it writes through readOutput() and
 * appendOutput() until the end word leads to completeResult(). _evaluator names the one process
 * whose output counts, and dropEvaluator() clears it when a run is over. makeWindowControllers()
 * has to run before a result is presented, since it creates the plot window that presenting needs.
 */
#include "OrvaneDocument.h"

#include "Alerts.h"
#include "EngineOutput.h"
#include "NumberFieldValidator.h"
#include "PlotWindowController.h"
#include "ShellHooks.h"
#include "TrialStream.h"
#include "Trials.h"
#include "TrialsWindow.h"
#include "UserSettings.h"
#include "WorkLimits.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QProgressBar>
#include <QTableView>
#include <QTimer>

#include <QToolButton>
#include <new>

namespace {

// How long an engine that was dropped while running has between terminate() and kill().
constexpr std::chrono::milliseconds kTerminationGrace{3000};

// The parameters window: closing it closes the document, after asking to save changes.
class ParametersWindow : public QMainWindow {
public:
    explicit ParametersWindow(OrvaneDocument* document) : _document(document) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // With the document closed or destroyed there is nothing left to ask, so the window simply
        // goes. In the second case the QPointer has become null by itself.
        if (!_document || _document->isClosed()) {
            event->accept();
            return;
        }
        if (!_document->canClose()) {
            event->ignore();
            return;
        }
        event->accept();
        // This window is still inside its own event handler here. close() therefore hides it and
        // schedules its deletion instead of deleting it on the spot.
        _document->close();
    }

private:
    QPointer<OrvaneDocument> _document;
};

} // namespace

OrvaneDocument::OrvaneDocument() : _output(std::make_unique<orvane::EngineOutput>()) {
}

// The trials window's helper goes first, because the widgets it was given were found under the
// parameters window's content. dropEvaluator() cuts the process's connections, so a late signal
// cannot reach a half-destroyed document, and an engine still running ends by itself.
OrvaneDocument::~OrvaneDocument() {
    _trialsWindow.reset();
    dropEvaluator();
    delete _parametersWindow;
    delete _plotWindowController;
}

// Refuses whatever name it is given. The error text is optional, and both values go into a single
// arg() call, so a "%2" inside the title would not be taken for a placeholder.
bool OrvaneDocument::setBatchParameter(const QString& name, const QString&, QString* error) {
    if (error)
        *error = QStringLiteral("%1 documents have no parameter \"%2\"").arg(kind().title, name);
    return false;
}

QString OrvaneDocument::windowNibName() const {
    return kind().layoutName;
}

QString OrvaneDocument::titleForPlotWindow() {
    return kind().plotWindowTitle.arg(displayName());
}

void OrvaneDocument::helpButton() {
    openHelp();
}

// A template that cannot be read leaves fixedPlotCode empty, so the next run tries the file again.
// The generated part is made anew for each run and cleared once the plot window has it.
void OrvaneDocument::setPlotCodeStrings() {
    // The template is read once and kept for later runs.
    if (fixedPlotCode.empty() && !kind().plotTemplate.isEmpty()) {
        QFile file(kind().plotTemplate);
        if (file.open(QIODevice::ReadOnly))
            fixedPlotCode = file.readAll().toStdString();
        else
            qWarning("The plot template %s cannot be read", qPrintable(kind().plotTemplate));
    }
    generatedPlotCode = generatePlotCode();
}

std::string_view OrvaneDocument::evaluatorOutput() const {
    return _evaluatorOutput;
}

orvane::Settings OrvaneDocument::settings() const {
    return UserSettings::current();
}

// The order is the preference: startCalculation() takes the first path that is an executable file.
// For an application in /opt/orvane/bin the second path becomes
// /opt/orvane/libexec/orvane/Evaluator once cleanPath() has resolved the "..".
QStringList OrvaneDocument::evaluatorSearchPaths() const {
    const QDir here(QCoreApplication::applicationDirPath());
    return {here.filePath(QStringLiteral("Evaluator")),
            QDir::cleanPath(here.filePath(QStringLiteral("../libexec/orvane/Evaluator")))};
}

// --- The calculation ------------------------------------------------------------------------------------

void OrvaneDocument::beginCalculation() {
    // One button both starts and stops. After a stop the flag is already false although the old
    // process may still be running, so the next click starts a new run.
    if (_calculationInProgress)
        stopCalculation();
    else
        startCalculation();
}

// Each early return emits calculationEnded(false), so whoever waits for the end of a run hears of
// one that never began. The checks come before dropEvaluator(): a refused start leaves a stopped
// run that is still being read as it was.
void OrvaneDocument::startCalculation() {
    QString program;
    const QStringList candidates = evaluatorSearchPaths();
    for (const QString& path : candidates) {
        const QFileInfo info(path);
        if (info.isFile() && info.isExecutable()) {
            program = info.absoluteFilePath();
            break;
        }
    }
    if (program.isEmpty()) {
        Alerts::show(
            documentWindow(), QStringLiteral("The simulation engine could not be found."),
            QStringLiteral("Orvane needs the program \u201CEvaluator\u201D to calculate, and looked for it "
                           "here:\n%1")
                .arg(candidates.join(u'\n')));
        emit calculationEnded(false);
        return;
    }

    // A field that holds no number would be read as its leading number, often 0, without a word.
    if (const QList<QLineEdit*> invalid = invalidParameterFields(); !invalid.isEmpty()) {
        const QString name = NumberFieldValidator::fieldName(invalid.first());
        Alerts::show(
            documentWindow(), QStringLiteral("\u201C%1\u201D is not a number.").arg(name),
            QStringLiteral("Type a number such as 0.05 in the field \u201C%1\u201D to calculate.").arg(name));
        // Focus and selection together let the next keystroke replace the wrong text.
        invalid.first()->setFocus();
        invalid.first()->selectAll();
        emit calculationEnded(false);
        return;
    }

    // Absurd work is refused before the engine starts (and before the seed is used up).
    synchronizeParamsToUserInterface();
    // The fields' values must be in the record before this question, and before
    // argumentsForEvaluator() below, or both would work with the previous values.
    if (const std::optional<orvane::WorkRefusal> refusal = workRefusal()) {
        Alerts::show(documentWindow(), QString::fromStdString(refusal->message),
                     QString::fromStdString(refusal->informativeText));
        emit calculationEnded(false);
        return;
    }

    // A stopped run that is still being read gives way to the new one.
    dropEvaluator();

    auto* process = new QProcess(this);
    process->setProgram(program);
    // Only standard output is parsed. The engine's error text goes on to the application's own
    // standard error and so cannot mix with the result.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _output->clear();
    process->setArguments(argumentsForEvaluator());
    // Trials are parsed from each chunk as it is read, so the end of a long run has little left to do
    // and the window keeps answering meanwhile.
    _trialStream = makeTrialStream();
    // The lambda holds a plain pointer, so the stream must live as long as it may be fed. The ways
    // out of a run therefore drop the process before they reset _trialStream.
    if (_trialStream)
        _output->streamTo([stream = _trialStream.get()](std::string_view bytes) { stream->feed(bytes); });

    // Reads are handled from the main loop, after the notification that delivered them, so the end of the
    // child may be seen before the last of its output, as with a background read.
    connect(process, &QProcess::finished, this, &OrvaneDocument::evaluatorDidTerminate);
    connect(process, &QProcess::readyReadStandardOutput, this, &OrvaneDocument::gotData,
            Qt::QueuedConnection);
    // The same signal has two receivers: evaluatorDidTerminate() gives the button back at once,
    // while outputEnded() is queued and so runs after the reads that were queued before it.
    connect(process, &QProcess::finished, this, &OrvaneDocument::outputEnded, Qt::QueuedConnection);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == _evaluator)
            evaluatorFailedToStart();
    });
    // Set before start(), because the error lambda and the output slots compare the process with
    // _evaluator. A failure signalled from inside start() would otherwise be ignored.
    _evaluator = process;
    _stopRequested = false;
    setCalculationInProgress(true);
    process->start(QIODevice::ReadWrite);
}

// Before the parameters window exists there are no fields to judge, and the list is empty.
QList<QLineEdit*> OrvaneDocument::invalidParameterFields() const {
    if (!_parametersWindow)
        return {};
    return NumberFieldValidator::invalidFields(_parametersWindow->findChildren<QLineEdit*>());
}

// Asks the engine to end and shows the document as idle at once, but leaves _evaluator set, so
// output already written is still read. If the end word is among it, the result is presented as
// usual; if not, outputEnded() closes the run without an alert because of _stopRequested.
void OrvaneDocument::stopCalculation() {
    if (!_evaluator)
        return;
    _stopRequested = true;
    if (_evaluator->state() != QProcess::NotRunning)
        _evaluator->terminate();
    evaluatorDidTerminate();
}

// Only the display changes here; the output is still to be read, and outputEnded() or
// completeResult() closes the run. stopCalculation() also calls this directly, and the disconnect
// keeps the later finished signal from calling it again.
void OrvaneDocument::evaluatorDidTerminate() {
    if (_evaluator)
        disconnect(_evaluator, &QProcess::finished, this, &OrvaneDocument::evaluatorDidTerminate);
    setCalculationInProgress(false);
}

// QProcess emits no finished signal for a program that never started, so this has to close the run
// itself. The path and the reason are copied first, since dropEvaluator() gives the process up.
void OrvaneDocument::evaluatorFailedToStart() {
    const QString program = _evaluator->program();
    const QString reason = _evaluator->errorString();
    dropEvaluator();
    _output->clear();
    _trialStream.reset();
    setCalculationInProgress(false);
    Alerts::show(documentWindow(), QStringLiteral("The simulation engine could not be started."),
                 QStringLiteral("Orvane found \u201C%1\u201D but could not run it: %2").arg(program, reason));
    emit calculationEnded(false);
}

// The connection is queued, so a call may arrive after its process was dropped or replaced.
// Comparing the sender with _evaluator keeps an old run's bytes out of the new run's output.
void OrvaneDocument::gotData() {
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process || process != _evaluator)
        return;
    readOutput(process);
}

void OrvaneDocument::readOutput(QProcess* process) {
    // What the pipe delivered goes into one buffer, reused, and is parsed there: no chunk is allocated,
    // and no byte copied again.
    constexpr std::size_t kReadSize = std::size_t{1} << 18;
    // The buffer gets its full size, 262144 bytes, at the first read and keeps it for later runs.
    if (_readBuffer.size() != kReadSize)
        _readBuffer.resize(kReadSize);
    // appendOutput() may finish or abandon the run, which clears _evaluator and ends the loop. The
    // process object itself is still there then, because dropEvaluator() never deletes it
    // directly.
    while (process == _evaluator) {
        const qint64 n = process->read(_readBuffer.data(), static_cast<qint64>(_readBuffer.size()));
        // Zero means that nothing is waiting at the moment, and a negative number that reading
        // failed or the output has ended. Neither closes the run: that is left to outputEnded().
        if (n <= 0)
            return;
        appendOutput(std::string_view(_readBuffer.data(), static_cast<std::size_t>(n)));
    }
}

void OrvaneDocument::outputEnded() {
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process || process != _evaluator)
        return;
    // The child is gone: whatever it wrote is in the buffer now. Without the end word the output is
    // incomplete, and it is dropped.
    readOutput(process);
    // The last bytes may have held the end word or gone over the size limit. The run is closed
    // already in both cases, and going on would report a second end.
    if (_evaluator != process)
        return;
    // Both the flag and the reason are taken while the run is still whole; the alert comes only
    // after everything has been reset.
    const bool stopped = _stopRequested;
    const QString reason =
        process->exitStatus() == QProcess::CrashExit
            ? QStringLiteral("The simulation engine ended by signal %1 before it finished.")
                  .arg(process->exitCode())
            : QStringLiteral("The simulation engine ended with status %1 before it finished.")
                  .arg(process->exitCode());
    dropEvaluator();
    _output->clear();
    _trialStream.reset();
    setCalculationInProgress(false);
    // A run the user stopped needs no word; one that died does, with how it ended.
    if (!stopped)
        Alerts::show(documentWindow(), QStringLiteral("The calculation ended without a result."), reason);
    emit calculationEnded(false);
}

// The limit is tested before the chunk is stored and counts it in: with a limit of 100 bytes and
// 90 held, a chunk of 10 is still taken and one of 11 ends the run.
void OrvaneDocument::appendOutput(std::string_view chunk) {
    if (_output->size() + chunk.size() > orvane::kMostOutputBytes) {
        abandonCalculation(orvane::outputTooLarge());
        return;
    }
    bool complete = false;
    try {
        complete = _output->append(chunk);
    } catch (const std::bad_alloc&) {
        abandonCalculation(outOfMemory());
        return;
    }
    if (complete)
        completeResult();
}

// Ends a run from within the reading of its output. The process is dropped first, which also stops
// the loop in readOutput(), and the document is idle again before the alert appears, so code that
// runs from the alert or the signal can start afresh.
void OrvaneDocument::abandonCalculation(const orvane::WorkRefusal& why) {
    dropEvaluator();
    _output->clear();
    _trialStream.reset();
    setCalculationInProgress(false);
    Alerts::show(documentWindow(), QString::fromStdString(why.message),
                 QString::fromStdString(why.informativeText));
    emit calculationEnded(false);
}

orvane::WorkRefusal OrvaneDocument::outOfMemory() {
    return {
        "The calculation was stopped.",
        "Its results do not fit in this computer's memory. Ask for fewer time steps, generations or trials."};
}

// The engine has done its part once the end word is in, so it is dropped before its result is
// used, even if it has not exited yet.
void OrvaneDocument::completeResult() {
    dropEvaluator();
    _evaluatorOutput = _output->result();
    // Memory running out while the result is turned into plots loses this result, not the application
    // with every unsaved document.
    try {
        finishCalculation();
    } catch (const std::bad_alloc&) {
        const orvane::WorkRefusal why = outOfMemory();
        Alerts::show(documentWindow(), QString::fromStdString(why.message),
                     QString::fromStdString(why.informativeText));
    }
    // evaluatorOutput() has text only while finishCalculation() runs. It is emptied before _output
    // is cleared, so it never refers to a buffer that has been given up.
    _evaluatorOutput = {};
    _output->clear();
    _trialStream.reset();
    setCalculationInProgress(false);
    emit calculationEnded(true);
}

// Gives up the current process, if there is one, without waiting for it. _evaluator is cleared
// first, so calls already queued from this process are turned away by gotData() and outputEnded().
void OrvaneDocument::dropEvaluator() {
    QProcess* process = _evaluator;
    _evaluator = nullptr;
    if (!process)
        return;
    disconnect(process, nullptr, this, nullptr);
    if (process->state() == QProcess::NotRunning) {
        // This may run inside a slot called by the process itself, so the deletion waits for the
        // event loop.
        process->deleteLater();
        return;
    }
    // Still running (it wrote its end word but has not exited yet, or it was stopped): it gets SIGTERM,
    // on which the engine ends at once, and is deleted when it has ended rather than waited for here.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->terminate();
    // An engine that ignores SIGTERM is killed after a grace period rather than left running.
    QTimer::singleShot(kTerminationGrace, process, [process] {
        if (process->state() != QProcess::NotRunning)
            process->kill();
    });
}

void OrvaneDocument::setCalculationInProgress(bool inProgress) {
    _calculationInProgress = inProgress;
    if (_calculateButton) {
        // The text comes before the shortcut because QAbstractButton::setText() replaces the
        // shortcut with the one in the text, or with none.
        _calculateButton->setText(inProgress ? QStringLiteral("Stop") : QStringLiteral("Calculate"));
        _calculateButton->setShortcut(QKeySequence(inProgress ? Qt::Key_Escape : Qt::Key_Return));
        _calculateButton->setToolTip(
            inProgress ? QStringLiteral("Stop the calculation (Esc)")
                       : QStringLiteral("Run the experiment with these parameters (Return)"));
    }
    if (_progressIndicator) {
        auto* bar = qobject_cast<QProgressBar*>(_progressIndicator);
        if (inProgress) {
            _progressIndicator->show();
            // A range from 0 to 0 makes a QProgressBar show a busy indicator without a percentage;
            // the range 0 to 1 below ends that before the bar is hidden.
            if (bar)
                bar->setRange(0, 0);
        } else {
            if (bar)
                bar->setRange(0, 1);
            _progressIndicator->hide();
        }
    }
}

// Tries three readings of the result in turn: trials already parsed by the stream, trials found in
// the whole text, and last plot code that is handed on with the text. The first that gives a
// calculation wins. An empty optional means that this document does not read its result that way.
void OrvaneDocument::finishCalculation() {
    if (_trialStream) {
        // The trials are moved out and the messages copied, so the stream can go before the trials
        // are interpreted.
        std::vector<orvane::DictionaryPtr> trials = _trialStream->takeTrials();
        const std::string messages = _trialStream->engineMessages();
        _trialStream.reset();
        if (std::optional<orvane::TrialCalculation> c = interpretTrials(std::move(trials), messages)) {
            presentTrialCalculation(std::move(*c));
            return;
        }
    }
    if (std::optional<orvane::TrialCalculation> c = interpretResult(_evaluatorOutput)) {
        presentTrialCalculation(std::move(*c));
        return;
    }
    // Before the plot code: generating it may forget the record the run was sent with.
    _plotWindowController->setAnalysis(analysisLines(nullptr));
    setPlotCodeStrings();
    _plotWindowController->setWindowTitle(titleForPlotWindow());
    _plotWindowController->setPlotCode({std::string(_evaluatorOutput), generatedPlotCode, fixedPlotCode});
    _plotWindowController->selectPlot();
    _hasPlotData = true;
    if (ShellHooks::windowsShown()) {
        _plotWindowController->show();
        _plotWindowController->raise();
    }
    // The plot window has been given this text by now. fixedPlotCode stays, since it is the same
    // for each run.
    generatedPlotCode.clear();
    registerForNotifications();
}

// Adds the new trials to the table's rows, and shows their plots unless the calculation carries an
// alert. With two rows held and three trials arriving, row 2 is compacted, then the first two new
// trials, and only the fifth row keeps its columns.
void OrvaneDocument::presentTrialCalculation(orvane::TrialCalculation c) {
    // The last trial so far keeps its columns no longer: its plot gives way to this calculation's.
    if (!c.newTrials.empty() && !_trials.empty())
        if (orvane::Dictionary* last = _trials.back().dictionary())
            compactTrial(*last);
    // The analysis reads the run's trials whole; then the rows the table keeps hold their final values
    // only, so that repeated calculations do not pile up columns. The last keeps what its plots share.
    std::optional<orvane::AnalysisLines> analysis;
    // This must come before the loop below, which compacts the new trials and moves them out of c.
    if (!c.alert)
        analysis = analysisLines(&c);
    for (std::size_t i = 0; i < c.newTrials.size(); ++i) {
        // The bound leaves out the last trial: of three, those at 0 and 1 are compacted and the
        // one at 2 stays whole.
        if (i + 1 < c.newTrials.size() && c.newTrials[i])
            compactTrial(*c.newTrials[i]);
        _trials.emplace_back(std::move(c.newTrials[i]));
    }
    // The trials are in the rows by now, alert or not. An alert only holds back the analysis and
    // the plots, so the plot window keeps what it showed.
    if (c.alert) {
        if (_trialsWindow)
            _trialsWindow->calculationFinished(false);
        Alerts::show(documentWindow(), QString::fromStdString(c.alert->message),
                     QString::fromStdString(c.alert->informativeText));
        return;
    }
    _plotWindowController->setAnalysis(std::move(*analysis));
    presentPlots(c.plots);
    updateWindowTitles();
    if (_trialsWindow)
        _trialsWindow->calculationFinished(c.showMultipleTrialsWindow);
}

// The plots are handed over even where no windows are shown, so they are there for later use; only
// showing and raising depend on the shell.
void OrvaneDocument::presentPlots(const std::vector<orvane::DictionaryPtr>& plots) {
    _plotWindowController->setWindowTitle(titleForPlotWindow());
    _plotWindowController->setPlots(plots);
    _plotWindowController->selectPlot();
    _hasPlotData = true;
    if (ShellHooks::windowsShown()) {
        _plotWindowController->show();
        _plotWindowController->raise();
    }
}

void OrvaneDocument::openHelp() {
    ShellHooks::openHelp(this);
}

QStringList OrvaneDocument::stringList(const std::vector<std::string>& words) {
    QStringList list;
    list.reserve(static_cast<qsizetype>(words.size()));
    for (const std::string& word : words)
        list << QString::fromStdString(word);
    return list;
}

// --- Windows --------------------------------------------------------------------------------------------

void OrvaneDocument::makeWindowControllers() {
    // The windows are made once; a second call changes nothing.
    if (_parametersWindow)
        return;
    auto* window = new ParametersWindow(this);
    window->setObjectName(windowNibName());
    // The document keeps a pointer to this window and deletes it itself, so closing must not do
    // so.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* content = new QWidget(window);
    // This builds the layout. The searches by object name below find nothing until it has run.
    setupParametersWindow(content);
    window->setCentralWidget(content);
    _parametersWindow = window;

    _calculateButton = content->findChild<QAbstractButton*>(QStringLiteral("calculateButton"));
    _progressIndicator = content->findChild<QWidget*>(QStringLiteral("progressIndicator"));
    if (_progressIndicator) {
        // The busy indicator keeps its place while hidden, so the buttons do not move.
        QSizePolicy busyPolicy = _progressIndicator->sizePolicy();
        busyPolicy.setRetainSizeWhenHidden(true);
        _progressIndicator->setSizePolicy(busyPolicy);
    }
    if (_calculateButton)
        connect(_calculateButton, &QAbstractButton::clicked, this, &OrvaneDocument::beginCalculation);
    else
        qWarning("The layout %s has no calculateButton", qPrintable(windowNibName()));
    if (auto* help = content->findChild<QAbstractButton*>(QStringLiteral("helpButton")))
        connect(help, &QAbstractButton::clicked, this, [this] { helpButton(); });
    // Gives the button its first text, shortcut and tool tip, and hides the busy indicator.
    setCalculationInProgress(false);
    ShellHooks::installMenus(window);
    makeTrialsWindow(content);
    // A form gains nothing from the whole screen (maximised, it sat in a corner): no maximise button for
    // a window without a table that could use the room (the trials table has a window of its own now).
    if (content->findChildren<QTableView*>().isEmpty())
        window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                               Qt::WindowCloseButtonHint);

    _plotWindowController = new PlotWindowController;
    ShellHooks::installMenus(_plotWindowController);

    // Every field of a parameters window holds a number; the layouts' whole-number fields have their
    // validator from the record already.
    for (QLineEdit* field : content->findChildren<QLineEdit*>())
        if (!field->validator())
            NumberFieldValidator::install(field);
    // The record is shown after the validators are in place, so a text it puts in a field is
    // judged too. The edits are watched only after that, so that filling a table's model for the
    // first time does not count as a change by the user.
    windowControllerDidLoadNib();
    watchForEdits(content);
    updateWindowTitles();
}

void OrvaneDocument::windowControllerDidLoadNib() {
    synchronizeUserInterfaceToParams();
}

// Goes through the control types one by one, since each has its own signal for a user's action.
// Controls created later are not watched.
void OrvaneDocument::watchForEdits(QWidget* root) {
    // What the user changes in the parameters window modifies the document; the signals used here fire on
    // the user's edits only, not when the record is shown. A control whose value is not stored in the file
    // says so with the property "notStored".
    auto edited = [this] { setModified(true); };
    auto stored = [](const QObject* o) { return !o->property("notStored").toBool(); };
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        if (stored(e))
            connect(e, &QLineEdit::textEdited, this, edited);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isCheckable() && stored(b))
            connect(b, &QAbstractButton::clicked, this, edited);
    for (QComboBox* c : root->findChildren<QComboBox*>())
        if (stored(c))
            connect(c, &QComboBox::activated, this, edited);
    for (QAbstractSlider* s : root->findChildren<QAbstractSlider*>())
        if (stored(s))
            connect(s, &QAbstractSlider::actionTriggered, this, edited);
    // Tables edited in place (the life table's input): the model tells of every change.
    for (QAbstractItemView* v : root->findChildren<QAbstractItemView*>()) {
        // findChildren() also reaches into windows that hang below the content. A table in such a
        // window is left out, or new result rows would mark the document as changed.
        QAbstractItemModel* model = v->model();
        if (!model || !stored(v) || v->window() != root->window())
            continue;
        connect(model, &QAbstractItemModel::dataChanged, this, edited);
        connect(model, &QAbstractItemModel::rowsInserted, this, edited);
        connect(model, &QAbstractItemModel::rowsRemoved, this, edited);
    }
}

// The parameters window comes last, so it ends up in front of the plots and takes the keyboard.
void OrvaneDocument::showWindows() {
    if (!ShellHooks::windowsShown())
        return;
    if (_hasPlotData && _plotWindowController)
        _plotWindowController->show();
    if (_parametersWindow) {
        _parametersWindow->show();
        _parametersWindow->raise();
        _parametersWindow->activateWindow();
    }
}

QWidget* OrvaneDocument::documentWindow() const {
    return _parametersWindow;
}

// The cast only fits the pointer to the list's element type for the search; the window is not
// changed.
bool OrvaneDocument::ownsWindow(const QWidget* window) const {
    return window && (window == _parametersWindow || window == _plotWindowController ||
                      _ownedWindows.contains(const_cast<QWidget*>(window)));
}

void OrvaneDocument::updateWindowTitles() {
    if (_parametersWindow) {
        // Qt replaces "[*]" with its mark for unsaved changes or with nothing, as
        // setWindowModified() says, so the title needs it before that call.
        _parametersWindow->setWindowTitle(displayName() + QStringLiteral("[*]"));
        _parametersWindow->setWindowFilePath(fileName());
        _parametersWindow->setWindowModified(isModified());
    }
    if (QMainWindow* trials = multipleTrialsWindow())
        trials->setWindowTitle(titleForMultipleTrialsWindow());
}

// --- The multiple-trials window -------------------------------------------------------------------------

std::vector<orvane::DictionaryPtr> OrvaneDocument::trialRecords() const {
    return orvane::trialRecords(_trials);
}

// A layout without an object named multipleTrialsWindow gets no trials window. _trialsWindow then
// stays null, and the methods that use it test for that.
void OrvaneDocument::makeTrialsWindow(QWidget* content) {
    auto* window = content->findChild<QMainWindow*>(QStringLiteral("multipleTrialsWindow"));
    if (!window)
        return;
    const TrialsWindow::Outlets outlets{
        window, content->findChild<QTableView*>(QStringLiteral("multipleTrialsResultsTable")),
        content->findChild<QLabel*>(QStringLiteral("trialCountLabel")),
        content->findChild<QToolButton*>(QStringLiteral("saveMenuPopUpButton"))};
    _trialsWindow = std::make_unique<TrialsWindow>(
        this, outlets, multipleTrialsColumnTitles(),
        [this](std::span<const orvane::DictionaryPtr> rows, int row, const std::string& title) {
            return QString::fromStdString(multipleTrialsCellText(rows, row, title));
        });
    const QList<TrialsExport> exports = multipleTrialsExports();
    // Each action remembers only the index of its export, and the list is fetched again when the
    // user chooses it, so multipleTrialsExports() has to keep its order. Exports without a
    // matching menu item are passed over.
    for (int i = 0; i < exports.size(); ++i)
        if (auto* action = content->findChild<QAction*>(exports[i].menuItem))
            _trialsWindow->addSaveAction(action, [this, i] { saveMultipleTrialsTable(i); });
}

void OrvaneDocument::saveMultipleTrialsTable(int exportIndex) {
    const QList<TrialsExport> exports = multipleTrialsExports();
    if (!_trialsWindow || exportIndex < 0 || exportIndex >= exports.size())
        return;
    const TrialsExport& e = exports[exportIndex];
    const QString path = _trialsWindow->askForTablePath(e.extension, e.filter);
    // An empty path means that there is no file to write, and nothing happens.
    if (!path.isEmpty())
        writeMultipleTrialsTable(path, exportIndex);
}

// Can be called with a path and no dialog, so it tests the index itself. False also covers an
// index outside the list.
bool OrvaneDocument::writeMultipleTrialsTable(const QString& path, int exportIndex) {
    const QList<TrialsExport> exports = multipleTrialsExports();
    if (exportIndex < 0 || exportIndex >= exports.size())
        return false;
    const std::vector<orvane::DictionaryPtr> rows = trialRecords();
    return TrialsWindow::writeTable(multipleTrialsWindow(), path,
                                    QByteArray::fromStdString(exports[exportIndex].contents(rows)));
}

// Gives the same contents as the save menu, but in memory: an extension "csv" becomes
// "Trials.csv". Without trials there are no files, rather than files with no rows.
QList<OrvaneDocument::ExportFile> OrvaneDocument::batchExports() {
    const std::vector<orvane::DictionaryPtr> rows = trialRecords();
    QList<ExportFile> files;
    if (rows.empty())
        return files;
    for (const TrialsExport& e : multipleTrialsExports())
        files.append({QStringLiteral("Trials.") + e.extension, QByteArray::fromStdString(e.contents(rows))});
    return files;
}

QMainWindow* OrvaneDocument::multipleTrialsWindow() const {
    return _trialsWindow ? _trialsWindow->window() : nullptr;
}

QTableView* OrvaneDocument::multipleTrialsResultsTable() const {
    return _trialsWindow ? _trialsWindow->table() : nullptr;
}

QString OrvaneDocument::titleForMultipleTrialsWindow() const {
    return QString::fromStdString(orvane::multipleTrialsWindowTitle(displayName().toStdString()));
}

void OrvaneDocument::showResults() {
    if (!_hasPlotData || !_plotWindowController || !ShellHooks::windowsShown())
        return;
    _plotWindowController->show();
    _plotWindowController->raise();
    _plotWindowController->activateWindow();
}

// The plot window exists from the start but is listed only once it has had something to plot.
QList<QWidget*> OrvaneDocument::listedWindows() const {
    QList<QWidget*> windows;
    if (_parametersWindow)
        windows << _parametersWindow;
    if (_hasPlotData && _plotWindowController)
        windows << _plotWindowController;
    if (QMainWindow* trials = multipleTrialsWindow())
        windows << trials;
    return windows;
}

void OrvaneDocument::showMultipleTrialsWindow() {
    if (_trialsWindow)
        _trialsWindow->show();
}

// The base class takes the path first, so the title below is made after the change.
void OrvaneDocument::setFileName(const QString& path) {
    Document::setFileName(path);
    if (_plotWindowController) {
        _plotWindowController->setWindowTitle(titleForPlotWindow());
        _plotWindowController->update();
    }
}

// A document whose window was never made has no fields to refill.
void OrvaneDocument::documentDidRevert() {
    if (_parametersWindow)
        synchronizeUserInterfaceToParams();
}

// The first call takes the fields into the record and the second shows the record again, so the
// fields end up with what was stored. The other way round, the old record would overwrite what was
// typed.
void OrvaneDocument::synchronizeParametersAndUserInterface() {
    synchronizeParamsToUserInterface();
    synchronizeUserInterfaceToParams();
}

void OrvaneDocument::printDocument() {
    if (!_hasPlotData || !_plotWindowController) {
        Alerts::show(documentWindow(), QStringLiteral("There is nothing to print."),
                     QStringLiteral("You must create a plot for this document in order to print."));
        return;
    }
    _plotWindowController->printPlot();
}

// A second call returns at once. A run in progress is dropped without calculationEnded, and the
// windows are deleted later because this can be called from the parameters window's closeEvent().
void OrvaneDocument::close() {
    if (isClosed())
        return;
    if (_trialsWindow)
        _trialsWindow->close();
    dropEvaluator();
    if (_plotWindowController) {
        _plotWindowController->close();
        _plotWindowController->deleteLater();
    }
    if (_parametersWindow) {
        // Hidden rather than closed: close() would send another close event, whose handler asks
        // about saving and calls this method again.
        _parametersWindow->hide();
        _parametersWindow->deleteLater();
    }
    Document::close();
}

// Room for seven digits, a point and four decimals, plus 12 pixels for the frame and margins. With
// digits 8 pixels wide and a point of 4 that is 11 * 8 + 4 + 12 = 104.
int OrvaneDocument::numberFieldWidth(const QWidget& field) {
    return field.fontMetrics().horizontalAdvance(QStringLiteral("0000000.0000")) + 12;
}

// Copies the tool tips as they are now, so the fields must have theirs before this is called. A
// label with a tip of its own keeps it.
void OrvaneDocument::labelsExplainAsTheirFields(QWidget* window) {
    for (QLabel* label : window->findChildren<QLabel*>())
        if (QWidget* buddy = label->buddy(); buddy && label->toolTip().isEmpty())
            label->setToolTip(buddy->toolTip());
}
