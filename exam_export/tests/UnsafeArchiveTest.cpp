// Archives whose entries would land outside the temporary folder, or that a Windows file
// system would hold under other names, are refused, and nothing is written outside it or
// left in it; an archive that inflates without bound is stopped.
#include "ArchiveWriter.h"
#include "ExportTest.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <functional>

using namespace fixture;

namespace {

struct UnsafeCase {
    const char* name;
    // Adds the unsafe entries; outside is a folder beside the temporary folder that
    // must stay empty.
    std::function<void(ArchiveWriter&, const QString& outside)> add;
};

class UnsafeArchiveTest : public ExportTest, public ::testing::WithParamInterface<const char*> {
protected:
    // Packs a valid project and reads its database back out, so that an unsafe archive can carry a
    // good ProjectData.KDB and its refusal cannot be blamed on a missing or broken one. This
    // leaves built.zip in the scratch folder, which filesOutsideTheArchives has to skip.
    QByteArray projectDatabaseBytes()
    {
        const QString built = writeProject(
            ProjectBuilder().addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195"))),
            QStringLiteral("built.zip"));
        return readArchiveFiles(built).value(QStringLiteral("ProjectData.KDB"));
    }

    // Every file below the scratch folder except the archives the test wrote.
    QStringList filesOutsideTheArchives() const
    {
        QStringList found;
        QDirIterator it(scratch(QString()), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = QFileInfo(path).fileName();
            if (name != QLatin1String("outside") && !name.startsWith(QLatin1String("built."))
                && !name.startsWith(QLatin1String("unsafe.")) && name != QLatin1String("tmp"))
                found << path;
        }
        return found;
    }
};

const std::vector<UnsafeCase>& unsafeCases()
{
    static const std::vector<UnsafeCase> cases = {
        {"a parent-folder entry",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("../escaped.txt"), "x"); }},
        {"a parent-folder part inside the name",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs/../../outside/escaped.txt"), "x"); }},
        {"a parent-folder part with backslashes",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs\\..\\..\\escaped.txt"), "x"); }},
        {"an absolute name",
         [](ArchiveWriter& w, const QString& outside) { w.addFile(outside + QStringLiteral("/escaped.txt"), "x"); }},
        {"a drive letter", [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("C:/escaped.txt"), "x"); }},
        {"a drive-relative name",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("C:escaped.txt"), "x"); }},
        {"a link to a folder outside, then a file through it",
         [](ArchiveWriter& w, const QString& outside) {
             w.addSymlink(QStringLiteral("out"), outside);
             w.addFile(QStringLiteral("out/escaped.txt"), "x");
         }},
        {"a relative link that climbs out",
         [](ArchiveWriter& w, const QString&) {
             w.addSymlink(QStringLiteral("up"), QStringLiteral("../../outside"));
             w.addFile(QStringLiteral("up/escaped.txt"), "x");
         }},
        {"a link to a file outside",
         [](ArchiveWriter& w, const QString& outside) {
             w.addSymlink(QStringLiteral("Quantity.KDB"), outside + QStringLiteral("/target.KDB"));
         }},
        // Names a Windows file system does not hold as written: it would create and remove
        // other names than these, and leave folders behind in the temporary folder.
        {"a folder name ending in a space",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs /x.txt"), "x"); }},
        {"a folder name ending in a dot",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs./x.txt"), "x"); }},
        {"a folder named a dot and a space",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral(". /x.txt"), "x"); }},
        {"a folder named two dots and a space",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral(".. /x.txt"), "x"); }},
        {"folders named two dots and a space, deeper",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("a/.. ./.. ./x"), "x"); }},
        {"a folder given as a folder entry, ending in a space",
         [](ArchiveWriter& w, const QString&) { w.addDirectory(QStringLiteral("docs /")); }},
        {"a file name ending in a space",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs/x.txt "), "x"); }},
        {"a device name", [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs/nul.txt"), "x"); }},
        {"a character Windows refuses in names",
         [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("docs/a|b.txt"), "x"); }},
        // Names that differ only in letter case, which Windows ignores: one file there, two
        // elsewhere.
        {"a folder spelled twice",
         [](ArchiveWriter& w, const QString&) {
             w.addFile(QStringLiteral("Docs/a.txt"), "a");
             w.addFile(QStringLiteral("docs/b.txt"), "b");
         }},
        {"a file spelled twice", [](ArchiveWriter& w, const QString&) { w.addFile(QStringLiteral("AFTER.TXT"), "x"); }},
    };
    return cases;
}

} // namespace

