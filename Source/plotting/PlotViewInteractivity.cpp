// PlotView's user side: setting the plot and its curves, mouse forwarding, grid and logarithmic
// switches, the drawing-parameters panel, and the saves of reports and pictures.
#include "NumberText.h"
#include "PlotView.h"

#include "ExactPalette.h"
#include "FileSaving.h"
#include "RecordKeys.h"

#include "ui_PlotParametersPanel.h"

#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QImageWriter>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSvgGenerator>

#include <cmath>

using orvane::PlotGeometry;
using orvane::Point;
using orvane::Rect;
namespace keys = orvane::keys;

// ---------------------------------------------------------------------------------------------------
// The plot

void PlotView::displayPlot(orvane::DictionaryPtr plot) {
    // Long curves are indexed as they are shown, not in the first frame.
    if (plot)
        _tracer.prepare(*plot);
    // The tracer has read the plot above because this call moves it away. A repaint is asked for
    // only when _g.displayPlot returns true.
    if (_g.displayPlot(std::move(plot)))
        update();
}

// Prepares the tracer again over the whole plot after the curve is in, so the new curve is covered
// as well. Without a plot there is nothing to prepare, but the view is still repainted.
void PlotView::addCurve(const orvane::DictionaryPtr& curve) {
    _g.addCurve(curve);
    if (_g.plot())
        _tracer.prepare(*_g.plot());
    update();
}

void PlotView::removeCurve(const orvane::DictionaryPtr& curve) {
    // A null curve removes nothing, since removeCurve of _g takes a reference and the pointer must
    // not be dereferenced.
    if (curve)
        _g.removeCurve(*curve);
    update();
}

void PlotView::makePlotValuesAgree() {
    _g.makePlotValuesAgree();
    update();
}

// ---------------------------------------------------------------------------------------------------
// Mouse forwarding: every event of the left button, anywhere in the view, in view coordinates.

Point PlotView::viewPoint(const QPointF& pos) const {
    // Qt counts y downward from the top edge, the delegates upward from the bottom. In a view 400
    // high, a Qt y of 390 becomes 10, and a y above the top edge becomes more than 400.
    return Point{pos.x(), height() - pos.y()};
}

void PlotView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && _mouseDelegate)
        _mouseDelegate->mouseDownAtPoint(viewPoint(event->position()));
}

void PlotView::mouseMoveEvent(QMouseEvent* event) {
    // The cursor follows each move that arrives, with or without a button held, so this comes
    // before the test for a drag.
    updateCursor(event->position());
    // A move event has no button of its own: button() is Qt::NoButton here, and the held ones are
    // in buttons().
    if ((event->buttons() & Qt::LeftButton) && _mouseDelegate)
        _mouseDelegate->mouseDraggedAtPoint(viewPoint(event->position()));
}

void PlotView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && _mouseDelegate)
        _mouseDelegate->mouseUpAtPoint(viewPoint(event->position()));
}

void PlotView::leaveEvent(QEvent*) {
    // The point (-1, -1) lies outside the view, so the cursor is worked out as for a mouse over no
    // part of it.
    updateCursor(QPointF(-1, -1));
}

// ---------------------------------------------------------------------------------------------------
// Options

void PlotView::toggleDisplayGrid() {
    _g.setDisplayGrid(!_g.displayGrid());
    update();
}

void PlotView::toggleLogLinearYAxis() {
    _g.setYAxisIsLogarithmic(!_g.yAxisIsLogarithmic());
    update();
}

// ---------------------------------------------------------------------------------------------------
// The drawing-parameters panel

namespace {

// The shortest text that reads back as the same number: OK without an edit must change nothing.
QString numberText(double v) {
    return QString::fromStdString(orvane::fieldText(v));
}

double numberOf(const QLineEdit* field) {
    return orvane::leadingReal(field->text().toStdString());
}

// Intervals of a range for a tick increment: truncated toward zero; an increment of 0 means none.
int intervalsFor(double span, double increment) {
    // A span of 10 with an increment of 3 gives 3.33, hence 3 intervals; an increment of 20 gives
    // 0. The test for zero also keeps the division from yielding an infinity or a NaN.
    return increment != 0.0 ? orvane::Value(span / increment).toInt() : 0;
}

} // namespace

