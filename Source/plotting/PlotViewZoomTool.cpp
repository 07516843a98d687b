/*
 * Lets the user zoom a plot by dragging a rectangle, and step back out. A press stores the start,
 * drags show the rectangle, and the release zooms to it if it has an area. The stack holds the
 * ranges zoomed to, the current one on top; unzoom leaves only the data rectangle in it. Each
 * change of range starts its animation from the top of the stack, so the stack must be changed
 * after the animation is created.
 */
#include "PlotViewZoomTool.h"

#include "PlotView.h"
#include "PlotViewZoomAnimation.h"
#include "ZoomGeometry.h"

#include <QAbstractButton>

#include <utility>

using orvane::Point;
using orvane::Rect;

PlotViewZoomTool::PlotViewZoomTool(QObject* parent) : QObject(parent) {
}

PlotViewZoomTool::~PlotViewZoomTool() {
    if (_plotView)
        _plotView->releaseMouseDelegate(this);
}

void PlotViewZoomTool::setPlotView(PlotView* view) {
    _plotView = view;
    if (view)
        view->setMouseDelegate(this);
}

void PlotViewZoomTool::setUnzoomButton(QAbstractButton* button) {
    _unzoomButton = button;
    // UniqueConnection keeps one click from unzooming twice when the same button is set again.
    if (button)
        connect(button, &QAbstractButton::clicked, this, &PlotViewZoomTool::unzoom, Qt::UniqueConnection);
}

void PlotViewZoomTool::setZoomOutButton(QAbstractButton* button) {
    _zoomOutButton = button;
    if (button)
        connect(button, &QAbstractButton::clicked, this, &PlotViewZoomTool::zoomOut, Qt::UniqueConnection);
}

std::vector<Rect> PlotViewZoomTool::viewRectStack() const {
    std::vector<Rect> out;
    for (const auto& w : _viewRectStack)
        out.push_back(w.rect());
    return out;
}

Rect PlotViewZoomTool::topOfStack() const {
    return _viewRectStack.empty() ? Rect() : _viewRectStack.back().rect();
}

void PlotViewZoomTool::setButtonsEnabled(bool on) {
    if (_unzoomButton)
        _unzoomButton->setEnabled(on);
    if (_zoomOutButton)
        _zoomOutButton->setEnabled(on);
}

// ---------------------------------------------------------------------------------------------------
// Zooming

void PlotViewZoomTool::zoomToRect(const Rect& r) {
    // Called before the push: the animation takes topOfStack() as its start, which would otherwise
    // already be r, and nothing would move.
    graphicallyZoomToRect(r);
    _viewRectStack.push_back(orvane::RectWrapper::wrapperForRect(r));
    setButtonsEnabled(true);
}

void PlotViewZoomTool::graphicallyZoomToRect(const Rect& r) {
    if (!_plotView)
        return;
    if (_animateZooming) {
        // A new animation replaces a running one; it starts from the top of the stack.
        discardAnimation();
        // Ticks stay off while the range moves; animationDidEnd or stopAnimation turns them on
        // again.
        _plotView->setTicksEnabled(false);
        auto* animation = new PlotViewZoomAnimation(animationSeconds, QEasingCurve::Linear, _plotView,
                                                    topOfStack(), r, this);
        _animation = animation;
        connect(animation, &QTimeLine::finished, this, [this, animation] { animationDidEnd(animation); });
        animation->start();
    } else {
        // Shown at once: an animation still running would move the view away again.
        stopAnimation();
        _plotView->setZoomRectEnabled(false);
        _plotView->setViewRect(r);
        _plotView->update();
    }
}

// Stops and drops the running animation, if there is one, and tells whether there was. It leaves
// the ticks alone, since a caller about to start another animation wants them off.
bool PlotViewZoomTool::discardAnimation() {
    // The member is cleared first, so a finished signal from the old animation fails the test in
    // animationDidEnd.
    PlotViewZoomAnimation* old = std::exchange(_animation, nullptr);
    if (!old)
        return false;
    old->stop();
    old->deleteLater();
    return true;
}

void PlotViewZoomTool::stopAnimation() {
    if (discardAnimation() && _plotView)
        _plotView->setTicksEnabled(true);
}

