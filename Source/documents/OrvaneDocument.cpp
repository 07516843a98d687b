#include "OrvaneDocument.h"

#include "Alerts.h"
#include "NumberText.h"
#include "PlotCodeParser.h"
#include "PlotWindowController.h"
#include "ShellHooks.h"
#include "Trials.h"
#include "TrialsWindow.h"
#include "UserSettings.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QProgressBar>

namespace {

constexpr QByteArrayView kStartWord = "EXPERIMENT_STARTING\n";
constexpr QByteArrayView kDoneWord = "EXPERIMENT_DONE";

// The parameters window: closing it closes the document, after asking to save changes.
class ParametersWindow : public QMainWindow {
public:
    explicit ParametersWindow(OrvaneDocument* document) : _document(document) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        if (!_document || _document->isClosed()) {
            event->accept();
            return;
        }
        if (!_document->canClose()) {
            event->ignore();
            return;
        }
        event->accept();
        _document->close();
    }

private:
    QPointer<OrvaneDocument> _document;
};

} // namespace

OrvaneDocument::OrvaneDocument() = default;

OrvaneDocument::~OrvaneDocument() {
    _trialsWindow.reset();
    dropEvaluator();
    delete _parametersWindow;
    delete _plotWindowController;
}

bool OrvaneDocument::setBatchParameter(const QString& name, const QString&, QString* error) {
    if (error)
        *error = QStringLiteral("%1 documents have no parameter \"%2\"").arg(kind().title, name);
    return false;
}

orvane::Settings OrvaneDocument::settings() const {
    return UserSettings::current();
}

QStringList OrvaneDocument::evaluatorSearchPaths() const {
    const QDir here(QCoreApplication::applicationDirPath());
    return {here.filePath(QStringLiteral("Evaluator")),
            QDir::cleanPath(here.filePath(QStringLiteral("../libexec/orvane/Evaluator")))};
}

// --- The calculation ------------------------------------------------------------------------------------

void OrvaneDocument::beginCalculation() {
    if (_calculationInProgress)
        stopCalculation();
    else
        startCalculation();
}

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

    // A stopped run that is still being read gives way to the new one.
    dropEvaluator();

    auto* process = new QProcess(this);
    process->setProgram(program);
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _output.clear();
    _startEnd = -1;

    synchronizeParamsToUserInterface();
    process->setArguments(argumentsForEvaluator());

    // Reads are handled from the main loop, after the notification that delivered them, so the end of the
    // child may be seen before the last of its output, as with a background read.
    connect(process, &QProcess::finished, this, &OrvaneDocument::evaluatorDidTerminate);
    connect(process, &QProcess::readyReadStandardOutput, this, &OrvaneDocument::gotData,
            Qt::QueuedConnection);
    connect(process, &QProcess::finished, this, &OrvaneDocument::outputEnded, Qt::QueuedConnection);
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == _evaluator)
            evaluatorFailedToStart();
    });
    _evaluator = process;
    setCalculationInProgress(true);
    process->start(QIODevice::ReadWrite);
}

void OrvaneDocument::stopCalculation() {
    if (!_evaluator)
        return;
    if (_evaluator->state() != QProcess::NotRunning)
        _evaluator->terminate();
    evaluatorDidTerminate();
}

void OrvaneDocument::evaluatorDidTerminate() {
    if (_evaluator)
        disconnect(_evaluator, &QProcess::finished, this, &OrvaneDocument::evaluatorDidTerminate);
    setCalculationInProgress(false);
}

void OrvaneDocument::evaluatorFailedToStart() {
    const QString program = _evaluator->program();
    const QString reason = _evaluator->errorString();
    dropEvaluator();
    _output.clear();
    setCalculationInProgress(false);
    Alerts::show(documentWindow(), QStringLiteral("The simulation engine could not be started."),
                 QStringLiteral("Orvane found \u201C%1\u201D but could not run it: %2").arg(program, reason));
    emit calculationEnded(false);
}

void OrvaneDocument::gotData() {
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process || process != _evaluator)
        return;
    const QByteArray chunk = process->readAllStandardOutput();
    if (!chunk.isEmpty())
        appendOutput(chunk);
}

void OrvaneDocument::outputEnded() {
    auto* process = qobject_cast<QProcess*>(sender());
    if (!process || process != _evaluator)
        return;
    // The child is gone: whatever it wrote is in the buffer now. Without the end word the output is
    // incomplete, and it is dropped.
    const QByteArray rest = process->readAllStandardOutput();
    if (!rest.isEmpty())
        appendOutput(rest);
    if (_evaluator != process)
        return;
    dropEvaluator();
    _output.clear();
    _startEnd = -1;
    setCalculationInProgress(false);
    emit calculationEnded(false);
}

void OrvaneDocument::appendOutput(const QByteArray& chunk) {
    const qsizetype oldLength = _output.size();
    _output.append(chunk);
    if (_startEnd < 0) {
        const qsizetype from = std::max<qsizetype>(0, oldLength - (kStartWord.size() - 1));
        const qsizetype at = _output.indexOf(kStartWord, from);
        if (at >= 0)
            _startEnd = at + kStartWord.size();
    }
    if (_startEnd < 0)
        return;
    // Only the new text and the word's length before it: an end word split between two reads is found,
    // and the run's text is not searched again at every read.
    const qsizetype from = std::max({qsizetype(0), oldLength - kDoneWord.size(), _startEnd});
    const qsizetype done = _output.indexOf(kDoneWord, from);
    if (done >= 0)
        completeResult(_startEnd, done + kDoneWord.size());
}