// Builds the panel at the first call and reuses it afterwards, filling the fields anew each time,
// so text left by a cancelled edit does not come back. It returns while the panel is still open;
// the two button slots carry on from there.
void PlotView::editDrawingParameters() {
    if (!_parametersPanel) {
        // The view is the dialog's parent and deletes it; the Ui object, which only points at the
        // widgets, belongs to _panelUi.
        _parametersPanel = new QDialog(this);
        _panelUi = std::make_unique<Ui::PlotParametersPanel>();
        _panelUi->setupUi(_parametersPanel);
        // Connected only when the panel is built: repeating this at each opening would run the
        // slot several times for one click.
        connect(_panelUi->okButton, &QPushButton::clicked, this, &PlotView::closeParametersPanelOK);
        connect(_panelUi->cancelButton, &QPushButton::clicked, this, &PlotView::closeParametersPanelCancel);
    }
    const Rect d = _g.dataRect();
    Ui::PlotParametersPanel& ui = *_panelUi;
    ui.plotTitleTextField->setText(plotTitle());
    ui.xAxisLabelTextField->setText(xAxisLabel());
    ui.yAxisLabelTextField->setText(yAxisLabel());
    ui.minimumXTextField->setText(numberText(d.minX()));
    ui.maximumXTextField->setText(numberText(d.maxX()));
    ui.minimumYTextField->setText(numberText(d.minY()));
    ui.maximumYTextField->setText(numberText(d.maxY()));
    const PlotGeometry::Increments increments = geometry().incrementsShown();
    ui.xTicIncrementTextField->setText(numberText(increments.x));
    ui.yTicIncrementTextField->setText(numberText(increments.y));
    // The six range fields are remembered as text after being filled, and closeParametersPanelOK
    // compares against these to find out which axes the user touched.
    _panelShownTexts.clear();
    for (const QLineEdit* f : {ui.minimumXTextField, ui.maximumXTextField, ui.xTicIncrementTextField,
                               ui.minimumYTextField, ui.maximumYTextField, ui.yTicIncrementTextField})
        _panelShownTexts.insert(f, f->text());
    ui.plotTitleTextField->setFocus();
    ui.plotTitleTextField->selectAll();
    _parametersPanel->setWindowModality(Qt::WindowModal);
    // Unlike exec(), open() starts no nested event loop, so nothing after this line may count on
    // the user's answer.
    _parametersPanel->open();
}

// Takes the panel's texts into the plot in a fixed order: titles, data rectangle, label counts,
// then the notice that the rectangle changed. The panel closes after that.
void PlotView::closeParametersPanelOK() {
    if (!_parametersPanel)
        return;
    const Ui::PlotParametersPanel& ui = *_panelUi;
    _g.setPlotTitle(ui.plotTitleTextField->text().toStdString());
    _g.setXAxisLabel(ui.xAxisLabelTextField->text().toStdString());
    _g.setYAxisLabel(ui.yAxisLabelTextField->text().toStdString());
    // Taken as they are: a maximum below the minimum gives an inverted range.
    const double x = numberOf(ui.minimumXTextField);
    // The panel shows a maximum but the rectangle stores a width: 2 and 10 give 8, while 10 and 2
    // give -8.
    const double width = numberOf(ui.maximumXTextField) - x;
    const double y = numberOf(ui.minimumYTextField);
    const double height = numberOf(ui.maximumYTextField) - y;
    _g.setDataRect(Rect(x, y, width, height));
    // The increment shown is that of the ticks drawn, which the count wanted does not give back: an axis
    // left as it was keeps its count.
    const auto edited = [this](const QLineEdit* f) { return f->text() != _panelShownTexts.value(f); };
    // One edited field of the three is enough, since the count depends on them all. With an
    // increment of 2 left alone, moving the maximum from 10 to 20 over a minimum of 0 turns 5
    // intervals into 10.
    if (edited(ui.minimumXTextField) || edited(ui.maximumXTextField) || edited(ui.xTicIncrementTextField))
        _g.setMaxXLabels(intervalsFor(width, numberOf(ui.xTicIncrementTextField)));
    if (edited(ui.minimumYTextField) || edited(ui.maximumYTextField) || edited(ui.yTicIncrementTextField))
        _g.setMaxYLabels(intervalsFor(height, numberOf(ui.yTicIncrementTextField)));
    // Called once the new rectangle and both counts are in place, so whatever responds to the
    // change finds them complete.
    _g.dataRectHasChanged();
    _parametersPanel->accept();
    update();
}

