/*
 * Runs the parts of the application that belong to no single document: the menu commands, the
 * start-up, help and accumulator windows, and the decision when to end. One set of actions is made
 * at construction and shared by the menu bar of each window passed to installMenus, so enabling or
 * renaming a command shows in all of them. Commands look up the document of the active window when
 * they are triggered, while focus and document changes only refresh which commands are enabled.
 * Windows are made on first use and held by guarded pointers, so each use checks for null. Steps
 * that depend on which windows or documents remain are queued and checked again when they run.
 */
#include "OrvaneController.h"

#include "AccumulatorWindowController.h"
#include "Alerts.h"
#include "Curve.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "MyPDFView.h"
#include "OrvaneDocument.h"
#include "Resources.h"
#include "ShellHooks.h"
#include "StartupWindow.h"
#include "TableCopy.h"
#include "UserSettings.h"
#include "ui_Help.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPdfDocument>
#include <QTableView>
#include <QTreeView>
#include <QWindow>

namespace {

// Edit commands go to the text field that has the focus.
void sendToFocus(const char* slot) {
    // The slot is found by name at run time, so it works for any widget that has one called so. A
    // focused widget without it is left as it was, and with no focus nothing is sent.
    if (QWidget* w = QApplication::focusWidget())
        QMetaObject::invokeMethod(w, slot);
}

} // namespace

// The order matters. The resources are registered before the icon is read from them, and the
// actions exist before the menu hook or any signal can reach installMenus or
// updateDocumentActions, which use them without null checks. The event filter goes on the
// application object, so eventFilter sees the events of every widget and no window has to register
// itself.
OrvaneController::OrvaneController() : _manualPath(QStringLiteral(":/manual/manual.pdf")) {
    initOrvaneResources();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/orvane.svg")));
    makeActions();
    ShellHooks::setMenuInstaller([this](QMainWindow* w) { installMenus(w); });
    ShellHooks::setHelpHandler([this](QObject* sender) { openHelp(sender); });
    AccumulatorPassThrough::install(this);
    auto* documents = DocumentController::shared();
    connect(documents, &DocumentController::lastDocumentClosed, this, &OrvaneController::lastDocumentClosed);
    connect(documents, &DocumentController::documentsChanged, this, &OrvaneController::updateDocumentActions);
    connect(qApp, &QApplication::focusChanged, this, &OrvaneController::updateDocumentActions);
    qApp->installEventFilter(this);
}

