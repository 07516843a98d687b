/*
 * Shows a colour on a tool button and lets the user replace it: a click opens a colour dialog, and
 * the colour accepted there is stored through setColor, repainted and then announced with
 * colorChanged.
 */
#include "ColorWell.h"

#include <QColorDialog>
#include <QPainter>
#include <QStyleOptionToolButton>
#include <QStylePainter>

ColorWell::ColorWell(QWidget* parent) : QToolButton(parent) {
    setMinimumSize(44, 24);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QToolButton::clicked, this, &ColorWell::chooseColor);
}

void ColorWell::setColor(const QColor& color) {
    // An invalid or unchanged colour is dropped, and a change made here emits nothing:
    // colorChanged reports only what the user picks.
    if (!color.isValid() || color == _color)
        return;
    _color = color;
    setAccessibleDescription(color.name());
    update();
}

orvane::Color ColorWell::plotColor() const {
    return {_color.redF(), _color.greenF(), _color.blueF(), _color.alphaF()};
}

void ColorWell::chooseColor() {
    auto* dialog = new QColorDialog(_color, window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    // The well's name ("Species 1 colour") where it has one; a tooltip may be a long explanation.
    dialog->setWindowTitle(!accessibleName().isEmpty() ? accessibleName()
                           : !toolTip().isEmpty()      ? toolTip()
                                                       : QStringLiteral("Colour"));
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& chosen) {
        if (chosen.isValid() && chosen != _color) {
            // Stored before the signal goes out, so that a slot reading plotColor() already gets
            // the new colour.
            setColor(chosen);
            emit colorChanged(chosen);
        }
    });
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    option.text.clear();
    option.icon = QIcon();
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
    // The colour inside the button's frame, with a thin dark edge so that white still shows.
    const QRect swatch = rect().adjusted(6, 5, -6, -5);
    painter.setPen(QColor(0, 0, 0, 120));
    painter.setBrush(_color);
    // One pixel less each way, as the outline reaches past the rectangle: at 44 by 24 the swatch
    // is 32 by 14, drawn as 31 by 13.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}
