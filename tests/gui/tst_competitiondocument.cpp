// The competition document with its windows: the window and its keyboard use, the initial population
// selector (clicks and drags, clamping, the side panel, redraws on edits in any window), the 104-byte
// file through open and save, calculations through the real engine with the wells' colours in the
// plots, and the batch mode of the real application.
#include "ColorString.h"
#include "ColorWell.h"
#include "CompetitionDocument.h"
#include "Curve.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FineTunePanel.h"
#include "GuiTestSupport.h"
#include "PlotView.h"
#include "PlotWindowController.h"
#include "RecordKeys.h"
#include "TextEditingNotifier.h"
#include "UserSettings.h"

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <memory>

using namespace guitest;
using orvane::Point;
namespace keys = orvane::keys;

namespace {

using CompetitionUnderTest = WithEngineOfThisBuild<CompetitionDocument>;

// Builds a document without DocumentController, so the caller's unique_ptr owns it and it is gone
// when the test returns. The kind "Competition" must be registered by then, because the lookup
// result is dereferenced at once; initTestCase sees to that.
std::unique_ptr<CompetitionUnderTest> makeDocument() {
    auto d = std::make_unique<CompetitionUnderTest>();
    d->setKind(*DocumentKinds::byTypeName(QStringLiteral("Competition")));
    d->makeWindowControllers();
    return d;
}

QLineEdit* field(OrvaneDocument& d, const char* name) {
    return child<QLineEdit>(d, name);
}

// Real key events replace the selected old text, so the field goes through an edit as it would for
// a user, which setText alone does not give. The edit is not ended here: a caller that needs the
// selector redrawn must still send Tab or Return.
void type(QLineEdit* f, const QString& text) {
    f->selectAll();
    QTest::keyClicks(f, text);
}

double number(OrvaneDocument& d, const char* name) {
    return field(d, name)->text().toDouble();
}

// The selector's plot record, and its crosshair's place.
orvane::DictionaryPtr selectorPlot(CompetitionDocument& d) {
    return d.initialPopulationPanelPlotView()->plot();
}

// The crosshair is the third curve of the selector's plot. The two before it carry the species'
// colours, as calculationsThroughTheEngine checks, so a change in the order of the curves breaks
// this helper.
Point crosshair(CompetitionDocument& d) {
    const orvane::Dictionary& mark = *selectorPlot(d)->get(keys::curves).list()->at(2).dictionary();
    return {orvane::readReal(mark, keys::x), orvane::readReal(mark, keys::y)};
}

// This upper end follows species 1's carrying capacity at the last redraw, so the tests read it to
// tell whether a selector has been redrawn yet.
double xMax(CompetitionDocument& d) {
    return orvane::readReal(*selectorPlot(d), keys::xMax);
}

// The widget position of a data point of the selector (Qt's y runs down).
QPoint widgetPoint(PlotView* view, const Point& data) {
    // The view's pixel points count y from the bottom, mouse events from the top. In a view 300
    // pixels high, a pixel y of 40 becomes the widget y 260.
    const Point p = view->pixelPointFromDataPoint(data);
    return QPoint(qRound(p.x), qRound(view->height() - p.y));
}

// A curve's colour as plot code writes it.
QString colorOf(const orvane::Dictionary& curve) {
    const orvane::Color* c = curve.get(keys::color).color();
    // A curve without a colour gives a null string, so a comparison with an expected colour fails
    // with a readable message instead of crashing the test.
    return c ? QString::fromStdString(orvane::stringValue(*c)) : QString();
}

// The bits are copied into an integer of the same size so that the byte order can be changed
// without touching the value. The file is little-endian on any machine, and the array must already
// reach to offset + 8, because nothing here makes it longer.
void putDouble(QByteArray& b, int offset, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian<quint64>(bits, b.data() + offset);
}

void putInt(QByteArray& b, int offset, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + offset);
}

