// The temporary folder of a project: what lands in it, which database is used, and
// that unload (or a second load) takes all of it away.
#include "ArchiveWriter.h"
#include "ExportTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace fixture;

namespace {

CivilElement element(int id, const QString& name)
{
    return {id, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), name};
}

QJsonObject quantityDatabase(const QList<CivilElement>& elements)
{
    return database({civilElementTable(elements, ElementOrder::Since1178)});
}

ProjectBuilder projectWithQuantity()
{
    return ProjectBuilder()
        .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
        .addDatabase(QStringLiteral("Quantity.KDB"), quantityDatabase({element(10, QStringLiteral("Q-1"))}));
}

class PackageLifetimeTest : public ExportTest, public ::testing::WithParamInterface<const char*> {
protected:
    QString suffix() const { return QString::fromLatin1(GetParam()); }
    QString onlyFolder() const
    {
        const QStringList folders = temporaryFolders();
        return folders.size() == 1 ? QDir(temporaryRoot()).filePath(folders.first()) : QString();
    }
};

} // namespace

// The folder is the system temporary folder plus a braced UUID, holds the extracted
// files and the database's log beside the project database, and unload removes all
// of it, read-only files and folders included.
TEST_P(PackageLifetimeTest, UnloadRemovesTheWholeTemporaryFolder)
{
    QByteArray db;
    {
        const QString built = writeProject(projectWithQuantity(), QStringLiteral("built") + suffix());
        db = readArchiveFiles(built).value(QStringLiteral("ProjectData.KDB"));
        ASSERT_GT(db.size(), 0);
    }
    const QString path = scratch(QStringLiteral("project") + suffix());
    {
        ArchiveWriter w(path, ArchiveWriter::formatFor(path));
        w.addFile(QStringLiteral("ProjectData.KDB"), db);
        w.addFile(QStringLiteral("readonly.txt"), "keep out", 0444);
        w.addDirectory(QStringLiteral("locked/"));
        w.addFile(QStringLiteral("locked/inner.txt"), "inner", 0444);
        w.addFile(QStringLiteral("docs/deep/readme.txt"), "text");
        w.close();
    }
    ASSERT_EQ(load(path), 0);
    const QString folder = onlyFolder();
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_TRUE(QFileInfo(folder).fileName().contains(
        QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))))
        << qPrintable(folder);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ProjectData.KDB")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ProjectData.KDB.log")));
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/docs/deep/readme.txt")));
    // Make the folder as hard to remove as a host's would be.
    QFile::setPermissions(folder + QStringLiteral("/readonly.txt"), QFile::ReadOwner);
    QFile::setPermissions(folder + QStringLiteral("/locked"), QFile::ReadOwner | QFile::ExeOwner);
    QFile::setPermissions(folder + QStringLiteral("/docs"), QFile::Permissions());

    lib().unload();
    EXPECT_EQ(temporaryFolders(), QStringList());
}

#ifndef _WIN32
// Links found in the temporary folder at unload go as links: the folders and files
// they point to, outside the temporary folder, are neither entered nor touched.
TEST_P(PackageLifetimeTest, UnloadRemovesLinksButNotTheirTargets)
{
    const QString outside = outsideTree();
    open(projectWithQuantity(), QStringLiteral("links") + suffix());
    const QString folder = onlyFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QFile::link(outside, folder + QStringLiteral("/folder-link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/kept.txt"), folder + QStringLiteral("/file-link")));
    ASSERT_TRUE(QFile::link(outside + QStringLiteral("/inner"), folder + QStringLiteral("/docs-link")));

    lib().unload();
    EXPECT_EQ(temporaryFolders(), QStringList());
    EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/kept.txt")).isFile());
    EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/inner/kept.txt")).isFile());
}
#endif

