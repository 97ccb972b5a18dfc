// The civil element hierarchy through its listing exports, and the rebar listings
// of a project without rebar.
#include "ExportTest.h"

#include <functional>

using namespace fixture;

namespace {

CivilElement el(int id, int type, const char* typeName, int region, const char* regionName, int floor,
                const char* floorName, const char* name)
{
    return {id,
            type,
            QString::fromUtf8(typeName),
            region,
            QString::fromUtf8(regionName),
            floor,
            QString::fromUtf8(floorName),
            QString::fromUtf8(name)};
}

struct Query {
    const char* call;
    // Takes the library as an argument because the queries are built before their project is open.
    std::function<const char*(ExportLibrary&)> ask;
    const char* expected;
};

struct ListingCase {
    const char* name;
    QString version;
    ElementOrder order;
    QList<CivilElement> elements;
    std::vector<Query> queries;
};

Query types(const char* expected)
{
    return {"types", [](ExportLibrary& l) { return l.getCVQALLEntType(); }, expected};
}
Query regions(int t, const char* expected)
{
    return {"regions", [=](ExportLibrary& l) { return l.getCVQALLRegion(t); }, expected};
}
Query floors(int t, int r, const char* expected)
{
    return {"floors", [=](ExportLibrary& l) { return l.getCVQAllFloor(t, r); }, expected};
}
Query elements(int t, int r, int f, const char* expected)
{
    return {"elements", [=](ExportLibrary& l) { return l.getCVQAllEnt(t, r, f); }, expected};
}

class CivilListingTest : public ExportTest {};

} // namespace

TEST_F(CivilListingTest, Listings)
{
    const std::vector<ListingCase> cases = {
        {"members ordered by key text: 1, 12, 3",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(5, 3, "Slab", 1, "North", 1, "1F", "B-1"), el(6, 12, "Stair", 1, "North", 1, "1F", "LT-1"),
          el(7, 1, "Wall", 1, "North", 1, "1F", "Q-1")},
         {types("{\"1\":\"Wall\",\"12\":\"Stair\",\"3\":\"Slab\"}")}},
        {"a full walk down one branch",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(10, 1, "Wall", 1, "North", 3, "1F", "Q-1"), el(11, 1, "Wall", 1, "North", 3, "1F", "Q-2"),
          el(12, 1, "Wall", 1, "North", 4, "2F", "Q-3"), el(13, 1, "Wall", 2, "South", 3, "1F", "Q-4")},
         {types("{\"1\":\"Wall\"}"), regions(1, "{\"1\":\"North\",\"2\":\"South\"}"),
          floors(1, 1, "{\"3\":\"1F\",\"4\":\"2F\"}"), floors(1, 2, "{\"3\":\"1F\"}"),
          elements(1, 1, 3, "{\"10\":\"Q-1\",\"11\":\"Q-2\"}"), elements(1, 1, 4, "{\"12\":\"Q-3\"}"),
          elements(1, 2, 3, "{\"13\":\"Q-4\"}")}},
        {"what the hierarchy does not hold is the empty text, not {}",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(10, 1, "Wall", 1, "North", 3, "1F", "Q-1")},
         {regions(2, ""), floors(2, 1, ""), floors(1, 2, ""), elements(1, 1, 4, ""), elements(1, 2, 3, ""),
          elements(2, 1, 3, ""), regions(-1, ""), elements(0, 0, 0, "")}},
        {"the same region id under two types is two regions, each named by its first element",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(1, 1, "Wall", 7, "East", 1, "1F", "Q-1"), el(2, 2, "Column", 7, "West", 1, "1F", "KZ-1"),
          el(3, 1, "Wall", 7, "Renamed", 2, "2F", "Q-2")},
         {regions(1, "{\"7\":\"East\"}"), regions(2, "{\"7\":\"West\"}"), floors(1, 7, "{\"1\":\"1F\",\"2\":\"2F\"}"),
          floors(2, 7, "{\"1\":\"1F\"}")}},
        {"the first element names each node",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "a"), el(2, 1, "Other wall", 1, "Other north", 1, "Other 1F", "b")},
         {types("{\"1\":\"Wall\"}"), regions(1, "{\"1\":\"North\"}"), floors(1, 1, "{\"1\":\"1F\"}"),
          elements(1, 1, 1, "{\"1\":\"a\",\"2\":\"b\"}")}},
        {"two elements of one floor with one id: one member, named by the later",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(9, 1, "Wall", 1, "North", 1, "1F", "earlier"), el(9, 1, "Wall", 1, "North", 1, "1F", "later")},
         {elements(1, 1, 1, "{\"9\":\"later\"}")}},
        {"one element id on two floors stays on both",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(9, 1, "Wall", 1, "North", 1, "1F", "one"), el(9, 1, "Wall", 1, "North", 2, "2F", "two")},
         {elements(1, 1, 1, "{\"9\":\"one\"}"), elements(1, 1, 2, "{\"9\":\"two\"}")}},
        {"negative and large ids",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(-5, -1, "Neg", 2147483647, "Max", -2147483647 - 1, "Min", "n")},
         {types("{\"-1\":\"Neg\"}"), regions(-1, "{\"2147483647\":\"Max\"}"),
          floors(-1, 2147483647, "{\"-2147483648\":\"Min\"}"),
          elements(-1, 2147483647, -2147483647 - 1, "{\"-5\":\"n\"}")}},
        {"names with quotes, backslashes and control characters",
         QStringLiteral("1195"),
         ElementOrder::Since1178,
         {el(1, 1, "A \"quoted\" \\ name\t", 1, "N", 1, "F", "x/y")},
         {types("{\"1\":\"A \\\"quoted\\\" \\\\ name\\t\"}"), elements(1, 1, 1, "{\"1\":\"x/y\"}")}},
        // The version is compared as text with "1178".
        {"version 1178 reads the newer element order",
         QStringLiteral("1178"),
         ElementOrder::Since1178,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "new")},
         {elements(1, 1, 1, "{\"1\":\"new\"}")}},
        {"version 999 counts as newer as text",
         QStringLiteral("999"),
         ElementOrder::Since1178,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "new")},
         {elements(1, 1, 1, "{\"1\":\"new\"}")}},
        {"version 1177 reads the earlier order",
         QStringLiteral("1177"),
         ElementOrder::Earlier,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "old")},
         {elements(1, 1, 1, "{\"1\":\"old\"}")}},
        {"version 10000 counts as earlier as text",
         QStringLiteral("10000"),
         ElementOrder::Earlier,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "old")},
         {elements(1, 1, 1, "{\"1\":\"old\"}")}},
        {"no version reads the earlier order",
         QString(),
         ElementOrder::Earlier,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "old")},
         {elements(1, 1, 1, "{\"1\":\"old\"}")}},
        {"an empty version text reads the earlier order",
         QStringLiteral(""),
         ElementOrder::Earlier,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "old")},
         {elements(1, 1, 1, "{\"1\":\"old\"}")}},
        {"the earlier order under a newer version is not read",
         QStringLiteral("1195"),
         ElementOrder::Earlier,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "old")},
         {types("{}")}},
        {"the newer order under an earlier version is not read",
         QStringLiteral("1100"),
         ElementOrder::Since1178,
         {el(1, 1, "Wall", 1, "North", 1, "1F", "new")},
         {types("{}")}},
        {"no elements", QStringLiteral("1195"), ElementOrder::Since1178, {}, {types("{}"), regions(1, "")}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.name);
        open(civilProject(c.version, c.order, c.elements));
        for (const Query& q : c.queries)
            EXPECT_STREQ(q.ask(lib()), q.expected) << q.call;
        lib().unload();
    }
}

