/*
 * Fills a Qt Test data table with targets and the angle texts expected for each, so it belongs in
 * a test's _data function. The angles are degrees measured with y upwards, and the third is the
 * first less the second, plus 360 if negative: 40.97 - 289.98 + 360 = 110.99.
 */
#pragma once

// The arm's worked examples: for each target, the texts the three angle panels receive.

#include "support/MetaTypes.h"

#include <QTest>

namespace twolink::testing {

inline void AddArmTableRows()
{
    QTest::addColumn<TPoint>("target");
    QTest::addColumn<QString>("memo1");
    QTest::addColumn<QString>("memo2");
    QTest::addColumn<QString>("memo4");
    // The elbow's whole pixel decides the digits: (276,134) lies 76 across and 66 up from the base
    // at (200,200), and atan(66/76) is 40.97. Rounding 275.5 down to 275 would give 41.35.
    QTest::newRow("level right, 275.5 ties to 276") << TPoint { 300, 200 } << "40.9717363803319"
                                                    << "289.983106441894"
                                                    << "110.988629938438";
    QTest::newRow("level left, 124.5 ties to 124") << TPoint { 100, 200 } << "220.971736174652"
                                                   << "109.983106647574"
                                                   << "110.988629527078";
    // The target lies at 90 degrees and the first link at 130.97, so the elbow stays
    // counterclockwise of the target, as in the other rows.
    QTest::newRow("above the base takes Elbow2") << TPoint { 200, 100 } << "130.971736483172"
                                                 << "19.983106544734"
                                                 << "110.988629938438";
    QTest::newRow("below the base takes Elbow1") << TPoint { 200, 300 } << "310.971736277492"
                                                 << "199.983106339054"
                                                 << "110.988629938438";
    QTest::newRow("general") << TPoint { 250, 120 } << "100.407711427223"
                             << "345.173520012703"
                             << "115.23419141452";
    QTest::newRow("lower left") << TPoint { 150, 250 } << "269.427061198822"
                                << "134.421274587991"
                                << "135.005786610831";
    QTest::newRow("near the outer limit") << TPoint { 369, 200 } << "5.14276456376071"
                                          << "352.568592020336"
                                          << "12.5741725434248";
    QTest::newRow("near the inner limit") << TPoint { 231, 200 } << "12.0947570908324"
                                          << "197.402703945562"
                                          << "174.692053145271";
}

} // namespace twolink::testing
