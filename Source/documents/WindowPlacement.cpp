/*
 * Computes where a window's frame fits within its screen's available area, then resizes and moves
 * the window to match. A widget's size excludes the frame but its position includes it, so the
 * margins are added before fitting and taken off again before resizing.
 */
#include "WindowPlacement.h"

#include "ScreenPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {

// All zeros while the window has no native handle or is not visible, which frameMargins() takes as
// unknown.
QMargins ownMargins(const QWidget* window) {
    const QWindow* handle = window->windowHandle();
    return handle && window->isVisible() ? handle->frameMargins() : QMargins();
}

orvane::Rect toRect(const QRect& r) {
    return orvane::Rect(r.x(), r.y(), r.width(), r.height());
}

} // namespace

QMargins WindowPlacement::frameMargins(const QWidget* window) {
    if (const QMargins own = ownMargins(window); !own.isNull())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != window)
            if (const QMargins margins = ownMargins(other); !margins.isNull())
                return margins;
    return {};
}

void WindowPlacement::keepOnScreen(QWidget* window, std::optional<QPoint> frameTopLeft) {
    if (!window || !window->isWindow())
        return;
    const QScreen* screen = window->screen();
    if (!screen)
        return;
    const QMargins margins = frameMargins(window);
    // With margins of 1 at the sides and bottom and 30 on top, an 800×600 window counts as
    // 802×631.
    const QRect frame(frameTopLeft.value_or(window->pos()), window->size().grownBy(margins));
    const orvane::Rect placed = orvane::placedWithin(toRect(frame), toRect(screen->availableGeometry()));
    const QSize inner = QSize(int(placed.width()), int(placed.height())).shrunkBy(margins);
    if (inner != window->size())
        window->resize(inner.expandedTo(window->minimumSize()));
    // A window's position is that of its frame.
    const QPoint at(int(placed.minX()), int(placed.minY()));
    // A requested position is applied even if it equals pos(): moving a window not yet shown tells
    // Qt to ask for that place rather than leave it to the window manager.
    if (frameTopLeft || at != window->pos())
        window->move(at);
}

void WindowPlacement::fitOnScreen(QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QSize room = screen->availableGeometry().size().shrunkBy(frameMargins(window));
    if (!room.isValid())
        return;
    // Width and height are bounded separately: 1200×500 in a room of 1000×700 becomes 1000×500.
    const QSize fitting = window->size().boundedTo(room);
    if (fitting != window->size())
        window->resize(fitting.expandedTo(window->minimumSize()));
}
