// Drives a predator-prey document the way a user would and saves a picture of every window on the way:
// each model's tab, each model's integrator sheet, and each model's run with its populations and its
// phase plane. Not a test: for a person to look at.
// Usage: predprey_gallery OUTPUT_FOLDER [--screen]   (--screen also photographs the whole X display with
// ImageMagick's import, for runs under xvfb-run)
#include "DocumentController.h"
#include "DocumentKind.h"
#include "FineTunePanel.h"
#include "PlotWindowController.h"
#include "PredatorPreyDocument.h"
#include "Resources.h"
#include "UserSettings.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace {

class GalleryPredatorPrey : public PredatorPreyDocument {
public:
    QStringList evaluatorSearchPaths() const override {
        return {QStringLiteral(ORVANE_BIN_DIR "/Evaluator")};
    }
};

QString folder;
bool screen = false;
int step = 0;

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(60);
    }
}

void shoot(const QString& name, QWidget* window) {
    settle();
    const QString base = QStringLiteral("%1/%2-%3").arg(folder).arg(++step, 2, 10, QChar(u'0')).arg(name);
    if (window)
        window->grab().save(base + QStringLiteral(".png"));
    if (screen)
        QProcess::execute(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"),
                                                     base + QStringLiteral("-screen.png")});
}

bool calculate(OrvaneDocument* d) {
    QSignalSpy ended(d, &OrvaneDocument::calculationEnded);
    QTest::mouseClick(d->calculateButton(), Qt::LeftButton);
    return (!ended.isEmpty() || ended.wait(20000)) && ended.first().first().toBool();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        qWarning("usage: predprey_gallery OUTPUT_FOLDER [--screen]");
        return 2;
    }
    folder = args.at(1);
    screen = args.contains(QStringLiteral("--screen"));
    QDir().mkpath(folder);
    initOrvaneResources();
    UserSettings::registerDefaults();
    DocumentKinds::setFactory(QStringLiteral("PredatorPrey"),
                              [] { return static_cast<OrvaneDocument*>(new GalleryPredatorPrey); });

    auto* d = static_cast<GalleryPredatorPrey*>(
        DocumentController::shared()->newDocument(QStringLiteral("PredatorPrey")));
    QMainWindow* params = d->parametersWindow();
    params->move(20, 20);
    PlotWindowController* plots = d->plotWindowController();
    const QStringList names{"lotka-volterra", "leslie", "holling-1", "holling-2"};
    for (int model = 0; model < 4; ++model) {
        QTabBar* bar = d->tabView()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(model).center());
        QTest::qWait(400); // the window's height moves
        shoot(names[model] + QStringLiteral("-tab"), params);

        FineTunePanel* sheet = d->fineTunePanel(model);
        QTest::mouseClick(d->tabView()->currentWidget()->findChild<QPushButton*>(), Qt::LeftButton);
        shoot(names[model] + QStringLiteral("-sheet"), sheet);
        sheet->fineTunePanelCancel();
        settle();

        if (!calculate(d))
            qWarning("the %s calculation delivered nothing", qPrintable(names[model]));
        plots->move(params->frameGeometry().right() + 20, 20);
        plots->resize(680, 560);
        for (int plot = 0; plot < 2; ++plot) {
            plots->selectPlotAtIndex(plot);
            shoot(names[model] + QStringLiteral("-plot-%1").arg(plot), plots);
        }
    }
    return 0;
}