// The quantity getters answer for every floor that exists, and the empty text for
// any other.
TEST_F(CivilListingTest, QuantityGettersFollowTheHierarchy)
{
    open(
        civilProject(QStringLiteral("1195"), ElementOrder::Since1178, {el(10, 1, "Wall", 1, "North", 3, "1F", "Q-1")}));
    const std::vector<std::pair<const char*, QtxText3Fn>> getters = {
        {"getCVQBQWorkQty", lib().getCVQBQWorkQty},
        {"getCVQNormWorkQty", lib().getCVQNormWorkQty},
        {"getCVQReportQty", lib().getCVQReportQty},
    };
    for (const auto& g : getters) {
        EXPECT_STREQ(g.second(1, 1, 3), "{\"value\":[]}") << g.first;
        EXPECT_STREQ(g.second(1, 1, 4), "") << g.first;
        EXPECT_STREQ(g.second(1, 2, 3), "") << g.first;
        EXPECT_STREQ(g.second(2, 1, 3), "") << g.first;
    }
}

// Missing service databases and tables leave an empty service that still answers.
TEST_F(CivilListingTest, MissingDatabasesAndTables)
{
    const struct {
        const char* name;
        ProjectBuilder project;
    } cases[] = {
        {"no Quantity.KDB",
         ProjectBuilder().addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))},
        {"Quantity.KDB without the element table",
         ProjectBuilder()
             .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
             .addDatabase(QStringLiteral("Quantity.KDB"),
                          database({table(QStringLiteral("Other"), {field(QStringLiteral("ID"), QStringLiteral("int"))},
                                          rows({QJsonArray{1}}))}))},
        {"BarInfoData.KDB that is empty",
         ProjectBuilder()
             .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
             .addDatabase(QStringLiteral("BarInfoData.KDB"), database({}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open(c.project);
        EXPECT_STREQ(lib().getCVQALLEntType(), "{}");
        EXPECT_STREQ(lib().getCVQALLRegion(1), "");
        EXPECT_STREQ(lib().getCVQAllFloor(1, 1), "");
        EXPECT_STREQ(lib().getCVQAllEnt(1, 1, 3), "");
        EXPECT_STREQ(lib().getRBQALLEntType(), "{}");
        EXPECT_STREQ(lib().getRBQALLRegion(1), "");
        EXPECT_STREQ(lib().getRBQAllFloor(1, 1), "");
        EXPECT_STREQ(lib().getRBQAllEnt(1, 1, 3), "");
        EXPECT_STREQ(lib().getRBQExportQty(1, 1, 3), "");
        lib().unload();
    }
}
