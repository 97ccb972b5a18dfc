// The civil quantity items written with the compact writer against Qt's own objects: the
// members of every item must come out as QJsonDocument would write them.
#include "CompactJsonWriter.h"
#include "MemberRuns.h"
#include "QtJsonText.h"
#include "ReportQtyItem.h"
#include "WorkQtyGroup.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Texts the random items are made of: every class of character the writer treats
// differently.
QString randomText(std::mt19937_64& rng)
{
    // Units are drawn one by one, so the surrogates 0xd83d and 0xde00 mostly stand alone and only
    // by chance meet as a valid pair. In the same way '%' and '1' can form "%1", which
    // QString::arg would take for a placeholder.
    static const char16_t pieces[] = {u'a', u'Z', u'0', u'-', u'%',   u'1',   u'"',   u'\\',  u'/',   u'\n', u'\t',
                                      0x01, 0x1f, 0x7f, 0xe9, 0x4e00, 0x5c42, 0xff21, 0xd83d, 0xde00, 0xfffe};
    // Zero to eight units; at zero nothing is appended, so the null QString is tried as well.
    const int length = static_cast<int>(rng() % 9);
    QString s;
    for (int i = 0; i < length; ++i)
        s.append(QChar(pieces[rng() % (sizeof pieces / sizeof pieces[0])]));
    return s;
}

// Mixes four kinds of number so that both plain and exponent notation, zero, negatives and long
// fractions turn up.
double randomQuantity(std::mt19937_64& rng)
{
    switch (rng() % 4) {
    case 0: return static_cast<double>(rng() % 1000000) / 1000.0;
    case 1: return static_cast<double>(rng() % 50);
    // A draw of 123 becomes 12.3 and then about 1.23e-05 or 1.23e19, magnitudes far from those of
    // the other cases.
    case 2: return (static_cast<double>(rng() % 1000) / 10.0) * ((rng() % 2) ? 1e-6 : 1e18);
    // Ranges from about -333333.33 to 333333; most thirds have no finite binary form, so they need
    // all the digits a double can give.
    default: return (static_cast<double>(rng() % 2000000) - 1000000.0) / 3.0;
    }
}

// The shift varies the number of digits: without it nearly every id would have nine or ten. For
// example 1000000000 shifted by 20 gives 953.
int randomId(std::mt19937_64& rng)
{
    // The subtraction is done in 64 bits, so the draws 0 to 4294967295 map onto exactly the range
    // of int. The cast binds before the shift, so a negative id stays negative where the shift is
    // arithmetic, ending at -1 for a shift of 31.
    return static_cast<int>(static_cast<qint64>(rng() % 4294967296ULL) - 2147483648LL) >> (rng() % 32);
}

// Wraps the items in the {"value":[...]} object that the expected Qt text has too; Item needs only
// a writeJson taking the writer and the runs.
template <typename Item>
QByteArray writtenAnswer(const std::vector<Item>& items)
{
    CompactJsonWriter w;
    w.beginObject();
    w.key(QLatin1String("value"));
    w.beginArray();
    // One object serves all items of an answer, since an item may reuse what the one before it
    // wrote. It must not outlive the answer, as the next one goes into another writer.
    MemberRuns runs;
    for (const Item& item : items)
        item.writeJson(w, runs);
    w.endArray();
    w.endObject();
    return w.take();
}

