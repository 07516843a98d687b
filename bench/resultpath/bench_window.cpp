// Calculate to results ready in the window, paired against the engine in the same run: a growth document
// is calculated as the user's button does it, and timed from the press until its plot record is built
// (nothing left but painting); the engine alone is run on the very same arguments, its output read
// through a pipe and dropped. Meanwhile a timer ticks every 5 ms on the main loop: its longest gap is
// how long the window stopped answering.
// Usage: bench_window ENGINE [ROWS...]   (rows default to 10^6 and 10^7)
#include "DocumentController.h"
#include "DocumentKind.h"
#include "PlotWindowController.h"
#include "PopGrowthDocument.h"
#include "Resources.h"
#include "ShellHooks.h"
#include "UserSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

QString engine;

class BenchGrowth : public PopGrowthDocument {
public:
    QStringList evaluatorSearchPaths() const override { return {engine}; }
    QStringList lastArguments;
    QStringList argumentsForEvaluator() override {
        lastArguments = PopGrowthDocument::argumentsForEvaluator();
        return lastArguments;
    }
};

struct Timing {
    double seconds = 0;
    double longestGap = 0; // milliseconds
};

// Runs `start` and the main loop until `done` is called; times it and the longest gap between ticks.
template <class Start> Timing timed(Start start, bool* done) {
    QElapsedTimer clock, sinceTick;
    double longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed() / 1e6);
        sinceTick.restart();
    });
    ticker.start(5);
    clock.start();
    sinceTick.start();
    start();
    while (!*done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    Timing t{clock.nsecsElapsed() / 1e9, std::max(longest, sinceTick.nsecsElapsed() / 1e6)};
    return t;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_window ENGINE [ROWS...]\n");
        return 2;
    }
    engine = args.at(1);
    QList<qlonglong> rows;
    for (int i = 2; i < args.size(); ++i)
        rows << args.at(i).toLongLong();
    if (rows.isEmpty())
        rows = {1000000, 10000000};
    initOrvaneResources();
    UserSettings::registerDefaults();
    ShellHooks::setWindowsShown(false);
    DocumentKinds::setFactory(QStringLiteral("Growth"),
                              [] { return static_cast<OrvaneDocument*>(new BenchGrowth); });
    auto* d = static_cast<BenchGrowth*>(DocumentController::shared()->newDocument(QStringLiteral("Growth")));

    std::printf("%12s %10s %10s %8s %14s\n", "rows", "engine s", "window s", "ratio", "longest gap ms");
    for (const qlonglong n : rows) {
        QString why;
        d->setBatchParameter(QStringLiteral("modelType"), QStringLiteral("1"), &why);
        d->setBatchParameter(QStringLiteral("timeIntervals"), QString::number(n), &why);
        d->synchronizeUserInterfaceToParams();

        bool delivered = false, ended = false;
        const auto connection = QObject::connect(d, &OrvaneDocument::calculationEnded, [&](bool ok) {
            delivered = ok;
            ended = true;
        });
        const Timing window = timed([&] { d->beginCalculation(); }, &ended);
        QObject::disconnect(connection);
        if (!delivered || d->plotWindowController()->plots().isEmpty()) {
            std::fprintf(stderr, "no result for %lld rows\n", n);
            return 1;
        }

        // The engine alone on the same words, read through a pipe as the window reads it.
        QProcess process;
        bool finished = false;
        QObject::connect(&process, &QProcess::readyReadStandardOutput,
                         [&] { process.readAllStandardOutput(); });
        QObject::connect(&process, &QProcess::finished, [&] { finished = true; });
        const Timing alone = timed([&] { process.start(engine, d->lastArguments); }, &finished);
        std::printf("%12lld %10.3f %10.3f %7.2fx %14.1f\n", n, alone.seconds, window.seconds,
                    window.seconds / alone.seconds, window.longestGap);
    }
    std::printf("target: within 1.5x the engine; the window answering all along\n");
    d->close();
    return 0;
}
