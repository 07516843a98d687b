// A colour well: a small button showing a colour; clicking it opens the colour dialog, and the colour
// chosen there becomes the well's. Not stored in any document file.
#pragma once

#include "Value.h"

#include <QColor>
#include <QToolButton>

class ColorWell : public QToolButton {
    Q_OBJECT

public:
    explicit ColorWell(QWidget* parent = nullptr);

    QColor color() const { return _color; }
    void setColor(const QColor& color);
    // The colour as plot code and plot records hold it.
    orvane::Color plotColor() const;

    // Opens the colour dialog (window-modal); returns at once.
    void chooseColor();

signals:
    // The user chose another colour.
    void colorChanged(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor _color = Qt::black;
};