TEST(CompactJsonWriterTest, RandomWorkGroupsMatchQtObjects)
{
    // The fixed seed makes the engine give the same sequence on each run, so a failing answer
    // fails again under the same index.
    std::mt19937_64 rng(7);
    for (int answer = 0; answer < 200; ++answer) {
        // Zero to eleven groups; zero checks the empty array.
        std::vector<WorkQtyGroup> groups(rng() % 12);
        QJsonArray expected;
        for (WorkQtyGroup& g : groups) {
            g.elementId = randomId(rng);
            g.place.entTypeId = randomId(rng);
            g.place.regionId = randomId(rng);
            g.place.floorId = randomId(rng);
            g.elementName = randomText(rng);
            g.place.entTypeName = randomText(rng);
            g.place.regionName = randomText(rng);
            g.place.floorName = randomText(rng);
            g.code = randomText(rng);
            g.description = randomText(rng);
            // Counts take the whole int range here, negatives included, because only their writing
            // is tested.
            g.count = randomId(rng);
            g.quantity = randomQuantity(rng);
            // Inserted in no particular order: Qt sorts the members itself.
            QJsonObject o;
            o.insert(QStringLiteral("nEdoCount"), g.count);
            o.insert(QStringLiteral("dQuantity"), g.quantity);
            o.insert(QStringLiteral("ElementID"), g.elementId);
            // A work group names this id ElementTypeID, while a report item names the same place
            // field EntTypeID.
            o.insert(QStringLiteral("ElementTypeID"), g.place.entTypeId);
            o.insert(QStringLiteral("RegionID"), g.place.regionId);
            o.insert(QStringLiteral("FloorID"), g.place.floorId);
            o.insert(QStringLiteral("ElementName"), g.elementName);
            o.insert(QStringLiteral("EntTypeName"), g.place.entTypeName);
            o.insert(QStringLiteral("RegionName"), g.place.regionName);
            o.insert(QStringLiteral("FloorName"), g.place.floorName);
            o.insert(QStringLiteral("Code"), g.code);
            o.insert(QStringLiteral("Description"), g.description);
            expected.append(o);
        }
        // Adds the index of the answer to a failure message, which would otherwise not tell which
        // of the 200 rounds failed.
        SCOPED_TRACE(answer);
        expectSame(qtText(QJsonObject{{QStringLiteral("value"), expected}}), writtenAnswer(groups));
    }
}

TEST(CompactJsonWriterTest, RandomReportItemsMatchQtObjects)
{
    std::mt19937_64 rng(11);
    for (int answer = 0; answer < 200; ++answer) {
        std::vector<ReportQtyItem> items(rng() % 12);
        QJsonArray expected;
        for (ReportQtyItem& r : items) {
            r.place.entTypeId = randomId(rng);
            r.place.regionId = randomId(rng);
            r.place.floorId = randomId(rng);
            r.place.entTypeName = randomText(rng);
            r.place.regionName = randomText(rng);
            r.place.floorName = randomText(rng);
            r.count = randomId(rng);
            r.qtyCode = randomText(rng);
            r.quantity = randomQuantity(rng);
            r.unit = randomText(rng);
            QJsonObject o;
            o.insert(QStringLiteral("sUnit"), r.unit);
            o.insert(QStringLiteral("nEdoCount"), r.count);
            o.insert(QStringLiteral("dQuantity"), r.quantity);
            o.insert(QStringLiteral("EntTypeID"), r.place.entTypeId);
            o.insert(QStringLiteral("RegionID"), r.place.regionId);
            o.insert(QStringLiteral("FloorID"), r.place.floorId);
            o.insert(QStringLiteral("EntTypeName"), r.place.entTypeName);
            o.insert(QStringLiteral("RegionName"), r.place.regionName);
            o.insert(QStringLiteral("FloorName"), r.place.floorName);
            o.insert(QStringLiteral("QtyCode"), r.qtyCode);
            expected.append(o);
        }
        SCOPED_TRACE(answer);
        expectSame(qtText(QJsonObject{{QStringLiteral("value"), expected}}), writtenAnswer(items));
    }
}

