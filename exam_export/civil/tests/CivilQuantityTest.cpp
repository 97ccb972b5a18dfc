// Civil work and report quantities through the C exports, on projects built with
// kdb-tool. Every expectation is the exact text a host receives.
#include "CivilQuantityTables.h"
#include "ExportTest.h"

#include <QDir>

#include <algorithm>
#include <functional>
#include <vector>

using namespace fixture;

namespace {

// The elements the cases place their rows on.
const CivilElement E9{
    9, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-0")};
// The element used by default: type 1, region 1, floor 3. E9 shares this place, so only id and
// name tell the two apart, which is what a test of their order needs.
const CivilElement E10{
    10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-1")};
// Same type and region as E10 but on floor 4, so a query by floor shows which of the two elements
// a group was placed with.
const CivilElement E20{
    20, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 4, QStringLiteral("2F"), QStringLiteral("Q-3")};
// Same region and floor as E10 but of type 2, so the first argument of a query alone decides
// between them.
const CivilElement E30{
    30, 2, QStringLiteral("Column"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("KZ-1")};

// One call of the library and the text it must return. The call is kept as a function and made
// only in check(), after the case's project has been opened, so a case can list its queries before
// any project exists.
struct Query {
    // Printed when the comparison fails, since the function object itself cannot say which export
    // it calls.
    const char* call;
    std::function<const char*(ExportLibrary&)> ask;
    // Not owned: the text must outlive the run of check(). String literals do; a text built at run
    // time needs a named variable in the test, as codeUnitOrder is.
    const char* expected;
};

// Takes no place, as the types are the top level of the hierarchy. With no elements loaded the
// expected answer is the empty object "{}", unlike the lower levels, which answer the empty text
// for a place that does not exist.
Query types(const char* expected)
{
    return {"getCVQALLEntType", [](ExportLibrary& l) { return l.getCVQALLEntType(); }, expected};
}
Query regions(int t, const char* expected)
{
    return {"getCVQALLRegion", [=](ExportLibrary& l) { return l.getCVQALLRegion(t); }, expected};
}
// The numbers are the ids of element type, region and floor, in that order, here and in bq(),
// norm() and report(): (1, 1, 3) is E10's place and (2, 1, 3) is E30's.
Query elements(int t, int r, int f, const char* expected)
{
    // The ids are captured by value because the function runs long after this helper has returned;
    // captured by reference they would dangle.
    return {"getCVQAllEnt", [=](ExportLibrary& l) { return l.getCVQAllEnt(t, r, f); }, expected};
}
Query bq(int t, int r, int f, const char* expected)
{
    return {"getCVQBQWorkQty", [=](ExportLibrary& l) { return l.getCVQBQWorkQty(t, r, f); }, expected};
}
Query norm(int t, int r, int f, const char* expected)
{
    return {"getCVQNormWorkQty", [=](ExportLibrary& l) { return l.getCVQNormWorkQty(t, r, f); }, expected};
}
Query report(int t, int r, int f, const char* expected)
{
    return {"getCVQReportQty", [=](ExportLibrary& l) { return l.getCVQReportQty(t, r, f); }, expected};
}

// One project and the questions put to it. Each case gets a project of its own, so ids and table
// names may repeat from case to case without meeting.
struct QuantityCase {
    const char* name;
    // Compared as text, character by character, not as a number: "999" counts as later than
    // "1195", and a null or empty version comes before all others.
    QString version;
    // Used only when quantityTables has no "ZEPLReportEnt" table; a case that brings one leaves
    // this list empty, as it would not be read.
    QList<CivilElement> elements;
    // Added to the database in this order, after the element table. A table left out here is
    // missing from the project, which is a different case from a table present with no records.
    QList<QJsonObject> quantityTables;
    std::vector<Query> queries;
};

// The answer for a floor that exists but has no item of the kind asked for. A type, region or
// floor that does not exist answers "" instead, so the two expectations must not be swapped.
const char* const kEmpty = "{\"value\":[]}";

// Runs the tables of cases below: for each case check() builds a project in memory, opens it, puts
// the queries to the library and unloads it again. A mismatch is reported without stopping, so one
// run shows every query that differs.
class CivilQuantityTest : public ExportTest {
protected:
    // "Quantity.KDB" holds the elements in the order their version stores them (unless
    // the case brings its own element table), followed by the case's tables.
    void check(const std::vector<QuantityCase>& cases)
    {
        for (const QuantityCase& c : cases) {
            // Adds the case's name to each failure below; without it a mismatch would only point
            // at the shared comparison line.
            SCOPED_TRACE(c.name);
            // Picks the order of the values in the element stream by the same text comparison the
            // versions need: "" and "1100" give Earlier, while "1178", "1195" and also "999" give
            // Since1178, as '9' sorts after '1'.
            const ElementOrder order = QString::compare(c.version, QStringLiteral("1178")) < 0
                                           ? ElementOrder::Earlier
                                           : ElementOrder::Since1178;
            QList<QJsonObject> tables;
            // A damaged element table can only be tested if the intact one is not written as well,
            // as both would carry the same name.
            const bool ownElements =
                std::any_of(c.quantityTables.begin(), c.quantityTables.end(), [](const QJsonObject& t) {
                    return t.value(QStringLiteral("name")).toString() == QLatin1String("ZEPLReportEnt");
                });
            if (!ownElements)
                tables.append(civilElementTable(c.elements, order));
            // Follows the elements, which the rows of these tables refer to by id.
            tables += c.quantityTables;
            ProjectBuilder project;
            // Holds the version, apart from the quantities, so a case can pair any version with
            // any set of tables, such as 1178 with both the newer and the older report tables.
            project.addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(c.version));
            project.addDatabase(QStringLiteral("Quantity.KDB"), database(tables));
            open(project);
            // The returned text is compared at once, while the project is still loaded, so nothing
            // here relies on how long the library keeps it.
            for (const Query& q : c.queries)
                EXPECT_STREQ(q.ask(lib()), q.expected) << q.call;
            // Must come after the last query and before the next case opens its project, so that
            // no answer can stem from the project of an earlier case.
            lib().unload();
        }
    }
};

// A JSON null, which leaves the column without a value. That is not the same as a stream of zero
// values, and the cases on the choice between columns 6 and 9 depend on the column being empty.
QJsonValue noStream()
{
    return QJsonValue(QJsonValue::Null);
}
// Takes the quantity before the unit, the reverse of reportStream(), so that the unit can default
// to "m3" and be named only in cases about units.
QJsonValue stream(const QString& code, double quantity, const QString& unit = QStringLiteral("m3"))
{
    return reportStream(code, unit, quantity);
}

} // namespace

TEST_F(CivilQuantityTest, WorkQuantities)
{
    // Rows of unknown elements must be dropped before grouping. With 99 first and 10 second under
    // one key, the group belongs to element 10 with quantity 1 and count 1; were the row of 99
    // counted, the sum would be 6 and the count 2.
    const WorkTable BQ = WorkTable::BillOfQuantities;
    // Used for the list that must stay apart from the bill of quantities, and for the sum 0.1 +
    // 0.2. That sum is expected as 0.30000000000000004, the shortest text that reads back as the
    // same double, so rounding the output would fail the case.
    const WorkTable NORM = WorkTable::Norm;
    // U+1F600 is stored as the surrogates D83D DE00 and so sorts before U+FF21 by code
    // units, though after it by code point or by UTF-8 bytes.
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    // A single code unit, FF21, which is greater than D83D, the first unit of the emoji. As code
    // points the order is reversed, 1F600 being greater than FF21, so this pair tells the two ways
    // of sorting apart.
    const QString fullwidthA = QString::fromUtf8("\xef\xbc\xa1");
    // Writes the expected item for one row on E10 with quantity 1. Only code and description vary,
    // since the case that uses it is about order alone.
    const auto groupItem = [](const QString& code, const QString& description) {
        // The keys stand in code unit order, so those with a lower-case first letter, dQuantity
        // and nEdoCount, follow RegionName. The comparison is of whole texts, and a key in another
        // place would fail it.
        return QStringLiteral("{\"Code\":\"%1\",\"Description\":\"%2\",\"ElementID\":10,\"ElementName\":\"Q-1\","
                              "\"ElementTypeID\":1,\"EntTypeName\":\"Wall\",\"FloorID\":3,\"FloorName\":\"1F\","
                              "\"RegionID\":1,\"RegionName\":\"North\",\"dQuantity\":1,\"nEdoCount\":1}")
            .arg(code, description);
    };
    // The group with code 2 is expected before the one with code 1, so the codes show the order
    // even where the local encoding cannot represent the two descriptions. The bytes are kept in a
    // named variable because the query below stores only a pointer to them, which must stay valid
    // until check() returns.
    const QByteArray codeUnitOrder =
        (QStringLiteral("{\"value\":[") + groupItem(QStringLiteral("2"), emoji) + QLatin1Char(',')
         + groupItem(QStringLiteral("1"), fullwidthA) + QStringLiteral("]}"))
            .toLocal8Bit();
    // Keys end the description with "=", which matters for order: '2' (0x32) sorts before '='
    // (0x3D), so "Wall2=3" precedes "Wall=2", and "wall=1" comes last as lower case follows upper
    // case. In the place marker case the first two rows both form "CX=%2" and merge to 1 + 2 = 3
    // with count 2, showing the first row's code X and description "C%1"; the third forms "CY=%2"
    // and stays alone with 4. Comparing code and description separately would give three groups
    // instead of two.
    check(
        {
            {"groups in UTF-16 code unit order of their keys, not by code point",
             QStringLiteral("1195"),
             {E10},
             {workTable(BQ, {{10, QStringLiteral("1"), fullwidthA, 1}, {10, QStringLiteral("2"), emoji, 1}})},
             {bq(1, 1, 3, codeUnitOrder.constData())}},
            {"three rows of one item on two floors: one group on the first row's floor, count 3",
             QStringLiteral("1195"),
             {E10, E20},
             {workTable(BQ, {{20, QStringLiteral("010"), QStringLiteral("Wall"), 1.5},
                             {10, QStringLiteral("010"), QStringLiteral("Wall"), 2.0},
                             {20, QStringLiteral("010"), QStringLiteral("Wall"), 0.25}})},
             {bq(1, 1, 4,
                 R"({"value":[{"Code":"010","Description":"Wall","ElementID":20,"ElementName":"Q-3","ElementTypeID":1,"EntTypeName":"Wall","FloorID":4,"FloorName":"2F","RegionID":1,"RegionName":"North","dQuantity":3.75,"nEdoCount":3}]})"),
              bq(1, 1, 3, kEmpty), norm(1, 1, 4, kEmpty), report(1, 1, 4, kEmpty)}},
            {"the norm table fills the norm list alone",
             QStringLiteral("1195"),
             {E10},
             {workTable(NORM, {{10, QStringLiteral("5-1"), QStringLiteral("Concrete"), 21.312}})},
             {norm(
                  1, 1, 3,
                  R"({"value":[{"Code":"5-1","Description":"Concrete","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":21.312,"nEdoCount":1}]})"),
              bq(1, 1, 3, kEmpty)}},
            {"a group crosses entity types and stays with its first element's type",
             QStringLiteral("1195"),
             {E10, E30},
             {workTable(BQ, {{30, QStringLiteral("010"), QStringLiteral("Wall"), 1},
                             {10, QStringLiteral("010"), QStringLiteral("Wall"), 1}})},
             {bq(2, 1, 3,
                 R"({"value":[{"Code":"010","Description":"Wall","ElementID":30,"ElementName":"KZ-1","ElementTypeID":2,"EntTypeName":"Column","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":2}]})"),
              bq(1, 1, 3, kEmpty)}},
            {"rows of elements the project lacks count nowhere, not even as a group's first row",
             QStringLiteral("1195"),
             {E10},
             {workTable(BQ, {{99, QStringLiteral("010"), QStringLiteral("Wall"), 5},
                             {10, QStringLiteral("010"), QStringLiteral("Wall"), 1},
                             {98, QStringLiteral("020"), QStringLiteral("Slab"), 7}})},
             {bq(1, 1, 3,
                 R"({"value":[{"Code":"010","Description":"Wall","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1}]})")}},
            {"groups in key text order: upper case first, and \"Wall2=\" before \"Wall=\"", QStringLiteral("1195"), {E10}, {workTable(BQ, {{10, QStringLiteral("1"), QStringLiteral("wall"), 1}, {10, QStringLiteral("2"), QStringLiteral("Wall"), 1}, {10, QStringLiteral("3"), QStringLiteral("Wall2"), 1}})}, {bq(1, 1, 3, R"({"value":[{"Code":"3","Description":"Wall2","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1},{"Code":"2","Description":"Wall","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1},{"Code":"1","Description":"wall","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1}]})")}},
            {"one description with two codes and one code with two descriptions are separate groups",
             QStringLiteral("1195"),
             {E10},
             {workTable(BQ, {{10, QStringLiteral("A"), QStringLiteral("x"), 1},
                             {10, QStringLiteral("B"), QStringLiteral("x"), 2},
                             {10, QStringLiteral("A"), QStringLiteral("y"), 3},
                             {10, QStringLiteral("B"), QStringLiteral("x"), 4}})},
             {bq(1, 1, 3,
                 R"({"value":[{"Code":"A","Description":"x","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1},{"Code":"B","Description":"x","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":6,"nEdoCount":2},{"Code":"A","Description":"y","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":3,"nEdoCount":1}]})")}},
            // "%1=%2" takes the description first; its own "%1" then takes the code, so
            // "C%1" with code X and "CX" with code "%2" both give the key "CX=%2".
            {"a description holding a place marker takes the code into it",
             QStringLiteral("1195"),
             {E10},
             {workTable(BQ, {{10, QStringLiteral("X"), QStringLiteral("C%1"), 1},
                             {10, QStringLiteral("%2"), QStringLiteral("CX"), 2},
                             {10, QStringLiteral("Y"), QStringLiteral("C%1"), 4}})},
             {bq(1, 1,
                 3, R"({"value":[{"Code":"X","Description":"C%1","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":3,"nEdoCount":2},{"Code":"Y","Description":"C%1","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":4,"nEdoCount":1}]})")}},
            {"sums are written as Qt writes reals: 0.1 + 0.2",
             QStringLiteral("1195"),
             {E10},
             {workTable(NORM, {{10, QStringLiteral("1"), QStringLiteral("d"), 0.1},
                               {10, QStringLiteral("1"), QStringLiteral("d"), 0.2}})},
             {norm(
                 1, 1, 3,
                 R"({"value":[{"Code":"1","Description":"d","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":0.30000000000000004,"nEdoCount":2}]})")}},
            {"a row of a repeated element id takes the element read last",
             QStringLiteral("1195"),
             {E10,
              {10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 4, QStringLiteral("2F"),
               QStringLiteral("again")}},
             {workTable(BQ, {{10, QStringLiteral("1"), QStringLiteral("d"), 1}})},
             {bq(1, 1, 4,
                 R"({"value":[{"Code":"1","Description":"d","ElementID":10,"ElementName":"again","ElementTypeID":1,"EntTypeName":"Wall","FloorID":4,"FloorName":"2F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1}]})"),
              bq(1, 1, 3, kEmpty)}},
            {"no work tables: floors answer empty lists, places that do not exist the empty text",
             QStringLiteral("1195"),
             {E10},
             {},
             {bq(1, 1, 3, kEmpty), norm(1, 1, 3, kEmpty), bq(1, 1, 4, ""), norm(2, 1, 3, ""), bq(1, 2, 3, "")}},
            {"the earlier element order under an empty version feeds the groups alike",
             QString(),
             {E10},
             {workTable(BQ, {{10, QStringLiteral("1"), QStringLiteral("d"), 1}})},
             {bq(1, 1, 3,
                 R"({"value":[{"Code":"1","Description":"d","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1}]})")}},
        });
}