// The check is queued because the window is still in the middle of hiding here, and a replacement
// may be shown right after it. isWindow() leaves out a QMainWindow embedded in another widget. The
// event is only observed: the base class's answer is returned, so it still reaches its receiver.
bool OrvaneController::eventFilter(QObject* watched, QEvent* event) {
    // The application ends when its last main window has gone: the start-up window stands in for the
    // last document, so closing a document alone does not end it.
    if (event->type() == QEvent::Hide && qobject_cast<QMainWindow*>(watched) &&
        static_cast<QWidget*>(watched)->isWindow())
        QMetaObject::invokeMethod(this, &OrvaneController::maybeQuit, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

// Runs from the event loop after a main window has hidden, and judges by the state at that moment.
// When a new document replaces the start-up window, for example, the document's visible main
// window is found below and the application goes on.
void OrvaneController::maybeQuit() {
    if (!_quitsWithLastWindow || !ShellHooks::windowsShown())
        return;
    // The list also holds hidden windows and dialogs, so both type and visibility are tested. A
    // minimized window still counts as visible in Qt and keeps the application running.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && w->isVisible())
            return;
    // An open document keeps the application alive even while none of its windows is visible.
    if (DocumentController::shared()->documents().isEmpty())
        QCoreApplication::quit();
}

// The hooks capture this object, so they are cleared first; a call after this point would use a
// destroyed controller. The windows were made without a parent and must be deleted here. They go
// before the manual, which is a child of this object and is deleted later by the QObject
// destructor, so the help view never outlives the document it shows.
OrvaneController::~OrvaneController() {
    ShellHooks::setMenuInstaller({});
    ShellHooks::setHelpHandler({});
    // Another object may have been installed since; its registration is left alone.
    if (AccumulatorPassThrough::installed() == this)
        AccumulatorPassThrough::install(nullptr);
    // The pointers are guarded: a window already destroyed reads as null, and deleting null does
    // nothing.
    delete _accumulatorWindowController;
    delete _startupWindow;
    delete _helpWindow;
}

void OrvaneController::applicationDidFinishLaunching() {
    UserSettings::registerDefaults();
}

// Also serves the New Experiment and Welcome Window commands, so it must work when the window is
// already open. The window is kept between uses, which is why its contents are refreshed each time
// before it is shown.
void OrvaneController::applicationOpenUntitledFile() {
    StartupWindow* w = startupWindow();
    w->refresh();
    w->show();
    w->raise();
    w->activateWindow();
}

// Makes the window on the first call and returns the same one afterwards, with its signals
// connected once. It is not shown here; a caller that only needs the object gets it hidden.
StartupWindow* OrvaneController::startupWindow() {
    if (!_startupWindow) {
        _startupWindow = new StartupWindow;
        _startupWindow->setObjectName(QStringLiteral("startupWindow"));
        installMenus(_startupWindow);
        connect(_startupWindow, &StartupWindow::newDocumentRequested, this,
                &OrvaneController::newDocumentOfType);
        // The window stays when the document could not be opened, so the user can choose something
        // else. The pointer is tested after the opening, since that may run arbitrary code.
        connect(_startupWindow, &StartupWindow::openRecentRequested, this, [this](const QString& path) {
            if (DocumentController::shared()->openDocument(path) && _startupWindow)
                _startupWindow->close();
        });
        connect(_startupWindow, &StartupWindow::openRequested, this, [this] {
            // Success is judged by the number of open documents. With 2 before and 2 after, as
            // when the dialog is cancelled, the window stays; with 3 after, it closes.
            const int before = DocumentController::shared()->documents().size();
            DocumentController::shared()->openDocumentsWithDialog(_startupWindow);
            if (DocumentController::shared()->documents().size() > before && _startupWindow)
                _startupWindow->close();
        });
        connect(_startupWindow, &StartupWindow::helpRequested, this, &OrvaneController::showHelp);
    }
    return _startupWindow;
}

// The window is closed after the document is made, so the queued maybeQuit finds the new document
// in the list. The result can be null, and callers that use it must check.
Document* OrvaneController::newDocumentOfType(const QString& typeName) {
    Document* document = DocumentController::shared()->newDocument(typeName);
    if (_startupWindow)
        _startupWindow->close();
    return document;
}

void OrvaneController::lastDocumentClosed() {
    // Without documents the start-up window takes their place, unless the application is quitting.
    if (QCoreApplication::closingDown() || !ShellHooks::windowsShown())
        return;
    // Queued so that the closing document finishes first. If another document has been opened by
    // the time this runs, the start-up window is not needed and does not appear.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (DocumentController::shared()->documents().isEmpty())
                applicationOpenUntitledFile();
        },
        Qt::QueuedConnection);
}

std::uint64_t OrvaneController::nextCurveID() {
    return orvane::nextCurveID();
}

// --- The accumulator ------------------------------------------------------------------------------------

void OrvaneController::showAccumulator() {
    // The first call makes the window and gives it menus; later calls reuse it together with the
    // curves it holds.
    if (!_accumulatorWindowController) {
        _accumulatorWindowController = new AccumulatorWindowController;
        installMenus(_accumulatorWindowController);
        connect(_accumulatorWindowController, &AccumulatorWindowController::windowWillClose, this,
                &OrvaneController::accumulatorWindowWillClose);
    }
    if (ShellHooks::windowsShown()) {
        // Clears only the minimized bit, so a window that was maximized before it was minimized
        // comes back maximized.
        _accumulatorWindowController->setWindowState(_accumulatorWindowController->windowState() &
                                                     ~Qt::WindowMinimized);
        _accumulatorWindowController->show();
        _accumulatorWindowController->raise();
        _accumulatorWindowController->activateWindow();
    }
    // Set even when windows are not being shown, so the menu item switches in the same way in both
    // cases.
    setAccumulatorMenuItemHides(true);
}

