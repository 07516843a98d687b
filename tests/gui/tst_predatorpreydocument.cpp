// The predator-prey document with its window: the four records kept across tab switches, the tab labels
// and the window's height per model, the keyboard, the 516-byte file through save and open, the scripted
// sets, and one calculation per model through the real engine with both plots and both isoclines.
#include "ColorString.h"
#include "ColorWell.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FineTunePanel.h"
#include "GuiTestSupport.h"
#include "PlotWindowController.h"
#include "PredatorPreyDocument.h"
#include "PredatorPreyModelInfo.h"
#include "RecordKeys.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <cstring>
#include <memory>

using namespace guitest;
using orvane::PredatorPreyParameters;

namespace {

using PredatorPreyUnderTest = WithEngineOfThisBuild<PredatorPreyDocument>;

// Sets the kind before the window controllers are made, so tests start with the window already
// built. The caller owns the document.
std::unique_ptr<PredatorPreyUnderTest> makeDocument() {
    auto d = std::make_unique<PredatorPreyUnderTest>();
    d->setKind(*DocumentKinds::byTypeName(QStringLiteral("PredatorPrey")));
    d->makeWindowControllers();
    return d;
}

// Selecting everything first makes the first key replace the old text. Sending key events rather
// than calling setText lets the field react as it does to a user. No Return is sent, so whatever
// reads the field afterwards must take in the text by itself. An empty text sends no keys and
// leaves the field as it was.
void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

void type(OrvaneDocument& d, const char* name, const QString& text) {
    type(child<QLineEdit>(d, name), text);
}

QString shown(OrvaneDocument& d, const char* name) {
    return child<QLineEdit>(d, name)->text();
}

// Clicks a tab where a user clicks it, and waits for the window to reach its new height.
void selectTab(PredatorPreyDocument& d, int index) {
    // tabRect gives coordinates inside the tab bar, so the bar itself must receive the click.
    // Clicking the tab that is already chosen changes no index.
    QTabBar* bar = d.tabView()->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    d.finishWindowAnimation();
}

QStringList tabLabels(PredatorPreyDocument& d) {
    QStringList labels;
    for (int i = 0; i < d.tabView()->count(); ++i)
        labels << d.tabView()->tabText(i);
    return labels;
}

// Writes the bit pattern of the double, low byte first, so the bytes are the same on every host.
// The eight bytes from offset on must already exist, because the array is not grown here.
void putDouble(QByteArray& b, int offset, double v) {
    quint64 bits;
    std::memcpy(&bits, &v, 8);
    qToLittleEndian<quint64>(bits, b.data() + offset);
}

// The four-byte counterpart of putDouble, with the same need for room. Negative values go in as
// two's complement, which the seeds rely on.
void putInt(QByteArray& b, int offset, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + offset);
}

// A file written out by hand from the layout: the Leslie model chosen, each record with values of its own
// (the starting populations differ, as another program may leave them), seeds and non-zero padding.
QByteArray handWrittenFile() {
    // The size is 4 bytes for the chosen model plus four records of 128 bytes: 4 + 4 * 128 = 516.
    QByteArray b(516, '\0');
    putInt(b, 0, 1);
    for (int m = 0; m < 4; ++m) {
        // The records start at 4, 132, 260 and 388, and the last one ends exactly at 516.
        const int at = 4 + 128 * m;
        putInt(b, at, m);
        // Four padding bytes between the record's model number and its first double: 0x11 in the
        // first record, up to 0x44 in the last. A save that cleared the padding or mixed up the
        // records would show in the byte comparison of saveAndOpen.
        b.replace(at + 4, 4, QByteArray(4, char(0x11 * (m + 1))));
        // Record 1 gets 20.25 in field 0 (timeIntervals) and 27.25 in field 7
        // (criticalPreyDensity); record 3 gets 50.25 in field 10. A quarter is exact in binary, so
        // the tests can compare text and bytes without rounding. The eleven doubles fill offsets 8
        // to 95 of the record.
        for (int field = 0; field < 11; ++field) // timeIntervals ... halfAttackRateDensity
            putDouble(b, at + 8 + 8 * field, 10.0 * (m + 1) + field + 0.25);
        putDouble(b, at + 96, 0.5 + m); // epsilon: kept, never sent
        // The integrator type alternates 0, 1, 0, 1, so neighbouring records differ and both
        // integrators occur.
        putInt(b, at + 104, m % 2);
        b.replace(at + 108, 4, "\x55\x66\x77\x88", 4);
        // The point steps are 0.125, 0.25, 0.375 and 0.5, again exact in binary.
        putDouble(b, at + 112, 0.125 * (m + 1));
        // The seeds run from -100 to -103, so a test can tell which record's seed has moved on.
        putInt(b, at + 120, -100 - m);
        b.replace(at + 124, 4, "\x99\xaa\xbb\xcc", 4);
    }
    return b;
}