// A record written by hand from the file layout, with padding and epsilon as another program may leave them.
QByteArray handWrittenRecord(qint32 seed = -42) {
    // The array has its full length from the start, so the helpers can write at fixed offsets and
    // any byte they do not reach is zero.
    QByteArray b(104, '\0');
    putDouble(b, 0, 5.0);   // timeIntervals
    putDouble(b, 8, 12.5);  // initialPopulation1
    putDouble(b, 16, 0.3);  // rateOfIncrease1
    putDouble(b, 24, 0.6);  // competitionCoefficient1
    putDouble(b, 32, 150);  // carryingCapacity1
    putDouble(b, 40, 40);   // initialPopulation2
    putDouble(b, 48, 0.45); // rateOfIncrease2
    putDouble(b, 56, 1.25); // competitionCoefficient2
    putDouble(b, 64, 90);   // carryingCapacity2
    putDouble(b, 72, 0.5);  // epsilon
    putInt(b, 80, 0);       // integratorType: Euler
    // Four bytes replace four, so the later offsets stay put. These bytes fill the gap between the
    // integer at 80 and the double at 88. Being nonzero, they show up in the byte comparison of
    // openAndSave if a save clears them.
    b.replace(84, 4, "\x11\x22\x33\x44", 4);
    putDouble(b, 88, 0.25); // pointStep
    // The seed is a parameter because a calculation moves it on: openAndSave expects the record
    // for -42 after a plain save and the one for -40 after two calculations.
    putInt(b, 96, seed);    // randomSeed
    b.replace(100, 4, "\x55\x66\x77\x88", 4);
    return b;
}

// The reference leads into the plot's own curve list, so the plot must outlive it. The callers
// here use it within a single expression, which also keeps a temporary plot pointer alive long
// enough.
const orvane::Dictionary& curveOf(const orvane::DictionaryPtr& plot, std::size_t i) {
    return *plot->get(keys::curves).list()->at(i).dictionary();
}

} // namespace

// The tests share no document, but they do share state of the whole process: the registered kinds
// with their factory, the settings override and the text editing notifier. QtTest runs
// initTestCase first, and a failure there keeps the other tests from running.
class TestCompetitionDocument : public QObject {
    Q_OBJECT

    // The documents the application makes (opened files too) run the engine of this build.
    static void useTheEngineOfThisBuild() {
        // The kinds must exist before a factory can be set on one of them. theKindAndItsWindow
        // registers the classes again and then repeats this call, so that the tests after it still
        // get the engine of this build.
        registerDocumentClasses();
        // The cast gives the lambda the base pointer as its return type. Whoever calls create()
        // owns the new document; the tests put it into a unique_ptr.
        DocumentKinds::setFactory(QStringLiteral("Competition"),
                                  [] { return static_cast<OrvaneDocument*>(new CompetitionUnderTest); });
    }

private slots:
    void initTestCase() {
        // Qt now sends standard paths to a separate test location. This has to come before
        // anything reads or writes settings, or the user's own files would take part in the test.
        QStandardPaths::setTestModeEnabled(true);
        useTheEngineOfThisBuild();
        // Checked up front, so that an engine that was not built is reported once here rather than
        // as a failed calculation in several tests.
        QVERIFY(QFileInfo(kEvaluator).isExecutable());
        QString why;
        // A fixed threshold keeps the expected results independent of a stored preference. It
        // comes back as "0.01000000" among the engine arguments that calculationsThroughTheEngine
        // compares.
        QVERIFY(UserSettings::setOverride("competitionStabilityThreshold", "0.01", &why));
    }