void PlotViewZoomTool::animationDidEnd(PlotViewZoomAnimation* animation) {
    if (animation != _animation)
        return;
    // Sets the exact target, whatever the last timed step was.
    animation->setCurrentProgress(1.0);
    _animation = nullptr;
    // Deleted later because this runs inside the animation's own signal.
    animation->deleteLater();
    if (_plotView) {
        _plotView->setTicksEnabled(true);
        _plotView->setZoomRectEnabled(false);
        _plotView->update();
    }
}

void PlotViewZoomTool::unzoom() {
    if (!_plotView)
        return;
    const Rect data = _plotView->dataRect();
    // Before the stack is cleared, as the start of the animation is still its top.
    graphicallyZoomToRect(data);
    _viewRectStack.clear();
    _viewRectStack.push_back(orvane::RectWrapper::wrapperForRect(data));
    setButtonsEnabled(false);
}

void PlotViewZoomTool::zoomOut() {
    // With two entries the one below is the bottom, so unzoom does the step and disables the
    // buttons too. With one or none nothing happens.
    if (_viewRectStack.size() == 2) {
        unzoom();
    } else if (_viewRectStack.size() > 2) {
        graphicallyZoomToRect(_viewRectStack[_viewRectStack.size() - 2].rect());
        _viewRectStack.pop_back();
    }
}

// The origin stays and only the size changes: 2 to 12 with sx = 2 becomes 2 to 22. The result is
// pushed like any zoom, so zoomOut undoes it.
void PlotViewZoomTool::scaleTop(double sx, double sy) {
    Rect r = topOfStack();
    r.size.width *= sx;
    r.size.height *= sy;
    zoomToRect(r);
}

void PlotViewZoomTool::doubleXAxis() {
    scaleTop(2.0, 1.0);
}
void PlotViewZoomTool::halfXAxis() {
    scaleTop(0.5, 1.0);
}
void PlotViewZoomTool::doubleYAxis() {
    scaleTop(1.0, 2.0);
}
void PlotViewZoomTool::halfYAxis() {
    scaleTop(1.0, 0.5);
}

// ---------------------------------------------------------------------------------------------------
// Mouse

std::optional<QCursor> PlotViewZoomTool::cursorForPlotView() {
    return QCursor(Qt::CrossCursor);
}

void PlotViewZoomTool::mouseDownAtPoint(const Point& p) {
    if (mouseControlsDisabled())
        return;
    // Kept in view coordinates and converted together with the end point at each drag.
    _zoomRectStartPoint = p;
}

// The dragged rectangle in data coordinates, never beyond the visible range.
Rect PlotViewZoomTool::dragRectInData(const Point& end) const {
    const Rect dragged = orvane::rectBetweenPoints(_zoomRectStartPoint, end);
    return orvane::intersectionRect(_plotView->dataRectFromPixelRect(dragged), _plotView->viewRect());
}

void PlotViewZoomTool::mouseDraggedAtPoint(const Point& p) {
    if (mouseControlsDisabled() || !_plotView)
        return;
    _mouseIsBeingDragged = true;
    const Rect z = dragRectInData(p);
    _plotView->setZoomRectEnabled(true);
    _plotView->setZoomRect(z);
    _plotView->update();
}

void PlotViewZoomTool::mouseUpAtPoint(const Point& p) {
    // A click without a drag ends here and leaves the range as it is.
    if (mouseControlsDisabled() || !_mouseIsBeingDragged || !_plotView)
        return;
    const Rect z = dragRectInData(p);
    _mouseIsBeingDragged = false;
    // A drag along one axis only, or wholly outside the visible range, has no area to zoom to;
    // just the rectangle is removed.
    if (z.width() > 0.0 && z.height() > 0.0) {
        zoomToRect(z);
    } else {
        _plotView->setZoomRectEnabled(false);
        _plotView->update();
    }
}

bool PlotViewZoomTool::dataRectHasChanged() {
    const bool animate = _animateZooming;
    // The new range is shown at once, and the user's setting is put back afterwards.
    _animateZooming = false;
    unzoom();
    _animateZooming = animate;
    return true;
}