AccumulatorWindowController* OrvaneController::accumulatorWindowController() const {
    return _accumulatorWindowController;
}

// Hiding sends no close event, so the menu item is switched here and not left to
// accumulatorWindowWillClose.
void OrvaneController::hideAccumulator() {
    if (_accumulatorWindowController)
        _accumulatorWindowController->hide();
    setAccumulatorMenuItemHides(false);
}

void OrvaneController::accumulatorWindowWillClose() {
    setAccumulatorMenuItemHides(false);
}

// Asking does not make the window: before its first use the answer is simply false.
bool OrvaneController::accumulatorHasPlot() {
    return _accumulatorWindowController && _accumulatorWindowController->hasPlot();
}

bool OrvaneController::accumulatorHasCurve(const orvane::Dictionary& curve) {
    return _accumulatorWindowController && _accumulatorWindowController->hasCurve(curve);
}

// Only a missing window is made and shown. One that exists but is hidden takes the curve and stays
// hidden, with the menu item still offering to show it.
void OrvaneController::addCurveToAccumulator(const orvane::DictionaryPtr& curve, const QString& name) {
    if (!_accumulatorWindowController)
        showAccumulator();
    _accumulatorWindowController->addCurve(curve, name);
}

void OrvaneController::setAccumulatorPlot(const orvane::DictionaryPtr& plot) {
    // The window must exist before the plot is handed over; as with curves, one that is hidden is
    // not brought up.
    if (!_accumulatorWindowController)
        showAccumulator();
    _accumulatorWindowController->setPlot(plot);
}

// The flag decides what the next trigger of the action does and the text tells the user the same,
// so both change only here. Setting one without the other would make the command do the opposite
// of its label.
void OrvaneController::setAccumulatorMenuItemHides(bool hides) {
    _accumulatorMenuItemHides = hides;
    _showHideAccumulatorMenuItem->setText(hides ? QStringLiteral("Hide &Accumulator")
                                                : QStringLiteral("Show &Accumulator"));
    _showHideAccumulatorMenuItem->setToolTip(
        hides ? QStringLiteral("Take the accumulator window off the screen; its curves stay")
              : QStringLiteral("Show the window that collects curves from the results windows"));
}

// --- Help ---------------------------------------------------------------------------------------------

int OrvaneController::helpPageFor(QObject* sender) {
    // The controller itself comes in from showHelp and is no document, so the Help menu opens the
    // first page, index 0.
    if (auto* document = qobject_cast<OrvaneDocument*>(sender))
        return document->kind().helpPage;
    return 0;
}

// The form object is only a set of pointers and may go out of scope; the widgets belong to the
// window. The outline view is handed over before any document is set, so the later setDocument in
// openHelp fills it.
void OrvaneController::makeHelpWindow() {
    auto* window = new QMainWindow;
    Ui::Help ui;
    ui.setupUi(window);
    window->setObjectName(QStringLiteral("helpWindow"));
    ui.splitter->setSizes({250, 790});
    ui.splitter->setStretchFactor(1, 1);
    ui.helpPDFView->setOutlineView(ui.helpOutlineView);
    _helpWindow = window;
    _helpPDFView = ui.helpPDFView;
    _helpOutlineView = ui.helpOutlineView;
    installMenus(window);
}

