// The rebar exports through the C interface, on projects written by kdb-tool.
#include "ExportTest.h"
#include "RebarFixture.h"

#include <QList>
#include <QString>
#include <string>

using fixture::Bar;
using fixture::RebarElement;

namespace {

// The calls a case can make. Both ask and getterName switch over them, so a new enumerator needs a
// case in each.
enum class Getter { Types, Regions, Floors, Elements, Quantities };

// One call and the answer it must give. Ids a getter does not take are written as 0: Types uses
// none, Regions the type, Floors the type and region, Elements and Quantities all three.
struct Query {
    Getter getter;
    int entTypeId;
    int regionId;
    int floorId;
    // Compared byte for byte, so the order of members and the way numbers are written (12, not
    // 12.0) are checked too. The empty text means that a type, region or floor was not found,
    // which differs from {} and from an empty value list.
    const char* expected;
};

// One project and the calls made on it; the project is written and loaded once for all queries of
// the case.
struct RebarCase {
    // Also the last part of the GoogleTest name, so it must be unique within its instantiation and
    // hold only letters, digits and underscores.
    const char* name;
    QList<QJsonObject> tables; // of "BarInfoData.KDB"
    QList<Query> queries;
};

// GoogleTest finds this overload through the type's namespace when it prints a parameter. Without
// it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const RebarCase& c, std::ostream* os)
{
    *os << c.name;
}

// Gives the exported name of a getter, so that a failed check reads like its call, for example
// getRBQALLRegion(8, 0, 0). Zeros for ids the call does not take are printed as well.
const char* getterName(Getter g)
{
    // There is no default label, so a compiler that checks switches over enums can point out an
    // enumerator without a case.
    switch (g) {
    case Getter::Types: return "getRBQALLEntType";
    case Getter::Regions: return "getRBQALLRegion";
    case Getter::Floors: return "getRBQAllFloor";
    case Getter::Elements: return "getRBQAllEnt";
    case Getter::Quantities: return "getRBQExportQty";
    }
    return "?";
}

// Two floors of one beam type; factors 1 so that a bar weighs its weight factor.
const RebarElement kBeam1F{
    1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1, QStringLiteral("1F"), 101, QStringLiteral("B-1"),
    1, 1};
// Shares type and region with kBeam1F but has its own id, floor and listing entry. A bar that goes
// to element 2 instead of 1 therefore shows on another floor, and asking both floors tells which
// owner got it.
const RebarElement kBeam2F{
    2, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 2, QStringLiteral("2F"), 102, QStringLiteral("B-2"),
    1, 1};

// A plain bar of level 1 on element `owner`: element type 21 is never redirected.
Bar bar(int owner, int diameterId, double weightFactor = 1.5)
{
    // In field order: flag, element type, owner, second owner, bar level, diameter id, diameter,
    // count factor, weight factor. The second owner may be 0 because a bar without the flag is
    // never looked up by it. On kBeam1F the default bar adds 1 x 1.5 x 1 x 1 = 1.5 to the weight
    // and 1 to the count.
    return Bar{false, 21, owner, 0, 1, diameterId, 12.0, 1, weightFactor};
}

// A bar with the flag set. The element type decides who gets it: flagged(22, 1, 2, 1) lands on
// element 2, flagged(21, 1, 2, 3) stays on element 1. Either way the flag is part of the summary's
// key, so it never joins a bar without the flag.
Bar flagged(int elementType, int owner, int secondOwner, int diameterId)
{
    return Bar{true, elementType, owner, secondOwner, 1, diameterId, 12.0, 1, 1.5};
}

// Builds both tables from good records. Cases that need chosen record ids or broken streams use
// the fixture's StreamRecord form instead.
QList<QJsonObject> tables(const QList<RebarElement>& elements, const QList<Bar>& bars)
{
    return {fixture::rebarElementTable(elements), fixture::barTable(bars)};
}

// Runs a RebarCase on its own project. The helper bytes turns a null answer into the text <null>:
// a std::string cannot be built from a null pointer, and a null must not pass for the empty text
// that many queries expect.
class RebarExportTest : public ExportTest, public ::testing::WithParamInterface<RebarCase> {
protected:
    // The result's bytes exactly as the host receives them.
    static std::string bytes(const char* result) { return result ? std::string(result) : std::string("<null>"); }