void PlotView::closeParametersPanelCancel() {
    if (_parametersPanel)
        _parametersPanel->reject();
}

// ---------------------------------------------------------------------------------------------------
// Saves

QString PlotView::defaultFileName(SaveKind kind) const {
    // Without a plot or a long title the pointer is null, and an empty title is passed on beside
    // the plot title.
    const std::string* longTitle = plot() ? orvane::readString(*plot(), keys::longTitle) : nullptr;
    return QString::fromStdString(
        orvane::plotSaveFileName(kind, longTitle ? *longTitle : std::string_view(), _g.plotTitle()));
}

PlotView::SaveResult PlotView::writeReport(const char* key, const QString& path) {
    const orvane::Value* report = plot() ? plot()->find(key) : nullptr;
    // No plot, no entry under the key and an entry that is not a string end in the same error,
    // before any file is touched.
    if (!report || !report->isString())
        return {false, tr("The plot has no report to save.")};
    return FileSaving::saveText(path, *report);
}

PlotView::SaveResult PlotView::saveParametersAsText(const QString& path) {
    return writeReport(keys::parametersReport, path);
}

PlotView::SaveResult PlotView::saveResultsAsText(const QString& path) {
    return writeReport(keys::resultsReport, path);
}

// Paints the plot into a new bitmap at scale times the view's size, whatever the screen's own
// resolution is.
QImage PlotView::renderImage(double scale) {
    // Rounded up so that a partly covered last pixel is kept: 401 units at a scale of 1.5 are
    // 601.5, so 602 pixels. The minimum of 1 matters for an empty view, as a QImage with a zero
    // side is null and cannot be painted on.
    const int w = std::max(1, static_cast<int>(std::ceil(width() * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(height() * scale)));
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined contents, so it needs filling before the plot is drawn over it.
    image.fill(Qt::white);
    // Resolution metadata: one view unit is one point at print size.
    const int dotsPerMeter = qRound(72.0 * scale / 0.0254);
    // At a scale of 2 this is 144 dots per inch, or 5669 per metre, so a larger scale gives a
    // finer picture of the same printed size.
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    QPainter painter(&image);
    // From here drawPlot works in view units and the painter turns them into pixels; the scale is
    // passed on as well.
    painter.scale(scale, scale);
    drawPlot(painter, Output::Bitmap, scale);
    // Painting ends before the image is handed out, so no painter is active on it when the caller
    // receives it.
    painter.end();
    return image;
}

namespace {

// The same pixels, one byte each into the table of their colours, when there are few enough: a plot's
// PNG then costs a fraction of compressing three bytes a pixel. Otherwise the image as it is.
QImage withPaletteIfFewColours(const QImage& image) {
    // The pixels are read below as 32-bit values, which fits only a format of four bytes a pixel.
    if (image.format() != QImage::Format_RGB32)
        return image;
    QImage indexed(image.size(), QImage::Format_Indexed8);
    const auto palette = orvane::exactPalette(
        reinterpret_cast<const std::uint32_t*>(image.constBits()), static_cast<std::size_t>(image.width()),
        static_cast<std::size_t>(image.height()), static_cast<std::size_t>(image.bytesPerLine()) / 4,
        indexed.bits(), static_cast<std::size_t>(indexed.bytesPerLine()));
    // Indexed8 has one byte a pixel and so at most 256 colours. Without a palette the half-made
    // indexed image is dropped.
    if (!palette)
        return image;
    indexed.setColorTable(QList<QRgb>(palette->begin(), palette->end()));
    // The resolution does not come along with the pixels; without these two lines the PNG would
    // lose the print size set in renderImage.
    indexed.setDotsPerMeterX(image.dotsPerMeterX());
    indexed.setDotsPerMeterY(image.dotsPerMeterY());
    return indexed;
}

} // namespace

PlotView::SaveResult PlotView::writeImage(const QString& path, const char* format) {
    const bool png = qstrcmp(format, "png") == 0;
    // Rendered before the save begins, so the callback below only has to encode. Only PNG goes
    // through the palette; TIFF keeps the 32-bit image.
    const QImage image = png ? withPaletteIfFewColours(renderImage(rasterScale)) : renderImage(rasterScale);
    return FileSaving::saveAtomically(path, [&](QIODevice& device, QString* why) {
        QImageWriter writer(&device, format);
        if (qstrcmp(format, "tiff") == 0)
            writer.setCompression(1); // LZW
        // Qt's PNG quality 60 is zlib's level 3, its quick deflate: a third of the default's time for a
        // plot, the file a little larger, the pixels the same.
        if (png)
            writer.setQuality(60);
        if (writer.write(image))
            return true;
        *why = writer.errorString();
        return false;
    });
}

PlotView::SaveResult PlotView::savePlotAsTIFF(const QString& path) {
    return writeImage(path, "tiff");
}

PlotView::SaveResult PlotView::savePlotAsPNG(const QString& path) {
    return writeImage(path, "png");
}

namespace {

// A PDF page of the view's size in points.
void setUpPdf(QPdfWriter& writer, const QSize& size, const QString& title) {
    // At 72 dots per inch one painter unit is one point, so drawPlot can use view units unscaled.
    // An 800 by 600 view gives a page of 800 by 600 points.
    writer.setResolution(72);
    // ExactMatch keeps Qt from replacing the size with a standard paper size that is close to it.
    writer.setPageSize(QPageSize(QSizeF(size), QPageSize::Point, QString(), QPageSize::ExactMatch));
    // Margins would shift the painter's origin and shrink the drawing area, and the plot would no
    // longer fill the page.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Orvane"));
}

} // namespace

QByteArray PlotView::pdfData() {
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block matters: the painter is destroyed first, then the writer, and the end of
        // the PDF reaches the buffer only when painting finishes. Returning from inside it could
        // give an incomplete document.
        QPdfWriter writer(&buffer);
        setUpPdf(writer, size(), plotTitle());
        QPainter painter(&writer);
        drawPlot(painter, Output::Vector, 1.0);
    }
    return pdf;
}

