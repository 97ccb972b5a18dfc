// Result codes of load for every way a project file can be wrong, in both archive
// formats.
#include "ArchiveWriter.h"
#include "ExportTest.h"
#include "NamedPipeWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace fixture;

namespace {

ProjectBuilder projectWithElement()
{
    return civilProject(
        QStringLiteral("1195"), ElementOrder::Since1178,
        {{10, 1, QStringLiteral("Wall"), 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-1")}});
}

QByteArray databaseBytes(const QJsonObject& database, const QString& scratchArchive)
{
    ProjectBuilder().addDatabase(QStringLiteral("db.KDB"), database).write(scratchArchive);
    return readArchiveFiles(scratchArchive).value(QStringLiteral("db.KDB"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct LoadCase {
    const char* name;
    // Writes the project file at the given path (its suffix names the format).
    std::function<void(const QString&)> make;
    int expected;
};

class LoadCodeTest : public ExportTest, public ::testing::WithParamInterface<const char*> {};

class LoadTest : public ExportTest {};

const std::vector<LoadCase>& loadCases(){
    static const std::vector<LoadCase> cases = {
        {"a complete project", [](const QString& p) { projectWithElement().write(p); }, 0},
        {"only the project database",
         [](const QString& p) {
             ProjectBuilder()
                 .addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                 .write(p);
         },
         0},
        {"a file that does not exist", [](const QString&) {}, 2},
        {"a folder instead of a file", [](const QString& p) { ASSERT_TRUE(QDir().mkpath(p)); }, 2},
        {"an empty file", [](const QString& p) { writeFile(p, QByteArray()); }, 2},
        {"a text file", [](const QString& p) { writeFile(p, "just some words, no archive\n"); }, 2},
        {"an archive cut in half",
         [](const QString& p) {
             projectWithElement().write(p);
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.resize(f.size() / 2));
         },
         2},
        {"an archive whose content bytes are garbled",
         [](const QString& p) {
             projectWithElement().write(p);
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             QByteArray bytes = f.readAll();
             // Keep the signature and the directory, ruin what lies between.
             for (int i = 64; i < bytes.size() * 2 / 3; ++i)
                 bytes[i] = static_cast<char>(bytes[i] ^ 0x5a);
             f.seek(0);
             f.write(bytes);
         },
         2},
        // Only zip and 7z are project archives, whatever else the archive library reads.
        {"10 KiB of zero bytes (an empty tar to some readers)",
         [](const QString& p) { writeFile(p, QByteArray(10 * 1024, '\0')); }, 2},
        {"gzip data",
         [](const QString& p) {
             writeFile(p, QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x0b\x28\xca\xcf\x4a\x4d\x2e\x71"
                                     "\x49\x2c\x49\xd4\xf3\x76\x71\xe2\x02\x00\x5d\xd4\xe5\xc1\x10\x00\x00\x00",
                                     36));
         },
         2},
        {"an mtree text naming a database elsewhere",
         [](const QString& p) {
             const QString elsewhere = p + QStringLiteral(".elsewhere.KDB");
             projectWithElement().write(p + QStringLiteral(".src.zip"));
             writeFile(elsewhere,
                       readArchiveFiles(p + QStringLiteral(".src.zip")).value(QStringLiteral("ProjectData.KDB")));
             writeFile(p, "#mtree\nProjectData.KDB type=file contents=" + QFile::encodeName(elsewhere) + "\n");
         },
         2},
        {"the project database only in a subfolder",
         [](const QString& p) {
             ProjectBuilder()
                 .addDatabase(QStringLiteral("sub/ProjectData.KDB"), projectDatabase(QStringLiteral("1195")))
                 .write(p);
         },
         5},
        {"no project database, other databases only",
         [](const QString& p) { ProjectBuilder().addDatabase(QStringLiteral("Quantity.KDB"), database({})).write(p); },
         5},
        {"an archive without entries",
         [](const QString& p) {
             ArchiveWriter w(p, ArchiveWriter::formatFor(p));
             w.close();
         },
         5},
        {"a folder in the project database's place",
         [](const QString& p) {
             ArchiveWriter w(p, ArchiveWriter::formatFor(p));
             w.addDirectory(QStringLiteral("ProjectData.KDB/"));
             w.addFile(QStringLiteral("ProjectData.KDB/inner.txt"), "not the database");
             w.close();
         },
         5},
        {"the project database under another letter case",
         [](const QString& p) {
             ProjectBuilder()
                 .addDatabase(QStringLiteral("projectdata.kdb"), projectDatabase(QStringLiteral("1195")))
                 .write(p);
         },
#ifdef _WIN32
         0}, // Windows file names ignore letter case: the database is at its place
#else
         5},
#endif
        {"a project database that is not a database",
         [](const QString& p) {
             ProjectBuilder().addText(QStringLiteral("ProjectData.KDB"), QStringLiteral("not a database")).write(p);
         },
         6},
        {"a truncated project database",
         [](const QString& p) {
             const QByteArray db =
                 databaseBytes(projectDatabase(QStringLiteral("1195")), p + QStringLiteral(".src.zip"));
             ASSERT_GT(db.size(), 0);
             ArchiveWriter w(p, ArchiveWriter::formatFor(p));
             w.addFile(QStringLiteral("ProjectData.KDB"), db.left(db.size() / 2));
             w.close();
         },
         6},
    };
return cases;
} // namespace
}

TEST_P(LoadCodeTest, ResultCodes)
{
    const QString suffix = QString::fromLatin1(GetParam());
    for (const LoadCase& c : loadCases()) {
        SCOPED_TRACE(c.name);
        const QString path = scratch(QStringLiteral("case") + suffix);
        QFile::remove(path);
        QDir(path).removeRecursively();
        c.make(path);
        EXPECT_EQ(load(path), c.expected);
        if (c.expected != 0) {
            // Nothing can reach a failed project's folder any more, so it is gone.
            EXPECT_EQ(temporaryFolders(), QStringList());
            EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "");
            EXPECT_STREQ(lib().getCVQALLEntType(), "");
        } else {
            EXPECT_EQ(temporaryFolders().size(), 1);
        }
        lib().unload();
        EXPECT_EQ(temporaryFolders(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadCodeTest, ::testing::Values(".zip", ".7z"));

// A named pipe given as the project answers 2 at once: it is never opened for reading,
// which with no writer would wait forever, and nothing is left behind.
TEST_F(LoadTest, NamedPipeAnswersTwoAtOnce)
{
    NamedPipeWatch pipe(scratch(QString()), QStringLiteral("project.zip"));
    ASSERT_TRUE(pipe.isValid());
    EXPECT_EQ(load(pipe.path()), 2);
    EXPECT_FALSE(pipe.readerSeen());
    EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "");
    EXPECT_EQ(temporaryFolders(), QStringList());
}

// The temporary folder is a new folder of the system temporary folder; when it
// cannot be made, load answers 1 and leaves nothing.
TEST_F(LoadTest, MissingSystemTemporaryFolderGivesOne)
{
    const QString project = writeProject(projectWithElement(), QStringLiteral("p.zip"));
    ASSERT_TRUE(QDir(temporaryRoot()).removeRecursively());
    EXPECT_EQ(load(project), 1);
    EXPECT_STREQ(lib().getCVQALLEntType(), "");
    EXPECT_FALSE(QFileInfo::exists(temporaryRoot()));
}

#ifndef _WIN32
// A system temporary folder that exists but cannot take one more level (its path
// is already as long as the system allows) also gives 1, and nothing lands in it.
// (Windows paths have other limits, reached through the long-path prefix.)
TEST_F(LoadTest, TemporaryFolderThatCannotBeMadeGivesOne)
{
    const QString project = writeProject(projectWithElement(), QStringLiteral("p.zip"));
    // 4080 characters: short of the system's path limit for the folder itself, but
    // not for a braced UUID below it.
    QString deep = temporaryRoot();
    while (deep.size() < 4079)
        deep += QLatin1Char('/') + QString(qMin(200, 4079 - deep.size()), QLatin1Char('d'));
    ASSERT_EQ(deep.size(), 4080);
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QFileInfo(deep).isDir());
    setSystemTemporaryFolder(deep);

    EXPECT_EQ(load(project), 1);
    EXPECT_STREQ(lib().getCVQALLEntType(), "");
    EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "");
    EXPECT_EQ(QDir(deep).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
}
#endif
