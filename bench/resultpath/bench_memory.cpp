// Memory over repeated Calculates in the window: a document running several trials is calculated as the
// user's button does it, press after press, each waited for until its result is shown; the resident size
// (with freed memory handed back first, so that only what is kept counts) is read after the first press and
// after the last. The trials table grows a row per trial by design: the growth per press over the trials it
// added is what each kept row costs, to be its final values and not its columns (the heap in use per trial
// shows it to the byte, where the resident size moves by whole pages).
// Usage: bench_memory ENGINE [PRESSES]   (20 presses by default)
#include "DocumentController.h"
#include "DocumentKind.h"
#include "PopGenDocument.h"
#include "PopGrowthDocument.h"
#include "Resources.h"
#include "ShellHooks.h"
#include "UserSettings.h"

#include <QApplication>
#include <QEventLoop>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

QString engine;

template <class Base> class Bench : public Base {
public:
    QStringList evaluatorSearchPaths() const override { return {engine}; }
};

// Resident kilobytes once freed memory is back with the system.
long residentKilobytes() {
    malloc_trim(0);
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

// Bytes the allocator has handed out and not had back: finer than the resident size, which moves by pages.
long long heapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return static_cast<long long>(m.uordblks + m.hblkhd);
}

bool press(OrvaneDocument* d) {
    bool delivered = false, ended = false;
    const auto connection = QObject::connect(d, &OrvaneDocument::calculationEnded, [&](bool ok) {
        delivered = ok;
        ended = true;
    });
    d->beginCalculation();
    while (!ended)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(connection);
    // Whatever was handed on for deletion goes before the reading.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    return delivered;
}

struct Case {
    const char* name;
    const char* kind;
    QList<QPair<QString, QString>> parameters;
    int trialsPerPress;
};

bool run(const Case& c, int presses) {
    auto* d = DocumentController::shared()->newDocument(QString::fromLatin1(c.kind));
    if (!d)
        return false;
    auto* document = static_cast<OrvaneDocument*>(d);
    for (const auto& [name, value] : c.parameters) {
        QString why;
        if (!document->setBatchParameter(name, value, &why)) {
            std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(why));
            return false;
        }
    }
    document->synchronizeUserInterfaceToParams();
    long first = 0;
    long long firstHeap = 0;
    for (int i = 1; i <= presses; ++i) {
        if (!press(document)) {
            std::fprintf(stderr, "%s: no result at press %d\n", c.name, i);
            return false;
        }
        if (i == 1) {
            first = residentKilobytes();
            firstHeap = heapInUse();
        }
    }
    const long last = residentKilobytes();
    const long long lastHeap = heapInUse();
    const int later = std::max(1, presses - 1);
    const double perPress = double(last - first) / later;
    const double heapPerTrial = double(lastHeap - firstHeap) / later / c.trialsPerPress;
    std::printf("%-40s %9.1f MB %9.1f MB %9.1f kB %9.0f B\n", c.name, first / 1024.0, last / 1024.0, perPress,
                heapPerTrial);
    document->close();
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: bench_memory ENGINE [PRESSES]\n");
        return 2;
    }
    engine = args.at(1);
    const int presses = args.size() > 2 ? args.at(2).toInt() : 20;
    initOrvaneResources();
    UserSettings::registerDefaults();
    QString why;
    // Every generation is run whatever the frequencies do, so each trial has all its rows.
    UserSettings::setOverride(QStringLiteral("popGeneticsStopOnFixationOrLoss"), QStringLiteral("0"), &why);
    ShellHooks::setWindowsShown(false);
    DocumentKinds::setFactory(QStringLiteral("Growth"),
                              [] { return static_cast<OrvaneDocument*>(new Bench<PopGrowthDocument>); });
    DocumentKinds::setFactory(QStringLiteral("Orvane Genetics"),
                              [] { return static_cast<OrvaneDocument*>(new Bench<PopGenDocument>); });

    const Case cases[] = {
        {"growth, stochastic, 10 trials x 10^5 rows",
         "Growth",
         {{"stochastic", "1"}, {"numberOfTrials", "10"}, {"timeIntervals", "100000"}},
         10},
        {"genetics, drift, 10 trials x 10^5 rows",
         "Orvane Genetics",
         {{"drift", "1"}, {"populationSize", "100000"}, {"numberOfTrials", "10"}, {"generations", "100000"}},
         10},
    };
    std::printf("%-40s %12s %12s %12s %11s\n", "case", "RSS after 1", "after last", "per press",
                "heap/trial");
    for (const Case& c : cases)
        if (!run(c, presses))
            return 1;
    std::printf("target: flat over %d presses; a kept trial costs its final values (a few hundred bytes)\n",
                presses);
    return 0;
}