// Here a group is one element with one code, so two elements with code A give two items, and
// nEdoCount stays 1 however many rows were added: 1.5 and 2.5 give 4 with count 1. Items follow
// the text of the element id, not its number: '-' sorts before the digits, and "100" comes before
// "10" and that before "1", because what follows the id in the key sorts after '0'. The unit is
// that of the row with the lowest id: rows 5 (m2) and 2 (m3) give "m3".
TEST_F(CivilQuantityTest, ReportQuantities)
{
    // A filter text that keeps its row. Only emptiness is tested: of the quantities 1, 10, 100 and
    // 1000 the second has an empty column 4 and is dropped, although its column 5 holds "P", while
    // "#" and a single blank keep theirs, which gives 1101. The filter must come before the stream
    // is read: in the case where column 5 alone sets the mode, row 1 has no stream in column 6,
    // yet it is passed over and row 2 still gives B2.
    const QString L = QStringLiteral("L*H");
    // Versions from "1195" on, compared as text, read "ReportQty"; earlier ones read
    // "BQReportQty", or "NormReportQty" if the former is missing or has no rows. In "ReportQty"
    // the record with the lowest id sets the mode for the whole table: any value in columns 4 to 6
    // means bill of quantities, with filter column 4 and stream column 6. Otherwise it is norm,
    // with filter column 7 and stream column 9, or column 6 where 9 is empty. So record 2 with
    // only norm parts decides over record 5, though 5 was inserted first, and the result is N.
    check({
        {"two rows of one element and code: one item with the sum and count 1",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("TJ"), 1.5), QString(), QString(), noStream()},
                          {2, 10, L, QString(), stream(QStringLiteral("TJ"), 2.5), QString(), QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":4,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"items in key text order: element 10 before element 9, then by code",
         QStringLiteral("1200"),
         {E9, E10},
         {reportQtyTable({{1, 9, L, QString(), stream(QStringLiteral("A"), 1), QString(), QString(), noStream()},
                          {2, 10, L, QString(), stream(QStringLiteral("TJ"), 2), QString(), QString(), noStream()},
                          {3, 10, L, QString(), stream(QStringLiteral("MJ"), 3, QStringLiteral("m2")), QString(),
                           QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"MJ","RegionID":1,"RegionName":"North","dQuantity":3,"nEdoCount":1,"sUnit":"m2"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"A","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"key text order of ids that are prefixes of each other, and of a negative id: -5, 100, 10, 1, 2",
         QStringLiteral("1195"),
         {CivilElement{1, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"),
                       QStringLiteral("a")},
          CivilElement{2, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"),
                       QStringLiteral("b")},
          CivilElement{10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"),
                       QStringLiteral("c")},
          CivilElement{100, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"),
                       QStringLiteral("d")},
          CivilElement{-5, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"),
                       QStringLiteral("e")}},
         {reportQtyTable({{1, 1, L, QString(), stream(QStringLiteral("A"), 1), QString(), QString(), noStream()},
                          {2, 2, L, QString(), stream(QStringLiteral("A"), 2), QString(), QString(), noStream()},
                          {3, 10, L, QString(), stream(QStringLiteral("A"), 10), QString(), QString(), noStream()},
                          {4, 100, L, QString(), stream(QStringLiteral("A"), 100), QString(), QString(), noStream()},
                          {5, -5, L, QString(), stream(QStringLiteral("A"), -5), QString(), QString(), noStream()}})},
         {report(
             1, 1,
             3, R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"A","RegionID":1,"RegionName":"North","dQuantity":-5,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"A","RegionID":1,"RegionName":"North","dQuantity":100,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"A","RegionID":1,"RegionName":"North","dQuantity":10,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"A","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"A","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"filter texts: empty drops the row, \"#\" and any other text keep it",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("TJ"), 1), QString(), QString(), noStream()},
                          {2, 10, QString(), QStringLiteral("P"), stream(QStringLiteral("TJ"), 10), QString(),
                           QString(), noStream()},
                          {3, 10, QStringLiteral("#"), QString(), stream(QStringLiteral("TJ"), 100), QString(),
                           QString(), noStream()},
                          {4, 10, QStringLiteral(" "), QString(), stream(QStringLiteral("TJ"), 1000), QString(),
                           QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":1101,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"norm mode reads column 7 and column 9, column 6 when 9 holds no stream",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{1, 10, QString(), QString(), noStream(), L, QString(), stream(QStringLiteral("N1"), 1)},
                          {2, 10, QString(), QString(), stream(QStringLiteral("N2"), 2), QStringLiteral("#"), QString(),
                           noStream()},
                          {3, 10, QString(), QString(), stream(QStringLiteral("N3"), 4), QString(), QStringLiteral("P"),
                           stream(QStringLiteral("N4"), 8)}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"N1","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"N2","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"the first record alone decides the mode: norm for all when it has no bill-of-quantities part",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable(
             {{1, 10, QString(), QString(), noStream(), L, QString(), stream(QStringLiteral("N"), 1)},
              {2, 10, L, QStringLiteral("P"), stream(QStringLiteral("B"), 2), QString(), QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"N","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"a later record with both parts is read in the norm mode the first record set: columns 7 and 9",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{1, 10, QString(), QString(), noStream(), L, QString(), stream(QStringLiteral("N1"), 1)},
                          {2, 10, L, QStringLiteral("P"), stream(QStringLiteral("B"), 2), L, QString(),
                           stream(QStringLiteral("N2"), 4)}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"N1","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"},{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"N2","RegionID":1,"RegionName":"North","dQuantity":4,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"the first record is the first by id, not by insertion",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{5, 10, L, QString(), stream(QStringLiteral("B"), 2), QString(), QString(), noStream()},
                          {2, 10, QString(), QString(), noStream(), L, QString(), stream(QStringLiteral("N"), 1)}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"N","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"a bill-of-quantities stream alone makes the mode, and its empty filter then drops that row",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable(
             {{1, 10, QString(), QString(), stream(QStringLiteral("B1"), 1), L, QString(),
               stream(QStringLiteral("N1"), 9)},
              {2, 10, L, QString(), stream(QStringLiteral("B2"), 2), L, QString(), stream(QStringLiteral("N2"), 9)}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"B2","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"the second text alone makes the mode too",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable(
             {{1, 10, QString(), QStringLiteral("P"), noStream(), L, QString(), stream(QStringLiteral("N1"), 9)},
              {2, 10, L, QString(), stream(QStringLiteral("B2"), 2), QString(), QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"B2","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"rows of elements the project lacks give no items; 0.1 + 0.2 as Qt writes it",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("TJ"), 0.1), QString(), QString(), noStream()},
                          {2, 77, L, QString(), stream(QStringLiteral("TJ"), 5), QString(), QString(), noStream()},
                          {3, 10, L, QString(), stream(QStringLiteral("TJ"), 0.2), QString(), QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":0.30000000000000004,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"version 1200 reads \"ReportQty\" and leaves the older tables alone",
         QStringLiteral("1200"),
         {E10},
         {reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("NEW"), 1), QString(), QString(), noStream()}}),
          olderReportTable(QStringLiteral("BQReportQty"), {{1, 10, QStringLiteral("OLD"), QStringLiteral("m"), 1}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"NEW","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"version 999 is not less than 1195 as text",
         QStringLiteral("999"),
         {E10},
         {reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("NEW"), 1), QString(), QString(), noStream()}}),
          olderReportTable(QStringLiteral("BQReportQty"), {{1, 10, QStringLiteral("OLD"), QStringLiteral("m"), 1}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"NEW","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"version 1178 reads the older tables; the stream names the element, column 1 does not",
         QStringLiteral("1178"),
         {E10},
         {reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("NEW"), 1), QString(), QString(), noStream()}}),
          olderReportTable(QStringLiteral("BQReportQty"), {{10, 10, QStringLiteral("OLD"), QStringLiteral("m"), 1.5},
                                                           {3, 10, QStringLiteral("OLD"), QStringLiteral("m"), 2}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"OLD","RegionID":1,"RegionName":"North","dQuantity":3.5,"nEdoCount":1,"sUnit":"m"}]})")}},
        {"an empty version reads the older tables: an empty \"BQReportQty\" falls back to \"NormReportQty\"",
         QString(),
         {E10},
         {olderReportTable(QStringLiteral("BQReportQty"), {}),
          olderReportTable(QStringLiteral("NormReportQty"), {{1, 10, QStringLiteral("NORM"), QStringLiteral("t"), 2}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"NORM","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"t"}]})")}},
        {"a missing \"BQReportQty\" falls back too",
         QStringLiteral("1100"),
         {E10},
         {olderReportTable(QStringLiteral("NormReportQty"), {{1, 10, QStringLiteral("NORM"), QStringLiteral("t"), 2}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"NORM","RegionID":1,"RegionName":"North","dQuantity":2,"nEdoCount":1,"sUnit":"t"}]})")}},
        {"a filled \"BQReportQty\" wins over \"NormReportQty\"",
         QStringLiteral("1194"),
         {E10},
         {olderReportTable(QStringLiteral("BQReportQty"), {{1, 10, QStringLiteral("BQ"), QStringLiteral("m"), 1}}),
          olderReportTable(QStringLiteral("NormReportQty"), {{1, 10, QStringLiteral("NORM"), QStringLiteral("t"), 2}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"BQ","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1,"sUnit":"m"}]})")}},
        {"the group keeps the unit of its first row by id; later rows only add their quantity",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({{5, 10, L, QString(), stream(QStringLiteral("TJ"), 2, QStringLiteral("m2")), QString(),
                           QString(), noStream()},
                          {2, 10, L, QString(), stream(QStringLiteral("TJ"), 1, QStringLiteral("m3")), QString(),
                           QString(), noStream()}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":3,"nEdoCount":1,"sUnit":"m3"}]})")}},
        {"the older tables too: the first row by id gives the unit",
         QStringLiteral("1100"),
         {E10},
         {olderReportTable(QStringLiteral("BQReportQty"), {{5, 10, QStringLiteral("TJ"), QStringLiteral("m2"), 2},
                                                           {2, 10, QStringLiteral("TJ"), QStringLiteral("t"), 1}})},
         {report(
             1, 1, 3,
             R"({"value":[{"EntTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","QtyCode":"TJ","RegionID":1,"RegionName":"North","dQuantity":3,"nEdoCount":1,"sUnit":"t"}]})")}},
        {"no report tables at all: empty lists on floors that exist",
         QStringLiteral("1195"),
         {E10},
         {},
         {report(1, 1, 3, kEmpty), report(1, 1, 4, "")}},
        {"an empty \"ReportQty\": empty lists",
         QStringLiteral("1195"),
         {E10},
         {reportQtyTable({})},
         {report(1, 1, 3, kEmpty)}},
    });
}

// Damaged input never takes the library down: a database that does not open answers as
// an empty project, and a damaged table ends the loading where it stands, keeping what
// was loaded before it.
TEST_F(CivilQuantityTest, DamagedQuantityDatabase)
{
    // The cases rely on the order of loading: elements, bill of quantities, norm, report. Damage
    // in one table empties that table's list and those of all later ones, so a damaged bill of
    // quantities leaves only the elements, while a damaged report table leaves both kinds of work
    // quantities in place.
    const WorkTable BQ = WorkTable::BillOfQuantities;
    const WorkTable NORM = WorkTable::Norm;
    const QString L = QStringLiteral("L*H");
    // An intact table to stand before or after a damaged one. Before it, its group must survive;
    // after a damaged element table, it must not show up, as its rows have no element to belong
    // to.
    const QJsonObject goodBq = workTable(BQ, {{10, QStringLiteral("1"), QStringLiteral("d"), 1}});
    // Follows the damaged bill of quantities in one case. As it would yield an item if read, its
    // empty list shows that loading stopped, and not merely that there was nothing to load.
    const QJsonObject goodNorm = workTable(NORM, {{10, QStringLiteral("1"), QStringLiteral("d"), 1}});
    // Plays the same part for the report list, placed behind a damaged bill of quantities and
    // behind a damaged norm table.
    const QJsonObject goodReport =
        reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("TJ"), 1), QString(), QString(), noStream()}});
    // The 10 in this row does not enter the stream, which starts with the code; the element id is
    // given again where the record is made.
    QJsonArray shortBq = workStream(BQ, {10, QStringLiteral("2"), QStringLiteral("e"), 1});
    // Leaves 43 of 44 values. The lost one is filler, and code, description and quantity are all
    // still there, so the row fails for its length alone. The case puts it after an intact row and
    // still expects an empty list: groups already summed from a damaged table are not kept.
    shortBq.removeLast();
    QJsonArray shortReport = reportStream(QStringLiteral("TJ"), QStringLiteral("m3"), 1);
    // Here the lost value is the quantity itself, the last of the 14. The intact row with the same
    // code before it must not appear in the list either.
    shortReport.removeLast();
    // The one item goodBq yields, shared by the cases in which the damage lies in a later table
    // and the bill of quantities has to stay whole.
    const char* bqItem =
        R"({"value":[{"Code":"1","Description":"d","ElementID":10,"ElementName":"Q-1","ElementTypeID":1,"EntTypeName":"Wall","FloorID":3,"FloorName":"1F","RegionID":1,"RegionName":"North","dQuantity":1,"nEdoCount":1}]})";

    // Two cases swap the layouts. A norm stream in the bill-of-quantities table has 43 values
    // where 44 are needed. The reverse, 44 values in the norm table, is not short, so only the
    // types, which differ from position 11 on, or the value left over can give it away. Two more
    // set column 9 against the mode: in bill-of-quantities mode a full column 9 does not stand in
    // for an empty column 6, and in norm mode a row with neither stream is treated as damaged, not
    // skipped.
    check({
        {"a short element stream: nothing reaches the hierarchy",
         QStringLiteral("1195"),
         {},
         {table(QStringLiteral("ZEPLReportEnt"),
                {field(QStringLiteral("ID"), QStringLiteral("int")),
                 field(QStringLiteral("Data"), QStringLiteral("stream"))},
                rows({QJsonArray{10,
                                 [] {
                                     // Built in a function called on the spot, since the stream
                                     // has to be shortened before it enters the initializer list.
                                     // The value order must be the one check() would choose for
                                     // version 1195; otherwise the case would fail for the wrong
                                     // layout and not for the missing value.
                                     QJsonArray s = civilElementStream(E10, ElementOrder::Since1178);
                                     // Only the last value goes, so the row looks intact until its
                                     // very end. With no element loaded even the type list is
                                     // empty, and the intact work table behind it has no place to
                                     // appear in.
                                     s.removeLast();
                                     return s;
                                 }()}})),
          goodBq},
         {types("{}"), regions(1, ""), bq(1, 1, 3, "")}},
        {"a short bill-of-quantities row: elements stay, no quantities of any kind",
         QStringLiteral("1195"),
         {E10},
         {workTableOfStreams(BQ,
                             {{10, workStream(BQ, {10, QStringLiteral("1"), QStringLiteral("d"), 1})}, {10, shortBq}}),
          goodNorm, goodReport},
         {elements(1, 1, 3, R"({"10":"Q-1"})"), bq(1, 1, 3, kEmpty), norm(1, 1, 3, kEmpty), report(1, 1, 3, kEmpty)}},
        {"a bill-of-quantities row in the norm layout is short by one value",
         QStringLiteral("1195"),
         {E10},
         {workTableOfStreams(BQ, {{10, workStream(NORM, {10, QStringLiteral("1"), QStringLiteral("d"), 1})}})},
         {bq(1, 1, 3, kEmpty)}},
        {"a norm row of another layout: the bill of quantities stays",
         QStringLiteral("1195"),
         {E10},
         {goodBq, workTableOfStreams(NORM, {{10, workStream(BQ, {10, QStringLiteral("1"), QStringLiteral("d"), 1})}}),
          goodReport},
         {bq(1, 1, 3, bqItem), norm(1, 1, 3, kEmpty), report(1, 1, 3, kEmpty)}},
        {"a short report stream: work quantities stay",
         QStringLiteral("1195"),
         {E10},
         {goodBq,
          reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("TJ"), 1), QString(), QString(), noStream()},
                          {2, 10, L, QString(), shortReport, QString(), QString(), noStream()}})},
         {bq(1, 1, 3, bqItem), report(1, 1, 3, kEmpty)}},
        {"the bill-of-quantities mode reads column 6 alone: a row without a stream there is short, whatever column 9 holds",
         QStringLiteral("1195"),
         {E10},
         {goodBq,
          reportQtyTable({{1, 10, L, QString(), stream(QStringLiteral("TJ"), 1), QString(), QString(), noStream()},
                          {2, 10, L, QString(), noStream(), L, QString(), stream(QStringLiteral("N"), 5)}})},
         {bq(1, 1, 3, bqItem), report(1, 1, 3, kEmpty)}},
        {"a norm-mode row with no stream in either column reads as an empty stream",
         QStringLiteral("1195"),
         {E10},
         {goodBq, reportQtyTable({{1, 10, QString(), QString(), noStream(), L, QString(), noStream()}})},
         {bq(1, 1, 3, bqItem), report(1, 1, 3, kEmpty)}},
        {"a short older report stream",
         QStringLiteral("1100"),
         {E10},
         {goodBq, table(QStringLiteral("BQReportQty"),
                        {field(QStringLiteral("ID"), QStringLiteral("int")),
                         field(QStringLiteral("Data"), QStringLiteral("stream"))},
                        rows({QJsonArray{
                            1,
                            [] {
                                // The older stream carries the element id itself, so the 1 in
                                // front of it in the record is just the row's own id. The version
                                // is "1100" so that this table is the one read.
                                QJsonArray s = olderReportStream({1, 10, QStringLiteral("X"), QStringLiteral("m"), 1});
                                // Drops a filler value, leaving 17 of 18. Element, code, quantity
                                // and unit are all present, so the row must be refused for its
                                // length and not because a needed value is missing.
                                s.removeLast();
                                return s;
                            }()}}))},
         {bq(1, 1, 3, bqItem), report(1, 1, 3, kEmpty)}},
    });
}