// Loads the manual, makes the window, gives the view its document, shows it and then jumps, each
// of the first three only when not yet done. The jump needs a loaded document, because goToPage
// takes the page's height from it.
void OrvaneController::openHelp(QObject* sender) {
    if (!_manual) {
        auto* manual = new QPdfDocument(this);
        // A manual without pages counts as a failure too, since no page could be chosen below.
        // _manual stays null after a failure, so the next request tries again, for instance after
        // setManualPath.
        if (manual->load(_manualPath) != QPdfDocument::Error::None || manual->pageCount() == 0) {
            delete manual;
            QWidget* parent = qobject_cast<QWidget*>(sender);
            // A document that asks for help lends its window as the alert's parent; a widget
            // serves as its own, and otherwise the active window is used.
            if (auto* document = qobject_cast<OrvaneDocument*>(sender))
                parent = document->documentWindow();
            Alerts::show(parent ? parent : QApplication::activeWindow(),
                         QStringLiteral("The manual could not be opened."),
                         QStringLiteral("Orvane looked for it at \u201C%1\u201D.").arg(_manualPath));
            return;
        }
        _manual = manual;
    }
    if (!_helpWindow)
        makeHelpWindow();
    // Done once, so a zoom the user has chosen since is kept when help is opened again.
    if (!_helpPDFView->document()) {
        _helpPDFView->setDocument(_manual);
        _helpPDFView->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    }
    if (ShellHooks::windowsShown()) {
        _helpWindow->show();
        _helpWindow->raise();
        _helpWindow->activateWindow();
    }
    // Page numbers count from 0. In a manual of 40 pages a kind asking for page 45 gets 39, the
    // last one. The page count is at least 1 here, so the result is not negative for lack of
    // pages.
    const int page = std::min(helpPageFor(sender), _manual->pageCount() - 1);
    // The point is measured from the lower edge. On a page 792 points high goToPage turns it into
    // 792 - 792 = 0, the top; a shorter page would give a negative distance, which it raises to 0.
    // If the view is not visible yet, it keeps the jump and repeats it once shown.
    _helpPDFView->goToPage(page, QPointF(0, 792));
}

// --- Menus --------------------------------------------------------------------------------------------

