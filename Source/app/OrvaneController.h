// The application's controller: the start-up window, the menus of every window, the settings' defaults,
// new documents by kind, the help window, curve identifiers, and the one accumulator window, which the
// results windows reach through it.
#pragma once

#include <QHash>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QTreeView>

#include "AccumulatorPassThrough.h"
#include "MyPDFView.h"
#include "StartupWindow.h"

#include <cstdint>

class AccumulatorWindowController;
class QAction;
class QMenu;
class QPdfDocument;
class Document;

class OrvaneController : public QObject, public AccumulatorPassThrough {
    Q_OBJECT

public:
    OrvaneController();
    ~OrvaneController() override;

    // Stores the settings that have no stored value yet.
    void applicationDidFinishLaunching();
    // With no document open: the start-up window, in front.
    void applicationOpenUntitledFile();

    // New by kind (the five experiments).
    void newPopGrowth() { newDocumentOfType(QStringLiteral("Growth")); }
    void newPredatorPrey() { newDocumentOfType(QStringLiteral("PredatorPrey")); }
    void newPopGenetics() { newDocumentOfType(QStringLiteral("Orvane Genetics")); }
    void newLifeTable() { newDocumentOfType(QStringLiteral("LifeTable")); }
    void newCompetition() { newDocumentOfType(QStringLiteral("Competition")); }
    // Makes, adds and shows an untitled document; the start-up window closes whether or not one was made.
    Document* newDocumentOfType(const QString& typeName);

    void showHelp() { openHelp(this); }
    // Opens the manual at the page of the sender's kind (page 0 for anything but a document).
    void openHelp(QObject* sender);
    // The page openHelp chooses for a sender.
    static int helpPageFor(QObject* sender);
    // Where the manual is read from (the application's resources unless changed, for tests).
    void setManualPath(const QString& path) { _manualPath = path; }

    static std::uint64_t nextCurveID();

    // The accumulator: made on first use, then kept. Showing and hiding switch the menu item between
    // "Show Accumulator" and "Hide Accumulator"; hiding takes the window off the screen and keeps its
    // curves, closing it empties it.
    void showAccumulator() override;
    void hideAccumulator();
    bool accumulatorHasPlot() override;
    bool accumulatorHasCurve(const orvane::Dictionary& curve) override;
    void addCurveToAccumulator(const orvane::DictionaryPtr& curve, const QString& name) override;
    void setAccumulatorPlot(const orvane::DictionaryPtr& plot) override;
    void accumulatorWindowWillClose();
    AccumulatorWindowController* accumulatorWindowController() const;

    // The windows the Window menu lists, document by document, with the titles it shows.
    static QList<QPair<QString, QWidget*>> documentWindows();
    // Brings one of them forward, as choosing it in the menu does.
    static void bringForward(QWidget* window);

    // Gives a main window the application's menus.
    void installMenus(QMainWindow* window);

    // When set, the application ends once no main window is left (main sets it; tests do not).
    void setQuitsWithLastWindow(bool quits) { _quitsWithLastWindow = quits; }

    // Asks about unsaved documents, then closes everything and quits; nothing happens on Cancel.
    void quit();

    StartupWindow* startupWindow();
    QMainWindow* helpWindow() const { return _helpWindow; }
    MyPDFView* helpPDFView() const { return _helpPDFView; }
    QTreeView* helpOutlineView() const { return _helpOutlineView; }
    QAction* showHideAccumulatorMenuItem() const { return _showHideAccumulatorMenuItem; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void maybeQuit();
    void makeActions();
    void makeHelpWindow();
    void updateDocumentActions();
    void fillRecentMenu(QMenu* menu);
    // The Window menu's list of every open document's windows, after its fixed commands.
    void fillWindowMenu(QMenu* menu);
    Document* currentDocument() const;
    void lastDocumentClosed();
    void setAccumulatorMenuItemHides(bool hides);

    // The menus' commands; every window's menu bar shares them.
    struct MenuActions {
        QAction* newExperiment = nullptr;
        QHash<QString, QAction*> newDocument; // by document type name
        QAction* open = nullptr;
        QAction* clearRecent = nullptr;
        QAction* close = nullptr;
        QAction* save = nullptr;
        QAction* saveAs = nullptr;
        QAction* revert = nullptr;
        QAction* print = nullptr;
        QAction* quit = nullptr;
        QAction* cut = nullptr;
        QAction* copy = nullptr;
        QAction* paste = nullptr;
        QAction* selectAll = nullptr;
        QAction* minimize = nullptr;
        QAction* showResults = nullptr;
        QAction* showTrials = nullptr;
        QAction* showStartup = nullptr;
        QAction* help = nullptr;
        QAction* about = nullptr;
    };
    MenuActions _actions;
    QAction* _showHideAccumulatorMenuItem = nullptr;
    bool _accumulatorMenuItemHides = false;
    QPointer<AccumulatorWindowController> _accumulatorWindowController;
    QPointer<StartupWindow> _startupWindow;
    QPointer<QMainWindow> _helpWindow;
    QPointer<MyPDFView> _helpPDFView;
    QPointer<QTreeView> _helpOutlineView;
    QPdfDocument* _manual = nullptr;
    QString _manualPath;
    bool _quitsWithLastWindow = false;
};
