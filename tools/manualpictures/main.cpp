// Makes the manual's pictures with the application itself, so they show what the program shows: each
// experiment's parameters window with a new document's values, and its results window after Calculate,
// as PDF pages (vector text and lines) of the windows' own size; and FOLDER/pictures.ms, the manual's
// groff lines that place each pair side by side at their proportions.
// Usage: manual-pictures FOLDER   (run offscreen: QT_QPA_PLATFORM=offscreen)
#include "DocumentKind.h"
#include "FileSaving.h"
#include "OrvaneDocument.h"
#include "PlotWindowController.h"
#include "UserSettings.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
}

// One PDF page the size of the window, in points, with the window drawn on it as it is on screen.
bool savePicture(QWidget* window, const QString& path) {
    // No blinking text cursor in a picture.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    settle();
    const QSize size = window->size();
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setCreator(QStringLiteral("Orvane"));
    QPainter painter(&writer);
    if (!painter.isActive())
        return false;
    window->render(&painter);
    return painter.end();
}

// The window's picture 2.3 inches wide at the left, the results 4.2 inches wide beside it; the text goes on
// below the taller of the two.
QString pairLines(const QString& title, const QString& window, QSizeF windowSize, const QString& results,
                  QSizeF resultsSize) {
    const double windowHeight = 2.3 * windowSize.height() / windowSize.width();
    const double resultsHeight = 4.2 * resultsSize.height() / resultsSize.width();
    const double tallest = std::max(windowHeight, resultsHeight);
    const auto inches = [](double v) { return QString::number(v, 'f', 3) + u'i'; };
    QString lines;
    lines += QStringLiteral(".ne %1\n").arg(inches(tallest + 0.5));
    lines += QStringLiteral(".HD2 \"%1\"\n").arg(title);
    lines += QStringLiteral(".PDFPIC -L %1 2.3i %2\n").arg(window, inches(windowHeight));
    lines += QStringLiteral(".sp -%1\n.in 2.5i\n").arg(inches(windowHeight));
    lines += QStringLiteral(".PDFPIC -L %1 4.2i %2\n.in 0\n").arg(results, inches(resultsHeight));
    if (tallest > resultsHeight)
        lines += QStringLiteral(".sp %1\n").arg(inches(tallest - resultsHeight));
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: manual-pictures FOLDER\n");
        return 2;
    }
    // A new user's settings, kept away from the real ones.
    QStandardPaths::setTestModeEnabled(true);
    UserSettings::registerDefaults();
    registerDocumentClasses();
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "manual-pictures: cannot make %s\n", argv[1]);
        return 1;
    }

    int failures = 0;
    QString groff =
        QStringLiteral(".\\\" Made by manual-pictures: each experiment's window and its results.\n");
    for (const DocumentKind& kind : DocumentKinds::all()) {
        std::unique_ptr<OrvaneDocument> d(kind.create());
        d->makeWindowControllers();
        d->showWindows();
        const QString base = folder.filePath(kind.batchName);
        // The manual refers to the pictures from its own folder, which holds FOLDER.
        const QString reference = folder.dirName() + u'/' + kind.batchName;
        failures += !savePicture(d->parametersWindow(), base + QStringLiteral("-window.pdf"));
        const QSizeF windowSize = d->parametersWindow()->size();

        QSignalSpy ended(d.get(), &OrvaneDocument::calculationEnded);
        d->beginCalculation();
        if (!ended.wait(60000) || !ended.first().first().toBool()) {
            std::fprintf(stderr, "manual-pictures: %s gave no result\n", qPrintable(kind.batchName));
            ++failures;
            continue;
        }
        failures += !savePicture(d->plotWindowController(), base + QStringLiteral("-results.pdf"));
        groff += pairLines(kind.title, reference + QStringLiteral("-window.pdf"), windowSize,
                           reference + QStringLiteral("-results.pdf"), d->plotWindowController()->size());
        d->close();
    }
    const QString linesPath = folder.filePath(QStringLiteral("pictures.ms"));
    if (const FileSaving::Result saved = FileSaving::saveAtomically(linesPath, groff.toUtf8()); !saved.ok) {
        std::fprintf(stderr, "manual-pictures: cannot write %s: %s\n", qPrintable(linesPath),
                     qPrintable(saved.error));
        ++failures;
    }
    return failures == 0 ? 0 : 1;
}
