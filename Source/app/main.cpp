// Orvane: the desktop application, or with --batch its window-less batch mode.
#include "BatchRunner.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "OrvaneController.h"
#include "Resources.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool isArgument(int argc, char** argv, const char* a, const char* b = nullptr) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], a) == 0 || (b && std::strcmp(argv[i], b) == 0))
            return true;
    return false;
}

// Without a display, and without a platform chosen by hand, the desktop application cannot start:
// say so plainly instead of the toolkit's plugin failure.
bool hasDisplay(int argc, char** argv) {
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY") || std::getenv("QT_QPA_PLATFORM") ||
           isArgument(argc, argv, "-platform");
}

} // namespace

int main(int argc, char** argv) {
    const bool batch = argc > 1 && std::strcmp(argv[1], "--batch") == 0;
    if (batch) {
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no display needed, no window shown
    } else if (isArgument(argc, argv, "--help", "-h")) {
        std::printf(
            "Usage: Orvane [FILE...]\n"
            "       Orvane --batch [OPTION...] (FILE | --new KIND)...   (see Orvane --batch --help)\n\n"
            "Opens the experiment documents given, or the welcome window. With --batch it calculates\n"
            "documents without windows and writes their plots and reports to files.\n");
        return 0;
    } else if (isArgument(argc, argv, "--version")) {
        std::printf("Orvane %s\n", ORVANE_VERSION);
        return 0;
    } else if (!hasDisplay(argc, argv)) {
        std::fprintf(stderr,
                     "Orvane: no display found (DISPLAY is not set). Start it on a desktop, or use the "
                     "batch mode: Orvane --batch --help\n");
        return 1;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Orvane"));
    QApplication::setApplicationName(QStringLiteral("Orvane"));
    QApplication::setApplicationVersion(QStringLiteral(ORVANE_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
    initOrvaneResources();
    registerDocumentClasses();

    if (batch) {
        QTextStream out(stdout);
        QTextStream err(stderr);
        return BatchRunner::run(QApplication::arguments().mid(2), out, err);
    }

    // Quitting is the controller's: it keeps the start-up window up when the last document closes.
    QApplication::setQuitOnLastWindowClosed(false);
    OrvaneController controller;
    controller.setQuitsWithLastWindow(true);
    controller.applicationDidFinishLaunching();
    // Files given on the command line (the desktop's "Open With") open as documents.
    for (const QString& path : QApplication::arguments().mid(1))
        if (!path.startsWith(QLatin1String("-")))
            DocumentController::shared()->openDocument(path);
    if (DocumentController::shared()->documents().isEmpty())
        controller.applicationOpenUntitledFile();
    return app.exec();
}
