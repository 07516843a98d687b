// Saving a plot view's reports and pictures: default names, files that really open in other readers, the
// alert on failure, the save menu, printing, and vector output that keeps every point.
#include "Curve.h"
#include "PlotView.h"
#include "RecordKeys.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QMessageBox>
#include <QPdfDocument>
#include <QPrinter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orvane;

namespace {

DictionaryPtr populationPlot() {
    auto plot = makeDictionary();
    plot->set(keys::longTitle, "Population v Time");
    plot->set(keys::shortTitle, "Population");
    plot->set(keys::xAxisLabel, "Time");
    plot->set(keys::yAxisLabel, "Population Size");
    plot->set(keys::xTicks, 10);
    plot->set(keys::yTicks, 10);
    plot->set(keys::parametersReport, "Growth:\n\nr: 0.500\n");
    plot->set(keys::resultsReport, "Reached K after 12 time intervals\n");
    auto curves = makeList();
    curves->push_back(
        Value(Curve::curveWithX(Value(makeColumn({0, 10, 20})), Value(makeColumn({2, 60, 100})))));
    plot->set(keys::curves, curves);
    return plot;
}

struct Saving {
    QTemporaryDir dir;
    PlotView view;
    QComboBox saveMenu;
    QString answer; // what the save panel answers; empty: cancelled
    QStringList asked;

    Saving() {
        view.resize(400, 300);
        view.displayPlot(populationPlot());
        // Entry 0 is the menu's resting title. The tests select another entry, as a user would,
        // and expect the index to be back at 0 after the save, whether it succeeded, failed or was
        // cancelled.
        saveMenu.addItems({"Save", "Parameters as Text", "Results as Text", "Plot as TIFF", "Plot as PDF"});
        view.setSaveMenuPopUpButton(&saveMenu);
        FileSaving::setChooser([this](QWidget*, const FileSaving::Request& r) {
            // The request is logged before the answer is given, so cancelled saves are counted
            // too.
            asked << r.defaultSuffix + ": " + r.proposedName;
            return answer;
        });
    }
    // The chooser holds a pointer to this object and must be removed before the object goes.
    ~Saving() { FileSaving::setChooser({}); }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Finds the first visible message box among all top-level windows, or null. It cannot tell
    // which save opened the box, so boxes must not survive from one test to the next.
    QMessageBox* alert() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                return box;
        return nullptr;
    }
};

// A file that cannot be opened gives the same empty array as an empty file.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPlotExport : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void defaultNames();
    void savePanelProposesTheNames();
    void reportsAreSavedAsText();
    void missingReportShowsTheAlertAfterChoosing();
    void unwritableLocationShowsTheAlert();
    void cancelledSaveWritesNothing();

    void bitmapsOpenAtFourTimesTheViewSize_data();
    void bitmapsOpenAtFourTimesTheViewSize();
    void pdfOpensAndHoldsTheTitle();
    void svgParses();
    void printingDrawsThePlot();
    void vectorOutputKeepsEveryPoint();
};

// Runs after each test and each data row. topLevelWidgets returns a list of its own, so deleting
// windows inside the loop does not disturb it.
void TestPlotExport::cleanup() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w))
            delete w;
}

void TestPlotExport::defaultNames() {
    Saving s;
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::Parameters),
             QString("Population v Time Parameters.txt"));
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::Results), QString("Population v Time Results.txt"));
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::TIFF), QString("Population v Time Plot.tif"));
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::PDF), QString("Population v Time Plot.pdf"));
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::SVG), QString("Population v Time Plot.svg"));
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::PNG), QString("Population v Time Plot.png"));

    // Pictures take the title as drawn, which the panel may change; reports keep the record's title. A
    // slash in a title does not make the name a path.
    s.view.editDrawingParameters();
    // The panel is looked up only after editDrawingParameters has opened it, and the new title
    // takes effect with the click on OK.
    s.view.parametersPanel()->findChild<QLineEdit*>("plotTitleTextField")->setText("N/K v Time");
    s.view.parametersPanel()->findChild<QPushButton*>("okButton")->click();
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::TIFF), QString("N-K v Time Plot.tif"));
    QCOMPARE(s.view.defaultFileName(PlotView::SaveKind::Parameters),
             QString("Population v Time Parameters.txt"));
}

void TestPlotExport::savePanelProposesTheNames() {
    Saving s;
    // The answer is still empty, so each of these saves is cancelled after its name has been
    // proposed.
    s.view.saveParametersAsText();
    s.view.savePlotAsTIFF();
    s.view.savePlotAsPDF();
    QCOMPARE(s.asked, QStringList({"txt: Population v Time Parameters.txt", "tif: Population v Time Plot.tif",
                                   "pdf: Population v Time Plot.pdf"}));
}

