// The mouse delegate of a selector plot: a click or drag chooses a point of the visible range, which the
// parent receives in data coordinates. The view always shows its whole data rectangle (no zooming).
#pragma once

#include "PlotViewMouseDelegate.h"

#include <QPixmap>
#include <QPointer>

class PlotView;

// Who receives the chosen point (the competition document's initial populations).
class PlotViewPointSelectorParent {
public:
    virtual ~PlotViewPointSelectorParent() = default;
    virtual void mouseDownAtDataPoint(const orvane::Point& point) = 0;
};

class PlotViewPointSelectorTool : public PlotViewMouseDelegate {
public:
    // The cursor is the picture with its hot spot at (8, 8); without a picture, the crosshair. By default
    // the picture is the application's resource ":/images/targetCursor.png".
    explicit PlotViewPointSelectorTool(
        const QPixmap& cursorPicture = QPixmap(QStringLiteral(":/images/targetCursor.png")));
    ~PlotViewPointSelectorTool() override;

    // Connects the tool to the view, as the view's mouse delegate.
    void setPlotView(PlotView* view);
    PlotView* plotView() const { return _plotView; }
    void setParent(PlotViewPointSelectorParent* parent) { _parent = parent; }
    PlotViewPointSelectorParent* parent() const { return _parent; }

    std::optional<QCursor> cursorForPlotView() override { return _selectorCursor; }
    void mouseDownAtPoint(const orvane::Point& p) override;
    void mouseDraggedAtPoint(const orvane::Point& p) override { mouseDownAtPoint(p); }
    bool dataRectHasChanged() override;

private:
    QCursor _selectorCursor;
    QPointer<PlotView> _plotView;
    PlotViewPointSelectorParent* _parent = nullptr;
};
