#ifndef QTX_BAR_SUMMARY_H
#define QTX_BAR_SUMMARY_H

#include "BarSummaryKey.h"
#include "ElementPlace.h"

#include <QString>
#include <QtGlobal>

class CompactJsonWriter;
class MemberRuns;

// The summed bars of one floor, bar level and diameter id. The key joins and orders a
// floor's summaries; diameter and place (names included) are those of the first bar summed
// and its owner.
struct BarSummary {
    BarSummaryKey key;
    ElementPlace place;
    double diameter = 0.0;
    double totalWeight = 0.0;
    // 64 bits: the product of two element factors, summed over many bars, outgrows an int.
    qint64 count = 0;

    // The eight members a floor's summary item has in the rebar quantities, in the
    // order Qt keeps them.
    // Runs of members come from runs when the item before wrote them alike.
    void writeJson(CompactJsonWriter& out, MemberRuns& runs) const;
    // Its texts are kept once for many summaries (names): nothing to ask for.
    void prefetch() const {}
};

#endif