PlotView::SaveResult PlotView::savePlotAsPDF(const QString& path) {
    return FileSaving::saveAtomically(path, [this](QIODevice& device, QString* why) {
        QPdfWriter writer(&device);
        setUpPdf(writer, size(), plotTitle());
        QPainter painter(&writer);
        // The painter is inactive when the writer could not begin the document; drawing on it
        // would then put nothing in the file.
        if (!painter.isActive()) {
            *why = tr("The PDF could not be drawn.");
            return false;
        }
        drawPlot(painter, Output::Vector, 1.0);
        // Ended by hand rather than by the destructor, so the document is completed while the
        // device is in use and the outcome becomes the callback's result.
        return painter.end();
    });
}

PlotView::SaveResult PlotView::savePlotAsSVG(const QString& path) {
    return FileSaving::saveAtomically(path, [this](QIODevice& device, QString* why) {
        QSvgGenerator generator;
        generator.setOutputDevice(&device);
        generator.setSize(size());
        // The view box equals the size, so one SVG user unit is one view unit and no scaling comes
        // between them.
        generator.setViewBox(QRectF(QPointF(0, 0), QSizeF(size())));
        generator.setResolution(72);
        generator.setTitle(plotTitle());
        QPainter painter(&generator);
        if (!painter.isActive()) {
            *why = tr("The SVG could not be drawn.");
            return false;
        }
        drawPlot(painter, Output::Vector, 1.0);
        return painter.end();
    });
}