    void theKindAndItsWindow() {
        registerDocumentClasses();
        const DocumentKind* kind = DocumentKinds::byBatchName("competition");
        QVERIFY(kind && kind->isAvailable());
        QCOMPARE(kind->typeName, QString("Competition"));
        // create() hands over a bare pointer, and the unique_ptr takes charge of it. This document
        // is made before the factory is switched below, and no window is built for it.
        std::unique_ptr<OrvaneDocument> made(kind->create());
        QVERIFY(qobject_cast<CompetitionDocument*>(made.get()));
        QCOMPARE(made->metaObject()->className(), "CompetitionDocument");
        QCOMPARE(made->windowNibName(), QString("CompetitionDocument"));
        useTheEngineOfThisBuild();
        // Scripted runs set what the window sets: everything but epsilon.
        QCOMPARE(made->batchParameterNames(),
                 QStringList({"timeIntervals", "initialPopulation1", "rateOfIncrease1",
                              "competitionCoefficient1", "carryingCapacity1", "initialPopulation2",
                              "rateOfIncrease2", "competitionCoefficient2", "carryingCapacity2",
                              "integratorType", "pointStep", "randomSeed"}));

        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        // show() only asks the window system for a window. Sizes, visibility and focus can be
        // relied on once it is exposed, so the tests that click or measure wait here first.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The untouched defaults return later in the engine arguments: the coefficient 0.75 as
        // "0.750000", the integrator type 1 as "1" and the point step 0.1 as "0.100000".
        QCOMPARE(field(*d, "timeIntervalsTextField")->text(), QString("50"));
        QCOMPARE(field(*d, "competitionCoefficient2TextField")->text(), QString("0.75"));
        QCOMPARE(d->fineTunePanel()->integratorType(), 1);
        QCOMPARE(d->fineTunePanel()->pointStep(), 0.1);
        QVERIFY(d->colorWell1()->color() != d->colorWell2()->color());
        QVERIFY(!d->isInitialPopulationPanelDrawerOpen());
        QCOMPARE(d->initialPopulationPanelButton()->text(), QString("Show Initial Population Selector"));
        QCOMPARE(d->initialPopulationPanelPlotView()->mouseDelegate(),
                 d->initialPopulationPanelPointSelector());

        // Tab visits every control, the species one after the other in the record's order.
        const QStringList expected{"timeIntervalsTextField",
                                   "initialPopulation1TextField",
                                   "rateOfIncrease1TextField",
                                   "competitionCoefficient1TextField",
                                   "carryingCapacity1TextField",
                                   "initialPopulation2TextField",
                                   "rateOfIncrease2TextField",
                                   "competitionCoefficient2TextField",
                                   "carryingCapacity2TextField",
                                   "colorWell1",
                                   "colorWell2",
                                   "integratorSettingsButton",
                                   "initialPopulationPanelButton",
                                   "helpButton",
                                   "calculateButton"};
        QStringList visited;
        QWidget* w = field(*d, "timeIntervalsTextField");
        // The focus chain is a ring, so the walk ends on coming back to the field it began with.
        // That field is also the end condition, which is why the test stands at the bottom of the
        // loop. The limit of 40 names is a second way out.
        do {
            // The chain also holds widgets that Tab never stops at. isVisibleTo leaves out what is
            // hidden inside the window, such as the contents of the closed side panel, so the
            // expected list holds for the closed state only.
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled())
                visited << w->objectName();
            w = w->nextInFocusChain();
        } while (w != field(*d, "timeIntervalsTextField") && visited.size() < 40);
        QCOMPARE(visited, expected);