TEST_P(UnsafeArchiveTest, UnsafeEntriesAreRefused)
{
    const QByteArray db = projectDatabaseBytes();
    ASSERT_GT(db.size(), 0);
    const QString outside = scratch(QStringLiteral("outside"));
    ASSERT_TRUE(QDir().mkpath(outside));
    for (const UnsafeCase& c : unsafeCases()) {
        SCOPED_TRACE(c.name);
        const QString path = scratch(QStringLiteral("unsafe") + QString::fromLatin1(GetParam()));
        // All cases share one path per format, so the previous case's archive is removed first.
        QFile::remove(path);
        {
            // The good database comes first and an ordinary file last, so the unsafe entry is met
            // in the middle: what was already extracted has to be cleaned up, and skipping the bad
            // entry to carry on is not accepted. The archive is closed before load reads it.
            ArchiveWriter w(path, ArchiveWriter::formatFor(path));
            w.addFile(QStringLiteral("ProjectData.KDB"), db);
            c.add(w, outside);
            w.addFile(QStringLiteral("after.txt"), "after");
            w.close();
        }
        EXPECT_EQ(load(path), 2);
        // The empty text means no project is open, even though a usable database preceded the
        // unsafe entry.
        EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "");
        EXPECT_EQ(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        EXPECT_EQ(filesOutsideTheArchives(), QStringList());
        EXPECT_EQ(temporaryFolders(), QStringList());
        // Where "C:/escaped.txt" would end up if it were resolved from the root on a system
        // without drive letters.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/C:")));
        // Where a drive-letter name would land on Windows.
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("C:/escaped.txt")));
        lib().unload();
    }
}