    // Makes the call a query names and copies the answer at once, so the comparison does not
    // depend on how long the library keeps its text.
    std::string ask(const Query& q)
    {
        switch (q.getter) {
        case Getter::Types: return bytes(lib().getRBQALLEntType());
        case Getter::Regions: return bytes(lib().getRBQALLRegion(q.entTypeId));
        case Getter::Floors: return bytes(lib().getRBQAllFloor(q.entTypeId, q.regionId));
        case Getter::Elements: return bytes(lib().getRBQAllEnt(q.entTypeId, q.regionId, q.floorId));
        case Getter::Quantities: return bytes(lib().getRBQExportQty(q.entTypeId, q.regionId, q.floorId));
        }
        return std::string();
    }

    // Writes the case's tables into a project, loads it and asks the queries in turn. The function
    // returns void because ASSERT_EQ leaves it with a plain return, so a failed load asks nothing.
    // EXPECT_EQ goes on after a mismatch, and one run reports each wrong answer of the case.
    void checkCase(const RebarCase& c)
    {
        const QString project = scratch(QStringLiteral("project.zip"));
        fixture::rebarProject(c.tables).write(project);
        // Zero is expected for unreadable records too. The rebar service sets its own status to 4
        // for those, so here the loss shows only in the answers.
        ASSERT_EQ(load(project), 0);
        for (const Query& q : c.queries)
            EXPECT_EQ(ask(q), std::string(q.expected))
                << getterName(q.getter) << "(" << q.entTypeId << ", " << q.regionId << ", " << q.floorId << ")";
    }
};

// Serves both instantiations: Summaries checks sums, order and listings, BadInput what is left
// after an unreadable record. A case runs as, for example,
// Summaries/RebarExportTest.answersAsStored/barWithoutOwner.
TEST_P(RebarExportTest, answersAsStored)
{
    checkCase(GetParam());
}

// Floor 1 of redirectFlagAndElementType. The second bar has type 22 without the flag and the third
// has the flag with type 21, so both stay with element 1. Diameter id 3 comes before 2 because its
// bar is flagged, and the flag is compared before level and id. The flag itself is not written.
const char* const kRedirectFloor1 =
    R"({"value":[)"
    R"({"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":3,"nEdoCount":1},)"
    R"({"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":2,"nEdoCount":1}]})";

// In everyRedirectedTypeAndItsNeighbours, 17 flagged bars of 1.5 split into 8 for floor 2 (12) and
// 9 for floor 1 (13.5). In elementsOfOneFloorShareSummaries, floor 1 gets two bars of element 1
// and one of element 3, whose factors are 2 and 1: 1.5 + 1.5 x 2 + 1.5 = 6, with a count of 1 + 2
// + 1 = 4. In hierarchyAndListings, floor 3 exists without bars and answers an empty value list,
// while floor 2 does not exist and answers the empty text.
INSTANTIATE_TEST_SUITE_P(
    Summaries, RebarExportTest,
    ::testing::Values(
        // Flag and type 22 go to the 27th value; without the flag, or with type 21, to the 4th.
        RebarCase{
            "redirectFlagAndElementType",
            tables({kBeam1F, kBeam2F},
                   {flagged(22, 1, 2, 1), Bar{false, 22, 1, 2, 1, 2, 12.0, 1, 1.5}, flagged(21, 1, 2, 3)}),
            {{Getter::Quantities, 10, 1, 1, kRedirectFloor1},
             {Getter::Quantities, 10, 1, 2,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"2F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":1,"nEdoCount":1}]})"}}},
        // Exactly the eight redirected types leave for the second owner.
        RebarCase{
            "everyRedirectedTypeAndItsNeighbours",
            tables({kBeam1F, kBeam2F},
                   {flagged(19, 1, 2, 1), flagged(22, 1, 2, 1), flagged(23, 1, 2, 1), flagged(48, 1, 2, 1),
                    flagged(49, 1, 2, 1), flagged(50, 1, 2, 1), flagged(71, 1, 2, 1), flagged(73, 1, 2, 1),
                    flagged(18, 1, 2, 1), flagged(20, 1, 2, 1), flagged(21, 1, 2, 1), flagged(24, 1, 2, 1),
                    flagged(47, 1, 2, 1), flagged(51, 1, 2, 1), flagged(70, 1, 2, 1), flagged(72, 1, 2, 1),
                    flagged(74, 1, 2, 1)}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":13.5,"nDiameterID":1,"nEdoCount":9}]})"},
             {Getter::Quantities, 10, 1, 2,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"2F","RegionName":"North","dTotalWeight":12,"nDiameterID":1,"nEdoCount":8}]})"}}},
        // 4 x 0.888 x 2 x 3 = 21.312 and 2 x 3 = 6; a second bar of the key adds 1 x 0.5 x 2 x 3.
        RebarCase{
            "weightsAndCountsUseTheOwnersFactors",
            tables({RebarElement{1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1, QStringLiteral("1F"),
                                 101, QStringLiteral("B-1"), 2, 3},
                    RebarElement{2, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 2, QStringLiteral("2F"),
                                 102, QStringLiteral("B-2"), 2, 3}},
                   {Bar{false, 21, 1, 0, 1, 1, 10.0, 4, 0.888}, Bar{false, 21, 2, 0, 1, 1, 10.0, 4, 0.888},
                    Bar{false, 21, 2, 0, 1, 1, 10.0, 1, 0.5}}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":10,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":21.312,"nDiameterID":1,"nEdoCount":6}]})"},
             {Getter::Quantities, 10, 1, 2,
              R"({"value":[{"BarLevel":1,"Diameter":10,"EntTypeName":"Beam","FloorName":"2F","RegionName":"North","dTotalWeight":24.312,"nDiameterID":1,"nEdoCount":12}]})"}}},
        // Every step of a weight rounds to a double: 1 x 0.1 x 3 x 3 is 0.9000000000000001 (a
        // wider intermediate gives 0.9), in the Windows build as in the native one.
        RebarCase{
            "weightsRoundAsDoublesAtEveryStep",
            tables({RebarElement{1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1, QStringLiteral("1F"),
                                 101, QStringLiteral("B-1"), 3, 3}},
                   {Bar{false, 21, 1, 0, 1, 1, 10.0, 1, 0.1}}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":10,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":0.9000000000000001,"nDiameterID":1,"nEdoCount":9}]})"}}},
        // Elements of one floor share its summaries, whatever order their bars come in.
        RebarCase{
            "elementsOfOneFloorShareSummaries",
            tables({kBeam1F, kBeam2F,
                    RebarElement{3, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1, QStringLiteral("1F"),
                                 103, QStringLiteral("B-3"), 2, 1}},
                   {bar(1, 1), bar(2, 1), bar(3, 1), bar(2, 1), bar(1, 1)}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":6,"nDiameterID":1,"nEdoCount":4}]})"},
             {Getter::Quantities, 10, 1, 2,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"2F","RegionName":"North","dTotalWeight":3,"nDiameterID":1,"nEdoCount":2}]})"}}},
        // Element factors of 70,000 each: the count, 4.9 billion, does not wrap around.
        RebarCase{
            "largeFactorsKeepTheirCount",
            tables({RebarElement{1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1, QStringLiteral("1F"),
                                 101, QStringLiteral("B-1"), 70000, 70000}},
                   {Bar{false, 21, 1, 0, 1, 1, 10.0, 1, 1.0}}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":10,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":4900000000,"nDiameterID":1,"nEdoCount":4900000000}]})"}}},
        // One key, two diameters: summed, and the first bar's diameter is what shows.
        RebarCase{
            "oneKeyKeepsTheFirstDiameter",
            tables({kBeam1F}, {Bar{false, 21, 1, 0, 2, 4, 16.0, 1, 1.0}, Bar{false, 21, 1, 0, 2, 4, 18.0, 1, 2.0}}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":2,"Diameter":16,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":3,"nDiameterID":4,"nEdoCount":2}]})"}}},
        // Flagged summaries first, then bar level, then diameter id, whatever the bar order.
        RebarCase{
            "flaggedFirstThenLevelThenDiameterId",
            tables({kBeam1F}, {Bar{false, 21, 1, 0, 2, 1, 8.0, 1, 1.0}, Bar{true, 21, 1, 0, 3, 5, 8.0, 1, 1.0},
                               Bar{false, 21, 1, 0, 1, 7, 8.0, 1, 1.0}, Bar{false, 21, 1, 0, 1, 2, 8.0, 1, 1.0},
                               Bar{true, 21, 1, 0, 1, 9, 8.0, 1, 1.0}}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[)"
              R"({"BarLevel":1,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":9,"nEdoCount":1},)"
              R"({"BarLevel":3,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":5,"nEdoCount":1},)"
              R"({"BarLevel":1,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":2,"nEdoCount":1},)"
              R"({"BarLevel":1,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":7,"nEdoCount":1},)"
              R"({"BarLevel":2,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":1,"nEdoCount":1}]})"}}},
        // A bar whose owner is not an element counts nowhere; a redirected one does not
        // fall back to its first owner.
        RebarCase{
            "barWithoutOwner",
            tables({kBeam1F}, {bar(99, 1), flagged(22, 1, 99, 2), bar(1, 3)}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":3,"nEdoCount":1}]})"}}},
        // Listing keys are the elements' own keys: a shared one keeps the later element.
        // The first element names each type, region and floor; keys sort as text.
        RebarCase{"hierarchyAndListings",
                  tables({RebarElement{1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1,
                                       QStringLiteral("1F"), 7, QStringLiteral("First"), 1, 1},
                          RebarElement{2, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1,
                                       QStringLiteral("1F"), 12, QStringLiteral("Third"), 1, 1},
                          RebarElement{3, 10, QStringLiteral("Girder"), 1, QStringLiteral("Other"), 1,
                                       QStringLiteral("Ground"), 7, QStringLiteral("Second"), 1, 1},
                          RebarElement{4, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 12,
                                       QStringLiteral("12F"), 1, QStringLiteral("Upper"), 1, 1},
                          RebarElement{5, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 3,
                                       QStringLiteral("3F"), 1, QStringLiteral("Middle"), 1, 1},
                          RebarElement{6, 9, QStringLiteral("Column"), 1, QStringLiteral("South"), 1,
                                       QStringLiteral("1F"), 1, QStringLiteral("C-1"), 1, 1}},
                         {bar(1, 1)}),
                  {{Getter::Types, 0, 0, 0, R"({"10":"Beam","9":"Column"})"},
                   {Getter::Regions, 10, 0, 0, R"({"1":"North"})"},
                   {Getter::Regions, 9, 0, 0, R"({"1":"South"})"},
                   {Getter::Regions, 8, 0, 0, ""},
                   {Getter::Floors, 10, 1, 0, R"({"1":"1F","12":"12F","3":"3F"})"},
                   {Getter::Floors, 10, 2, 0, ""},
                   {Getter::Floors, 8, 1, 0, ""},
                   {Getter::Elements, 10, 1, 1, R"({"12":"Third","7":"Second"})"},
                   {Getter::Elements, 9, 1, 1, R"({"1":"C-1"})"},
                   {Getter::Elements, 10, 1, 2, ""},
                   {Getter::Quantities, 10, 1, 3, R"({"value":[]})"},
                   {Getter::Quantities, 10, 1, 2, ""},
                   {Getter::Quantities, 10, 2, 1, ""},
                   {Getter::Quantities, 11, 1, 1, ""}}},
        // Elements are named by the low 32 bits of their 64-bit id.
        RebarCase{
            "elementIdIsTheLow32Bits",
            tables({RebarElement{(qint64(1) << 32) + 5, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1,
                                 QStringLiteral("1F"), 101, QStringLiteral("B-1"), 1, 1}},
                   {bar(5, 1)}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":1,"nEdoCount":1}]})"}}},
        // Two elements with one id: both are listed, the bars go to the later one.
        RebarCase{
            "laterElementOfAnIdOwnsItsBars",
            tables({RebarElement{1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 1, QStringLiteral("1F"), 1,
                                 QStringLiteral("old"), 1, 1},
                    RebarElement{1, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 2, QStringLiteral("2F"), 2,
                                 QStringLiteral("new"), 2, 1}},
                   {bar(1, 1)}),
            {{Getter::Elements, 10, 1, 1, R"({"1":"old"})"},
             {Getter::Elements, 10, 1, 2, R"({"2":"new"})"},
             {Getter::Quantities, 10, 1, 1, R"({"value":[]})"},
             {Getter::Quantities, 10, 1, 2,
              R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"2F","RegionName":"North","dTotalWeight":3,"nDiameterID":1,"nEdoCount":2}]})"}}},
        // Elements and bars are read in the order of their ids, not as they were stored:
        // element 9 names the nodes and is the earlier of a shared listing key, bar 9
        // gives its key's diameter. Stored 10 first; 10 before 9 would also be text order.
        RebarCase{
            "readInIdOrder",
            {fixture::rebarElementTable(QList<fixture::StreamRecord>{
                 {10, fixture::rebarElementStream(RebarElement{10, 10, QStringLiteral("Stored first"), 1,
                                                               QStringLiteral("R-10"), 1, QStringLiteral("F-10"), 5,
                                                               QStringLiteral("id 10"), 1, 1})},
                 {9, fixture::rebarElementStream(RebarElement{9, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"),
                                                              1, QStringLiteral("1F"), 5, QStringLiteral("id 9"), 1,
                                                              1})}}),
             fixture::barTable(QList<fixture::StreamRecord>{
                 {10, fixture::barStream(Bar{false, 21, 9, 0, 1, 1, 20.0, 1, 1.0})},
                 {9, fixture::barStream(Bar{false, 21, 9, 0, 1, 1, 10.0, 1, 1.0})}})},
            {{Getter::Types, 0, 0, 0, R"({"10":"Beam"})"},
             {Getter::Regions, 10, 0, 0, R"({"1":"North"})"},
             {Getter::Floors, 10, 1, 0, R"({"1":"1F"})"},
             {Getter::Elements, 10, 1, 1, R"({"5":"id 10"})"},
             {Getter::Quantities, 10, 1, 1,
              R"({"value":[{"BarLevel":1,"Diameter":10,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":2,"nDiameterID":1,"nEdoCount":2}]})"}}},
        // A summary carries the names of its first bar's owner, not those of the nodes,
        // which the floor's first element gave.
        RebarCase{
            "summaryNamesAreTheFirstOwners",
            tables({kBeam1F, RebarElement{3, 10, QStringLiteral("Girder"), 1, QStringLiteral("Other"), 1,
                                          QStringLiteral("Ground"), 103, QStringLiteral("G-3"), 1, 1}},
                   {bar(3, 1), bar(1, 1), bar(1, 2)}),
            {{Getter::Types, 0, 0, 0, R"({"10":"Beam"})"},
             {Getter::Floors, 10, 1, 0, R"({"1":"1F"})"},
             {Getter::Quantities, 10, 1, 1,
              R"({"value":[)"
              R"({"BarLevel":1,"Diameter":12,"EntTypeName":"Girder","FloorName":"Ground","RegionName":"Other","dTotalWeight":3,"nDiameterID":1,"nEdoCount":2},)"
              R"({"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":2,"nEdoCount":1}]})"}}},
        // Bar levels and diameter ids are signed: negative ones come first.
        RebarCase{
            "negativeLevelsAndIdsSortFirst",
            tables({kBeam1F}, {Bar{false, 21, 1, 0, 1, 1, 8.0, 1, 1.0}, Bar{false, 21, 1, 0, -1, 1, 8.0, 1, 1.0},
                               Bar{false, 21, 1, 0, 1, -2, 8.0, 1, 1.0}}),
            {{Getter::Quantities, 10, 1, 1,
              R"({"value":[)"
              R"({"BarLevel":-1,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":1,"nEdoCount":1},)"
              R"({"BarLevel":1,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":-2,"nEdoCount":1},)"
              R"({"BarLevel":1,"Diameter":8,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1,"nDiameterID":1,"nEdoCount":1}]})"}}},
        RebarCase{
            "noBarTable",
            {fixture::rebarElementTable(QList<RebarElement>{kBeam1F})},
            {{Getter::Elements, 10, 1, 1, R"({"101":"B-1"})"}, {Getter::Quantities, 10, 1, 1, R"({"value":[]})"}}},
        RebarCase{"noElementTable",
                  {fixture::barTable(QList<Bar>{bar(1, 1)})},
                  {{Getter::Types, 0, 0, 0, "{}"}, {Getter::Quantities, 10, 1, 1, ""}}}),
    [](const ::testing::TestParamInfo<RebarCase>& info) { return std::string(info.param.name); });