        // Label mnemonics: one each, none that opens a menu instead (File, Edit, Window, Help).
        QString letters;
        for (QLabel* label : window->findChildren<QLabel*>()) {
            // Labels without an ampersand have no mnemonic and are passed over.
            const qsizetype amp = label->text().indexOf('&');
            if (amp < 0)
                continue;
            // For "&Rate" this gives R. Upper case makes "&rate" count as the same key, since
            // Alt+R does not tell them apart.
            const QChar letter = label->text().at(amp + 1).toUpper();
            // Without a buddy a QLabel has no widget to give the focus to, and its mnemonic does
            // nothing.
            QVERIFY2(label->buddy(), qPrintable(label->text()));
            QVERIFY2(!QString("FEWH").contains(letter), qPrintable(label->text()));
            QVERIFY2(!letters.contains(letter), qPrintable(label->text()));
            QVERIFY2(!label->toolTip().isEmpty(), qPrintable(label->text()));
            letters += letter;
        }
        // The exact count keeps the loop honest: if no label had an ampersand, nothing above would
        // be checked and the test would still pass.
        QCOMPARE(letters.size(), 7);
        for (QLineEdit* f : window->findChildren<QLineEdit*>())
            QVERIFY2(!f->toolTip().isEmpty(), qPrintable(f->objectName()));
    }

    void theSidePanel() {
        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Size and place are noted while the panel is closed. Opening must widen the window
        // without moving it, and closing must bring back exactly this size, so that repeated use
        // does not let the window creep.
        const QSize closed = window->size();
        const QPoint origin = window->pos();

        QTest::mouseClick(d->initialPopulationPanelButton(), Qt::LeftButton);
        QVERIFY(d->isInitialPopulationPanelDrawerOpen());
        QVERIFY(d->initialPopulationPanelPlotView()->isVisible());
        QCOMPARE(d->initialPopulationPanelButton()->text(), QString("Hide Initial Population Selector"));
        QVERIFY(window->width() > closed.width() + 300);
        QCOMPARE(window->pos(), origin);
        // The form keeps its place; the panel is beside it.
        const QWidget* view = d->initialPopulationPanelPlotView();
        // Both corners are mapped to the window first, because x() is relative to a widget's own
        // parent and the two have different parents to measure from.
        QVERIFY(view->mapTo(window, QPoint(0, 0)).x() >
                field(*d, "carryingCapacity2TextField")->mapTo(window, QPoint(0, 0)).x());

        QTest::mouseClick(d->initialPopulationPanelButton(), Qt::LeftButton);
        QVERIFY(!d->isInitialPopulationPanelDrawerOpen());
        QCOMPARE(d->initialPopulationPanelButton()->text(), QString("Show Initial Population Selector"));
        QCOMPARE(window->size(), closed);
    }

    void selectorClicks_data() {
        QTest::addColumn<QString>("where"); // a data point "x,y", or a corner of the view
        QTest::addColumn<double>("n1");
        QTest::addColumn<double>("n2");

        // The range shown is 0..120 by 0..80 (the carrying capacities typed below).
        QTest::addRow("inside") << "30,25" << 30.0 << 25.0;
        QTest::addRow("on the plot's far corner") << "120,80" << 120.0 << 80.0;
        QTest::addRow("the bottom left margin clamps to the origin") << "bottom-left" << 0.0 << 0.0;
        QTest::addRow("the top right margin clamps to both capacities") << "top-right" << 120.0 << 80.0;
        // The number after the colon is the data y of the click. The click lands in the right
        // margin, so x is cut back to 120 while y stays at 40.
        QTest::addRow("the right margin clamps x only") << "right:40" << 120.0 << 40.0;
    }

    void selectorClicks() {
        QFETCH(QString, where);
        QFETCH(double, n1);
        QFETCH(double, n2);

        auto d = makeDocument();
        d->parametersWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(d->parametersWindow()));
        type(field(*d, "carryingCapacity1TextField"), "120");
        type(field(*d, "carryingCapacity2TextField"), "80");
        // Tab ends the edit, and that makes the selector read both capacities anew. Without it the
        // range would still be the default 100 by 100 and the expected clamping at 120 and 80
        // would fail.
        QTest::keyClick(field(*d, "carryingCapacity2TextField"), Qt::Key_Tab);
        QTest::mouseClick(d->initialPopulationPanelButton(), Qt::LeftButton);
        PlotView* view = d->initialPopulationPanelPlotView();
        // The redraw may come after the key event has returned, so this waits for it. The click
        // position below is worked out from the new range and would be wrong before.
        QTRY_COMPARE(xMax(*d), 120.0);
        QCOMPARE(view->viewRect(), orvane::Rect(0, 0, 120, 80)); // the whole range, no zoom

        QPoint at;
        // The corner clicks stay a pixel inside the widget, so that they reach it, yet lie in the
        // margin outside the plotting area. Widget y runs down, so the bottom is near height() and
        // the top near 0. Other texts are split at the comma: "30,25" becomes the point (30, 25).
        if (where == "bottom-left")
            at = QPoint(1, view->height() - 2);
        else if (where == "top-right")
            at = QPoint(view->width() - 2, 1);
        else if (where.startsWith("right:"))
            at = QPoint(view->width() - 2, widgetPoint(view, {0, where.mid(6).toDouble()}).y());
        else
            at = widgetPoint(view, {where.section(',', 0, 0).toDouble(), where.section(',', 1).toDouble()});
        // Typing the capacities has already marked the document as modified. Clearing the flag
        // makes the check after the click prove that the click alone sets it.
        d->setModified(false);
        QTest::mouseClick(view, Qt::LeftButton, {}, at);

        // Both fields, as precisely as a pixel can choose (one decimal here), and the crosshair there.
        const double pixel = 120.0 / view->geometry().plotRect().width();
        // One pixel is worth 120 divided by the plot's width: at 400 pixels that is 0.3. Between
        // 0.1 and 1 a single decimal is enough to tell pixels apart, which is what the pattern
        // below asks for: "29.7" passes, "29.73" does not.
        QVERIFY(pixel > 0.1 && pixel < 1.0);
        for (const char* name : {"initialPopulation1TextField", "initialPopulation2TextField"})
            QVERIFY2(QRegularExpression("^\\d+(\\.\\d)?$").match(field(*d, name)->text()).hasMatch(),
                     qPrintable(field(*d, name)->text()));
        QVERIFY2(std::abs(number(*d, "initialPopulation1TextField") - n1) <= pixel,
                 qPrintable(field(*d, "initialPopulation1TextField")->text()));
        // The y axis has its own scale, so its tolerance is separate: 80 over 320 pixels would
        // allow 0.25.
        QVERIFY2(std::abs(number(*d, "initialPopulation2TextField") - n2) <=
                     80.0 / view->geometry().plotRect().height(),
                 qPrintable(field(*d, "initialPopulation2TextField")->text()));
        // On a limit a tolerance is not enough. A clamped value must be the exact 0 or the exact
        // capacity, with no trace of the rounding to pixels.
        if (n1 == 0.0 || n1 == 120.0)
            QCOMPARE(number(*d, "initialPopulation1TextField"), n1);
        if (n2 == 0.0 || n2 == 80.0)
            QCOMPARE(number(*d, "initialPopulation2TextField"), n2);
        // The comparison is exact: the crosshair stands on the rounded numbers shown in the
        // fields, not on the raw mouse position.
        QCOMPARE(crosshair(*d), (Point{number(*d, "initialPopulation1TextField"),
                                       number(*d, "initialPopulation2TextField")}));

        // A choice the file does not hold yet: the document is modified, and the record takes it on saving.
        QVERIFY(d->isModified());
        // The values go from the window into params here, the step the record needs before it is
        // written.
        d->synchronizeParamsToUserInterface();
        QCOMPARE(d->params.initialPopulation1, number(*d, "initialPopulation1TextField"));
        QCOMPARE(d->params.initialPopulation2, number(*d, "initialPopulation2TextField"));
    }

    void selectorDrags() {
        auto d = makeDocument();
        d->parametersWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(d->parametersWindow()));
        d->toggleInitialPopulationPanelDrawer();
        PlotView* view = d->initialPopulationPanelPlotView();
        // The default capacities give a range of 100 by 100, so the data points below can be read
        // as percentages of the plot.
        QCOMPARE(view->viewRect(), orvane::Rect(0, 0, 100, 100));

        // Over the plotting area the cursor is the crosshair picture, its centre on the point.
        view->repaint(); // a drawing pass sets the cursor areas
        QTest::mouseMove(view, widgetPoint(view, {50, 50}));
        QTRY_COMPARE(view->cursor().shape(), Qt::BitmapCursor);
        // (8, 8) is the middle of the 16 by 16 picture. With a hot spot at (0, 0) the chosen point
        // would lie eight pixels away from the drawn cross.
        QCOMPARE(view->cursor().hotSpot(), QPoint(8, 8));
        QCOMPARE(view->cursor().pixmap().size(), QSize(16, 16));

        // The point follows the mouse while the button is down, and stays inside the range.
        QTest::mousePress(view, Qt::LeftButton, {}, widgetPoint(view, {10, 90}));
        // The press alone already chooses a point, before any movement.
        QCOMPARE(crosshair(*d).x, number(*d, "initialPopulation1TextField"));
        QVERIFY(std::abs(number(*d, "initialPopulation1TextField") - 10) < 1);
        QTest::mouseMove(view, widgetPoint(view, {60, 40}));
        QVERIFY(std::abs(number(*d, "initialPopulation1TextField") - 60) < 1);
        QVERIFY(std::abs(number(*d, "initialPopulation2TextField") - 40) < 1);
        QCOMPARE(crosshair(*d).y, number(*d, "initialPopulation2TextField"));
        // The widget's last pixel lies in the margin, right of and below the plotting area, so x
        // is held at 100 and y at 0 in the middle of a drag.
        QTest::mouseMove(view, QPoint(view->width() - 1, view->height() - 1));
        QCOMPARE(number(*d, "initialPopulation1TextField"), 100.0);
        QCOMPARE(number(*d, "initialPopulation2TextField"), 0.0);
        // The release ends the drag. Without it the next movement would still choose a point, and
        // the field would go to about 50 instead of keeping 100.
        QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(view->width() - 1, view->height() - 1));
        // Moving without the button chooses nothing.
        QTest::mouseMove(view, widgetPoint(view, {50, 50}));
        QCOMPARE(number(*d, "initialPopulation1TextField"), 100.0);
    }

    void editingAnyFieldRedrawsEverySelector_data() {
        QTest::addColumn<bool>("byReturn"); // else the field loses the focus
        QTest::addRow("Return in a field of another window") << true;
        QTest::addRow("a field of another window loses the focus") << false;
    }

    // Two documents and a field that belongs to neither show that the notice reaches the whole
    // application. Different capacities, 150 and 75, show that each selector reads the fields of
    // its own window.
    void editingAnyFieldRedrawsEverySelector() {
        QFETCH(bool, byReturn);
        auto a = makeDocument();
        auto b = makeDocument();
        QLineEdit elsewhere; // a field of some other window
        elsewhere.show();

        // Set without an edit: the selectors still show the old capacities.
        field(*a, "carryingCapacity1TextField")->setText("150");
        field(*b, "carryingCapacity1TextField")->setText("75");
        QCOMPARE(xMax(*a), 100.0);
        QCOMPARE(xMax(*b), 100.0);

        if (byReturn) {
            QTest::keyClick(&elsewhere, Qt::Key_Return);
        } else {
            // The event is sent straight to the field, so the result does not depend on whether
            // the window system really gives or takes the focus.
            QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(&elsewhere, &focusOut);
        }
        QTRY_COMPARE(xMax(*a), 150.0);
        // No second wait is needed: the notice that redrew the first selector is meant to redraw
        // this one as well.
        QCOMPARE(xMax(*b), 75.0);
    }

    void aClosingDocumentIgnoresEdits() {
        // Closing takes the window first and the document a moment later; an edit may end in between.
        auto* d = makeDocument().release();
        // A QPointer turns null when its object is deleted, so the test can ask what is still
        // alive without touching a dead pointer. The unique_ptr gave the document up above,
        // because close() arranges its deletion and a second owner would delete it twice.
        QPointer<QMainWindow> window = d->parametersWindow();
        QPointer<CompetitionDocument> document = d;
        d->close();
        // Only the window's deferred deletion is carried out. This fixes the order and leaves the
        // document alive without its window, the state the test is about.
        QCoreApplication::sendPostedEvents(window, QEvent::DeferredDelete);
        QVERIFY(!window);
        QVERIFY(document);
        // The notice now reaches a document whose fields are gone. The test passes this point if
        // the handler leaves them alone.
        emit TextEditingNotifier::instance()->controlTextDidEndEditing(nullptr);
        QCoreApplication::sendPostedEvents(document, QEvent::DeferredDelete);
        QVERIFY(!document);
    }

    void openAndSave() {
        QTemporaryDir dir;
        const QString original = dir.filePath("hand.competition");
        QVERIFY(writeFile(original, handWrittenRecord()));

        // Opened: the window, the sheet and the selector show the file's record.
        QString message, informative;
        // The returned document belongs to the caller, and its windows are made by the separate
        // call below. The two strings receive the reason if the file is refused.
        std::unique_ptr<OrvaneDocument> opened(
            DocumentController::shared()->makeDocumentWithContentsOfFile(original, &message, &informative));
        QVERIFY2(opened, qPrintable(informative));
        // The cast holds because the factory set in initTestCase makes this very class, also for
        // opened files.
        auto* d = static_cast<CompetitionUnderTest*>(opened.get());
        d->makeWindowControllers();
        const QList<QPair<const char*, QString>> shown{
            {"timeIntervalsTextField", "5"},       {"initialPopulation1TextField", "12.5"},
            {"rateOfIncrease1TextField", "0.3"},   {"competitionCoefficient1TextField", "0.6"},
            {"carryingCapacity1TextField", "150"}, {"initialPopulation2TextField", "40"},
            {"rateOfIncrease2TextField", "0.45"},  {"competitionCoefficient2TextField", "1.25"},
            {"carryingCapacity2TextField", "90"}};
        for (const auto& [name, text] : shown)
            QCOMPARE(field(*d, name)->text(), text);
        // 0 differs from the default 1, so it can only have come from the file.
        QCOMPARE(d->fineTunePanel()->integratorType(), 0);
        QVERIFY(d->fineTunePanel()->eulerButton()->isChecked());
        QCOMPARE(d->fineTunePanel()->pointStep(), 0.25);
        // The selector's range comes from the two capacities, 150 and 90, and the crosshair from
        // the two initial populations.
        QCOMPARE(xMax(*d), 150.0);
        QCOMPARE(orvane::readReal(*selectorPlot(*d), keys::yMax), 90.0);
        QCOMPARE(crosshair(*d), (Point{12.5, 40}));

        // Saved unchanged: the same bytes, padding and the unused epsilon included.
        const QString copy = dir.filePath("copy.competition");
        QVERIFY(d->saveToFile(copy));
        // The whole file is compared, so the filler bytes at 84 and 100 must have been kept since
        // opening, although no field shows them.
        QCOMPARE(readFile(copy), handWrittenRecord());
        QCOMPARE(d->plotWindowController()->windowTitle(), QString("Competition Graphics: copy"));

        // Each calculation uses the next seed, and a save stores the one after.
        for (qint32 seed : {-42, -41}) {
            bool delivered = false;
            const QStringList args = calculate(*d, &delivered);
            QVERIFY(delivered);
            QCOMPARE(args.value(13), QString::number(seed));
            QCOMPARE(args.value(11), QString("0"));
            QCOMPARE(args.value(12), QString("0.250000"));
        }
        QVERIFY(d->saveToFile(copy));
        QCOMPARE(readFile(copy), handWrittenRecord(-40));

        // A longer file is read from its first 104 bytes; a shorter one is refused, naming the sizes.
        QVERIFY(writeFile(dir.filePath("long.competition"), handWrittenRecord() + QByteArray(30, 'x')));
        std::unique_ptr<OrvaneDocument> longer(DocumentController::shared()->makeDocumentWithContentsOfFile(
            dir.filePath("long.competition"), &message, &informative));
        QVERIFY(longer);
        QCOMPARE(static_cast<CompetitionDocument*>(longer.get())->params.carryingCapacity2, 90.0);
        // 103 bytes is one short of a full record, the closest size that must be refused.
        QVERIFY(writeFile(dir.filePath("short.competition"), handWrittenRecord().left(103)));
        QVERIFY(!DocumentController::shared()->makeDocumentWithContentsOfFile(
            dir.filePath("short.competition"), &message, &informative));
        QVERIFY2(informative.contains("103") && informative.contains("104"), qPrintable(informative));
    }

    void calculationsThroughTheEngine() {
        auto d = makeDocument();
        d->parametersWindow()->show();
        QVERIFY(QTest::qWaitForWindowExposed(d->parametersWindow()));
        d->toggleInitialPopulationPanelDrawer();

        // Species 1's colour chosen in the colour dialog, as a user does; it reaches the selector at once.
        const QColor chosen("#336699");
        QTest::mouseClick(d->colorWell1(), Qt::LeftButton);
        // The dialog is a child of the parameters window. The click has returned while it is still
        // open, so the test can go on to operate it.
        auto* dialog = d->parametersWindow()->findChild<QColorDialog*>();
        QVERIFY(dialog && dialog->isVisible());
        QCOMPARE(dialog->windowTitle(), QString("Species 1 colour"));
        dialog->setCurrentColor(chosen);
        dialog->accept();
        QCOMPARE(d->colorWell1()->color(), chosen);
        QCOMPARE(colorOf(curveOf(selectorPlot(*d), 0)), QString("#336699"));
        QVERIFY(!d->isModified()); // the colours are not part of the file
        const QString color1 = "#336699";
        // The second colour is read from the well rather than written down. name() gives the
        // "#rrggbb" form that colorOf also returns.
        const QString color2 = d->colorWell2()->color().name();
        QCOMPARE(colorOf(curveOf(selectorPlot(*d), 1)), color2);

        // Long enough to stabilise, calculated with Return in a field.
        d->params.randomSeed = 7;
        // The text is typed but the edit is not ended. The Return that calculate sends to the same
        // field has to take over the new value and start the calculation.
        type(field(*d, "timeIntervalsTextField"), "100");
        bool delivered = false;
        const QStringList args = calculate(*d, &delivered, field(*d, "timeIntervalsTextField"));
        QVERIFY(delivered);
        // After the leading "4" come the time intervals, then population, rate, coefficient and
        // capacity for one species and the other, then threshold, integrator type, point step and
        // seed. The threshold is written with eight decimals, the other reals with six.
        QCOMPARE(args, QStringList({"4", "100.000000", "20.000000", "0.500000", "0.500000", "100.000000",
                                    "20.000000", "0.250000", "0.750000", "100.000000", "0.01000000", "1",
                                    "0.100000", "7"}));
        QCOMPARE(d->params.randomSeed, 8);

        PlotWindowController* results = d->plotWindowController();
        QCOMPARE(results->windowTitle(), QString("Competition Graphics: Untitled"));
        const QList<orvane::DictionaryPtr> plots = results->plots();
        QCOMPARE(plots.size(), 2);
        const QString comment = "Stabilized after 80.200000 time periods";
        QCOMPARE(results->commentTextField()->text(), comment);
        // A set drops duplicates. With two curves in the first plot and three in the second, it
        // reaches 5 only if no curve shares its id with another, across both plots.
        QSet<int> ids;
        for (const orvane::DictionaryPtr& plot : plots) {
            QCOMPARE(QString::fromStdString(*orvane::readString(*plot, keys::comment)), comment);
            QCOMPARE(QString::fromStdString(*orvane::readString(*plot, keys::parametersReport)),
                     d->parametersReport());
            for (const orvane::Value& c : *plot->get(keys::curves).list())
                ids << orvane::readInt(*c.dictionary(), keys::curveId);
        }
        QCOMPARE(ids.size(), 5);

        // Over time, each species in its well's colour.
        QCOMPARE(QString::fromStdString(*orvane::readString(*plots[0], keys::shortTitle)),
                 QString("Populations v. Time"));
        QCOMPARE(colorOf(curveOf(plots[0], 0)), color1);
        QCOMPARE(colorOf(curveOf(plots[0], 1)), color2);
        // The phase plane: both isoclines in the species' colours, then the trajectory.
        QCOMPARE(QString::fromStdString(*orvane::readString(*plots[1], keys::shortTitle)),
                 QString("Phase Plane"));
        // Species 1 stands still where 100 - x - 0.75*y is 0, so y = -x/0.75 + 100/0.75, which is
        // -1.333*x + 133.333. The factor of y is competitionCoefficient2, not the one of species
        // 1.
        QCOMPARE(QString::fromStdString(orvane::Curve::summaryOfCurve(curveOf(plots[1], 0))),
                 QString("Line: \"Species 1 Isocline\" (y = -1.333*x+133.333)"));
        // Species 2 stands still where 100 - y - 0.5*x is 0, so y = -0.5*x + 100, here with
        // competitionCoefficient1 as the factor.
        QCOMPARE(QString::fromStdString(orvane::Curve::summaryOfCurve(curveOf(plots[1], 1))),
                 QString("Line: \"Species 2 Isocline\" (y = -0.500*x+100.000)"));
        QCOMPARE(colorOf(curveOf(plots[1], 0)), color1);
        QCOMPARE(colorOf(curveOf(plots[1], 1)), color2);
        // Unlike the two lines, which are given by a formula, the trajectory carries a column of
        // calculated points.
        QVERIFY(curveOf(plots[1], 2).get(keys::xData).columnPtr());

        // The default length does not stabilise: no comment.
        type(field(*d, "timeIntervalsTextField"), "50");
        // 50 intervals end before the 80.2 at which the run above settled. The comment of that run
        // must also be gone from the window.
        calculate(*d, &delivered);
        QVERIFY(delivered);
        QCOMPARE(results->commentTextField()->text(), QString());
        QCOMPARE(d->params.randomSeed, 9);
    }

    void batch_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // standard output, or a text of standard error for a failure

        // Each plot gives a line of document name, short title and comment. The default 50
        // intervals produce no comment, so the lines end in a colon and a space.
        QTest::addRow("new document") << QStringList{"--format", "png", "--new", "competition"} << 0
                                      << "Untitled: Populations v. Time: \nUntitled: Phase Plane: \n";
        QTest::addRow("long enough to stabilise")
            << QStringList{"--format", "png", "--set", "timeIntervals=100", "--new", "competition"} << 0
            << "Untitled: Populations v. Time: Stabilized after 80.200000 time periods\n"
               "Untitled: Phase Plane: Stabilized after 80.200000 time periods\n";
        // The value is turned down with exit status 1, and the last column holds just a part of
        // the message expected on standard error.
        QTest::addRow("an integrator the engine does not know")
            << QStringList{"--set", "integratorType=2", "--new", "competition"} << 1
            << "integratorType needs";
    }

    void batch() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);

        QTemporaryDir dir;
        const BatchRun run = runBatch(arguments, dir);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == status, qPrintable(run.err));
        if (status != 0) {
            QVERIFY2(run.err.contains(out), qPrintable(run.err));
            // A refused run is finished with here; the checks below are about the files of a
            // successful one.
            return;
        }
        QCOMPARE(run.out, out);
        const QDir outDir(dir.filePath("out"));
        // size() is 0 for a file that does not exist, so this one check covers both a missing and
        // an empty file.
        for (const char* f : {"Untitled - Populations v. Time.png", "Untitled - Phase Plane.png",
                              "Untitled Parameters.txt", "Untitled Results.txt"})
            QVERIFY2(QFileInfo(outDir.filePath(f)).size() > 0, f);
        QVERIFY(readFile(outDir.filePath("Untitled Parameters.txt"))
                    .startsWith("Competition:\n\nTime Intervals: "));
    }
};

// The macro starts a QApplication, which the widgets need. The moc output is included below
// because the class with Q_OBJECT lives in this source file.
QTEST_MAIN(TestCompetitionDocument)
#include "tst_competitiondocument.moc"