// A temporary folder whose path holds characters of another script works alike.
TEST_P(PackageLifetimeTest, TemporaryFolderWithNonAsciiPath)
{
    const QString project = writeProject(projectWithQuantity(), QStringLiteral("p") + suffix());
    const QString root = QDir(temporaryRoot()).filePath(QString::fromUtf8("\xe4\xb8\xb4\xe6\x97\xb6 \xc3\xa9"));
    ASSERT_TRUE(QDir().mkpath(root));
    setSystemTemporaryFolder(root);
    ASSERT_EQ(load(project), 0);
    EXPECT_STREQ(lib().getCVQALLEntType(), "{\"1\":\"Wall\"}");
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    lib().unload();
    EXPECT_EQ(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// When "Quantity.KDB" lies in several folders, the one extracted first is used,
// whichever name sorts first.
TEST_P(PackageLifetimeTest, FirstExtractedQuantityDatabaseIsUsed)
{
    const struct {
        const char* first;
        const char* second;
    } orders[] = {{"a/Quantity.KDB", "b/Quantity.KDB"},
                  {"z/Quantity.KDB", "a/Quantity.KDB"},
                  {"Quantity.KDB", "sub/Quantity.KDB"},
                  {"sub/Quantity.KDB", "Quantity.KDB"}};
    for (const auto& order : orders) {
        SCOPED_TRACE(order.first);
        const QString path = writeProject(
            ProjectBuilder()
                .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                .addDatabase(QString::fromLatin1(order.first), quantityDatabase({element(1, QStringLiteral("first"))}))
                .addDatabase(QString::fromLatin1(order.second),
                             quantityDatabase({element(2, QStringLiteral("second"))})),
            QStringLiteral("two") + suffix());
        ASSERT_EQ(load(path), 0);
        EXPECT_STREQ(lib().getCVQAllEnt(1, 1, 3), "{\"1\":\"first\"}");
        lib().unload();
    }
}

// The file-name match is exact: another letter case, a name that only begins or
// ends like it, or a folder of that name is not the database.
TEST_P(PackageLifetimeTest, QuantityDatabaseNameIsCaseSensitive)
{
    const char* const names[] = {"quantity.kdb", "OldQuantity.KDB", "Quantity.KDB.bak", "Quantity.KDB/inner.KDB",
                                 "sub/Quantity.kdb"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        open(ProjectBuilder()
                 .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                 .addDatabase(QString::fromLatin1(name), quantityDatabase({element(1, QStringLiteral("Q"))})),
             QStringLiteral("case") + suffix());
        EXPECT_STREQ(lib().getCVQALLEntType(), "{}");
        lib().unload();
    }
}

// A second load without unload releases the first project and removes its folder.
TEST_P(PackageLifetimeTest, SecondLoadReleasesTheFirstProject)
{
    open(projectWithQuantity(), QStringLiteral("first") + suffix());
    const QString firstFolder = onlyFolder();
    ASSERT_FALSE(firstFolder.isEmpty());

    const QString second = writeProject(
        ProjectBuilder()
            .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1200")))
            .addDatabase(QStringLiteral("Quantity.KDB"),
                         database({civilElementTable({{7, 4, QStringLiteral("Beam"), 2, QStringLiteral("South"), 1,
                                                       QStringLiteral("B1"), QStringLiteral("L-7")}},
                                                     ElementOrder::Since1178)})),
        QStringLiteral("second") + suffix());
    ASSERT_EQ(load(second), 0);
    EXPECT_FALSE(QFileInfo::exists(firstFolder));
    EXPECT_EQ(temporaryFolders().size(), 1);
    EXPECT_STREQ(lib().getCVQALLEntType(), "{\"4\":\"Beam\"}");
    EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "1200&1+North;&1+3+1F+1;");

    // A failed second load leaves no project open either.
    EXPECT_EQ(load(scratch(QStringLiteral("missing") + suffix())), 2);
    EXPECT_EQ(temporaryFolders(), QStringList());
    EXPECT_STREQ(lib().getCVQALLEntType(), "");
}

INSTANTIATE_TEST_SUITE_P(Formats, PackageLifetimeTest, ::testing::Values(".zip", ".7z"));
