#ifndef QTX_BAR_SUMMARY_KEY_H
#define QTX_BAR_SUMMARY_KEY_H

#include <QtGlobal>

// What joins bars into one summary, and the order summaries are handed out in:
// redirected bars first, then ascending entity type, region, floor, bar level and
// diameter id.
struct BarSummaryKey {
    bool redirected = false;
    int entTypeId = 0;
    int regionId = 0;
    int floorId = 0;
    int barLevel = 0;
    int diameterId = 0;

    bool operator<(const BarSummaryKey& other) const;
    bool operator==(const BarSummaryKey& other) const;
};

// Bars are joined through a hash (one lookup per bar) and ordered once at the end.
uint qHash(const BarSummaryKey& key, uint seed = 0);

#endif
