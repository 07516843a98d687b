// The integrator settings sheet: what OK stores or refuses, what Cancel restores, and how a stored
// integrator code shows in the radio group.
#include "Alerts.h"
#include "FineTunePanel.h"
#include "GuiTestSupport.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using namespace guitest;

namespace {

// A parameters window with its sheet open on it, showing the stored values Runge–Kutta and 0.5.
struct OpenSheet {
    // The panel is a child of this window, which deletes it, so the raw pointer needs no delete.
    // The window has to stay declared first, because members are initialised in order and the
    // panel's constructor takes the window as its parent.
    QMainWindow window;
    FineTunePanel* panel = new FineTunePanel(&window);
    OpenSheet() {
        window.resize(300, 200);
        window.show();
        // Both values are stored before the sheet opens, so they are what a Cancel has to bring
        // back. The step 0.5 differs from a new panel's 0.1, which tells a restored value from a
        // default one.
        panel->setIntegratorType(1);
        panel->setPointStep(0.5);
        panel->showFineTunePanel();
    }
    // Changes only the widgets, as a user would; the stored values wait for OK. Row 0 is Euler,
    // any other row Runge–Kutta. The field is cleared first because key clicks add to the text
    // already there, and an empty step leaves it empty.
    void type(int row, const QString& step) {
        click(row == 0 ? panel->eulerButton() : panel->rungeKuttaButton());
        panel->pointStepTextField()->clear();
        QTest::keyClicks(panel->pointStepTextField(), step);
    }
};

} // namespace

// Each test builds its own panel, so no settings pass from one to the next. A slot ending in _data
// supplies the rows for the slot of the same name.
class TestFineTunePanel : public QObject {
    Q_OBJECT

private slots:
    void newPanel() {
        FineTunePanel panel;
        QCOMPARE(panel.integratorType(), 1);
        QCOMPARE(panel.pointStep(), 0.1);
        QVERIFY(panel.rungeKuttaButton()->isChecked());
        QCOMPARE(panel.pointStepTextField()->text(), QStringLiteral("0.1"));
        // The button ids equal the stored integrator codes, so a checked id can stand for a code
        // directly.
        QCOMPARE(panel.integratorSelectionMatrix()->id(panel.eulerButton()), 0);
        QCOMPARE(panel.integratorSelectionMatrix()->id(panel.rungeKuttaButton()), 1);
    }

    void isAWindowModalSheet() {
        OpenSheet s;
        QVERIFY(s.panel->isVisible());
        QCOMPARE(s.panel->windowModality(), Qt::WindowModal);
        QCOMPARE(s.panel->parentWidget(), &s.window);
    }

    // Refused rows choose Euler but expect type 1 and step 0.5, the values the sheet opened with:
    // a bad step must keep the new integrator from being stored too.
    void ok_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("storedType");
        QTest::addColumn<double>("storedStep");
        QTest::addColumn<QString>("alert"); // when refused