void OrvaneController::makeActions() {
    // Each command is a member of _actions, so a misspelt one does not compile; its object name is for
    // tests and style sheets.
    auto make = [this](QAction*& slot, const QString& name, const QString& text, const QKeySequence& key = {},
                       const QString& tip = {}) {
        // The controller is the parent, so an action outlives any single window whose menu shows
        // it.
        auto* a = new QAction(text, this);
        a->setObjectName(name);
        a->setShortcut(key);
        // Without a tip of its own an action shows its text stripped of the mnemonic mark and the
        // ellipsis: "Save &As…" would become "Save As".
        a->setToolTip(tip.isEmpty() ? QString(text).remove(u'&').remove(QStringLiteral("…")) : tip);
        slot = a;
        return a;
    };

    connect(make(_actions.newExperiment, "newExperiment", "&New Experiment…", QKeySequence::New,
                 "Choose an experiment to start"),
            &QAction::triggered, this, &OrvaneController::applicationOpenUntitledFile);
    for (const DocumentKind& kind : DocumentKinds::all()) {
        // A kind without an icon gets no New command; the lookups by type name elsewhere then give
        // null and skip it.
        if (kind.iconPath.isEmpty())
            continue;
        QAction* a = nullptr;
        make(a, "new" + kind.className, kind.title);
        _actions.newDocument.insert(kind.typeName, a);
        a->setIcon(QIcon(kind.iconPath));
        // The lambda runs long after the loop, so it captures its own copy of the name.
        const QString typeName = kind.typeName;
        connect(a, &QAction::triggered, this, [this, typeName] { newDocumentOfType(typeName); });
    }
    connect(make(_actions.open, "open", "&Open…", QKeySequence::Open, "Open a saved Orvane document"),
            &QAction::triggered, this,
            [] { DocumentController::shared()->openDocumentsWithDialog(QApplication::activeWindow()); });
    connect(make(_actions.clearRecent, "clearRecent", "&Clear Menu"), &QAction::triggered,
            DocumentController::shared(), &DocumentController::clearRecentDocuments);
    connect(make(_actions.close, "close", "&Close", QKeySequence::Close, "Close this window"),
            &QAction::triggered, this, [] {
                // Closes whichever window is active, be it a document's, help or the accumulator,
                // and leaves any questions to that window.
                if (QWidget* w = QApplication::activeWindow())
                    w->close();
            });
    connect(make(_actions.save, "save", "&Save", QKeySequence::Save, "Save this document"),
            &QAction::triggered, this, [this] {
                // The document is looked up at the moment of the command, so the same action
                // serves whichever window is in front then. The null check covers a trigger while
                // no document window is active.
                if (Document* d = currentDocument())
                    d->save();
            });
    connect(make(_actions.saveAs, "saveAs", "Save &As…", QKeySequence::SaveAs,
                 "Save this document under another name"),
            &QAction::triggered, this, [this] {
                if (Document* d = currentDocument())
                    d->saveAs();
            });
    connect(make(_actions.revert, "revert", "Re&vert to Saved", {},
                 "Go back to the document as it was last saved"),
            &QAction::triggered, this, [this] {
                if (Document* d = currentDocument())
                    d->revertToSaved();
            });
    connect(make(_actions.print, "print", "&Print…", QKeySequence::Print,
                 "Print the plot shown in the results window"),
            &QAction::triggered, this, [this] {
                if (Document* d = currentDocument())
                    d->printDocument();
            });
    QAction* quitAction = make(_actions.quit, "quit", "&Quit", QKeySequence::Quit, "Quit Orvane");
    // On macOS the role moves the command into the application menu, where users expect it.
    quitAction->setMenuRole(QAction::QuitRole);
    connect(quitAction, &QAction::triggered, this, &OrvaneController::quit);

    connect(make(_actions.cut, "cut", "Cu&t", QKeySequence::Cut), &QAction::triggered, this,
            [] { sendToFocus("cut"); });
    connect(make(_actions.copy, "copy", "&Copy", QKeySequence::Copy), &QAction::triggered, this, [] {
        // A table has no copy of its own: its selected cells go as text a spreadsheet pastes.
        if (auto* table = qobject_cast<QTableView*>(QApplication::focusWidget()))
            TableCopy::copySelection(table);
        else
            sendToFocus("copy");
    });
    connect(make(_actions.paste, "paste", "&Paste", QKeySequence::Paste), &QAction::triggered, this,
            [] { sendToFocus("paste"); });
    connect(make(_actions.selectAll, "selectAll", "Select &All", QKeySequence::SelectAll),
            &QAction::triggered, this, [] { sendToFocus("selectAll"); });

    make(_showHideAccumulatorMenuItem, "showHideAccumulator", "Show &Accumulator",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    // Gives the new action its first text and tool tip, so it must follow make, which sets the
    // pointer used there.
    setAccumulatorMenuItemHides(false);
    connect(_showHideAccumulatorMenuItem, &QAction::triggered, this, [this] {
        if (_accumulatorMenuItemHides)
            hideAccumulator();
        else
            showAccumulator();
    });
    connect(make(_actions.minimize, "minimize", "Mi&nimize", QKeySequence(Qt::CTRL | Qt::Key_M)),
            &QAction::triggered, this, [] {
                if (QWidget* w = QApplication::activeWindow())
                    w->showMinimized();
            });
    connect(make(_actions.showResults, "showResults", "Show &Results", QKeySequence(Qt::CTRL | Qt::Key_R),
                 "Bring this document's results window forward"),
            &QAction::triggered, this, [this] {
                if (auto* d = qobject_cast<OrvaneDocument*>(currentDocument()))
                    d->showResults();
            });
    connect(make(_actions.showTrials, "showTrials", "Show &Trials", QKeySequence(Qt::CTRL | Qt::Key_T),
                 "Bring this document's multiple-trials table forward"),
            &QAction::triggered, this, [this] {
                if (auto* d = qobject_cast<OrvaneDocument*>(currentDocument()))
                    d->showMultipleTrialsWindow();
            });
    connect(make(_actions.showStartup, "showStartup", "&Welcome Window", {},
                 "Show the window that offers the experiments"),
            &QAction::triggered, this, &OrvaneController::applicationOpenUntitledFile);

    connect(
        make(_actions.help, "help", "Orvane &Manual", QKeySequence::HelpContents, "Open the Orvane manual"),
        &QAction::triggered, this, &OrvaneController::showHelp);
    QAction* about = make(_actions.about, "about", "&About Orvane");
    about->setMenuRole(QAction::AboutRole);
    connect(about, &QAction::triggered, this, [] {
        QMessageBox::about(
            QApplication::activeWindow(), QStringLiteral("About Orvane"),
            QStringLiteral("<h3>Orvane %1</h3><p>Experiments with the models of population biology: "
                           "growth, predator and prey, population genetics, life tables and "
                           "competition.</p>")
                .arg(QCoreApplication::applicationVersion()));
    });
    // Comes last because it uses the save, print and results actions without checking them for
    // null.
    updateDocumentActions();
}

// A property on the window marks it as done, so a second call adds no second set of menus. Menus
// belong to the window, while the actions in them are the shared ones.
void OrvaneController::installMenus(QMainWindow* window) {
    if (!window || window->property("orvaneMenus").toBool())
        return;
    window->setProperty("orvaneMenus", true);
    QMenuBar* bar = window->menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setToolTipsVisible(true);
    file->addAction(_actions.newExperiment);
    QMenu* newMenu = file->addMenu(QStringLiteral("Ne&w"));
    newMenu->setToolTipsVisible(true);
    // Follows the order of the kinds, since the hash that holds the actions has none of its own.
    for (const DocumentKind& kind : DocumentKinds::all())
        if (QAction* a = _actions.newDocument.value(kind.typeName))
            newMenu->addAction(a);
    file->addAction(_actions.open);
    QMenu* recent = file->addMenu(QStringLiteral("Open &Recent"));
    // The list is rebuilt at each opening, so documents opened from another window appear as well.
    // The fill that follows keeps the submenu from being empty before its first opening.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { fillRecentMenu(recent); });
    fillRecentMenu(recent);
    file->addSeparator();
    file->addAction(_actions.close);
    file->addAction(_actions.save);
    file->addAction(_actions.saveAs);
    file->addAction(_actions.revert);
    file->addSeparator();
    file->addAction(_actions.print);
    file->addSeparator();
    file->addAction(_actions.quit);

    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    for (QAction* a : {_actions.cut, _actions.copy, _actions.paste, _actions.selectAll})
        edit->addAction(a);

    QMenu* windowMenu = bar->addMenu(QStringLiteral("&Window"));
    windowMenu->setToolTipsVisible(true);
    windowMenu->addAction(_showHideAccumulatorMenuItem);
    windowMenu->addSeparator();
    windowMenu->addAction(_actions.minimize);
    windowMenu->addAction(_actions.showStartup);
    windowMenu->addSeparator();
    windowMenu->addAction(_actions.showResults);
    windowMenu->addAction(_actions.showTrials);
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] { fillWindowMenu(windowMenu); });

    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(_actions.help);
    help->addAction(_actions.about);
}

