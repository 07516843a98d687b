// Drives a population growth document the way a user would and saves a picture of every window on the
// way: both models, both run kinds, the integrator sheet and its refusal, a noisy multiple-trials run
// with its plot and table, and the document saved and opened again. Not a test: for a person to look at.
// Usage: growth_gallery OUTPUT_FOLDER [--screen]   (--screen also photographs the whole X display with
// ImageMagick's import, for runs under xvfb-run)
#include "Alerts.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FineTunePanel.h"
#include "PlotWindowController.h"
#include "PopGrowthDocument.h"
#include "Resources.h"
#include "UserSettings.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// The real growth document, except that it runs the engine from this build's folder. main()
// registers it as the factory for "Growth", so the controller creates it for new and reopened
// documents alike.
class GalleryGrowth : public PopGrowthDocument {
public:
    QStringList evaluatorSearchPaths() const override {
        return {QStringLiteral(ORVANE_BIN_DIR "/Evaluator")};
    }
};

QString folder;
bool screen = false;
int step = 0;

// Five rounds of events and 60 ms waits, at least 300 ms in all, give windows time to appear, lay
// out and repaint before a picture.
void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(60);
    }
}

// Numbers pictures in the order taken, padded to two digits so that they sort: the first is
// "01-new-exponential.png". A null window still uses up a number and, with --screen, still gets
// the display picture.
void shoot(const QString& name, QWidget* window) {
    settle();
    const QString base = QStringLiteral("%1/%2-%3").arg(folder).arg(++step, 2, 10, QChar(u'0')).arg(name);
    if (window)
        window->grab().save(base + QStringLiteral(".png"));
    // execute() waits for the tool to finish, so the display is captured before the next step
    // changes it.
    if (screen)
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     base + QStringLiteral("-screen.png")});
}

template <class W> W* child(OrvaneDocument* d, const char* name) {
    return d->parametersWindow()->findChild<W*>(QString::fromLatin1(name));
}

void click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2));
}

// Selecting first makes the typed text replace the old value. Key events, unlike setText(), also
// raise the signals that belong to editing by a user.
void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClicks(field, text);
}

void choose(QComboBox* popUp, int index) {
    // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the user,
    // so it is emitted by hand for whatever listens to it.
    popUp->setCurrentIndex(index);
    emit popUp->activated(index);
}

bool calculate(OrvaneDocument* d) {
    // The spy exists before the click, so a calculation that ends during the click is still seen.
    // Otherwise it waits up to 20 seconds; the signal's first argument becomes the result.
    QSignalSpy ended(d, &OrvaneDocument::calculationEnded);
    click(d->calculateButton());
    return (!ended.isEmpty() || ended.wait(20000)) && ended.first().first().toBool();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qWarning("usage: growth_gallery OUTPUT_FOLDER [--screen]");
        return 2;
    }
    folder = args.at(1);
    screen = args.contains(QStringLiteral("--screen"));
    // Saving a picture does not create folders, so the output folder and its parents are made
    // first.
    QDir().mkpath(folder);
    initOrvaneResources();
    UserSettings::registerDefaults();
    // Must come before newDocument(): the cast below relies on the controller making a
    // GalleryGrowth.
    DocumentKinds::setFactory(QStringLiteral("Growth"),
                              [] { return static_cast<OrvaneDocument*>(new GalleryGrowth); });

    auto* d =
        static_cast<GalleryGrowth*>(DocumentController::shared()->newDocument(QStringLiteral("Growth")));
    QMainWindow* params = d->parametersWindow();
    params->move(20, 20);
    shoot(QStringLiteral("new-exponential"), params);

    click(child<QRadioButton>(d, "logisiticButton"));
    shoot(QStringLiteral("logistic"), params);

    click(child<QRadioButton>(d, "stochasticButton"));
    shoot(QStringLiteral("stochastic"), params);
    choose(child<QComboBox>(d, "rateOfIncreaseErrorDistributionPopUpButton"), 2);
    type(child<QLineEdit>(d, "rateOfIncreaseErrorTextField"), QStringLiteral("0.1"));
    choose(child<QComboBox>(d, "carryingCapacityErrorDistributionPopUpButton"), 1);
    type(child<QLineEdit>(d, "carryingCapacityErrorTextField"), QStringLiteral("10"));
    type(child<QLineEdit>(d, "numberOfTrialsTextField"), QStringLiteral("6"));
    shoot(QStringLiteral("stochastic-noise"), params);

    click(child<QRadioButton>(d, "exponentialButton"));
    shoot(QStringLiteral("stochastic-exponential"), params);
    // Back to the logistic model, so the run below uses it together with the noise entered above.
    click(child<QRadioButton>(d, "logisiticButton"));

    FineTunePanel* sheet = d->fineTunePanel();
    click(child<QPushButton>(d, "integratorSettingsButton"));
    shoot(QStringLiteral("sheet"), sheet);
    type(sheet->pointStepTextField(), QStringLiteral("0"));
    // Fires while settle() and the 600 ms wait below process events, together at least 900 ms, so
    // the refusal box is photographed before the loop below accepts it.
    QTimer::singleShot(400, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                shoot(QStringLiteral("sheet-refusal"), box);
    });
    sheet->fineTunePanelOk();
    settle();
    QTest::qWait(600);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            box->accept();
    // With the box gone, the sheet gets a step of 0.5 in place of the refused 0 and is confirmed
    // again.
    click(sheet->rungeKuttaButton());
    type(sheet->pointStepTextField(), QStringLiteral("0.5"));
    sheet->fineTunePanelOk();
    settle();

    if (!calculate(d))
        qWarning("the calculation delivered nothing");
    // Plot to the right of the parameters window and trials below it, measured from its outer
    // frame, so that the three do not cover each other in the display pictures.
    d->plotWindowController()->move(params->frameGeometry().right() + 20, 20);
    d->plotWindowController()->resize(640, 520);
    d->multipleTrialsWindow()->move(20, params->frameGeometry().bottom() + 40);
    shoot(QStringLiteral("plot"), d->plotWindowController());
    shoot(QStringLiteral("trials"), d->multipleTrialsWindow());
    d->writeMultipleTrialsTable(folder + QStringLiteral("/trials.txt"));

    const QString path = folder + QStringLiteral("/gallery.growth");
    d->saveToFile(path);
    // Closing before reopening makes the last picture show values read from the file. Neither d
    // nor params is used from here on.
    d->close();
    settle();
    Document* reopened = DocumentController::shared()->openDocument(path);
    auto* r = static_cast<OrvaneDocument*>(reopened);
    // A file that does not open gives no picture, and the exit status is still 0.
    if (r)
        shoot(QStringLiteral("reopened"), r->parametersWindow());
    return 0;
}