        const QString positive = "Point Step must be positive";
        const QString small = "Point Step is too small";
        QTest::addRow("Euler, tiny step") << 0 << "0.0001" << true << 0 << 0.0001 << "";
        QTest::addRow("Runge-Kutta, large step") << 1 << "2.5" << true << 1 << 2.5 << "";
        QTest::addRow("exponent notation") << 0 << "1e-3" << true << 0 << 0.001 << "";
        QTest::addRow("decimal comma") << 0 << "0,25" << true << 0 << 0.25 << "";
        // This row and the next lie either side of the limit set by six decimals: 0.000001 keeps
        // its last digit, while 0.0000004 rounds to 0.000000 and is refused although it is
        // positive.
        QTest::addRow("the smallest step sent") << 0 << "0.000001" << true << 0 << 0.000001 << "";
        QTest::addRow("a step sent as 0.000000") << 0 << "0.0000004" << false << 1 << 0.5 << small;
        // The whole text has to be a number; the leading 0.25 is not taken on its own.
        QTest::addRow("number with trailing text") << 0 << "0.25 days" << false << 1 << 0.5 << positive;
        QTest::addRow("zero") << 0 << "0" << false << 1 << 0.5 << positive;
        QTest::addRow("negative") << 0 << "-0.1" << false << 1 << 0.5 << positive;
        QTest::addRow("not a number") << 0 << "abc" << false << 1 << 0.5 << positive;
        QTest::addRow("empty") << 0 << "" << false << 1 << 0.5 << positive;
    }

    void ok() {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(int, storedType);
        QFETCH(double, storedStep);
        QFETCH(QString, alert);

        AlertCatcher alerts;
        OpenSheet s;
        // The spy is attached after the sheet has been set up, so signals from the initial setters
        // are not counted.
        QSignalSpy changed(s.panel, &FineTunePanel::settingsChanged);
        s.type(row, typed);
        QTest::keyClick(s.panel->pointStepTextField(), Qt::Key_Return); // the default button is OK

        QCOMPARE(s.panel->integratorType(), storedType);
        QCOMPARE(s.panel->pointStep(), storedStep);
        QCOMPARE(s.panel->isVisible(), !accepted);
        QCOMPARE(changed.size(), accepted ? 1 : 0);
        if (accepted) {
            QVERIFY(alerts.messages.isEmpty());
            QCOMPARE(s.panel->result(), int(QDialog::Accepted));
        } else {
            // Comparing the whole list also proves that a refusal raises one alert and no more.
            QCOMPARE(alerts.messages, QStringList{alert});
            if (alert == "Point Step must be positive")
                QCOMPARE(alerts.informatives,
                         QStringList{"You must specify a positive Point Step in order to continue."});
            // What was typed stays for the user to correct.
            QCOMPARE(s.panel->pointStepTextField()->text(), typed);
        }
    }

    // A refusal leaves the sheet usable: a corrected step is then accepted, and the single alert
    // counted at the end belongs to the first attempt.
    void okAfterRefusal() {
        AlertCatcher alerts;
        OpenSheet s;
        s.type(0, "0");
        s.panel->fineTunePanelOk();
        QVERIFY(s.panel->isVisible());
        s.type(0, "0.02");
        s.panel->fineTunePanelOk();
        QVERIFY(!s.panel->isVisible());
        QCOMPARE(s.panel->integratorType(), 0);
        QCOMPARE(s.panel->pointStep(), 0.02);
        QCOMPARE(alerts.messages.size(), 1);
    }

    void cancelRestores_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::addRow("Cancel button") << false;
        QTest::addRow("Escape key") << true;
    }

    void cancelRestores() {
        QFETCH(bool, byEscape);
        OpenSheet s;
        QSignalSpy changed(s.panel, &FineTunePanel::settingsChanged);
        // Both the row and the step are moved away from the stored values, so a Cancel that
        // restored just one of them would fail below.
        s.type(0, "0.003");
        if (byEscape)
            QTest::keyClick(s.panel->pointStepTextField(), Qt::Key_Escape);
        else
            s.panel->fineTunePanelCancel();

        QVERIFY(!s.panel->isVisible());
        QCOMPARE(s.panel->integratorType(), 1);
        QCOMPARE(s.panel->pointStep(), 0.5);
        QVERIFY(s.panel->rungeKuttaButton()->isChecked());
        QVERIFY(!s.panel->eulerButton()->isChecked());
        QCOMPARE(s.panel->pointStepTextField()->text(), QStringLiteral("0.5"));
        QVERIFY(changed.isEmpty());
    }

    // OK closes the sheet even when nothing differs, but settingsChanged is kept for a real change
    // of value.
    void okWithoutChangesSignalsNothing() {
        OpenSheet s;
        QSignalSpy changed(s.panel, &FineTunePanel::settingsChanged);
        s.panel->fineTunePanelOk();
        QVERIFY(!s.panel->isVisible());
        QVERIFY(changed.isEmpty());
    }

    void setIntegratorType_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("eulerOn");
        QTest::addColumn<bool>("rungeKuttaOn");
        QTest::addRow("Euler") << 0 << true << false;
        QTest::addRow("Runge-Kutta") << 1 << false << true;
        // A code without a button is stored as it is and shows no row checked, rather than falling
        // back to one of the two.
        QTest::addRow("unknown code") << 7 << false << false;
        QTest::addRow("negative code") << -1 << false << false;
    }

    void setIntegratorType() {
        QFETCH(int, type);
        QFETCH(bool, eulerOn);
        QFETCH(bool, rungeKuttaOn);
        FineTunePanel panel;
        // For 7 and -1 this checks Euler first, so the unknown code has to clear a checked button.
        // Qt ignores setChecked(false) on the checked button of an exclusive group, so clearing it
        // takes more than that call.
        panel.setIntegratorType(type == 0 ? 1 : 0); // start from the other row
        panel.setIntegratorType(type);
        QCOMPARE(panel.integratorType(), type);
        QCOMPARE(panel.eulerButton()->isChecked(), eulerOn);
        QCOMPARE(panel.rungeKuttaButton()->isChecked(), rungeKuttaOn);
        // The group stays a radio group afterwards.
        click(panel.eulerButton());
        // If the group were no longer exclusive, Euler would stay checked after this second click.
        click(panel.rungeKuttaButton());
        QVERIFY(!panel.eulerButton()->isChecked());
    }

    void unknownCodeKeptWhenNoRowChosen() {
        OpenSheet s;
        s.panel->setIntegratorType(3);
        // The text is set directly because type() would also click a row. With no row checked a
        // button group reports id -1, which must not replace the stored 3.
        s.panel->pointStepTextField()->setText(QStringLiteral("0.2"));
        s.panel->fineTunePanelOk();
        QCOMPARE(s.panel->integratorType(), 3);
        QCOMPARE(s.panel->pointStep(), 0.2);
    }

    // The text expected is the shortest that reads back as the same number, so 0.1 gains no stray
    // digits and a third needs sixteen.
    void setPointStepShowsShortestText_data() {
        QTest::addColumn<double>("step");
        QTest::addColumn<QString>("shown");
        QTest::addRow("tenth") << 0.1 << "0.1";
        QTest::addRow("whole") << 1.0 << "1";
        QTest::addRow("small") << 0.0001 << "0.0001";
        QTest::addRow("third") << 1.0 / 3 << "0.3333333333333333";
        QTest::addRow("extremely small") << 2e-12 << "2e-12";
    }

    void setPointStepShowsShortestText() {
        QFETCH(double, step);
        QFETCH(QString, shown);
        FineTunePanel panel;
        panel.setPointStep(step);
        QCOMPARE(panel.pointStep(), step);
        QCOMPARE(panel.pointStepTextField()->text(), shown);
        // OK without an edit keeps the exact value.
        panel.fineTunePanelOk();
        // QCOMPARE lets doubles differ by about one part in 10^12, so a third cut to 0.333333 on
        // its way through the field would fail here.
        QCOMPARE(panel.pointStep(), step);
    }
};

// Creates the QApplication that widgets need before any of them is built, then runs the private
// slots.
QTEST_MAIN(TestFineTunePanel)
#include "tst_finetunepanel.moc"