void OrvaneDocument::completeResult(qsizetype startEnd, qsizetype doneEnd) {
    dropEvaluator();
    _evaluatorOutput = QString::fromLatin1(_output.constData() + startEnd, doneEnd - startEnd);
    _output.clear();
    _startEnd = -1;
    finishCalculation();
    _evaluatorOutput.clear();
    setCalculationInProgress(false);
    emit calculationEnded(true);
}

void OrvaneDocument::dropEvaluator() {
    QProcess* process = _evaluator;
    _evaluator = nullptr;
    if (!process)
        return;
    disconnect(process, nullptr, this, nullptr);
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
        return;
    }
    // Still running (it wrote its end word but has not exited yet, or it was stopped): it gets SIGTERM,
    // on which the engine ends at once, and is deleted when it has ended rather than waited for here.
    process->setParent(nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->terminate();
}

void OrvaneDocument::setCalculationInProgress(bool inProgress) {
    _calculationInProgress = inProgress;
    if (_calculateButton) {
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
            if (bar)
                bar->setRange(0, 0);
        } else {
            if (bar)
                bar->setRange(0, 1);
            _progressIndicator->hide();
        }
    }
}

void OrvaneDocument::finishCalculation() {
    setPlotCodeStrings();
    _plotWindowController->setWindowTitle(titleForPlotWindow());
    _plotWindowController->setPlotCode({_evaluatorOutput, generatedPlotCode, fixedPlotCode});
    _plotWindowController->selectPlot();
    _hasPlotData = true;
    if (ShellHooks::windowsShown()) {
        _plotWindowController->show();
        _plotWindowController->raise();
    }
    generatedPlotCode.clear();
    registerForNotifications();
}

void OrvaneDocument::presentPlots(const orvane::ListPtr& plots) {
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

int OrvaneDocument::intOf(const QLineEdit* field) {
    return orvane::leadingInt(field->text().toStdString());
}

double OrvaneDocument::realOf(const QLineEdit* field) {
    return orvane::leadingReal(field->text().toStdString());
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
    if (_parametersWindow)
        return;
    auto* window = new ParametersWindow(this);
    window->setObjectName(windowNibName());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    auto* content = new QWidget(window);
    setupParametersWindow(content);
    window->setCentralWidget(content);
    _parametersWindow = window;

    _calculateButton = content->findChild<QAbstractButton*>(QStringLiteral("calculateButton"));
    _progressIndicator = content->findChild<QWidget*>(QStringLiteral("progressIndicator"));
    if (_calculateButton)
        connect(_calculateButton, &QAbstractButton::clicked, this, &OrvaneDocument::beginCalculation);
    else
        qWarning("The layout %s has no calculateButton", qPrintable(windowNibName()));
    if (auto* help = content->findChild<QAbstractButton*>(QStringLiteral("helpButton")))
        connect(help, &QAbstractButton::clicked, this, [this] { helpButton(); });
    setCalculationInProgress(false);
    ShellHooks::installMenus(window);

    _plotWindowController = new PlotWindowController;
    ShellHooks::installMenus(_plotWindowController);

    windowControllerDidLoadNib();
    watchForEdits(content);
    updateWindowTitles();
}

void OrvaneDocument::windowControllerDidLoadNib() {
    synchronizeUserInterfaceToParams();
}

void OrvaneDocument::watchForEdits(QWidget* root) {
    // What the user changes in the parameters window modifies the document; the signals used here fire on
    // the user's edits only, not when the record is shown.
    auto edited = [this] { setModified(true); };
    for (QLineEdit* e : root->findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, edited);
    for (QAbstractButton* b : root->findChildren<QAbstractButton*>())
        if (b->isCheckable())
            connect(b, &QAbstractButton::clicked, this, edited);
    for (QComboBox* c : root->findChildren<QComboBox*>())
        connect(c, &QComboBox::activated, this, edited);
    for (QAbstractSlider* s : root->findChildren<QAbstractSlider*>())
        connect(s, &QAbstractSlider::actionTriggered, this, edited);
}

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

bool OrvaneDocument::ownsWindow(const QWidget* window) const {
    return window && (window == _parametersWindow || window == _plotWindowController ||
                      _ownedWindows.contains(const_cast<QWidget*>(window)));
}

void OrvaneDocument::updateWindowTitles() {
    if (_parametersWindow) {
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

void OrvaneDocument::setTrialsWindow(std::unique_ptr<TrialsWindow> window) {
    _trialsWindow = std::move(window);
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

void OrvaneDocument::showMultipleTrialsWindow() {
    if (_trialsWindow)
        _trialsWindow->show();
}

void OrvaneDocument::setFileName(const QString& path) {
    Document::setFileName(path);
    if (_plotWindowController) {
        _plotWindowController->setWindowTitle(titleForPlotWindow());
        _plotWindowController->update();
    }
}

void OrvaneDocument::documentDidRevert() {
    if (_parametersWindow)
        synchronizeUserInterfaceToParams();
}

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
        _parametersWindow->hide();
        _parametersWindow->deleteLater();
    }
    Document::close();
}
