/*
 * Turns a mouse press or drag in the view into a data point for the parent, and keeps the view on
 * its whole data rectangle.
 */
#include "PlotViewPointSelectorTool.h"

#include "PlotView.h"
#include "ZoomGeometry.h"

PlotViewPointSelectorTool::PlotViewPointSelectorTool(const QPixmap& cursorPicture)
    : _selectorCursor(cursorPicture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(cursorPicture, 8, 8)) {
}

PlotViewPointSelectorTool::~PlotViewPointSelectorTool() {
    // The view must not keep a pointer to a destroyed delegate.
    if (_plotView)
        _plotView->releaseMouseDelegate(this);
}

void PlotViewPointSelectorTool::setPlotView(PlotView* view) {
    _plotView = view;
    if (view)
        view->setMouseDelegate(this);
}

void PlotViewPointSelectorTool::mouseDownAtPoint(const orvane::Point& p) {
    if (!_plotView)
        return;
    // Clamping matters for drags that leave the plot: with 0 to 10 visible, 12 becomes 10.
    const orvane::Point d =
        orvane::clampedIntoRect(_plotView->dataPointFromPixelPoint(p), _plotView->viewRect());
    if (_parent)
        _parent->mouseDownAtDataPoint(d);
}

bool PlotViewPointSelectorTool::dataRectHasChanged() {
    if (_plotView)
        _plotView->setViewRect(_plotView->dataRect());
    return true;
}
