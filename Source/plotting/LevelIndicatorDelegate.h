// Paints a number from 0 to 1 as a level: a bar filled that part of the cell's width. A cell whose value
// is not a number is drawn as plain text.
#pragma once

#include <QStyledItemDelegate>

class LevelIndicatorDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The part of the cell the level fills, from 0 to 1, or a negative number for a cell without a level.
    static double levelOf(const QModelIndex& index);
};