// Loading must succeed without usable quantities: the project then answers as one without
// elements, and nothing may be written to the process's current folder. The test moves that folder
// to an empty one of its own, so any file that turns up there comes from the library.
TEST_F(CivilQuantityTest, QuantityDatabaseThatDoesNotOpen)
{
    // A type of its own, as check() always adds a real "Quantity.KDB" and so cannot produce a
    // project in which that database is missing or unreadable.
    struct Case {
        const char* name;
        // Adds the quantity part to a project that already has "ProjectData.KDB", or adds nothing,
        // which is how the first case leaves the database out.
        std::function<void(ProjectBuilder&)> addQuantity;
    };
    const std::vector<Case> cases = {
        {"no \"Quantity.KDB\" in the archive", [](ProjectBuilder&) {}},
        {"a \"Quantity.KDB\" that is no database",
         [](ProjectBuilder& p) { p.addText(QStringLiteral("Quantity.KDB"), QStringLiteral("not a database")); }},
    };
    // The host's working folder must stay untouched: a database log without a database
    // path to lie beside would otherwise be written there.
    const QString hostFolder = scratch(QStringLiteral("host"));
    // The folder has to exist before it can be made current. A failure here ends the test, as the
    // check for stray files would otherwise look at the wrong folder.
    ASSERT_TRUE(QDir().mkpath(hostFolder));
    // Read before the change below; afterwards the old folder could no longer be found out.
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(hostFolder));
    // Puts the folder back when the test function is left by any path. A failed ASSERT returns at
    // once, so a plain call at the end would be skipped and later tests would run in the wrong
    // folder.
    struct Restore {
        QString path;
        ~Restore() { QDir::setCurrent(path); }
    } restore{savedCurrent};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProjectBuilder project;
        project.addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")));
        c.addQuantity(project);
        // Result 0 is required in both cases: a quantity database that cannot be opened is not an
        // error of loading. This is an ASSERT because the answers below mean nothing if no project
        // was loaded.
        ASSERT_EQ(load(writeProject(project, QStringLiteral("project.zip"))), 0);
        // Hidden entries are included, so that a log file cannot escape by its name. The folder is
        // not emptied between the cases; a file left by the first would also be reported in the
        // second.
        EXPECT_EQ(QDir(hostFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        // The top level answers an empty object, not the empty text: the project is loaded and
        // simply has no types.
        EXPECT_STREQ(lib().getCVQALLEntType(), "{}");
        // Every place is unknown without elements, so the answer is "" and not the empty list
        // kEmpty stands for, even for (1, 1, 3), which exists in the other tests. The ids 0, 0, 0
        // check that zero is not taken as a request for everything.
        for (const Query& q : {regions(1, ""), elements(1, 1, 3, ""), bq(1, 1, 3, ""), norm(1, 1, 3, ""),
                               report(1, 1, 3, ""), bq(0, 0, 0, "")})
            EXPECT_STREQ(q.ask(lib()), q.expected) << q.call;
        // Ends the first case's project before the second is loaded, so the empty answers of each
        // case come from its own project.
        lib().unload();
    }
}
