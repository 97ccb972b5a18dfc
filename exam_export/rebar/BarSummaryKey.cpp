/*
 * Gives the key its two uses: equality and hash find a bar's summary while summing, the order
 * sorts a floor's summaries afterwards.
 */
#include "BarSummaryKey.h"

#include <QHashFunctions>
#include <tuple>

bool BarSummaryKey::operator<(const BarSummaryKey& o) const
{
    // A set flag sorts first, so the flag takes part inverted.
    return std::make_tuple(!redirected, barLevel, diameterId)
           < std::make_tuple(!o.redirected, o.barLevel, o.diameterId);
}

bool BarSummaryKey::operator==(const BarSummaryKey& o) const
{
    return redirected == o.redirected && barLevel == o.barLevel && diameterId == o.diameterId;
}

uint qHash(const BarSummaryKey& key, uint seed)
{
    // The same three fields that equality compares, so equal keys hash alike.
    const int parts[] = {key.redirected ? 1 : 0, key.barLevel, key.diameterId};
    for (int part : parts)
        seed ^= ::qHash(part) + 0x9e3779b9u + (seed << 6) + (seed >> 2);
    return seed;
}
