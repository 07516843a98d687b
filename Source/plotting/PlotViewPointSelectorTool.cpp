#include "PlotViewPointSelectorTool.h"

#include "PlotView.h"

#include <algorithm>

PlotViewPointSelectorTool::PlotViewPointSelectorTool(const QPixmap& cursorPicture)
    : _selectorCursor(cursorPicture.isNull() ? QCursor(Qt::CrossCursor) : QCursor(cursorPicture, 8, 8)) {
}

PlotViewPointSelectorTool::~PlotViewPointSelectorTool() {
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
    const orvane::Rect v = _plotView->viewRect();
    orvane::Point d = _plotView->dataPointFromPixelPoint(p);
    // Clamped into the visible range, whichever way round its edges lie.
    d.x = std::clamp(d.x, std::min(v.minX(), v.maxX()), std::max(v.minX(), v.maxX()));
    d.y = std::clamp(d.y, std::min(v.minY(), v.maxY()), std::max(v.minY(), v.maxY()));
    if (_parent)
        _parent->mouseDownAtDataPoint(d);
}

bool PlotViewPointSelectorTool::dataRectHasChanged() {
    if (_plotView)
        _plotView->setViewRect(_plotView->dataRect());
    return true;
}