// A record that cannot be read ends the loading there, and the service keeps what was
// complete before it: an unreadable element leaves no hierarchy at all, an unreadable
// bar leaves the elements but no summaries on any floor. load still gives 0.
QJsonArray without(QJsonArray stream, int position)
{
    // Positions count from 1, as the values of a stream do here, while QJsonArray counts from 0:
    // position 29 removes index 28. Values behind the removed one move up, so taking out any but
    // the last would also shift what the reader meets later.
    stream.removeAt(position - 1);
    return stream;
}

// Puts another value at a position, counted from 1, and keeps the length. The reader meets the
// wrong type exactly there, with the other values still in their places.
QJsonArray replaced(QJsonArray stream, int position, const QJsonObject& value)
{
    stream[position - 1] = value;
    return stream;
}

// Adds a value behind the last one. The readers stop after 29 values for a bar and 25 for an
// element, so the record stays good whatever the type of the added value.
QJsonArray appended(QJsonArray stream, const QJsonObject& value)
{
    stream.append(value);
    return stream;
}

// Single stream values in the fixture's notation, where the key gives the type. What matters in
// the cases is that type, not the value.
const QJsonObject kText{{QStringLiteral("text"), QStringLiteral("x")}};
const QJsonObject kReal{{QStringLiteral("real"), 1.0}};
const QJsonObject kInt{{QStringLiteral("int"), 1}};
// Holds the same number as kInt, and 1 is the id of an element in the project. So
// barOwnerIsAnInt64 fails by type alone: a 64-bit integer is not accepted where an int is read.
const QJsonObject kInt64{{QStringLiteral("int64"), 1}};