// Items of one floor mostly share their element's place: the place members of an item are
// then copied from the item before. Runs of one place, a place of equal texts that are not
// the same copies, and places that differ in one number or one name must all come out as Qt
// writes them.
TEST(CompactJsonWriterTest, ItemsSharingTheirPlaceMatchQtObjects)
{
    ElementPlace wall{1, 2, 3, QStringLiteral("Wall"), QStringLiteral("North"), QStringLiteral("1F")};
    // fromUtf8 allocates new text, so these names equal those of wall but lie in other buffers;
    // copies of wall share its buffers.
    ElementPlace wallCopy{1, 2, 3, QString::fromUtf8("Wall"), QString::fromUtf8("North"), QString::fromUtf8("1F")};
    ElementPlace otherFloor = wall;
    otherFloor.floorId = 4;
    ElementPlace otherName = wall;
    otherName.regionName = QStringLiteral("South");
    // The order matters, as each entry is written after its neighbour: a run of wall, equal texts
    // in other buffers and back, a changed number and its repeat, then a step changing both floor
    // number and region name, and last one changing the region name alone.
    const ElementPlace* places[] = {&wall, &wall, &wall, &wallCopy, &wall, &otherFloor, &otherFloor, &otherName, &wall};

    std::vector<ReportQtyItem> items;
    std::vector<WorkQtyGroup> groups;
    QJsonArray expectedItems, expectedGroups;
    int n = 0;
    for (const ElementPlace* p : places) {
        // The count is left alone, so the expected nEdoCount of 1 also pins the default of the
        // type.
        ReportQtyItem r;
        r.place = *p;
        r.qtyCode = QStringLiteral("TJ");
        // Raises n before the group below uses it: the first pair gets quantity 0.5 and element id
        // 1, the ninth 4.5 and 9.
        r.quantity = 0.5 * ++n;
        r.unit = QStringLiteral("m3");
        items.push_back(r);
        expectedItems.append(QJsonObject{{QStringLiteral("EntTypeID"), p->entTypeId},
                                         {QStringLiteral("EntTypeName"), p->entTypeName},
                                         {QStringLiteral("FloorID"), p->floorId},
                                         {QStringLiteral("FloorName"), p->floorName},
                                         {QStringLiteral("QtyCode"), r.qtyCode},
                                         {QStringLiteral("RegionID"), p->regionId},
                                         {QStringLiteral("RegionName"), p->regionName},
                                         {QStringLiteral("dQuantity"), r.quantity},
                                         {QStringLiteral("nEdoCount"), 1},
                                         {QStringLiteral("sUnit"), r.unit}});
        WorkQtyGroup g;
        g.elementId = n;
        g.place = *p;
        g.elementName = QStringLiteral("E%1").arg(n);
        g.code = QStringLiteral("C");
        g.description = QStringLiteral("D");
        // Whole quantities must come out without a fraction, 1 and not 1.0, as Qt writes them.
        g.quantity = n;
        groups.push_back(g);
        expectedGroups.append(QJsonObject{{QStringLiteral("Code"), g.code},
                                          {QStringLiteral("Description"), g.description},
                                          {QStringLiteral("ElementID"), g.elementId},
                                          {QStringLiteral("ElementName"), g.elementName},
                                          {QStringLiteral("ElementTypeID"), p->entTypeId},
                                          {QStringLiteral("EntTypeName"), p->entTypeName},
                                          {QStringLiteral("FloorID"), p->floorId},
                                          {QStringLiteral("FloorName"), p->floorName},
                                          {QStringLiteral("RegionID"), p->regionId},
                                          {QStringLiteral("RegionName"), p->regionName},
                                          {QStringLiteral("dQuantity"), g.quantity},
                                          {QStringLiteral("nEdoCount"), 1}});
    }
    expectSame(qtText(QJsonObject{{QStringLiteral("value"), expectedItems}}), writtenAnswer(items));
    expectSame(qtText(QJsonObject{{QStringLiteral("value"), expectedGroups}}), writtenAnswer(groups));
}

TEST(CompactJsonWriterTest, LargeAnswerGrowsWithoutLosingText)
{
    // Far beyond the first reservation, so the buffer moves many times while written.
    std::vector<ReportQtyItem> items(5000);
    QJsonArray expected;
    for (int i = 0; i < 5000; ++i) {
        // The number makes each text unique, so a lost or misplaced piece shows up; the added
        // character takes three bytes in UTF-8, so the output needs more bytes than the text has
        // characters.
        items[i].qtyCode = QString::number(i) + QString::fromUtf8("\xe4\xb8\x80");
        // Eighths are exact in binary and end after at most three decimals, such as 624.875 for
        // the last item.
        items[i].quantity = i / 8.0;
        // The other fields keep their defaults, so all 5000 items have equal places, and what is
        // reused from the item before must survive each move of the buffer.
        expected.append(QJsonObject{{QStringLiteral("EntTypeID"), 0},
                                    {QStringLiteral("RegionID"), 0},
                                    {QStringLiteral("FloorID"), 0},
                                    {QStringLiteral("EntTypeName"), QString()},
                                    {QStringLiteral("RegionName"), QString()},
                                    {QStringLiteral("FloorName"), QString()},
                                    {QStringLiteral("nEdoCount"), 1},
                                    {QStringLiteral("QtyCode"), items[i].qtyCode},
                                    {QStringLiteral("dQuantity"), items[i].quantity},
                                    {QStringLiteral("sUnit"), QString()}});
    }
    expectSame(qtText(QJsonObject{{QStringLiteral("value"), expected}}), writtenAnswer(items));
}

} // namespace
