// What a plot view hands its mouse events to, and who owns its visible range. Every member is optional:
// the defaults do nothing, and a delegate overrides what it answers.
#pragma once

#include "Geometry.h"

#include <QCursor>

#include <optional>

class PlotViewMouseDelegate {
public:
    virtual ~PlotViewMouseDelegate() = default;

    // The cursor over the plotting area; none leaves the view's own.
    virtual std::optional<QCursor> cursorForPlotView() { return std::nullopt; }
    // Points are in view coordinates (origin lower-left, y up), wherever in the view the event happened.
    virtual void mouseDownAtPoint(const orvane::Point&) {}
    virtual void mouseDraggedAtPoint(const orvane::Point&) {}
    virtual void mouseUpAtPoint(const orvane::Point&) {}
    // The view's data rectangle changed: the delegate sets the view rectangle and returns true. A delegate
    // that does not answer returns false, and the view then shows its whole data rectangle.
    virtual bool dataRectHasChanged() { return false; }
};

// May override the colour of a plot view's curves (the accumulator highlights its selection this way).
class PlotViewColorDelegate {
public:
    virtual ~PlotViewColorDelegate() = default;
    virtual std::optional<QColor> overrideColorForCurveAtIndex(int) { return std::nullopt; }
};
