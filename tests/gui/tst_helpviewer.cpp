// The help viewer's table of contents: selection following the page, going to a picked entry; and the
// application's help requests: the page by kind, a missing manual.
#include "Alerts.h"
#include "DocumentController.h"
#include "MyPDFView.h"
#include "OrvaneController.h"
#include "TestDocument.h"

#include <QPdfBookmarkModel>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include <cmath>

namespace {
// The data folder macro is joined to "/help/" by the preprocessor, so it must be defined as a
// string literal.
QString fixture(const char* name) {
    return QStringLiteral(ORVANE_TEST_DATA_DIR "/help/") + name;
}

// One viewer with its table of contents, both kept as plain members. They are destroyed in reverse
// order of declaration: the document goes first, while the view and the outline still exist.
struct Viewer {
    QTreeView outline;
    MyPDFView view;
    QPdfDocument document;
    explicit Viewer(const char* file) {
        view.setOutlineView(&outline);
        document.load(fixture(file));
        view.setDocument(&document);
        view.resize(600, 800);
    }
    // The title of the first selected row, or a null string with nothing selected. That null
    // string is what the data row for page 1 and the document without an outline expect. The
    // outline must already have a model, because its selection model is used without a test.
    QString selected() const {
        const QModelIndexList rows = outline.selectionModel()->selectedRows();
        return rows.isEmpty() ? QString() : rows.first().data().toString();
    }
};
} // namespace

class TestHelpViewer : public QObject {
    Q_OBJECT

private slots:
    // Pages count from 0. The expected entry is the last one at or before the page: page 5 lies
    // between the entries on 3 and 7, so "Page three" is selected.
    void selectionFollowsThePage_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("selected");
        QTest::addRow("before the first entry") << 1 << QString();
        QTest::addRow("on the first entry") << 3 << "Page three";
        QTest::addRow("between two entries") << 5 << "Page three";
        QTest::addRow("on the second entry") << 7 << "Page seven";
        QTest::addRow("on a child entry") << 8 << "Page eight";
        QTest::addRow("after the last entry keeps the selection") << 9 << "Page eight";
    }

    void selectionFollowsThePage() {
        QFETCH(int, page);
        QFETCH(QString, selected);
        Viewer v("outline.pdf");
        // Only top-level rows are counted here; the child entry on page 8 is not among the two.
        QCOMPARE(v.view.root()->rowCount(), 2);
        // Starting from page 8 gives each case a selection to change. Without it page 1 would find
        // nothing selected anyway, and page 9 would have no selection to keep.
        v.view.goToPage(8);
        v.view.goToPage(page);
        QCOMPARE(v.view.currentPage(), page);
        QCOMPARE(v.selected(), page == 9 ? QString("Page eight") : selected);
    }

    void aCollapsedEntryDoesNotCount() {
        // Collapsed, the child on page 8 is not a row: every row lies before page 8, so the selection stays.
        Viewer v("outline.pdf");
        // This selects "Page three" while the tree still has all its rows, so there is a selection
        // to keep after collapsing.
        v.view.goToPage(3);
        v.outline.collapseAll();
        v.view.goToPage(8);
        QCOMPARE(v.selected(), QString("Page three"));
        v.outline.expandAll();
        // The view is already on page 8, so it has to leave and come back for the expanded rows to
        // be searched on a page change. Page 0 lies before the first entry.
        v.view.goToPage(0);
        v.view.goToPage(8);
        QCOMPARE(v.selected(), QString("Page eight"));
    }

    void pickingAnEntryGoesToItsPage() {
        Viewer v("outline.pdf");
        const QModelIndex seven = v.view.root()->index(1, 0);
        v.outline.setCurrentIndex(seven);
        // The entry is not passed: the view reads it from the outline, so the entry must be made
        // current first.
        v.view.takeDestinationFromOutline();
        QCOMPARE(v.view.currentPage(), 7);
        QCOMPARE(v.selected(), QString("Page seven"));
    }

    // Two viewers with the same file, size and zoom differ only in whether the jump comes before
    // or after the show. The late one gives the scroll position that the early one must reach.
    void aJumpBeforeTheFirstShowIsKept() {
        // The help window is filled before it is shown: the page asked for must be the one shown.
        Viewer early("outline.pdf");
        early.view.setZoomMode(QPdfView::ZoomMode::FitToWidth);
        early.view.goToPage(7);
        early.view.show();
        Viewer late("outline.pdf");
        late.view.setZoomMode(QPdfView::ZoomMode::FitToWidth);
        late.view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&late.view));
        late.view.goToPage(7);
        // Waiting for a position above 0 comes first; otherwise two views still at the top would
        // compare equal and prove nothing.
        QTRY_VERIFY(late.view.verticalScrollBar()->value() > 0);
        QTRY_COMPARE(early.view.verticalScrollBar()->value(), late.view.verticalScrollBar()->value());
        QCOMPARE(early.view.currentPage(), 7);
    }

    void everyManualEntryHasAPlaceOnItsPage() {
#ifndef ORVANE_BUILT_MANUAL
        QSKIP("groff is needed to make the manual from its source");
#else
        QPdfDocument manual;
        QCOMPARE(manual.load(QStringLiteral(ORVANE_BUILT_MANUAL)), QPdfDocument::Error::None);
        QPdfBookmarkModel outline;
        outline.setDocument(&manual);
        QStringList entries;
        // The entries are walked level by level: the invalid index stands for the root, and each
        // entry found is queued to have its own children visited.
        QList<QModelIndex> pending{QModelIndex()};
        while (!pending.isEmpty()) {
            const QModelIndex parent = pending.takeFirst();
            for (int row = 0; row < outline.rowCount(parent); ++row) {
                const QModelIndex entry = outline.index(row, 0, parent);
                pending << entry;
                const int page = entry.data(int(QPdfBookmarkModel::Role::Page)).toInt();
                const QPointF at = entry.data(int(QPdfBookmarkModel::Role::Location)).toPointF();
                const QSizeF size = manual.pagePointSize(page);
                const QString name = entry.data().toString();
                entries << name;
                QVERIFY2(page >= 0 && page < manual.pageCount(), qPrintable(name));
                // The viewer measures from the page's top: a sub-entry lies below it.
                QVERIFY2(std::isfinite(at.x()) && std::isfinite(at.y()) && at.x() >= 0 && at.y() >= 0 &&
                             at.x() <= size.width() && at.y() < size.height(),
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(name).arg(at.x()).arg(at.y())));
                // A top-level entry may sit at the very top of its page, at 0; a nested one may
                // not.
                if (parent.isValid())
                    QVERIFY2(at.y() > 0, qPrintable(name));
            }
        }
        // An empty outline would pass the loop without one check, so a least number of entries is
        // required.
        QVERIFY(entries.size() > 6);