void OrvaneController::fillRecentMenu(QMenu* menu) {
    // Clearing deletes the entries the menu made itself. The Clear Menu action belongs to the
    // controller, so it is only taken out and can be added again below.
    menu->clear();
    const QStringList paths = DocumentController::shared()->recentDocuments();
    for (const QString& path : paths) {
        const DocumentKind* kind = DocumentKinds::forFile(path);
        QAction* a = menu->addAction(QFileInfo(path).fileName());
        if (kind && !kind->iconPath.isEmpty())
            a->setIcon(QIcon(kind->iconPath));
        a->setToolTip(path);
        // The path is captured by value, since the list it comes from ends with this call.
        connect(a, &QAction::triggered, this, [path] { DocumentController::shared()->openDocument(path); });
    }
    if (!paths.isEmpty())
        menu->addSeparator();
    menu->addAction(_actions.clearRecent);
    _actions.clearRecent->setEnabled(!paths.isEmpty());
    // With no recent documents the submenu can still be opened and shows just the disabled Clear
    // Menu command.
    menu->setEnabled(true);
}

QList<QPair<QString, QWidget*>> OrvaneController::documentWindows() {
    QList<QPair<QString, QWidget*>> list;
    for (Document* d : DocumentController::shared()->documents())
        if (auto* od = qobject_cast<OrvaneDocument*>(d))
            for (QWidget* window : od->listedWindows()) {
                // "[*]" stands for the modified mark in a title.
                QString title = window->windowTitle();
                // "Growth[*]" becomes "Growth*" for a modified window and "Growth" for an
                // unmodified one.
                title.replace(QStringLiteral("[*]"),
                              window->isWindowModified() ? QStringLiteral("*") : QString());
                list.append({title, window});
            }
    return list;
}

