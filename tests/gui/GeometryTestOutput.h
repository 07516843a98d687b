// Readable QCOMPARE failures for rectangles and points.
#pragma once

#include "Geometry.h"

#include <QString>
#include <QTest>

namespace orvane {
inline char* toString(const Rect& r) {
    return QTest::toString(
        QString("(%1, %2, %3, %4)").arg(r.minX()).arg(r.minY()).arg(r.width()).arg(r.height()));
}
inline char* toString(const Point& p) {
    return QTest::toString(QString("(%1, %2)").arg(p.x).arg(p.y));
}
} // namespace orvane
