#include "PlotViewZoomAnimation.h"

#include "PlotView.h"

PlotViewZoomAnimation::PlotViewZoomAnimation(double durationSeconds, QEasingCurve curve, PlotView* plotView,
                                             const orvane::Rect& initialRect, const orvane::Rect& finalRect,
                                             QObject* parent)
    : QTimeLine(static_cast<int>(durationSeconds * 1000.0), parent), _plotView(plotView),
      _initialRect(initialRect), _finalRect(finalRect) {
    setEasingCurve(curve);
    setUpdateInterval(1000 / framesPerSecond);
    connect(this, &QTimeLine::valueChanged, this, &PlotViewZoomAnimation::setCurrentProgress);
}

void PlotViewZoomAnimation::setCurrentProgress(double p) {
    if (!_plotView)
        return;
    if (p >= 1.0) {
        _plotView->setViewRect(_finalRect);
    } else {
        const orvane::Rect& a = _initialRect;
        const orvane::Rect& b = _finalRect;
        const double x = (1.0 - p) * a.minX() + p * b.minX();
        const double y = (1.0 - p) * a.minY() + p * b.minY();
        const double right = (1.0 - p) * a.maxX() + p * b.maxX();
        const double top = (1.0 - p) * a.maxY() + p * b.maxY();
        _plotView->setViewRect(orvane::Rect(x, y, right - x, top - y));
    }
    _plotView->update();
}
