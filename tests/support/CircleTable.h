#pragma once

// The circle figure's worked examples: for each radius around (200,200), how many steps it takes and
// the four points of its first and last step.

#include <QList>
#include <QPoint>
#include <QTest>

namespace twolink::testing {

inline void AddCircleTableRows()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QList<QPoint>>("firstStep");
    QTest::addColumn<QList<QPoint>>("lastStep");
    QTest::newRow("radius 80") << 80 << 57
                               << QList<QPoint> { { 201, 120 }, { 120, 199 }, { 199, 280 }, { 280, 201 } }
                               << QList<QPoint> { { 257, 144 }, { 144, 143 }, { 143, 256 }, { 256, 257 } };
    QTest::newRow("radius 1") << 1 << 1
                              << QList<QPoint> { { 201, 200 }, { 200, 199 }, { 199, 200 }, { 200, 201 } }
                              << QList<QPoint> { { 201, 200 }, { 200, 199 }, { 199, 200 }, { 200, 201 } };
    QTest::newRow("radius 0") << 0 << 0 << QList<QPoint> {} << QList<QPoint> {};
}

} // namespace twolink::testing
