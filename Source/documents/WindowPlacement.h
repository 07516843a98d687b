// Keeps windows wholly on the screen. A window's frame (title bar, borders) is known only once the window
// manager has framed it; before a first show, the frame of a window already shown stands in for it.
#pragma once

#include <QMargins>
#include <QPoint>

#include <optional>

class QWidget;

class WindowPlacement {
public:
    // The window's frame margins: its own once known, else those of another window on the screen, else
    // none.
    static QMargins frameMargins(const QWidget* window);
    // Moves the window (and shrinks it where it is larger than the area) so that it lies wholly on the
    // available area of its screen, frame included; `frameTopLeft` is where its frame should go if it
    // fits, by default where it is. A window that is where it should be is not moved.
    static void keepOnScreen(QWidget* window, std::optional<QPoint> frameTopLeft = std::nullopt);
    // Only shrinks the window where it, frame included, is larger than the available area: for a window
    // about to be shown that the window manager places.
    static void fitOnScreen(QWidget* window);
};
