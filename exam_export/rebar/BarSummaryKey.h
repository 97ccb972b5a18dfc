#ifndef QTX_BAR_SUMMARY_KEY_H
#define QTX_BAR_SUMMARY_KEY_H

#include <QtGlobal>

// What joins one floor's bars into one summary, and the order of a floor's summaries:
// redirected bars first, then ascending bar level and diameter id. The owner's entity
// type, region and floor complete the key: each floor sums only its own bars.
struct BarSummaryKey {
    bool redirected = false;
    int barLevel = 0;
    int diameterId = 0;

    bool operator<(const BarSummaryKey& other) const;
    bool operator==(const BarSummaryKey& other) const;
};

// Bars are joined through a hash (one lookup per bar) and ordered once at the end.
uint qHash(const BarSummaryKey& key, uint seed = 0);

#endif