// Summed, the good bars would give 1.5 x 2 = 3 on floor 1 and 1.5 on floor 2. None of that may
// show: readBars decodes the whole table before loadBars adds the first bar, so record 3 fails
// before a sum exists.
QList<QJsonObject> badBars(const QJsonArray& bad)
{
    // Good bars on both floors come before the bad one, and one more after it.
    return {fixture::rebarElementTable(QList<RebarElement>{kBeam1F, kBeam2F}),
            fixture::barTable(QList<fixture::StreamRecord>{{1, fixture::barStream(bar(1, 1))},
                                                           {2, fixture::barStream(bar(2, 1))},
                                                           {3, bad},
                                                           {4, fixture::barStream(bar(1, 1))}})};
}

// kBeam2F is stored under record id 4 here, and the record's id is what names an element, so its
// bar refers to 4. Both good elements are lost with the bad one because loadEntities decodes the
// whole table before it places the first element in the hierarchy.
QList<QJsonObject> badElement(const QJsonArray& bad)
{
    // The bad element (id 3) is read after element 1 and before element 2.
    return {fixture::rebarElementTable(QList<fixture::StreamRecord>{
                {1, fixture::rebarElementStream(kBeam1F)}, {3, bad}, {4, fixture::rebarElementStream(kBeam2F)}}),
            fixture::barTable(QList<Bar>{bar(1, 1), bar(4, 1)})};
}

