// The mouse delegate of result plots: drag a rectangle to zoom into it; buttons zoom out one step, zoom
// all the way out, and double or halve either axis. Every zoom is animated, and the history of visible
// ranges is a stack, so zooming out retraces the user's steps. A new plot or data rectangle is shown at
// once, in full, with a fresh history.
#pragma once

#include "PlotViewMouseDelegate.h"

#include <QObject>
#include <QPointer>

#include <vector>

class PlotView;
class PlotViewZoomAnimation;
class QAbstractButton;

class PlotViewZoomTool : public QObject, public PlotViewMouseDelegate {
    Q_OBJECT

public:
    static constexpr double animationSeconds = 0.5;

    explicit PlotViewZoomTool(QObject* parent = nullptr);
    ~PlotViewZoomTool() override;

    // Connects the tool to the view, as the view's mouse delegate.
    void setPlotView(PlotView* view);
    PlotView* plotView() const { return _plotView; }
    // The buttons are enabled when there is something to zoom out of; their clicks run unzoom and zoomOut.
    void setUnzoomButton(QAbstractButton* button);
    void setZoomOutButton(QAbstractButton* button);

    void setAnimateZooming(bool on) { _animateZooming = on; }
    bool animateZooming() const { return _animateZooming; }
    bool isAnimating() const { return _animation != nullptr; }
    // The mouse is ignored while an animation runs.
    bool mouseControlsDisabled() const { return isAnimating(); }
    // The history, data coordinates: the last entry is the range shown or being animated to.
    std::vector<orvane::Rect> viewRectStack() const;

    // Zooms to R and remembers it.
    void zoomToRect(const orvane::Rect& r);
    // Moves the view to R, animated or at once; the stack is not touched.
    void graphicallyZoomToRect(const orvane::Rect& r);

    // PlotViewMouseDelegate
    std::optional<QCursor> cursorForPlotView() override;
    void mouseDownAtPoint(const orvane::Point& p) override;
    void mouseDraggedAtPoint(const orvane::Point& p) override;
    void mouseUpAtPoint(const orvane::Point& p) override;
    bool dataRectHasChanged() override;

public slots:
    void unzoom();
    void zoomOut();
    void doubleXAxis();
    void halfXAxis();
    void doubleYAxis();
    void halfYAxis();

private:
    void animationDidEnd(PlotViewZoomAnimation* animation);
    bool discardAnimation();
    void stopAnimation();
    orvane::Rect topOfStack() const;
    orvane::Rect dragRectInData(const orvane::Point& end) const;
    void setButtonsEnabled(bool on);
    void scaleTop(double sx, double sy);

    orvane::Point _zoomRectStartPoint;
    std::vector<orvane::RectWrapper> _viewRectStack;
    bool _animateZooming = true;
    bool _mouseIsBeingDragged = false;
    QPointer<PlotView> _plotView;
    QPointer<QAbstractButton> _unzoomButton;
    QPointer<QAbstractButton> _zoomOutButton;
    PlotViewZoomAnimation* _animation = nullptr;
};
