// The bitmap of an "image" curve: a QImage inside the core's opaque picture handle.
#pragma once

#include "Value.h"

#include <QImage>

class QtPicture : public orvane::Picture {
public:
    explicit QtPicture(QImage image) : _image(std::move(image)) {}

    static orvane::PicturePtr fromImage(const QImage& image) { return std::make_shared<QtPicture>(image); }
    // The QImage behind a picture, or a null image for a picture that did not come from Qt.
    static QImage imageOf(const orvane::Picture* picture);

    const QImage& image() const { return _image; }
    // In view units: a high-resolution image counts by its device-independent size.
    double width() const override { return _image.width() / _image.devicePixelRatio(); }
    double height() const override { return _image.height() / _image.devicePixelRatio(); }

private:
    QImage _image;
};