void TestPlotExport::reportsAreSavedAsText() {
    Saving s;
    s.saveMenu.setCurrentIndex(1);
    s.answer = s.path("parameters.txt");
    s.view.saveParametersAsText();
    // The bytes must match exactly: no line end is converted or added.
    QCOMPARE(contents(s.answer), QByteArray("Growth:\n\nr: 0.500\n"));
    QCOMPARE(s.saveMenu.currentIndex(), 0);
    s.answer = s.path("results.txt");
    s.view.saveResultsAsText();
    QCOMPARE(contents(s.answer), QByteArray("Reached K after 12 time intervals\n"));
    QVERIFY(!s.alert());
}

void TestPlotExport::missingReportShowsTheAlertAfterChoosing() {
    Saving s;
    s.view.plot()->remove(keys::parametersReport);
    QFile old(s.path("old.txt"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    // The chosen file already has content. The missing report has to be noticed before the file is
    // opened for writing, since opening would empty it.
    old.write("keep me");
    old.close();
    s.answer = old.fileName();
    s.saveMenu.setCurrentIndex(1);
    s.view.saveParametersAsText();
    QCOMPARE(s.asked.size(), 1);
    QMessageBox* alert = s.alert();
    QVERIFY(alert);
    QCOMPARE(alert->text(), QString("An error occurred while saving."));
    QCOMPARE(alert->informativeText(), QString("An error occurred while attempting to save the parameters."));
    // The alert is open while the test goes on, so saving must show it without waiting for it to
    // be closed.
    QCOMPARE(alert->windowModality(), Qt::WindowModal);
    QCOMPARE(contents(old.fileName()), QByteArray("keep me"));
    QCOMPARE(s.saveMenu.currentIndex(), 0);
}

void TestPlotExport::unwritableLocationShowsTheAlert() {
    Saving s;
    // The parent folder does not exist, and saving is expected to fail and not create it.
    s.answer = s.path("no such folder/plot.pdf");
    s.view.savePlotAsPDF();
    QVERIFY(s.alert());
    const PlotView::SaveResult result = s.view.savePlotAsTIFF(s.path("no such folder/plot.tif"));
    QVERIFY(!result.ok);
    QVERIFY(!result.error.isEmpty());
}

void TestPlotExport::cancelledSaveWritesNothing() {
    Saving s;
    s.saveMenu.setCurrentIndex(3);
    s.view.savePlotAsTIFF();
    QCOMPARE(s.asked.size(), 1);
    // The folder must be empty, which also rules out a temporary file left behind.
    QVERIFY(QDir(s.dir.path()).isEmpty());
    QVERIFY(!s.alert());
    QCOMPARE(s.saveMenu.currentIndex(), 0);
}

void TestPlotExport::bitmapsOpenAtFourTimesTheViewSize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("manyColours"); // more than a palette image holds
    QTest::addRow("TIFF") << "plot.tif" << QByteArray("tiff") << false;
    QTest::addRow("PNG") << "plot.png" << QByteArray("png") << false;
    QTest::addRow("PNG, many colours") << "plot.png" << QByteArray("png") << true;
}

void TestPlotExport::bitmapsOpenAtFourTimesTheViewSize() {
    QFETCH(QString, name);
    QFETCH(QByteArray, format);
    QFETCH(bool, manyColours);
    Saving s;
    if (manyColours) {
        // Crossing curves of several colours, each smoothed into the white and into one another.
        auto plot = populationPlot();
        // For i = 1 the heights are 17, 87 and 7 and the colour is 0.2, 0.8, 0.8. The smoothed
        // edges and crossings supply the many shades that the row asks for.
        auto curves = makeList();
        for (int i = 0; i < 6; ++i)
            curves->push_back(Value(Curve::curveWithX(
                Value(makeColumn({0, 10, 20})), Value(makeColumn({2.0 + 15 * i, 100.0 - 13 * i, 7.0 * i})),
                Color{i / 5.0, 1.0 - i / 5.0, (i % 2) * 0.8, 1.0})));
        plot->set(keys::curves, curves);
        s.view.displayPlot(plot);
    }
    s.answer = s.path(name);
    name.endsWith("tif") ? s.view.savePlotAsTIFF() : s.view.savePlotAsPNG();
    QVERIFY(!s.alert());
    QImageReader reader(s.answer);
    QCOMPARE(reader.format(), format);
    const QImage image = reader.read();
    // Four times the 400 by 300 view.
    QCOMPARE(image.size(), QSize(1600, 1200));
    // 288 is four times 72 dots per inch, so the picture keeps the view's size in points. The
    // file's value is a whole number per metre: 11339 times 0.0254 gives 288.01, hence the
    // rounding.
    QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), 288);
    // Pixel for pixel the drawing, however the file holds it (a table of its colours when few enough).
    const QImage drawn = s.view.renderImage();
    // Images in different formats compare as unequal, so a picture read back with a colour table
    // is converted first.
    QCOMPARE(image.convertToFormat(QImage::Format_RGB32), drawn);
    QSet<QRgb> colours;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            colours.insert(drawn.pixel(x, y));
    // Confirms that the test data does what its row claims: 256 is the most an 8-bit colour table
    // can hold, so the rows cover both sides of that limit.
    QCOMPARE(colours.size() > 256, manyColours);
    if (manyColours)
        return;
    // The same drawing as the screen: the axis, four pixels wide, where the screen has one.
    const QImage screen = s.view.renderImage(1.0);
    // Column 50 at single scale becomes columns 200 to 203 at four times the size, and row 150
    // becomes row 600. The white neighbours at 199 and 204 show that the line is exactly four
    // pixels wide, with no smoothed edge.
    QVERIFY(qGray(screen.pixel(50, 150)) < 10);
    for (int x = 200; x < 204; ++x)
        QVERIFY(qGray(image.pixel(x, 600)) < 10);
    QVERIFY(qGray(image.pixel(199, 600)) > 245 && qGray(image.pixel(204, 600)) > 245);
}