// The answer of floor 1 for bar(1, 1) alone. The cases with surplus values expect it, which shows
// that such a record still counts in full.
const char* const kOneBar1F =
    R"({"value":[{"BarLevel":1,"Diameter":12,"EntTypeName":"Beam","FloorName":"1F","RegionName":"North","dTotalWeight":1.5,"nDiameterID":1,"nEdoCount":1}]})";
// The answer of a floor that exists but has no summaries. A missing floor gives the empty text, so
// this one also shows that the elements were placed.
const char* const kNoSummaries = R"({"value":[]})";

// The elements stay listed; no floor has a summary.
QList<Query> barsLost()
{
    // Both floors are asked because each has a good bar before the bad one: summing while reading
    // would leave 1.5 on either.
    return {{Getter::Types, 0, 0, 0, R"({"10":"Beam"})"},
            {Getter::Elements, 10, 1, 1, R"({"101":"B-1"})"},
            {Getter::Elements, 10, 1, 2, R"({"102":"B-2"})"},
            {Getter::Quantities, 10, 1, 1, kNoSummaries},
            {Getter::Quantities, 10, 1, 2, kNoSummaries}};
}

// Nothing reaches the hierarchy: the rebar side answers as an empty project.
QList<Query> elementsLost()
{
    // With nothing loaded, the list of types is an empty object. The other calls name a parent
    // that is missing and give the empty text. Floors 1 and 2 are those of the two good elements,
    // so neither may have slipped in.
    return {{Getter::Types, 0, 0, 0, "{}"},   {Getter::Regions, 10, 0, 0, ""},    {Getter::Floors, 10, 1, 0, ""},
            {Getter::Elements, 10, 1, 1, ""}, {Getter::Quantities, 10, 1, 1, ""}, {Getter::Quantities, 10, 1, 2, ""}};
}