// Null arrives here when a window listed in the menu was destroyed before its entry was chosen.
void OrvaneController::bringForward(QWidget* window) {
    if (!window || !ShellHooks::windowsShown())
        return;
    // A minimized window would stay minimized through show() and raise(), so it is restored first.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}

void OrvaneController::fillWindowMenu(QMenu* menu) {
    // A result may have come since the focus last moved: Show Results follows it.
    updateDocumentActions();
    // actions() returns a copy of the list, so removing entries does not disturb the loop. Only
    // entries carrying the property were added here; the fixed commands stay.
    for (QAction* a : menu->actions())
        if (a->property("documentWindow").isValid()) {
            menu->removeAction(a);
            // Removal alone would leave the action alive as a child of the menu, and one more set
            // would pile up at each opening.
            a->deleteLater();
        }
    const QList<QPair<QString, QWidget*>> windows = documentWindows();
    if (windows.isEmpty())
        return;
    QAction* separator = menu->addSeparator();
    // The separator is marked like the entries, so it goes with them next time and none is left at
    // the end when no document is open.
    separator->setProperty("documentWindow", true);
    for (const auto& [title, window] : windows) {
        // The title goes in as text: an ampersand in a file name is no mnemonic.
        QAction* a = menu->addAction(QString(title).replace(u'&', QStringLiteral("&&")));
        a->setProperty("documentWindow", true);
        a->setCheckable(true);
        a->setChecked(window == QApplication::activeWindow());
        // The guarded pointer becomes null if the window is destroyed while the menu is open, and
        // bringForward then does nothing.
        connect(a, &QAction::triggered, this, [w = QPointer<QWidget>(window)] { bringForward(w); });
    }
}

// Finds the document that owns the active window, so any of its windows will do, not only the main
// one. The result is null while the start-up, help or accumulator window is in front, and when no
// window of the application is active.
Document* OrvaneController::currentDocument() const {
    QWidget* active = QApplication::activeWindow();
    if (!active)
        return nullptr;
    for (Document* d : DocumentController::shared()->documents()) {
        auto* od = qobject_cast<OrvaneDocument*>(d);
        if (od && od->ownsWindow(active))
            return d;
    }
    return nullptr;
}

// Runs on each change of focus or of the document list, and before the Window menu opens. It
// therefore only reads state and sets actions, and it must work with no current document, for
// which all the document commands are disabled.
void OrvaneController::updateDocumentActions() {
    for (const DocumentKind& kind : DocumentKinds::all()) {
        if (QAction* a = _actions.newDocument.value(kind.typeName)) {
            a->setEnabled(kind.isAvailable());
            a->setToolTip(kind.newDocumentToolTip());
        }
    }
    Document* d = currentDocument();
    _actions.save->setEnabled(d);
    _actions.saveAs->setEnabled(d);
    // An untitled document has no saved state to go back to.
    _actions.revert->setEnabled(d && !d->isUntitled());
    _actions.print->setEnabled(d);
    // The cast gives null for a null document, so the two tests below need no separate check.
    auto* od = qobject_cast<OrvaneDocument*>(d);
    _actions.showResults->setEnabled(od && od->hasPlotData());
    _actions.showTrials->setEnabled(od && od->multipleTrialsWindow());
}

void OrvaneController::quit() {
    auto* documents = DocumentController::shared();
    // A false answer leaves before anything is closed, so all documents remain open after a
    // Cancel. The questions must come before closeAllDocuments for that reason.
    if (!documents->reviewUnsavedDocuments())
        return;
    documents->closeAllDocuments();
    QCoreApplication::quit();
}
