// The version, regions and floors text, read from the project database on each call.
#include "ExportTest.h"

using namespace fixture;

namespace {

// One row of the table: projectDatabase is stored as ProjectData.KDB, and expected is the whole
// text the library must give for it, compared byte for byte.
struct InfoCase {
    const char* name;
    QJsonObject projectDatabase;
    const char* expected;
};

class ProjectInfoTest : public ExportTest {};

// A database that holds this one table and no other, for rows that leave out tables or choose
// their own fields and field types.
QJsonObject onlyTable(const QJsonObject& t)
{
    return database({t});
}

} // namespace

TEST_F(ProjectInfoTest, VersionRegionFloorText)
{
    // The text is version&regions&floors, and both ampersands stay when a part is empty. A region
    // is written ID+Description; and a floor RegionID+ID+Description+Code; so the floor {1, 3,
    // "1F", "1"} becomes "1+3+1F+1;". A field that the table lacks or a null value leaves its
    // place empty but keeps the delimiters: region 4 without a Description field gives "4+;", and
    // a null ID gives "+;".
    const std::vector<InfoCase> cases = {
        {"an empty project", projectDatabase(QStringList(), {}, {}), "&&"},
        {"no tables at all", database({}), "&&"},
        {"one region with one floor",
         projectDatabase({QStringLiteral("1195")}, {{1, QStringLiteral("North")}},
                         {{1, 3, QStringLiteral("1F"), QStringLiteral("1")}}),
         "1195&1+North;&1+3+1F+1;"},
        {"the last version record counts", projectDatabase({QStringLiteral("1178"), QStringLiteral("1195")}, {}, {}),
         "1195&&"},
        {"records in table order, not id order",
         projectDatabase(
             {QStringLiteral("1195")}, {{2, QStringLiteral("South")}, {1, QStringLiteral("North")}},
             {{2, 5, QStringLiteral("B1"), QStringLiteral("-1")}, {1, 3, QStringLiteral("1F"), QStringLiteral("1")}}),
         "1195&2+South;1+North;&2+5+B1+-1;1+3+1F+1;"},
        {"delimiters inside values are written unchanged",
         projectDatabase({QStringLiteral("1+2")}, {{1, QStringLiteral("A&B;C")}},
                         {{1, 3, QStringLiteral("x+y"), QStringLiteral("")}}),
         "1+2&1+A&B;C;&1+3+x+y+;"},
        {"only a floor table",
         onlyTable(table(QStringLiteral("Floor"),
                         {field(QStringLiteral("RegionID"), QStringLiteral("int")),
                          field(QStringLiteral("ID"), QStringLiteral("int")),
                          field(QStringLiteral("Description"), QStringLiteral("text")),
                          field(QStringLiteral("Code"), QStringLiteral("text"))},
                         rows({QJsonArray{1, 2, QStringLiteral("2F"), QStringLiteral("2")}}))),
         "&&1+2+2F+2;"},
        {"missing fields and absent values give empty parts",
         onlyTable(
             table(QStringLiteral("Region"),
                   {field(QStringLiteral("ID"), QStringLiteral("int")),
                    field(QStringLiteral("Name"), QStringLiteral("text"))},
                   rows({QJsonArray{4, QStringLiteral("ignored")}, QJsonArray{QJsonValue(), QStringLiteral("x")}}))),
         "&4+;+;&"},
        {"numbers of other stored types are written as text",
         onlyTable(table(QStringLiteral("VersionInfo"),
                         {field(QStringLiteral("ProjectDataVersion"), QStringLiteral("int"))},
                         rows({QJsonArray{1195}}))),
         "1195&&"},
        {"a real is written as text, a stream as the empty text",
         onlyTable(table(
             QStringLiteral("Region"),
             {field(QStringLiteral("ID"), QStringLiteral("real")),
              field(QStringLiteral("Description"), QStringLiteral("stream"))},
             rows({QJsonArray{1.5, QJsonArray{QJsonObject{{QStringLiteral("text"), QStringLiteral("North")}}}}}))),
         "&1.5+;&"},
    };
    for (const InfoCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row opens a project of its own, with the project database as the only one added.
        open(ProjectBuilder().addDatabase(QStringLiteral("ProjectData.KDB"), c.projectDatabase));
        // Both results are taken before either is checked, so the comparison of first also shows
        // that the second call did not overwrite it.
        const char* first = lib().getVersionRegionFloorInfo();
        const char* second = lib().getVersionRegionFloorInfo();
        EXPECT_STREQ(first, c.expected);
        EXPECT_STREQ(second, c.expected);
        // This compares addresses, not characters: the texts are equal, but each call must hand
        // out its own pointer.
        EXPECT_NE(first, second);
        // Closes the project so that the next row starts with none open.
        lib().unload();
    }
}

// A text stored with a leading U+FEFF reaches the host with it, in the host's code page.
TEST_F(ProjectInfoTest, LeadingByteOrderMarkIsKept)
{
    const QString bom(QChar(0xfeff));
    open(ProjectBuilder().addDatabase(
        QStringLiteral("ProjectData.KDB"),
        projectDatabase({bom + QStringLiteral("1195")}, {{1, bom + QStringLiteral("North")}},
                        {{1, 3, bom + bom + QStringLiteral("1F"), QStringLiteral("1")}})));
    // The floor description starts with two marks and both must come back; a reader that dropped
    // just one leading mark would fail here.
    const QString expected =
        bom + QStringLiteral("1195&1+") + bom + QStringLiteral("North;&1+3+") + bom + bom + QStringLiteral("1F+1;");
    // The expected text goes through the same local code page conversion, so the check does not
    // depend on which code page the machine uses.
    EXPECT_EQ(QByteArray(lib().getVersionRegionFloorInfo()), expected.toLocal8Bit());
}
