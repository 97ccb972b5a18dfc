// Damaged service databases and element streams never take the library or the host
// down: the project still opens and the damaged service answers as an empty one.
#include "ArchiveWriter.h"
#include "ExportTest.h"

#include <QFile>
#include <functional>

using namespace fixture;

namespace {

QJsonObject t(const QString& v)
{
    return {{QStringLiteral("text"), v}};
}
QJsonObject r(double v)
{
    return {{QStringLiteral("real"), v}};
}

const CivilElement goodElement{
    10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-1")};

// The column types are parameters so that a case can declare wrong ones; the defaults are the ones
// the stream cases keep.
QJsonObject elementTable(const QJsonArray& records, const QString& idType = QStringLiteral("int"),
                         const QString& dataType = QStringLiteral("stream"))
{
    return table(QStringLiteral("ZEPLReportEnt"),
                 {field(QStringLiteral("ID"), idType), field(QStringLiteral("Data"), dataType)}, records);
}

// Drops values from the end until keep are left. A keep at or above the full length returns the
// stream whole, and keep must not be negative, as the size stops at 0.
QJsonArray truncatedStream(int keep)
{
    QJsonArray full = civilElementStream(goodElement, ElementOrder::Since1178);
    while (full.size() > keep)
        full.removeLast();
    return full;
}

struct DamageCase {
    const char* name;
    // Adds the damaged "Quantity.KDB" (or what stands in its place) to the project.
    std::function<void(ProjectBuilder&)> add;
};

const std::vector<DamageCase>& damageCases()
{
    static const std::vector<DamageCase> cases = {
        {"a text file in the database's place",
         [](ProjectBuilder& p) { p.addText(QStringLiteral("Quantity.KDB"), QStringLiteral("no database here")); }},
        {"an empty file in the database's place",
         [](ProjectBuilder& p) { p.addText(QStringLiteral("Quantity.KDB"), QString()); }},
        {"element fields of the wrong types",
         [](ProjectBuilder& p) {
             p.addDatabase(QStringLiteral("Quantity.KDB"),
                           database({elementTable(rows({QJsonArray{QStringLiteral("ten"), 10}}), QStringLiteral("text"),
                                                  QStringLiteral("int"))}));
         }},
        {"an absent element stream",
         [](ProjectBuilder& p) {
             p.addDatabase(QStringLiteral("Quantity.KDB"),
                           database({elementTable(rows({QJsonArray{10, QJsonValue()}}))}));
         }},
        {"an empty element stream",
         [](ProjectBuilder& p) {
             p.addDatabase(QStringLiteral("Quantity.KDB"),
                           database({elementTable(rows({QJsonArray{10, QJsonArray()}}))}));
         }},
        {"an element stream one value short",
         [](ProjectBuilder& p) {
             p.addDatabase(QStringLiteral("Quantity.KDB"),
                           database({elementTable(rows({QJsonArray{10, truncatedStream(13)}}))}));
         }},
        {"an element stream with a text where an int belongs",
         [](ProjectBuilder& p) {
             QJsonArray s = civilElementStream(goodElement, ElementOrder::Since1178);
             s[0] = t(QStringLiteral("3"));
             p.addDatabase(QStringLiteral("Quantity.KDB"), database({elementTable(rows({QJsonArray{10, s}}))}));
         }},
        {"an element stream with a real where a text belongs",
         [](ProjectBuilder& p) {
             QJsonArray s = civilElementStream(goodElement, ElementOrder::Since1178);
             s[2] = r(1.5);
             p.addDatabase(QStringLiteral("Quantity.KDB"), database({elementTable(rows({QJsonArray{10, s}}))}));
         }},
        {"a good element followed by a broken one",
         [](ProjectBuilder& p) {
             p.addDatabase(
                 QStringLiteral("Quantity.KDB"),
                 database({elementTable(rows({QJsonArray{10, civilElementStream(goodElement, ElementOrder::Since1178)},
                                              QJsonArray{11, truncatedStream(4)}}))}));
         }},
        {"an element stream in the older order under a newer version",
         [](ProjectBuilder& p) {
             p.addDatabase(QStringLiteral("Quantity.KDB"),
                           database({civilElementTable({goodElement}, ElementOrder::Earlier)}));
         }},
    };
    return cases;
}

class DamagedDatabaseTest : public ExportTest {};

} // namespace

// The project opens (0); the civil listing of types is {} and every other civil
// answer the empty text, since no type exists; the rest of the project is intact.
TEST_F(DamagedDatabaseTest, DamagedCivilDatabaseAnswersAsEmpty)
{
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        ProjectBuilder p;
        p.addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")));
        c.add(p);
        open(p, QStringLiteral("damaged.zip"));
        EXPECT_STREQ(lib().getCVQALLEntType(), "{}");
        EXPECT_STREQ(lib().getCVQALLRegion(1), "");
        EXPECT_STREQ(lib().getCVQAllEnt(1, 1, 3), "");
        EXPECT_STREQ(lib().getCVQBQWorkQty(1, 1, 3), "");
        // This answer comes from the project database, so the damaged one beside it must not
        // change it.
        EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "1195&1+North;&1+3+1F+1;");
        lib().unload();
        // Checked after the unload; a folder left behind by a damaged database would be listed
        // here.
        EXPECT_EQ(temporaryFolders(), QStringList());
    }
}

// A truncated database file is refused by the database library, not read.
TEST_F(DamagedDatabaseTest, TruncatedCivilDatabaseAnswersAsEmpty)
{
    const QString built =
        writeProject(ProjectBuilder()
                         .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                         .addDatabase(QStringLiteral("Quantity.KDB"),
                                      database({civilElementTable({goodElement}, ElementOrder::Since1178)})),
                     QStringLiteral("built.zip"));
    const QMap<QString, QByteArray> files = readArchiveFiles(built);
    const QByteArray quantity = files.value(QStringLiteral("Quantity.KDB"));
    ASSERT_GT(quantity.size(), 1024);
    for (const int keep : {quantity.size() / 2, 100}) {
        SCOPED_TRACE(keep);
        const QString path = scratch(QStringLiteral("truncated.zip"));
        QFile::remove(path);
        {
            ArchiveWriter w(path, ArchiveWriter::Format::Zip);
            w.addFile(QStringLiteral("ProjectData.KDB"), files.value(QStringLiteral("ProjectData.KDB")));
            w.addFile(QStringLiteral("Quantity.KDB"), quantity.left(keep));
            w.close();
        }
        ASSERT_EQ(load(path), 0);
        EXPECT_STREQ(lib().getCVQALLEntType(), "{}");
        lib().unload();
    }
}