// A complete element that the cases spoil by removing or replacing one value, so that this value
// alone makes the record unreadable.
RebarElement lostElement()
{
    RebarElement e{
        3, 10, QStringLiteral("Beam"), 1, QStringLiteral("North"), 5, QStringLiteral("5F"), 103, QStringLiteral("lost"),
        1, 1};
    return e;
}

// Positions are those at which the two fromStream functions read. For a bar, 2 is the flag, 4 the
// owner, 19 the diameter and 27 the second owner; for an element, 1 is the floor, 19 the embedded
// stream and 24 a factor. A value that is not used must still be present and of its type: the last
// value of either stream is dropped, the embedded stream is skipped, and a bar without the flag
// never needs its second owner, yet spoiling one of them ends the loading.
INSTANTIATE_TEST_SUITE_P(
    BadInput, RebarExportTest,
    ::testing::Values(
        RebarCase{"barStreamOneValueShort", badBars(without(fixture::barStream(bar(1, 1)), 29)), barsLost()},
        RebarCase{"barStreamEmpty", badBars(QJsonArray()), barsLost()},
        RebarCase{"barOwnerIsAReal", badBars(replaced(fixture::barStream(bar(1, 1)), 4, kReal)), barsLost()},
        RebarCase{"barOwnerIsAnInt64", badBars(replaced(fixture::barStream(bar(1, 1)), 4, kInt64)), barsLost()},
        RebarCase{"barFlagIsAText", badBars(replaced(fixture::barStream(bar(1, 1)), 2, kText)), barsLost()},
        RebarCase{"barDiameterIsAnInt", badBars(replaced(fixture::barStream(bar(1, 1)), 19, kInt)), barsLost()},
        RebarCase{"barSecondOwnerIsAText", badBars(replaced(fixture::barStream(bar(1, 1)), 27, kText)), barsLost()},
        // Values after the 29th are not the bar's business.
        RebarCase{
            "barStreamWithMoreValues",
            {fixture::rebarElementTable(QList<RebarElement>{kBeam1F}),
             fixture::barTable(QList<fixture::StreamRecord>{{1, appended(fixture::barStream(bar(1, 1)), kText)}})},
            {{Getter::Quantities, 10, 1, 1, kOneBar1F}}},
        RebarCase{"barDataIsNoStream",
                  {fixture::rebarElementTable(QList<RebarElement>{kBeam1F}),
                   fixture::table(QStringLiteral("BarTable"),
                                  {fixture::field(QStringLiteral("ID"), QStringLiteral("int")),
                                   fixture::field(QStringLiteral("Data"), QStringLiteral("text"))},
                                  fixture::rows({QJsonArray{1, QStringLiteral("not a stream")}}))},
                  {{Getter::Elements, 10, 1, 1, R"({"101":"B-1"})"}, {Getter::Quantities, 10, 1, 1, kNoSummaries}}},
        RebarCase{"elementStreamOneValueShort", badElement(without(fixture::rebarElementStream(lostElement()), 25)),
                  elementsLost()},
        RebarCase{"elementStreamEmpty", badElement(QJsonArray()), elementsLost()},
        RebarCase{"elementEmbeddedStreamIsAText",
                  badElement(replaced(fixture::rebarElementStream(lostElement()), 19, kText)), elementsLost()},
        RebarCase{"elementFactorIsAReal", badElement(replaced(fixture::rebarElementStream(lostElement()), 24, kReal)),
                  elementsLost()},
        RebarCase{"elementFloorIsAText", badElement(replaced(fixture::rebarElementStream(lostElement()), 1, kText)),
                  elementsLost()},
        // Values after the 25th are not the element's business.
        RebarCase{"elementStreamWithMoreValues",
                  {fixture::rebarElementTable(QList<fixture::StreamRecord>{
                       {1, appended(fixture::rebarElementStream(kBeam1F), kText)}}),
                   fixture::barTable(QList<Bar>{bar(1, 1)})},
                  {{Getter::Elements, 10, 1, 1, R"({"101":"B-1"})"}, {Getter::Quantities, 10, 1, 1, kOneBar1F}}}),
    [](const ::testing::TestParamInfo<RebarCase>& info) { return std::string(info.param.name); });

