// Listings against Qt's own objects: members keyed by ids in decimal come out in Qt's key
// order, and a later member with the same key replaces the earlier value.
#include "CompactJsonWriter.h"
#include "IdListing.h"
#include "QtJsonText.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <deque>
#include <random>

namespace {

TEST(IdListingTest, MembersComeOutAsQtObjectsWriteThem)
{
    // Worked orders: ids 3, 1, 12, 100, 2 come out as 1, 100, 12, 2, 3, and the negative case as
    // -1, -12, -2147483648, 0, 5, because '-' sorts before the digits. With 7 added three times,
    // "third" is written once, ahead of 70.
    const struct {
        const char* title;
        std::vector<std::pair<int, const char*>> members;
    } cases[] = {
        {"empty", {}},
        {"text order, not number order", {{3, "c"}, {1, "a"}, {12, "b"}, {100, "d"}, {2, "e"}}},
        {"negative ids before the digits", {{5, "a"}, {-1, "b"}, {-12, "c"}, {0, "d"}, {-2147483647 - 1, "e"}}},
        {"a later member replaces the value in its place", {{7, "first"}, {70, "x"}, {7, "second"}, {7, "third"}}},
        {"names are escaped", {{1, "a\"b\\c"}, {2, "line\nfeed"}, {3, "\xe5\xa2\x99"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The listing keeps the address of each name until write(). A deque leaves its elements in
        // place when it grows at the end; a vector could move them and leave those addresses
        // dangling.
        std::deque<QString> names;
        IdListing listing;
        QJsonObject expected;
        for (const auto& m : c.members) {
            names.push_back(QString::fromUtf8(m.second));
            listing.add(m.first, names.back());
            expected.insert(QString::number(m.first, 10), names.back());
        }
        CompactJsonWriter out;
        listing.write(out);
        expectSame(qtText(expected), out.take());
    }
}

TEST(IdListingTest, RandomListingsMatchQtObjects)
{
    std::mt19937_64 rng(23);
    for (int round = 0; round < 300; ++round) {
        std::deque<QString> names;
        IdListing listing;
        QJsonObject expected;
        // From 0 to 39 members, so empty listings occur too.
        const int members = static_cast<int>(rng() % 40);
        // Few distinct ids in some rounds, so keys repeat.
        const int spread = round % 3 == 0 ? 8 : 1 << (rng() % 31);
        for (int i = 0; i < members; ++i) {
            // Ids run from -spread to spread - 1. A spread of 8 gives 16 ids, so more than 16
            // members must repeat one. The largest spread, 2^30, doubles to 2^31, which fits only
            // because the product is unsigned.
            const int id = static_cast<int>(rng() % (2u * unsigned(spread))) - spread;
            names.push_back(QStringLiteral("n%1-%2").arg(round).arg(i));
            listing.add(id, names.back());
            expected.insert(QString::number(id, 10), names.back());
        }
        SCOPED_TRACE(round);
        CompactJsonWriter out;
        listing.write(out);
        expectSame(qtText(expected), out.take());
    }
}

} // namespace