#endif
    }

    void aDocumentWithoutOutline() {
        Viewer v("plain.pdf");
        QCOMPARE(v.view.root()->rowCount(), 0);
        v.view.goToPage(1);
        QCOMPARE(v.selected(), QString());
    }

    void helpOpensThePageOfTheKind() {
        // The "Test" type has to be registered before the controller is asked to make a document
        // of it.
        TestDocument::registerKind();
        OrvaneController controller;
        controller.setManualPath(fixture("outline.pdf"));
        controller.showHelp();
        QVERIFY(controller.helpWindow());
        QCOMPARE(controller.helpPDFView()->currentPage(), 0);
        // A kind's help page comes from its declaration; the test kind has none, so page 0.
        QCOMPARE(OrvaneController::helpPageFor(&controller), 0);
        std::unique_ptr<OrvaneDocument> d(
            DocumentController::shared()->makeUntitledDocumentOfType("Test", nullptr));
        QCOMPARE(OrvaneController::helpPageFor(d.get()), 0);
        // Page 4 is also where the built-in manual's outline has "Life table", checked in the last
        // test; the two numbers must change together.
        for (const DocumentKind& k : DocumentKinds::all())
            if (k.typeName == "LifeTable")
                QCOMPARE(k.helpPage, 4);
        // The second request reuses the loaded manual.
        QPdfDocument* manual = controller.helpPDFView()->document();
        // Moving to page 5 first shows that the second request really goes back to page 0. The
        // unchanged document pointer shows that the manual was not replaced.
        controller.helpPDFView()->goToPage(5);
        controller.showHelp();
        QCOMPARE(controller.helpPDFView()->document(), manual);
        QCOMPARE(controller.helpPDFView()->currentPage(), 0);
    }

    void aMissingManualIsAnAlert() {
        QStringList alerts;
        // Each alert adds two strings, the message and then its informative text, so the first
        // alert is found at 0 and 1.
        Alerts::setSink([&](const QString& m, const QString& i) { alerts << m << i; });
        OrvaneController controller;
        controller.setManualPath(fixture("no-such-manual.pdf"));
        controller.showHelp();
        // The sink holds a reference to the local list, so it is taken away before the list goes
        // out of scope.
        Alerts::setSink({});
        QCOMPARE(alerts.value(0), QString("The manual could not be opened."));
        QVERIFY(alerts.value(1).contains("no-such-manual.pdf"));
        QVERIFY(!controller.helpWindow() || !controller.helpWindow()->isVisible());
    }

    void theBuiltInManualHasTheExperimentPages() {
        QPdfDocument manual;
        // When resources come from a static library, the linker may drop their registration; this
        // call keeps the manual reachable under ":/".
        Q_INIT_RESOURCE(orvane);
        QCOMPARE(manual.load(":/manual/manual.pdf"), QPdfDocument::Error::None);
        // The experiments' pages keep their numbers; the pictures follow them.
        QVERIFY(manual.pageCount() > 6);
        QPdfBookmarkModel outline;
        outline.setDocument(&manual);
        QStringList titles;
        // Only top-level entries are read, each as title@page, so one comparison covers titles,
        // pages and order.
        for (int i = 0; i < outline.rowCount(); ++i)
            titles << outline.index(i, 0).data().toString() + '@' +
                          outline.index(i, 0).data(int(QPdfBookmarkModel::Role::Page)).toString();
        QCOMPARE(titles,
                 (QStringList{"Overview@0", "Population growth@1", "Predator and prey@2",
                              "Population genetics@3", "Life table@4", "Competition@5", "Pictures@6"}));
    }
};

QTEST_MAIN(TestHelpViewer)
#include "tst_helpviewer.moc"
