// The view that shows one plot record: a thin widget over the core's PlotGeometry. It draws the plot
// (PlotViewDrawing.cpp), forwards mouse events to its mouse delegate, switches grid and logarithmic axis,
// runs the drawing-parameters panel and saves reports and pictures (PlotViewInteractivity.cpp).
//
// The view never chooses its visible range: its mouse delegate does (a zoom tool or a point selector).
// A view without a delegate that answers dataRectHasChanged shows its whole data rectangle.
//
// Pictures (TIFF, PNG, PDF, SVG, printing) come from the same drawing pass as the screen, at the view's
// current size; a hidden view can export (batch mode): resize it, display the plot, save.
#pragma once

#include "CurveTracer.h"
#include "FileSaving.h"
#include "PlotFileNames.h"
#include "PlotGeometry.h"
#include "PlotViewMouseDelegate.h"

#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QDialog;
class QIODevice;
class QLineEdit;
class QPainter;
class QPrinter;
namespace Ui {
class PlotParametersPanel;
}

class PlotView : public QWidget {
    Q_OBJECT

public:
    // Bitmap pictures are drawn at this many pixels per view unit: 288 dots per inch for a view measured
    // in points, so a printed picture has the view's size.
    static constexpr double rasterScale = 4.0;

    using SaveResult = FileSaving::Result;
    using SaveKind = orvane::PlotSaveKind;

    // How a drawing pass treats data curves: a bitmap draws what each device pixel column can show; a
    // vector output (PDF, SVG, printer) the same at a width finer than any device shows. BitmapEveryPoint
    // draws a bitmap without the reduction, for comparison.
    enum class Output { Bitmap, Vector, BitmapEveryPoint };
    // The column width, in view units (points), to which vector outputs reduce a curve: 1/16 point,
    // finer than the dots of a 1200 dpi printer.
    static constexpr double kVectorColumnWidth = 1.0 / 16;

    explicit PlotView(QWidget* parent = nullptr);
    ~PlotView() override;

    // ---- The plot (PlotViewInteractivity.cpp) ----
    // Shows the record (shared, not copied); showing the record already shown does nothing.
    void displayPlot(orvane::DictionaryPtr plot);
    void addCurve(const orvane::DictionaryPtr& curve);
    void removeCurve(const orvane::DictionaryPtr& curve);
    // Recomputes what derives from the record, as addCurve and removeCurve do, after the record's owner
    // changed the record it shares with the view (the accumulator keeps its frame's curves itself).
    void makePlotValuesAgree();
    const orvane::DictionaryPtr& plot() const { return _g.plot(); }

    // ---- Ranges, set by the mouse delegate; none of these redraws by itself ----
    orvane::Rect viewRect() const { return _g.viewRect(); }
    void setViewRect(const orvane::Rect& r) { _g.setViewRect(r); }
    orvane::Rect dataRect() const { return _g.dataRect(); }
    orvane::Rect zoomRect() const { return _g.zoomRect(); }
    void setZoomRect(const orvane::Rect& r) { _g.setZoomRect(r); }
    void setZoomRectEnabled(bool on) { _g.setZoomRectEnabled(on); }
    bool zoomRectEnabled() const { return _g.zoomRectEnabled(); }
    void setTicksEnabled(bool on) { _g.setTicksEnabled(on); }
    bool ticksEnabled() const { return _g.ticksEnabled(); }
    // Tells the mouse delegate that the data rectangle changed.
    void dataRectHasChanged() { _g.dataRectHasChanged(); }

    // ---- Mapping between data and view coordinates (origin lower-left, y up) ----
    orvane::Point pixelPointFromDataPoint(const orvane::Point& p) const {
        return geometry().pixelPointFromDataPoint(p);
    }
    orvane::Point dataPointFromPixelPoint(const orvane::Point& p) const {
        return geometry().dataPointFromPixelPoint(p);
    }
    orvane::Rect pixelRectFromDataRect(const orvane::Rect& r) const {
        return geometry().pixelRectFromDataRect(r);
    }
    orvane::Rect dataRectFromPixelRect(const orvane::Rect& r) const {
        return geometry().dataRectFromPixelRect(r);
    }
    // The numeric state: rectangles for the view's current size, ticks and labels as of the last drawing
    // pass.
    const orvane::PlotGeometry& geometry() const;

    QString plotTitle() const { return QString::fromStdString(_g.plotTitle()); }
    QString xAxisLabel() const { return QString::fromStdString(_g.xAxisLabel()); }
    QString yAxisLabel() const { return QString::fromStdString(_g.yAxisLabel()); }

