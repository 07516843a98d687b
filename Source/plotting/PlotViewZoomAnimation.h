// Moves a plot view's visible range from one rectangle to another: 0.5 s at 30 frames per second by
// default, on the event loop (nothing blocks), the corners in straight lines at constant speed.
#pragma once

#include "Geometry.h"

#include <QPointer>
#include <QTimeLine>

class PlotView;

class PlotViewZoomAnimation : public QTimeLine {
    Q_OBJECT

public:
    static constexpr int framesPerSecond = 30;

    PlotViewZoomAnimation(double durationSeconds, QEasingCurve curve, PlotView* plotView,
                          const orvane::Rect& initialRect, const orvane::Rect& finalRect,
                          QObject* parent = nullptr);

    // Sets the view rectangle for the fraction p of the way and redraws; p = 1 lands exactly on the target.
    void setCurrentProgress(double p);

    const orvane::Rect& initialRect() const { return _initialRect; }
    const orvane::Rect& finalRect() const { return _finalRect; }

private:
    QPointer<PlotView> _plotView;
    orvane::Rect _initialRect;
    orvane::Rect _finalRect;
};
