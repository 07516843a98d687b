/*
 * Draws double values as horizontal bars: levelOf turns a cell's display value into a fill
 * fraction, and paint draws the bar over the usual cell background, or leaves the cell to the base
 * class when the fraction is negative.
 */
#include "LevelIndicatorDelegate.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

double LevelIndicatorDelegate::levelOf(const QModelIndex& index) {
    const QVariant v = index.data(Qt::DisplayRole);
    // An int or a numeric string does not count as a level either.
    if (v.typeId() != QMetaType::Double)
        return -1.0;
    const double level = v.toDouble();
    // NaN is tested first because clamp would let it through; -0.2 becomes 0, so a double never
    // yields the negative marker.
    return std::isnan(level) ? 0.0 : std::clamp(level, 0.0, 1.0);
}

void LevelIndicatorDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const double level = levelOf(index);
    if (level < 0.0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The cell's background and selection as for any cell, without its text.
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);

    const QRectF track = QRectF(option.rect).adjusted(3, 4, -3, -4);
    if (track.width() <= 0 || track.height() <= 0)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(option.palette.color(QPalette::Mid), 1));
    painter->setBrush(option.palette.color(QPalette::Base));
    painter->drawRect(track);
    // A cell 106 wide has a track of 100, an inside of 98 and, at level 0.5, a bar of 49.
    QRectF filled = track.adjusted(1, 1, -1, -1);
    filled.setWidth(filled.width() * level);
    painter->setPen(Qt::NoPen);
    painter->setBrush(QColor(0x4f, 0x86, 0xc6));
    painter->drawRect(filled);
    painter->restore();
}
