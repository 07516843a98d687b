/*
 * Connects the plot geometry to the widget: the constructor gives the geometry callbacks for text
 * size, range changes and curve colours, which consult the fonts and the current delegates at each
 * call. Painting passes straight to drawPlot.
 */
#include "PlotView.h"

#include "ui_PlotParametersPanel.h"

#include <QDialog>
#include <QFontMetricsF>
#include <QPainter>

using orvane::Rect;

PlotView::PlotView(QWidget* parent) : QWidget(parent), _littleFont("Helvetica"), _bigFont("Helvetica") {
    _littleFont.setPixelSize(10);
    _bigFont.setPixelSize(12);
    // Qt does not clear the background first, so drawPlot has to fill the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true); // the cursor changes over the plotting area
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    _g.setTextMeasurer([this](const std::string& text) {
        return measure(QString::fromStdString(text), _littleFont, 100.0);
    });
    _g.setDataRectChangedHandler([this] {
        // A delegate that returns true keeps the view range it has chosen.
        if (!(_mouseDelegate && _mouseDelegate->dataRectHasChanged()))
            _g.setViewRect(_g.dataRect());
    });
    _g.setColorOverride([this](int index) -> std::optional<orvane::Color> {
        if (!_colorDelegate)
            return std::nullopt;
        const std::optional<QColor> c = _colorDelegate->overrideColorForCurveAtIndex(index);
        // No colour or an invalid one leaves the choice to the geometry.
        if (!c || !c->isValid())
            return std::nullopt;
        return orvane::Color{c->redF(), c->greenF(), c->blueF(), c->alphaF()};
    });
}

PlotView::~PlotView() = default;

void PlotView::setMouseDelegate(PlotViewMouseDelegate* delegate) {
    _mouseDelegate = delegate;
    // The answer is ignored here, so a delegate returning false leaves the view range as it was.
    if (delegate && plot())
        delegate->dataRectHasChanged();
    update();
}

void PlotView::releaseMouseDelegate(const PlotViewMouseDelegate* delegate) {
    // A delegate that was already replaced must not clear its successor.
    if (_mouseDelegate == delegate)
        setMouseDelegate(nullptr);
}

const orvane::PlotGeometry& PlotView::geometry() const {
    const Rect frame(0, 0, width(), height());
    // Sets the frame again only when the widget's size differs from the one last laid out.
    if (!(_g.labelRect() == frame))
        _g.setFrame(frame);
    return _g;
}

QDialog* PlotView::parametersPanel() const {
    return _parametersPanel;
}

orvane::Rect PlotView::measure(const QString& text, const QFont& font, double limit) const {
    const QFontMetricsF metrics(font);
    // Only the size is kept; the origin is always 0, 0.
    const QRectF r = metrics.boundingRect(QRectF(0, 0, limit, limit), Qt::TextSingleLine, text);
    return Rect(0, 0, r.width(), r.height());
}

void PlotView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    drawPlot(painter, Output::Bitmap, devicePixelRatioF());
}
