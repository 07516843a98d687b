/*
 * Runs a time line whose value, going from 0 to 1, places the view rectangle between the initial
 * and the final one.
 */
#include "PlotViewZoomAnimation.h"

#include "PlotView.h"
#include "ZoomGeometry.h"

PlotViewZoomAnimation::PlotViewZoomAnimation(double durationSeconds, QEasingCurve curve, PlotView* plotView,
                                             const orvane::Rect& initialRect, const orvane::Rect& finalRect,
                                             QObject* parent)
    : QTimeLine(static_cast<int>(durationSeconds * 1000.0), parent), _plotView(plotView),
      _initialRect(initialRect), _finalRect(finalRect) {
    setEasingCurve(curve);
    // Integer division: 1000 / 30 gives 33 ms between steps.
    setUpdateInterval(1000 / framesPerSecond);
    connect(this, &QTimeLine::valueChanged, this, &PlotViewZoomAnimation::setCurrentProgress);
}

void PlotViewZoomAnimation::setCurrentProgress(double p) {
    // The view may be deleted during the animation; the QPointer is then null.
    if (!_plotView)
        return;
    _plotView->setViewRect(orvane::rectPartWay(_initialRect, _finalRect, p));
    _plotView->update();
}
