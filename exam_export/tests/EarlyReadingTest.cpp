// load reads the service databases while the archive is still being extracted. What it
// answers must be what a load taking one step after the other answers: the same result
// code for every failure, in the same order, and the same texts, whatever the archive holds
// after the database being read. The quantity databases here are large, so that reading them
// begins long before they are complete.
#include "ArchiveWriter.h"
#include "ExportTest.h"
#include "KdbWriter.h"
#include "StreamEncoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

using namespace fixture;

namespace {

// Enough rows that extracting the file takes a good while longer than starting to read it.
constexpr int kFillerRows = 30000;

QByteArray elementStream(int floorId, const QString& typeName, int typeId, const QString& name)
{
    // Since 1178: floor, bool, name, text, int, floor name, real, region, region name, type,
    // type name, bool, int, int.
    return StreamEncoder()
        .writeInt(floorId)
        .writeBool(true)
        .writeText(name)
        .writeText(QString())
        .writeInt(0)
        .writeText(QStringLiteral("1F"))
        .writeReal(3.3)
        .writeInt(1)
        .writeText(QStringLiteral("North"))
        .writeInt(typeId)
        .writeText(typeName)
        .writeBool(false)
        .writeInt(0)
        .writeInt(0)
        .bytes();
}

// "Quantity.KDB" with one element of the given type and, after it, a large table that no
// service reads; damaged: pages of that table overwritten, which the full check of an open
// finds and nothing else does.
QByteArray quantityDatabase(const QTemporaryDir& dir, int typeId, const QString& typeName, bool large, bool damaged)
{
    const QString file = dir.filePath(QStringLiteral("q-%1-%2-%3.KDB").arg(typeId).arg(large).arg(damaged));
    kvp::KdbWriter w;
    int ent = 0, filler = 0;
    EXPECT_TRUE(w.create(file));
    EXPECT_TRUE(w.addTable(
        QStringLiteral("ZEPLReportEnt"),
        {{QStringLiteral("ID"), kvp::FieldType::Int}, {QStringLiteral("Data"), kvp::FieldType::Stream}}, &ent));
    EXPECT_TRUE(w.addTable(
        QStringLiteral("Filler"),
        {{QStringLiteral("ID"), kvp::FieldType::Int}, {QStringLiteral("Data"), kvp::FieldType::Stream}}, &filler));
    EXPECT_TRUE(w.addRecord(ent, {10, elementStream(3, typeName, typeId, QStringLiteral("Q-1"))}));
    const QByteArray padding = StreamEncoder().writeText(QString(500, QLatin1Char('p'))).bytes();
    for (int i = 0; large && i < kFillerRows; ++i)
        EXPECT_TRUE(w.addRecord(filler, {i, padding}));
    EXPECT_TRUE(w.finish());
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    if (damaged)
        for (int i = bytes.size() * 3 / 4; i < bytes.size(); i += 5)
            bytes[i] = static_cast<char>(0x5A);
    return bytes;
}

QByteArray projectDatabaseBytes(const QTemporaryDir& dir)
{
    const QString archive = dir.filePath(QStringLiteral("project-only.zip"));
    ProjectBuilder()
        .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
        .write(archive);
    return readArchiveFiles(archive).value(QStringLiteral("ProjectData.KDB"));
}

struct Entry {
    QString name;
    QByteArray content;
};

struct LayoutCase {
    const char* title;
    // The archive's entries, in order.
    std::function<std::vector<Entry>(const QByteArray& project, const QTemporaryDir& dir)> entries;
    int code;
    const char* types; // the civil type listing after a load that opened
    // More to look at in the temporary folder of a load that opened.
    std::function<void(const QString& folder)> check = nullptr;
};

class EarlyReadingTest : public ExportTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(EarlyReadingTest, AnswersAsALoadStepByStep)
{
    const LayoutCase& c = GetParam();
    // Out of the system temporary folder, where only load's own folders may appear.
    const QTemporaryDir dir(scratch(QStringLiteral("databases-XXXXXX")));
    const QString archive = scratch(QStringLiteral("project.zip"));
    {
        ArchiveWriter writer(archive, ArchiveWriter::Format::Zip);
        for (const Entry& e : c.entries(projectDatabaseBytes(dir), dir))
            writer.addFile(e.name, e.content);
        writer.close();
    }
    EXPECT_EQ(load(archive), c.code);
    if (c.code == QTX_LOAD_OK) {
        EXPECT_EQ(text(lib().getCVQALLEntType()), QString::fromUtf8(c.types));
        EXPECT_EQ(text(lib().getVersionRegionFloorInfo()), QStringLiteral("1195&1+North;&1+3+1F+1;"));
        if (c.check) {
            const QStringList folders = temporaryFolders();
            ASSERT_EQ(folders.size(), 1);
            c.check(QDir(temporaryRoot()).filePath(folders.front()));
        }
        lib().unload();
    }
    // Nothing stays behind: an opened project goes at unload, a failed one at once.
    EXPECT_TRUE(temporaryFolders().isEmpty()) << temporaryFolders().join(QLatin1Char(' ')).toStdString();
}

const QString P = QStringLiteral("ProjectData.KDB");
const QString Q = QStringLiteral("Quantity.KDB");

INSTANTIATE_TEST_SUITE_P(
    Layouts, EarlyReadingTest,
    ::testing::Values(LayoutCase{"a large quantity database read as it arrives",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, p}, {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)}};
                                 },
                                 0, R"({"1":"Wall"})"},
                      // The full check of the open finds the damage only once the file is complete; what
                      // was read before is not kept.
                      LayoutCase{"damaged pages the open's check finds",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, p}, {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, true)}};
                                 },
                                 0, "{}"},
                      LayoutCase{"the project database after the quantities",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)}, {P, p}};
                                 },
                                 0, R"({"1":"Wall"})"},
                      LayoutCase{"the quantities written again by a later entry",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, p},
                                             {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)},
                                             {Q, quantityDatabase(d, 2, QStringLiteral("Slab"), false, false)}};
                                 },
                                 0, R"({"2":"Slab"})"},
                      // The log as a step-by-step load leaves it: the archive's text, then the database
                      // library's line of the service's open.
                      LayoutCase{"a log of the archive's where the quantities' log goes",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, p},
                                             {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)},
                                             {Q + QStringLiteral(".log"), QByteArray("from the archive\n")}};
                                 },
                                 0, R"({"1":"Wall"})",
                                 [](const QString& folder) {
                                     QFile log(folder + QStringLiteral("/Quantity.KDB.log"));
                                     ASSERT_TRUE(log.open(QIODevice::ReadOnly));
                                     const QByteArray text = log.readAll();
                                     EXPECT_TRUE(text.startsWith("from the archive\n")) << text.constData();
                                     EXPECT_TRUE(text.contains("open ")) << text.constData();
                                 }},
                      LayoutCase{"an unsafe name after the quantities",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, p},
                                             {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)},
                                             {QStringLiteral("../outside.txt"), QByteArray("x")}};
                                 },
                                 2, ""},
                      LayoutCase{"a name after the quantities that differs from theirs only in letter case",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, p},
                                             {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)},
                                             {QStringLiteral("quantity.kdb"), QByteArray("x")}};
                                 },
                                 2, ""},
                      LayoutCase{"no project database at the root",
                                 [](const QByteArray& p, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{QStringLiteral("sub/") + P, p},
                                             {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)}};
                                 },
                                 5, ""},
                      LayoutCase{"a project database the library refuses",
                                 [](const QByteArray&, const QTemporaryDir& d) -> std::vector<Entry> {
                                     return {{P, QByteArray("no database here")},
                                             {Q, quantityDatabase(d, 1, QStringLiteral("Wall"), true, false)}};
                                 },
                                 6, ""}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        std::string name;
        for (const char* p = info.param.title; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

} // namespace