// The project database under names that Windows takes for other names gives one code on
// every platform: refused as unsafe (2). A trailing dot would open it there and miss it
// elsewhere (0 and 5); a damaged "projectdata.kdb" after it would replace it there and
// stand beside it elsewhere (6 and 0). The same name twice is the later file everywhere.
TEST_P(UnsafeArchiveTest, NamesWindowsTakesForOthersGiveOneCodeEverywhere)
{
    const QByteArray db = projectDatabaseBytes();
    ASSERT_GT(db.size(), 0);
    struct Entry {
        const char* name;
        QByteArray content;
    };
    struct Case {
        const char* title;
        std::vector<Entry> entries;
        int code;
    };
    const QByteArray garbage("not a database");
    const std::vector<Case> cases = {
        {"the project database with a trailing dot", {{"ProjectData.KDB.", db}}, 2},
        {"the project database with a trailing space", {{"ProjectData.KDB ", db}}, 2},
        {"a damaged copy in other letters after it", {{"ProjectData.KDB", db}, {"projectdata.kdb", garbage}}, 2},
        {"a damaged copy in other letters before it", {{"PROJECTDATA.KDB", garbage}, {"ProjectData.KDB", db}}, 2},
        {"the same name twice, the good one last", {{"ProjectData.KDB", garbage}, {"ProjectData.KDB", db}}, 0},
        {"a folder named a dot on the way", {{"./ProjectData.KDB", db}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const QString path = scratch(QStringLiteral("unsafe") + QString::fromLatin1(GetParam()));
        QFile::remove(path);
        {
            ArchiveWriter w(path, ArchiveWriter::formatFor(path));
            for (const Entry& e : c.entries)
                w.addFile(QString::fromLatin1(e.name), e.content);
            w.close();
        }
        EXPECT_EQ(load(path), c.code);
        if (c.code == 0) {
            EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "1195&1+North;&1+3+1F+1;");
            EXPECT_EQ(temporaryFolders().size(), 1);
        } else {
            EXPECT_EQ(temporaryFolders(), QStringList());
        }
        lib().unload();
        EXPECT_EQ(temporaryFolders(), QStringList());
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, UnsafeArchiveTest, ::testing::Values(".zip", ".7z"));

class ArchiveBombTest : public ExportTest {};

// An entry that inflates past what any project holds (2 GiB of zeros from a few
// megabytes) stops the extraction, in either format: load answers 2 and the partial
// file is gone.
TEST_F(ArchiveBombTest, HugeEntryIsBounded)
{
    for (const char* suffix : {".zip", ".7z"}) {
        SCOPED_TRACE(suffix);
        const QString path = scratch(QStringLiteral("bomb") + QLatin1String(suffix));
        {
            // Fastest matters for the 7z round only, since zip archives are written at deflate
            // level 1 in either case.
            ArchiveWriter w(path, ArchiveWriter::formatFor(path), ArchiveWriter::Packing::Fastest);
            w.addFile(QStringLiteral("ProjectData.KDB"), "placeholder");
            // 2 GiB plus 1 MiB is 2,148,532,224 bytes, just past 2 GiB. The operands are qint64
            // because 2 << 30 does not fit a 32-bit int.
            w.addZeros(QStringLiteral("Quantity.KDB"), (qint64(2) << 30) + (qint64(1) << 20));
            w.close();
        }
        // Confirms that the archive stayed below 16 MiB, so the refusal comes from what it
        // inflates to and not from its own size.
        ASSERT_LT(QFileInfo(path).size(), qint64(16) << 20);
        EXPECT_EQ(load(path), 2);
        EXPECT_EQ(temporaryFolders(), QStringList());
        // Removes the archive before the next format is tried.
        QFile::remove(path);
    }
}

// An expansion no project has (256 MiB of zeros from about a MiB, even at the fastest
// deflate) is refused long before the fixed limits, beside a good project database, in
// either format.
TEST_F(ArchiveBombTest, AbsurdExpansionIsRefused)
{
    // The same steps as projectDatabaseBytes, which belongs to the other fixture.
    const QString built = writeProject(
        ProjectBuilder().addDatabase(QStringLiteral("ProjectData.KDB"), projectDatabase(QStringLiteral("1195"))),
        QStringLiteral("built.zip"));
    const QByteArray db = readArchiveFiles(built).value(QStringLiteral("ProjectData.KDB"));
    ASSERT_GT(db.size(), 0);
    for (const char* suffix : {".zip", ".7z"}) {
        SCOPED_TRACE(suffix);
        const QString path = scratch(QStringLiteral("expanding") + QLatin1String(suffix));
        {
            ArchiveWriter w(path, ArchiveWriter::formatFor(path));
            w.addFile(QStringLiteral("ProjectData.KDB"), db);
            // 256 MiB is an eighth of the size in the test above, so here the ratio has to trigger
            // the refusal and not the amount.
            w.addZeros(QStringLiteral("Quantity.KDB"), qint64(256) << 20);
            w.close();
        }
        // Below 1200 KiB, or 1,228,800 bytes, the 268,435,456 zeros amount to an expansion of more
        // than 218 to 1. The bound keeps the test honest if the packing ever changes.
        ASSERT_LT(QFileInfo(path).size(), qint64(1200) << 10);
        EXPECT_EQ(load(path), 2);
        EXPECT_STREQ(lib().getVersionRegionFloorInfo(), "");
        EXPECT_EQ(temporaryFolders(), QStringList());
        lib().unload();
    }
}