// Returns the first curve with this title, or null if the plot has no list of curves or none
// matches. The pointer refers into the plot, so the plot must outlive its use.
const orvane::Dictionary* curveTitled(const orvane::Dictionary& plot, const std::string& title) {
    const orvane::List* curves = plot.get(orvane::keys::curves).list();
    if (!curves)
        return nullptr;
    for (const orvane::Value& v : *curves) {
        const orvane::Dictionary* curve = v.dictionary();
        // An entry that is not a dictionary, or has no title, gives a null here and is passed
        // over.
        const std::string* t = curve ? orvane::readString(*curve, orvane::keys::title) : nullptr;
        if (t && *t == title)
            return curve;
    }
    return nullptr;
}

// Searches by the short title, not the full one, and returns null if no plot has it. Callers check
// the result before they dereference it.
orvane::DictionaryPtr plotTitled(const PredatorPreyDocument& d, const std::string& shortTitle) {
    for (const orvane::DictionaryPtr& plot : d.plotWindowController()->plots()) {
        const std::string* t = orvane::readString(*plot, orvane::keys::shortTitle);
        if (t && *t == shortTitle)
            return plot;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and initTestCase before them all.
// A slot whose name ends in _data supplies the rows for the test of the same name, which then runs
// once per row. theKind belongs before saveAndOpen: it sets the factory for PredatorPreyUnderTest,
// the class to which saveAndOpen casts the documents it opens.
class TestPredatorPreyDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Test mode sends the standard paths to separate locations, so a run leaves the user's own
        // settings and data alone. It comes first, before the document classes are registered.
        QStandardPaths::setTestModeEnabled(true);
        registerDocumentClasses();
        // The calculations need the engine's program. If this check fails in initTestCase, Qt Test
        // runs none of the tests, instead of letting each calculation fail by itself.
        QVERIFY(QFileInfo(kEvaluator).isExecutable());
    }

    void theKind() {
        const DocumentKind* kind = DocumentKinds::byBatchName("predatorprey");
        QVERIFY(kind && kind->isAvailable());
        QCOMPARE(kind->typeName, QString("PredatorPrey"));
        // This document comes from the factory that was registered at the start, so the class,
        // window name and minimum size are checked before the factory is replaced below.
        std::unique_ptr<OrvaneDocument> d(kind->create());
        QVERIFY(qobject_cast<PredatorPreyDocument*>(d.get()));
        QCOMPARE(d->windowNibName(), QString("PredatorPreyDocument"));
        QCOMPARE(d->minimumFileSize(), qsizetype(516));
        // From here on the kind creates the test's subclass. The cast gives the lambda the base
        // class pointer as its return type.
        DocumentKinds::setFactory(QStringLiteral("PredatorPrey"),
                                  [] { return static_cast<OrvaneDocument*>(new PredatorPreyUnderTest); });
    }

    void theNewWindow() {
        auto d = makeDocument();
        QCOMPARE(d->tabView()->currentIndex(), 0);
        // The page's identifier is the model's number as text, and it equals the tab's position.
        // The other tests use one number for tab, model and record because of this.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(d->tabView()->widget(i)->property("identifier").toString(), QString::number(i));
        QCOMPARE(shown(*d, "initialPreyPopulationTextField"), QString("20"));
        QCOMPARE(shown(*d, "initialPredatorPopulationTextField"), QString("4"));
        QCOMPARE(shown(*d, "LVTimeIntervalsTextField"), QString("10"));
        QCOMPARE(shown(*d, "LesCriticalPreyDensityTextField"), QString("4"));
        QCOMPARE(shown(*d, "H1HalfAttackRateDensityTextField"), QString("70"));
        QCOMPARE(shown(*d, "H2PreyCaptureProbabilityTextField"), QString("0.7"));
        QCOMPARE(d->fineTunePanel(2)->pointStep(), 5.0);
        QCOMPARE(d->fineTunePanel(2)->objectName(), QString("H1FineTunePanel"));
        QVERIFY(d->fineTunePanel(0)->rungeKuttaButton()->isChecked());
        // Two colours of our own, clearly apart.
        const QColor prey = d->preyColorWell()->color(), predator = d->predatorColorWell()->color();
        // Hues are measured in degrees around the colour circle, so more than 90 means over a
        // quarter of it.
        QVERIFY(std::abs(prey.hue() - predator.hue()) > 90);
        // Every parameter explains itself, in its field and its label.
        const QWidget* content = d->parametersWindow()->centralWidget();
        // findChildren searches the whole tree, so the fields on the three hidden tabs are checked
        // as well.
        for (QLineEdit* field : content->findChildren<QLineEdit*>())
            QVERIFY2(!field->toolTip().isEmpty(), qPrintable(field->objectName()));
        // Only labels with a buddy belong to a field; plain text labels need no tip.
        for (QLabel* label : content->findChildren<QLabel*>())
            if (label->buddy())
                QVERIFY2(!label->toolTip().isEmpty(), qPrintable(label->objectName()));
    }

    void switchingTabsKeepsEveryRecord() {
        auto d = makeDocument();
        d->parametersWindow()->show();
        // A value the Lotka-Volterra tab has no field for.
        d->params(orvane::kLotkaVolterra).criticalPreyDensity = 9.5;

        // Each text is left in its field without Return, so the tab switch that follows has to
        // carry it into the record.
        type(*d, "LVTimeIntervalsTextField", "12.5");
        type(*d, "LVPredatorEnergyEfficiencyTextField", "0.03");
        // The starting populations sit outside the tabs and are shared. Prey is typed under model
        // 0 and predators under model 1, yet both must end up in all four records.
        type(*d, "initialPreyPopulationTextField", "35");
        selectTab(*d, 1);
        QCOMPARE(d->data().currentModel, 1);
        QVERIFY(d->isModified());
        type(*d, "LesTimeIntervalsTextField", "80");
        type(*d, "LesCriticalPreyDensityTextField", "2.5");
        type(*d, "initialPredatorPopulationTextField", "6");
        // The Leslie model's own integrator sheet; the others keep theirs.
        QTest::mouseClick(child<QPushButton>(*d, "LesIntegratorSettingsButton"), Qt::LeftButton);
        FineTunePanel* sheet = d->fineTunePanel(1);
        // The sheet may take a moment to appear, so this polls with events running rather than
        // checking once.
        QTRY_VERIFY(sheet->isVisible());
        // The click goes 8 pixels from the left edge, on the radio button's indicator. The middle
        // of a wide button may lie beyond its label, where a click does not count.
        QTest::mouseClick(sheet->eulerButton(), Qt::LeftButton, {},
                          QPoint(8, sheet->eulerButton()->height() / 2));
        type(sheet->pointStepTextField(), "0.05");
        sheet->fineTunePanelOk();
        // Going back by way of tab 3 brings in a model whose own fields nobody has edited, so
        // stale values from tabs 0 and 1 would have a chance to spill over.
        selectTab(*d, 3);
        selectTab(*d, 0);

        QCOMPARE(shown(*d, "LVTimeIntervalsTextField"), QString("12.5"));
        QCOMPARE(shown(*d, "LVPredatorEnergyEfficiencyTextField"), QString("0.03"));
        QCOMPARE(shown(*d, "LesTimeIntervalsTextField"), QString("80"));
        QCOMPARE(shown(*d, "LesCriticalPreyDensityTextField"), QString("2.5"));
        QCOMPARE(shown(*d, "initialPreyPopulationTextField"), QString("35"));
        QCOMPARE(shown(*d, "initialPredatorPopulationTextField"), QString("6"));

        const auto& lv = d->data().params[0];
        const auto& les = d->data().params[1];
        QCOMPARE(lv.timeIntervals, 12.5);
        QCOMPARE(lv.predatorEnergyEfficiency, 0.03);
        // This value was put straight into the record. It would be lost if a switch rebuilt the
        // record from the fields alone.
        QCOMPARE(lv.criticalPreyDensity, 9.5);
        QCOMPARE(les.timeIntervals, 80.0);
        QCOMPARE(les.criticalPreyDensity, 2.5);
        QCOMPARE(les.predatorEnergyEfficiency, 0.0); // the Leslie tab has no field for it
        // Type 0 is Euler, as clicked in the sheet. The Lotka-Volterra record below still has type
        // 1 and step 0.1, so the sheet touched only its own model.
        QCOMPARE(les.integratorType, 0);
        QCOMPARE(les.pointStep, 0.05);
        QCOMPARE(lv.integratorType, 1);
        QCOMPARE(lv.pointStep, 0.1);
        QCOMPARE(d->data().params[2].halfAttackRateDensity, 70.0);
        for (const PredatorPreyParameters& r : d->data().params) {
            QCOMPARE(r.initialPreyPopulation, 35.0);
            QCOMPARE(r.initialPredatorPopulation, 6.0);
        }
        QCOMPARE(d->data().currentModel, 0);
    }

    // Only the chosen tab spells out its model's name, the others show a short form. The table
    // heights are unscaled; the test multiplies them by the scale the font needs.
    void tabLabelsAndWindowHeight_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("tableHeight"); // the model table's height
        QTest::addColumn<int>("fontSize");    // in pixels; 0 for the default font

        QTest::addRow("Lotka-Volterra") << 0 << QStringList{"Lotka-Volterra", "L", "H1", "H2"} << 416 << 0;
        QTest::addRow("Leslie") << 1 << QStringList{"L-V", "Leslie", "H1", "H2"} << 443 << 0;
        QTest::addRow("Holling I") << 2 << QStringList{"L-V", "L", "Holling I", "H2"} << 497 << 0;
        QTest::addRow("Holling II") << 3 << QStringList{"L-V", "L", "H1", "Holling II"} << 497 << 0;
        // A font that needs more room than the table gives: the heights grow and keep their proportions.
        QTest::addRow("Lotka-Volterra, large font")
            << 0 << QStringList{"Lotka-Volterra", "L", "H1", "H2"} << 416 << 24;
        QTest::addRow("Holling II, large font")
            << 3 << QStringList{"L-V", "L", "H1", "Holling II"} << 497 << 24;
    }

    void tabLabelsAndWindowHeight() {
        QFETCH(int, model);
        QFETCH(QStringList, labels);
        QFETCH(int, tableHeight);
        QFETCH(int, fontSize);

        const QFont defaultFont = QApplication::font();
        // A failing QVERIFY or QCOMPARE returns from the function at once. The guard puts the font
        // back even then, so the large font cannot reach the next row.
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(defaultFont); });
        // The font has to change before the document is made, since the window is built with the
        // font in force at that time.
        if (fontSize) {
            QFont large = defaultFont;
            large.setPixelSize(fontSize);
            QApplication::setFont(large);
        }
        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // From another model, so that the window has to move.
        selectTab(*d, (model + 2) % 4);
        // The starting tabs are 2, 3, 0 and 1 for models 0 to 3. Each of these pairs has two
        // different table heights, such as 443 and 497 for Leslie, so every row sees a real
        // change.
        const QRect before = window->geometry();

        selectTab(*d, model);
        QCOMPARE(tabLabels(*d), labels);
        const QRect after = window->geometry();
        QCOMPARE(after.height(), d->windowHeightForModel(model));
        // The top left corner and the width stay put, so the window grows and shrinks at its
        // bottom edge only.
        QCOMPARE(after.top(), before.top());
        QCOMPARE(after.left(), before.left());
        QCOMPARE(after.width(), before.width());
        // The table's proportions, whatever the scale our fonts need.
        const double scale = double(d->windowHeightForModel(0)) / 416;
        // The scale is the Lotka-Volterra window's height over its table height. If that window
        // were 520 high, the scale would be 1.25 and the Leslie window would have to be within a
        // pixel of 443 * 1.25 = 553.75. The large font must push the scale past 1.1, or its rows
        // would test nothing new.
        QVERIFY(fontSize ? scale > 1.1 : scale >= 1.0);
        QVERIFY2(std::abs(after.height() - scale * tableHeight) < 1.0,
                 qPrintable(QString::number(after.height())));
        // And everything of the model fits: its last field and the buttons are inside the window.
        const QWidget* content = window->centralWidget();
        for (QWidget* w :
             {static_cast<QWidget*>(d->tabView()->currentWidget()->findChildren<QPushButton*>().first()),
              static_cast<QWidget*>(d->calculateButton())}) {
            // A point at y = height lies just below the widget's last row of pixels, so equality
            // with the content's height still means that it fits.
            const QPoint bottom = w->mapTo(content, QPoint(0, w->height()));
            QVERIFY2(bottom.y() <= content->height(), qPrintable(w->objectName()));
        }
    }

    void theHeightMoves() {
        // Animated: a moment after the switch the window is on its way.
        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const int from = window->height();
        QTabBar* bar = d->tabView()->tabBar();
        // The click is made directly, because selectTab would finish the animation and hide what
        // is tested here.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
        // Checked right after the click: a window that jumped to its new height would already
        // differ. The line below then lets events run until the height arrives.
        QCOMPARE(window->height(), from);
        QTRY_COMPARE(window->height(), d->windowHeightForModel(2));
    }

    void keyboard() {
        auto d = makeDocument();
        QMainWindow* window = d->parametersWindow();
        window->show();
        // Only an active window has a focus widget, and the whole test follows the focus.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QLineEdit* prey = child<QLineEdit>(*d, "initialPreyPopulationTextField");
        prey->setFocus();

        // Next and previous tab from any field.
        QTest::keyClick(prey, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(d->tabView()->currentIndex(), 1);
        QCOMPARE(d->data().currentModel, 1);
        QTest::keyClick(prey, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(d->tabView()->currentIndex(), 2);
        // Qt reports Shift+Tab as the separate key Backtab, so the previous-tab shortcut has to be
        // sent in that form.
        QTest::keyClick(prey, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(d->tabView()->currentIndex(), 1);
        QTest::keyClick(prey, Qt::Key_PageUp, Qt::ControlModifier);
        // From tab 1 the first Page Up leads to tab 0 and the second wraps round to tab 3.
        QTest::keyClick(prey, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(d->tabView()->currentIndex(), 3);
        // The keys above have started height changes; they are brought to an end before the loop
        // clicks on tabs.
        d->finishWindowAnimation();

        for (int model = 0; model < 4; ++model) {
            selectTab(*d, model);
            QWidget* page = d->tabView()->currentWidget();
            // Tab reaches every field of the shown model, its sheet button and the window's buttons.
            QSet<QWidget*> reached;
            prey->setFocus();
            // Forty presses are meant to go round the whole focus chain. Going round more than
            // once does no harm, since the set ignores repeats.
            for (int i = 0; i < 40; ++i) {
                // The widget is noted before the key is sent, so the prey field, where the round
                // begins, counts as reached too.
                reached.insert(QApplication::focusWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            }
            QList<QWidget*> wanted;
            for (QLineEdit* e : page->findChildren<QLineEdit*>())
                wanted << e;
            // Besides the page's own fields, the list holds the widgets shared by all models. The
            // prey field is left out because the round starts there.
            wanted << page->findChild<QPushButton*>() << d->preyColorWell() << d->predatorColorWell()
                   << d->calculateButton() << child<QWidget>(*d, "helpButton")
                   << child<QWidget>(*d, "initialPredatorPopulationTextField");
            for (QWidget* w : wanted)
                QVERIFY2(reached.contains(w), qPrintable(w->objectName()));

            // The mnemonics shown together differ, and leave the menus' letters alone.
            QString letters;
            // The letters are collected anew for each model. Widgets on hidden pages are skipped,
            // so two tabs may use the same letter as long as they are never shown together.
            for (QWidget* w : window->findChildren<QWidget*>()) {
                if (!w->isVisibleTo(window))
                    continue;
                QString text;
                if (auto* label = qobject_cast<QLabel*>(w))
                    text = label->text();
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    text = button->text();
                const qsizetype amp = text.indexOf('&');
                // Text without an ampersand, or with one as its last character, has no mnemonic.
                if (amp < 0 || amp + 1 >= text.size())
                    continue;
                const QChar letter = text.at(amp + 1).toUpper();
                QVERIFY2(!letters.contains(letter), qPrintable(text));
                QVERIFY2(!QString("FEWH").contains(letter), qPrintable(text));
                letters += letter;
            }
            // Without this lower bound the loop would also pass if no mnemonic were found at all.
            QVERIFY(letters.size() >= 8);
        }

        // A mnemonic goes to its field.
        selectTab(*d, 1);
        // The key goes to the window and not to the field, so only the label's mnemonic can move
        // the focus there.
        QTest::keyClick(window, Qt::Key_L, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(*d, "LesCriticalPreyDensityTextField"));
    }

    void saveAndOpen() {
        QTemporaryDir dir;
        const QString original = dir.filePath("hand.predprey");
        QVERIFY(writeFile(original, handWrittenFile()));

        QString message, informative;
        std::unique_ptr<OrvaneDocument> opened(
            DocumentController::shared()->makeDocumentWithContentsOfFile(original, &message, &informative));
        QVERIFY2(opened, qPrintable(informative));
        // The cast relies on the factory set in theKind, which makes documents of this class.
        auto* d = static_cast<PredatorPreyUnderTest*>(opened.get());
        d->makeWindowControllers();
        QCOMPARE(d->tabView()->currentIndex(), 1);
        QCOMPARE(tabLabels(*d), (QStringList{"L-V", "Leslie", "H1", "H2"}));
        QCOMPARE(d->parametersWindow()->height(), d->windowHeightForModel(1));
        QCOMPARE(shown(*d, "LesTimeIntervalsTextField"), QString("20.25"));
        QCOMPARE(shown(*d, "LesCriticalPreyDensityTextField"), QString("27.25"));
        // A field on a hidden tab: opening fills all the pages, not just the chosen one. The value
        // is 10 * 4 + 10 + 0.25.
        QCOMPARE(shown(*d, "H2HalfAttackRateDensityTextField"), QString("50.25"));
        QCOMPARE(shown(*d, "initialPreyPopulationTextField"),
                 QString("11.25")); // the Lotka-Volterra record's
        QCOMPARE(d->fineTunePanel(1)->integratorType(), 1);
        QCOMPARE(d->fineTunePanel(1)->pointStep(), 0.25);
        // Record 2 has integrator type 2 % 2 = 0, which is Euler, while record 1 above has type 1.
        QVERIFY(d->fineTunePanel(2)->eulerButton()->isChecked());

        // Saved through the window: the starting populations are now shared, everything else as read.
        const QString copy = dir.filePath("copy.predprey");
        QVERIFY(d->saveToFile(copy));
        // The expected file starts from the original bytes, so padding, epsilon, seeds and model
        // numbers must all survive the round trip unchanged.
        QByteArray expected = handWrittenFile();
        for (int m = 1; m < 4; ++m) {
            // Offsets 16 and 24 in a record are the starting prey and predators. Records 1 to 3
            // take over 11.25 and 12.25 from record 0, whose values the window showed.
            putDouble(expected, 4 + 128 * m + 16, 11.25);
            putDouble(expected, 4 + 128 * m + 24, 12.25);
        }
        QCOMPARE(readFile(copy), expected);
        QCOMPARE(d->plotWindowController()->windowTitle(), QString("Predator-Prey Graphics: copy"));

        // A calculation uses up the Leslie record's seed only.
        d->forcedArguments = {"0"}; // the engine refuses: no need to run the model here
        {
            AlertCatcher alerts;
            bool delivered = false;
            const QStringList args = calculate(*d, &delivered);
            QCOMPARE(args, QStringList{"0"});
        }
        QVERIFY(d->saveToFile(copy));
        // The seed of record 1 is at 4 + 128 + 120 = 252 and goes from -101 to -100. It is used up
        // even though the engine refused to calculate. The seeds -100, -102 and -103 of the other
        // records must stay.
        putInt(expected, 4 + 128 + 120, -100);
        QCOMPARE(readFile(copy), expected);

        // Reopened: the same again, and a switch to Holling II is saved as such.
        std::unique_ptr<OrvaneDocument> again(
            DocumentController::shared()->makeDocumentWithContentsOfFile(copy, &message, &informative));
        QVERIFY(again);
        auto* e = static_cast<PredatorPreyUnderTest*>(again.get());
        e->makeWindowControllers();
        // Both documents now hold the same data, including the seed that has moved on.
        QVERIFY(e->data() == d->data());
        selectTab(*e, 3);
        QVERIFY(e->saveToFile(copy));
        // The length is given because the literal contains zero bytes; without it the array would
        // end after the first byte.
        QCOMPARE(readFile(copy).left(4), QByteArray("\x03\x00\x00\x00", 4));
        // Apart from the model number at the start, changing the tab must not alter a single byte
        // of the records.
        QCOMPARE(readFile(copy).mid(4), expected.mid(4));

        // A file one byte short is refused, naming both sizes.
        QVERIFY(writeFile(dir.filePath("short.predprey"), handWrittenFile().left(515)));
        QVERIFY(!DocumentController::shared()->makeDocumentWithContentsOfFile(dir.filePath("short.predprey"),
                                                                              &message, &informative));
        QVERIFY2(informative.contains("515") && informative.contains("516"), qPrintable(informative));
        // A model code that is none of the four opens the Lotka-Volterra tab.
        QByteArray unknown = handWrittenFile();
        // Only the number of the chosen model is overwritten; the four records stay valid.
        putInt(unknown, 0, 7);
        QVERIFY(writeFile(dir.filePath("unknown.predprey"), unknown));
        // This has to come before the file is opened. It also makes the test fail if the warning
        // is never given.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("model 7"));
        std::unique_ptr<OrvaneDocument> lv(DocumentController::shared()->makeDocumentWithContentsOfFile(
            dir.filePath("unknown.predprey"), &message, &informative));
        QVERIFY(lv);
        lv->makeWindowControllers();
        QCOMPARE(static_cast<PredatorPreyDocument*>(lv.get())->tabView()->currentIndex(), 0);
    }

    void batchSets_data() {
        QTest::addColumn<QStringList>("sets"); // name=value, in command order
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("check"); // model:field=value;...
        QTest::addColumn<QString>("error");

        // Fields are set for the model that is chosen in the end, whatever the order:
        // preyBirthRate comes before currentModel=2 and must still land in record 2, while record
        // 0 keeps its 1.
        QTest::addRow("currentModel after a field still sets the chosen model")
            << QStringList{"preyBirthRate=2.5", "currentModel=2", "halfAttackRateDensity=40"} << 2
            << "2:preyBirthRate=2.5;2:halfAttackRateDensity=40;0:preyBirthRate=1;0:halfAttackRateDensity=0"
            << QString();
        QTest::addRow("shared fields set all four")
            << QStringList{"initialPreyPopulation=33", "currentModel=1", "initialPredatorPopulation=7.5"} << 1
            << "0:initialPreyPopulation=33;1:initialPreyPopulation=33;2:initialPreyPopulation=33;"
               "3:initialPreyPopulation=33;0:initialPredatorPopulation=7.5;3:initialPredatorPopulation=7.5"
            << QString();
        // The 50 must end up in record 1 only. Record 3, chosen for a while, has to show its own
        // 2000 again.
        QTest::addRow("the last currentModel wins")
            << QStringList{"currentModel=3", "timeIntervals=50", "currentModel=1"} << 1
            << "1:timeIntervals=50;3:timeIntervals=2000" << QString();
        QTest::addRow("a field no tab shows for the model is still set")
            << QStringList{"criticalPreyDensity=7", "integratorType=0", "pointStep=0.01"} << 0
            << "0:criticalPreyDensity=7;0:integratorType=0;0:pointStep=0.01" << QString();
        // A refused currentModel leaves the choice at 0 and does not undo the value set before it.
        QTest::addRow("a model out of range")
            << QStringList{"timeIntervals=50", "currentModel=4"} << 0 << "0:timeIntervals=50"
            << "currentModel needs a whole number from 0 to 3, not \"4\".";
        // A refused value leaves the field alone, so Leslie's integrator type is still 1.
        QTest::addRow("a field's rule")
            << QStringList{"currentModel=1", "integratorType=2"} << 1 << "1:integratorType=1"
            << "integratorType needs a whole number from 0 to 1, not \"2\".";
    }

    void batchSets() {
        QFETCH(QStringList, sets);
        QFETCH(int, model);
        QFETCH(QString, check);
        QFETCH(QString, error);

        auto d = makeDocument();
        QStringList errors;
        for (const QString& set : sets) {
            // The name is the text before the first equals sign and the value is all that follows
            // it.
            QVERIFY(d->batchParameterNames().contains(set.section('=', 0, 0)));
            QString why;
            // An error does not end the loop: the remaining sets are still applied, and all
            // messages are compared at the end.
            if (!d->setBatchParameter(set.section('=', 0, 0), set.section('=', 1), &why))
                errors << why;
        }
        QCOMPARE(errors, error.isEmpty() ? QStringList{} : QStringList{error});
        // As the batch mode goes on: the records into the window, and the calculation reads it back.
        d->synchronizeUserInterfaceToParams();
        // Values with no field on the shown tab, such as criticalPreyDensity for model 0, must
        // come through this round trip too.
        d->synchronizeParamsToUserInterface();
        QCOMPARE(d->data().currentModel, model);
        QCOMPARE(d->tabView()->currentIndex(), model);
        for (const QString& item : check.split(';')) {
            // An item such as 2:preyBirthRate=2.5 splits into record 2, the field name
            // preyBirthRate and the value 2.5.
            const int m = item.section(':', 0, 0).toInt();
            const QString field = item.section(':', 1).section('=', 0, 0);
            const double value = item.section('=', 1).toDouble();
            const PredatorPreyParameters& r = d->data().params[std::size_t(m)];
            const auto* f = PredatorPreyParameters::layout.find(field.toStdString());
            QVERIFY2(f, qPrintable(field));
            // The layout entry holds a pointer to a member, real or integer according to its kind.
            // Both are compared as double, which holds every 32-bit integer exactly.
            const double actual = f->kind == orvane::FieldKind::Real ? r.*(f->real) : r.*(f->integer);
            QVERIFY2(actual == value, qPrintable(QString("%1: %2").arg(item).arg(actual)));
        }
    }

    void batchMode() {
        QTemporaryDir dir;
        // timeIntervals is given before currentModel=1, so its appearance in the Leslie report
        // below shows that the order does not matter here either.
        const BatchRun run =
            runBatch({"--format", "png", "--set", "timeIntervals=20", "--set", "initialPreyPopulation=30",
                      "--set", "currentModel=1", "--new", "predatorprey"},
                     dir);
        QVERIFY(run.finished);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains("Untitled: Phase Plane: "), qPrintable(run.out));
        const QString report = QString::fromUtf8(readFile(dir.filePath("out/Untitled Parameters.txt")));
        QVERIFY2(report.startsWith("Predator-Prey:\n\nLeslie Model\nTime Intervals: 20.00\n"
                                   "Initial Prey Population: 30.00\n"),
                 qPrintable(report));
        QVERIFY(QFileInfo(dir.filePath("out/Untitled - Phase Plane.png")).size() > 0);

        const BatchRun wrong = runBatch({"--set", "currentModel=9", "--new", "predatorprey"}, dir);
        QCOMPARE(wrong.exitCode, 1);
        QVERIFY2(wrong.err.contains("currentModel needs a whole number from 0 to 3, not \"9\"."),
                 qPrintable(wrong.err));
    }

    // The rows follow from a new document's defaults. Lotka-Volterra has 10 time intervals with a
    // step of 0.1, hence 100 steps and one more row for time 0: 101.
    void calculationPerModel_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("preyIsocline");     // its special-curve kind
        QTest::addColumn<QString>("predatorIsocline"); // ditto
        QTest::addColumn<int>("rows");                 // time 0 and the steps

        QTest::addRow("Lotka-Volterra") << 0 << "Lotka-Volterra Model"
                                        << "line"
                                        << "vLine" << 101;
        QTest::addRow("Leslie") << 1 << "Leslie Model"
                                << "line"
                                << "line" << 1001;
        QTest::addRow("Holling I") << 2 << "Holling I Model"
                                   << "parabola"
                                   << "vLine" << 401;
        QTest::addRow("Holling II") << 3 << "Holling II Model"
                                    << "Holling II isocline"
                                    << "line" << 401;
    }

    void calculationPerModel() {
        QFETCH(int, model);
        QFETCH(QString, name);
        QFETCH(QString, preyIsocline);
        QFETCH(QString, predatorIsocline);
        QFETCH(int, rows);

        auto d = makeDocument();
        d->parametersWindow()->show();
        d->parametersWindow()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d->parametersWindow()));
        selectTab(*d, model);
        const auto* info = orvane::predatorPreyModelInfo(model);
        // The model's prefix completes the field's name, for instance Les and
        // TimeIntervalsTextField for model 1.
        const QByteArray field = QByteArray(info->prefix) + "TimeIntervalsTextField";
        // The seed is read before the calculation, which raises it by one. The engine must receive
        // the old value and the record must keep the new one.
        const qint32 seed = d->data().params[std::size_t(model)].randomSeed;

        bool delivered = false;
        const QStringList args = calculate(*d, &delivered, child<QLineEdit>(*d, field.constData()));
        QVERIFY(delivered);
        QCOMPARE(args.size(), 17);
        QCOMPARE(args.value(0), QString("1"));
        QCOMPARE(args.value(1), QString::number(model));
        QCOMPARE(args.value(16), QString::number(seed));
        QCOMPARE(d->data().params[std::size_t(model)].randomSeed, seed + 1);
        QCOMPARE(d->plotWindowController()->windowTitle(), QString("Predator-Prey Graphics: Untitled"));

        const orvane::DictionaryPtr time = plotTitled(*d, "Populations v. Time");
        const orvane::DictionaryPtr phase = plotTitled(*d, "Phase Plane");
        QVERIFY(time && phase);
        const std::string* report = orvane::readString(*phase, orvane::keys::parametersReport);
        QVERIFY(report && QString::fromStdString(*report).contains(name + "\n"));

        const orvane::Dictionary* prey = curveTitled(*time, "Prey");
        const orvane::Dictionary* predators = curveTitled(*time, "Predators");
        QVERIFY(prey && predators);
        // Both populations need a value for each time, and the trajectory further down needs as
        // many points, since it plots the same steps against each other.
        QCOMPARE(prey->get(orvane::keys::yData).sequenceSize(), std::size_t(rows));
        QCOMPARE(predators->get(orvane::keys::yData).sequenceSize(), std::size_t(rows));
        // The first row is time 0, so it shows the starting population of 20 from the new window.
        QCOMPARE(prey->get(orvane::keys::yData).sequenceReal(0), 20.0);
        const orvane::Color* preyColor = prey->get(orvane::keys::color).color();
        QVERIFY(preyColor);
        // The colours are compared as text so that a failure prints both of them.
        QCOMPARE(QString::fromStdString(orvane::stringValue(*preyColor)),
                 QString::fromStdString(orvane::stringValue(d->preyColorWell()->plotColor())));

        const orvane::Dictionary* trajectory = curveTitled(*phase, "Trajectory");
        QVERIFY(trajectory);
        QCOMPARE(trajectory->get(orvane::keys::xData).sequenceSize(), std::size_t(rows));
        const orvane::Dictionary* preyLine = curveTitled(*phase, "Prey Isocline");
        const orvane::Dictionary* predatorLine = curveTitled(*phase, "Predator Isocline");
        QVERIFY(preyLine && predatorLine);
        QCOMPARE(QString::fromStdString(*orvane::readString(*preyLine, orvane::keys::specialCurve)),
                 preyIsocline);
        QCOMPARE(QString::fromStdString(*orvane::readString(*predatorLine, orvane::keys::specialCurve)),
                 predatorIsocline);
        QVERIFY(predatorLine->get(orvane::keys::color).color());
        QVERIFY(preyLine->get(orvane::keys::curveId).toUInt64() != 0);
    }

    void thePlotsDescribeTheCalculatedModel() {
        // The tab changes while the engine runs: the plots still show the model that was calculated.
        auto d = makeDocument();
        d->parametersWindow()->show();
        // The spy is in place before the calculation begins, so the signal cannot be missed.
        QSignalSpy ended(d.get(), &OrvaneDocument::calculationEnded);
        d->beginCalculation();
        d->tabView()->setCurrentIndex(1); // no events in between: the result cannot have come yet
        QVERIFY(ended.wait(20000));
        // The signal's first argument tells whether the calculation succeeded.
        QVERIFY(ended.first().first().toBool());
        const orvane::DictionaryPtr phase = plotTitled(*d, "Phase Plane");
        QVERIFY(phase);
        const std::string* report = orvane::readString(*phase, orvane::keys::parametersReport);
        QVERIFY(report && report->find("Lotka-Volterra Model\n") != std::string::npos);
        // The kind of isocline tells the models apart: Lotka-Volterra has a vLine for the
        // predators, whereas Leslie, the tab now shown, would give a line.
        QCOMPARE(QString::fromStdString(*orvane::readString(*curveTitled(*phase, "Predator Isocline"),
                                                            orvane::keys::specialCurve)),
                 QString("vLine"));
    }
};

QTEST_MAIN(TestPredatorPreyDocument)
#include "tst_predatorpreydocument.moc"