// No rebar database, or one the database library refuses: load still succeeds and
// the rebar side answers as an empty project.
struct NoRebarCase {
    const char* name;
    // True puts a plain text in the place of the database; false leaves the file out of the
    // project.
    bool withFile;
};

void PrintTo(const NoRebarCase& c, std::ostream* os)
{
    *os << c.name;
}

// A class of its own because a GoogleTest parameter suite has a single parameter type; it adds
// nothing else to ExportTest.
class NoRebarDatabaseTest : public ExportTest, public ::testing::WithParamInterface<NoRebarCase> {};

// A rebar database that is absent or does not open must neither fail the load nor disturb the
// project's other data. The service's constructor opens the database before it reads a table, so a
// failure there leaves the hierarchy empty.
TEST_P(NoRebarDatabaseTest, answersAsAnEmptyProject)
{
    // The project gets its own database although the rebar side is tested, because the last check
    // reads from it. The 1195 given here comes back at the head of that answer.
    fixture::ProjectBuilder p;
    p.addDatabase(QStringLiteral("ProjectData.KDB"), fixture::projectDatabase(QStringLiteral("1195")));
    if (GetParam().withFile)
        p.addText(QStringLiteral("BarInfoData.KDB"), QStringLiteral("not a database"));
    const QString project = scratch(QStringLiteral("project.zip"));
    p.write(project);
    ASSERT_EQ(load(project), 0);
    // The bytes the host receives.
    EXPECT_STREQ(lib().getRBQALLEntType(), "{}");
    // EXPECT_STREQ tells a null pointer from an empty text, so these calls must return a real,
    // empty string.
    EXPECT_STREQ(lib().getRBQALLRegion(10), "");
    EXPECT_STREQ(lib().getRBQAllFloor(10, 1), "");
    EXPECT_STREQ(lib().getRBQAllEnt(10, 1, 1), "");
    EXPECT_STREQ(lib().getRBQExportQty(10, 1, 1), "");
    EXPECT_STREQ(lib().getRBQExportQty(0, 0, 0), "");
    // The project itself is open all the same.
    EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "1195&1+North;&1+3+1F+1;");
}

// The names complete the test names, as in
// Rebar/NoRebarDatabaseTest.answersAsAnEmptyProject/absent; without the function at the end
// GoogleTest would number the cases instead.
INSTANTIATE_TEST_SUITE_P(Rebar, NoRebarDatabaseTest,
                         ::testing::Values(NoRebarCase{"absent", false}, NoRebarCase{"notADatabase", true}),
                         [](const ::testing::TestParamInfo<NoRebarCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
