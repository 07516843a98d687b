// Orvane: the desktop application, or with --batch its window-less batch mode.
#include "BatchRunner.h"
#include "DocumentController.h"
#include "DocumentKind.h"
#include "OrvaneController.h"
#include "Resources.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool batch = argc > 1 && std::strcmp(argv[1], "--batch") == 0;
    if (batch)
        qputenv("QT_QPA_PLATFORM", "offscreen"); // no display needed, no window shown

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