// Draws the plot as large as fits the printable area without distortion, centred.
void PlotView::printPlot(QPrinter* printer) {
    QPainter painter(printer);
    if (!painter.isActive())
        return;
    const QRectF page = printer->pageLayout().paintRectPixels(printer->resolution());
    // The smaller ratio wins. A 600 by 500 view on a 3000 by 2000 area has ratios 5 and 4, so it
    // is drawn at 4, 2400 by 2000, with 300 pixels left free on either side.
    const double scale = std::min(page.width() / width(), page.height() / height());
    // Moved before scaling, because the offsets are in printer pixels; after scale() they would be
    // multiplied too.
    painter.translate((page.width() - width() * scale) / 2.0, (page.height() - height() * scale) / 2.0);
    painter.scale(scale, scale);
    drawPlot(painter, Output::Vector, scale);
}

// ---------------------------------------------------------------------------------------------------
// The save actions: a save panel, the write, the alert on failure, the save menu back at its title.

void PlotView::resetSaveMenu() {
    if (_saveMenuPopUpButton)
        _saveMenuPopUpButton->setCurrentIndex(0);
}

void PlotView::showSaveAlert() {
    auto* alert = new QMessageBox(QMessageBox::Warning, QString(), tr("An error occurred while saving."),
                                  QMessageBox::Ok, window());
    alert->setInformativeText(tr("An error occurred while attempting to save the parameters."));
    // The alert outlives this method, which does not wait for it, and frees itself when closed.
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

// The common path of the save actions: the kind decides the proposed name and the suffix, and the
// member pointer does the writing.
void PlotView::saveRendered(SaveKind kind, SaveResult (PlotView::*write)(const QString&)) {
    const QString type = QString::fromLatin1(orvane::plotSaveFileType(kind));
    const QString defaultName = defaultFileName(kind);
    FileSaving::Request request;
    request.proposedName = defaultName;
    request.filter = tr("%1 files (*.%2)").arg(type.toUpper(), type);
    request.defaultSuffix = type;
    const QString path = FileSaving::askForSaveLocation(window(), request);
    // An empty path means that no place was chosen: nothing is written and no alert appears, but
    // the menu still goes back to its title.
    if (!path.isEmpty()) {
        const SaveResult result = (this->*write)(path);
        if (!result.ok) {
            // The detailed error goes to the log only; the alert has a fixed text.
            qWarning("Saving %s failed: %s", qPrintable(path), qPrintable(result.error));
            showSaveAlert();
        }
    }
    resetSaveMenu();
}

void PlotView::saveParametersAsText() {
    // The name is overloaded, and the parameter type of saveRendered picks the version that takes
    // a path, not this one.
    saveRendered(SaveKind::Parameters, &PlotView::saveParametersAsText);
}

void PlotView::saveResultsAsText() {
    saveRendered(SaveKind::Results, &PlotView::saveResultsAsText);
}

void PlotView::savePlotAsTIFF() {
    saveRendered(SaveKind::TIFF, &PlotView::savePlotAsTIFF);
}

void PlotView::savePlotAsPDF() {
    saveRendered(SaveKind::PDF, &PlotView::savePlotAsPDF);
}

void PlotView::savePlotAsSVG() {
    saveRendered(SaveKind::SVG, &PlotView::savePlotAsSVG);
}

void PlotView::savePlotAsPNG() {
    saveRendered(SaveKind::PNG, &PlotView::savePlotAsPNG);
}

void PlotView::printPlot() {
    // Shared because the dialog holds a bare pointer and is still open when this method returns.
    // The copy in the lambda below keeps the printer alive as long as that connection exists.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(plotTitle());
    // A view wider than it is high goes on a landscape page; a square one gets portrait.
    printer->setPageOrientation(width() > height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    auto* dialog = new QPrintDialog(printer.get(), window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, printer] { printPlot(printer.get()); });
    // Emitted for acceptance and cancelling alike, so the menu is reset either way.
    connect(dialog, &QDialog::finished, this, &PlotView::resetSaveMenu);
    dialog->open();
}