    // ---- Delegates (not owned) ----
    // A mouse delegate set while a plot is shown is told at once that the data rectangle changed, so it
    // starts from the plot's data rectangle.
    void setMouseDelegate(PlotViewMouseDelegate* delegate);
    // Clears the mouse delegate if it is this one (a delegate going away).
    void releaseMouseDelegate(const PlotViewMouseDelegate* delegate);
    PlotViewMouseDelegate* mouseDelegate() const { return _mouseDelegate; }
    void setColorDelegate(PlotViewColorDelegate* delegate) { _colorDelegate = delegate; }
    PlotViewColorDelegate* colorDelegate() const { return _colorDelegate; }

    // ---- Options ----
    bool displayGrid() const { return _g.displayGrid(); }
    bool yAxisIsLogarithmic() const { return _g.yAxisIsLogarithmic(); }

    // The window's save menu; its first item is shown again after every save.
    void setSaveMenuPopUpButton(QComboBox* menu) { _saveMenuPopUpButton = menu; }
    // The drawing-parameters panel once loaded, else nullptr.
    QDialog* parametersPanel() const;

    // ---- Saves without a panel: each writes atomically and says why it failed ----
    QString defaultFileName(SaveKind kind) const;
    SaveResult saveParametersAsText(const QString& path);
    SaveResult saveResultsAsText(const QString& path);
    SaveResult savePlotAsTIFF(const QString& path);
    SaveResult savePlotAsPNG(const QString& path);
    SaveResult savePlotAsPDF(const QString& path);
    SaveResult savePlotAsSVG(const QString& path);
    // The picture as a bitmap of the view's size times scale, white background.
    QImage renderImage(double scale = rasterScale);
    QByteArray pdfData();
    // Draws the plot on the printer's page, as large as fits, centred.
    void printPlot(QPrinter* printer);

    // ---- The drawing pass into any painter whose coordinates are the view's (Qt's y down) ----
    // deviceScale is the number of device pixels per view unit, for pixel-exact lines and columns.
    void drawPlot(QPainter& painter, Output output, double deviceScale);

    QSize sizeHint() const override { return {500, 375}; }
    QSize minimumSizeHint() const override { return {200, 150}; }

public slots:
    void toggleDisplayGrid();
    void toggleLogLinearYAxis();
    void editDrawingParameters();
    void closeParametersPanelOK();
    void closeParametersPanelCancel();
    void saveParametersAsText();
    void saveResultsAsText();
    void savePlotAsTIFF();
    void savePlotAsPDF();
    void savePlotAsSVG();
    void savePlotAsPNG();
    void printPlot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Drawing (PlotViewDrawing.cpp)
    void strokePath(QPainter& p, const orvane::PlotGeometry::Path& path, double offset) const;
    void writeHorizontalLabels(QPainter& p) const;
    void writeVerticalLabels(QPainter& p) const;
    void writeHeadings(QPainter& p) const;
    void drawCurves(QPainter& p, Output output, double deviceScale, double offset) const;
    // A traced curve's pieces in Qt's coordinates, moved by offset.
    std::vector<std::vector<QPointF>> toQt(const orvane::CurveTracer::Pieces& pieces, double offset) const;
    void drawImageCurve(QPainter& p, const orvane::Dictionary& curve) const;
    QRectF toQt(const orvane::Rect& r) const;
    QPointF toQt(const orvane::Point& p) const;
    orvane::Rect measure(const QString& text, const QFont& font, double limit) const;
    void resetCursorRects();
    void updateCursor(const QPointF& pos);

    // Interactivity (PlotViewInteractivity.cpp)
    orvane::Point viewPoint(const QPointF& widgetPos) const;
    void saveRendered(SaveKind kind, SaveResult (PlotView::*write)(const QString&));
    void showSaveAlert();
    void resetSaveMenu();
    SaveResult writeReport(const char* key, const QString& path);
    SaveResult writeImage(const QString& path, const char* format);

    // Mutable so that the rectangles follow the view's size even before it is first drawn (a hidden view
    // that exports, a mouse event before the first pass).
    mutable orvane::PlotGeometry _g;
    orvane::CurveTracer _tracer;
    QFont _littleFont;
    QFont _bigFont;
    PlotViewMouseDelegate* _mouseDelegate = nullptr;
    PlotViewColorDelegate* _colorDelegate = nullptr;
    std::optional<QCursor> _plotCursor;
    bool _cursorShown = false;
    QPointer<QComboBox> _saveMenuPopUpButton;
    QDialog* _parametersPanel = nullptr;
    std::unique_ptr<Ui::PlotParametersPanel> _panelUi;
    // The panel's number fields as filled at opening: a tick increment is applied only when its axis was
    // edited.
    QHash<const QLineEdit*, QString> _panelShownTexts;
};
