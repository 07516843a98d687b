// The names a plot's saves propose: reports after the record's long title, pictures after the title as
// drawn, and no title turning a name into a path.
#include "PlotFileNames.h"

#include <QtTest>

using namespace orvane;

// QFETCH and addColumn need the type registered, outside any namespace and with its full name.
Q_DECLARE_METATYPE(orvane::PlotSaveKind)

class TestPlotFileNames : public QObject {
    Q_OBJECT

private slots:
    // The text files take the first title and the pictures the second, followed by " Plot";
    // passing two different titles shows a mix-up.
    void namesAndTypes_data() {
        QTest::addColumn<PlotSaveKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addRow("parameters") << PlotSaveKind::Parameters << "Population v Time Parameters.txt"
                                    << "txt";
        QTest::addRow("results") << PlotSaveKind::Results << "Population v Time Results.txt"
                                 << "txt";
        // The ending is tif, with one f, and the type carries no dot.
        QTest::addRow("TIFF") << PlotSaveKind::TIFF << "Drawn Plot.tif"
                              << "tif";
        QTest::addRow("PDF") << PlotSaveKind::PDF << "Drawn Plot.pdf"
                             << "pdf";
        QTest::addRow("SVG") << PlotSaveKind::SVG << "Drawn Plot.svg"
                             << "svg";
        QTest::addRow("PNG") << PlotSaveKind::PNG << "Drawn Plot.png"
                             << "png";
    }
    void namesAndTypes() {
        QFETCH(PlotSaveKind, kind);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QCOMPARE(QString::fromStdString(plotSaveFileName(kind, "Population v Time", "Drawn")), name);
        QCOMPARE(QString::fromLatin1(plotSaveFileType(kind)), type);
    }

    void titlesNeverMakeAPath_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("safe");
        QTest::addRow("plain") << "N v Time"
                               << "N v Time";
        QTest::addRow("one slash") << "N/K v Time"
                                   << "N-K v Time";
        // Each of the three slashes becomes one dash and the dots stay, which leaves a single file
        // name.
        QTest::addRow("a path") << "../../etc/passwd"
                                << "..-..-etc-passwd";
        // Only the slash is replaced: the backslash, colon and star stay, and characters outside
        // ASCII pass through as UTF-8.
        QTest::addRow("other characters stay") << "N\u2080 \u00b1 \\ : *"
                                               << "N\u2080 \u00b1 \\ : *";
        // An empty title stays empty, so the proposed names begin with a space, as in "
        // Results.txt".
        QTest::addRow("empty") << ""
                               << "";
    }
    void titlesNeverMakeAPath() {
        QFETCH(QString, title);
        QFETCH(QString, safe);
        QCOMPARE(QString::fromStdString(fileNameSafe(title.toStdString())), safe);
        // In a proposed name as well, for either title.
        QCOMPARE(QString::fromStdString(plotSaveFileName(PlotSaveKind::Results, title.toStdString(), "x")),
                 safe + " Results.txt");
        // The title under test now stands second, because pictures are named after that one.
        QCOMPARE(QString::fromStdString(plotSaveFileName(PlotSaveKind::PNG, "x", title.toStdString())),
                 safe + " Plot.png");
    }
};

// The slots need no application object, so none is made.
QTEST_APPLESS_MAIN(TestPlotFileNames)
#include "tst_plotfilenames.moc"