void TestPlotExport::pdfOpensAndHoldsTheTitle() {
    Saving s;
    s.answer = s.path("plot.pdf");
    s.view.savePlotAsPDF();
    QPdfDocument pdf;
    QCOMPARE(pdf.load(s.answer), QPdfDocument::Error::None);
    QCOMPARE(pdf.pageCount(), 1);
    // One unit of the view is one point on the page.
    QCOMPARE(pdf.pagePointSize(0).toSize(), QSize(400, 300));
    // The reader breaks the text where glyphs are placed one by one: compare without white space.
    const QString text = pdf.getAllText(0).text().remove(QRegularExpression("\\s"));
    QVERIFY2(text.contains("PopulationvTime"), qPrintable(text));
    QVERIFY(text.contains("PopulationSize"));
    QCOMPARE(s.view.pdfData().left(5), QByteArray("%PDF-"));
}

void TestPlotExport::svgParses() {
    Saving s;
    s.answer = s.path("plot.svg");
    s.view.savePlotAsSVG();
    QSvgRenderer svg(s.answer);
    QVERIFY(svg.isValid());
    QCOMPARE(svg.viewBoxF(), QRectF(0, 0, 400, 300));
    // The title must be stored as readable text, neither as outlines nor split into pieces.
    QVERIFY(contents(s.answer).contains("Population v Time"));
}

void TestPlotExport::printingDrawsThePlot() {
    Saving s;
    QPrinter printer(QPrinter::HighResolution);
    // Printing into a file needs no real printer and gives a document that can be read back.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(s.path("printed.pdf"));
    // The painting has to be finished when this returns, because the file is loaded while the
    // printer still exists.
    s.view.printPlot(&printer);
    QPdfDocument pdf;
    QCOMPARE(pdf.load(s.path("printed.pdf")), QPdfDocument::Error::None);
    QVERIFY(pdf.getAllText(0).text().remove(QRegularExpression("\\s")).contains("PopulationvTime"));
}

void TestPlotExport::vectorOutputKeepsEveryPoint() {
    Saving s;
    // 3000 points zigzagging in a 300 unit wide plot: a bitmap would keep a few per pixel column.
    auto x = makeColumn(), y = makeColumn();
    // Even points lie at 0 and odd ones between 1 and 7, for example 2 at i = 1 and 4 at i = 3. No
    // three neighbours are in line, so no point could be left out without changing the shape.
    for (int i = 0; i < 3000; ++i) {
        x->push_back(i);
        y->push_back(i % 2 ? 1.0 + i % 7 : 0.0);
    }
    auto curves = makeList();
    curves->push_back(Value(Curve::curveWithX(Value(x), Value(y))));
    auto plot = populationPlot();
    plot->set(keys::curves, curves);
    s.view.displayPlot(plot);
    QVERIFY(s.view.savePlotAsSVG(s.path("dense.svg")).ok);
    const QByteArray svg = contents(s.path("dense.svg"));
    qsizetype most = 0;
    // Walks through the polyline elements and counts the commas up to the end of each. A point
    // written as "x,y" has one comma, so the count is the number of points, and the largest
    // belongs to the dense curve.
    for (qsizetype at = svg.indexOf("<polyline"); at >= 0; at = svg.indexOf("<polyline", at + 1))
        most = std::max(most, svg.mid(at, svg.indexOf("/>", at) - at).count(','));
    // An exact match means that no point was dropped and that the curve was not divided over
    // several elements.
    QCOMPARE(most, qsizetype(3000));
}

QTEST_MAIN(TestPlotExport)
#include "tst_plotexport.moc"
