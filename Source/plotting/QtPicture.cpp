/*
 * Gets the QImage back from an opaque picture handle by checked downcast.
 */
#include "QtPicture.h"

QImage QtPicture::imageOf(const orvane::Picture* picture) {
    const auto* p = dynamic_cast<const QtPicture*>(picture);
    return p ? p->image() : QImage();
}
