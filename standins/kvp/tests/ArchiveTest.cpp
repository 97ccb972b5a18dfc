/*
 * Exercises zip and 7z extraction end to end: each test writes an archive into a temporary folder,
 * extracts it through the public calls and compares messages, reported names and the files on
 * disk. Two helpers, extractZip and extract7z, turn the differing error styles of both routes into
 * plain results. Parameterized suites run hostile names, exceeded limits and broken data through
 * both formats. Limits are set through ArchiveLimits::setCurrent, which outlasts a single test, so
 * the fixture restores the defaults after each one.
 */
#include "ArchiveLimits.h"
#include "C7zManager.h"
#include "ITVNZipFile.h"
#include "TVNException.h"
#include "TestFiles.h"
#include "kvfile.h"
#include "NamedPipeWatch.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using testfiles::ArchiveItem;

namespace {

// Runs the zip call sequence the export library uses; returns the entry names met and, when
// an extraction throws, its message.
struct ZipRun {
    // A name is added before its entry is extracted, so after a failure the last name is that of
    // the refused entry.
    QStringList names;
    QString error;
    // Tells a failure in Open from one during extraction; error is filled in both cases.
    bool openFailed = false;
};

// Stops at the first failure, as later entries would blur which one caused the message. The
// destination must end in a delimiter, because entry names are simply appended to it.
ZipRun extractZip(const QString& archive, const QString& destination)
{
    ZipRun run;
    std::unique_ptr<ITVNZipFile> zip(createZipFile(QString()));
    zip->Initialize();
    try {
        zip->Open(archive);
    } catch (TVNException* e) {
        // Open throws a pointer, so the message is copied out before the exception is deleted.
        run.openFailed = true;
        run.error = e->GetMessage();
        delete e;
        return run;
    }
    for (int i = 0; i < zip->GetEntryCount(); ++i) {
        ITVNZipEntry* entry = zip->GetEntry(i);
        run.names << entry->GetName();
        try {
            entry->ExtractTo(destination + entry->GetName());
        } catch (const TVNException& e) {
            run.error = e.GetMessage();
            // The handle is released on this path as well as on the normal one; nothing else frees
            // it.
            entry->Release();
            return run;
        }
        entry->Release();
    }
    return run;
}

// The files are those the call reported, which can be some even when ok is false: entries written
// before a failure stay listed.
struct SevenZipRun {
    bool ok = false;
    QStringList files;
    QString error;
};

// Takes over the reported paths: each is a wchar_t array that the caller frees with delete[],
// whether or not the extraction succeeded.
SevenZipRun extract7z(const QString& archive, const QString& destination)
{
    SevenZipRun run;
    std::vector<wchar_t*> files;
    run.ok = C7zManager::ExtractFiles7z(archive, destination, nullptr, files);
    for (wchar_t* f : files) {
        // fromWCharArray handles both widths of wchar_t, UTF-16 on Windows and UCS-4 on Linux.
        run.files << QString::fromWCharArray(f);
        delete[] f;
    }
    run.error = C7zManager::LastError();
    return run;
}

// Every file below root, relative, sorted.
QStringList filesBelow(const QString& root)
{
    // Hidden and system files are included so that no stray file goes unnoticed. Folders are not
    // listed, so an empty folder left behind does not show up here.
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << QDir(root).relativeFilePath(it.next());
    // The iterator promises no order, so the list is sorted to be comparable with a fixed one.
    out.sort();
    return out;
}

// Gives each test its own temporary folder, removed with the fixture. The archive lies directly in
// it and the destination deeper down, so one listing of the folder shows both.
class ArchiveTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString archivePath(const QString& suffix) const { return dir.filePath(QStringLiteral("a.") + suffix); }
    // The destination lies two levels down, so that escapes by ".." land inside dir, where
    // they are seen.
    QString destination() const { return dir.filePath(QStringLiteral("x/dest/")); }
    // Runs after failed assertions too, so limits lowered by one test cannot reach the next.
    void TearDown() override { kvp::ArchiveLimits::setCurrent(kvp::ArchiveLimits()); }
};

// Only sub/ has an entry of its own. The folders docs and sub/deeper appear just as parts of file
// names, so extraction has to create them itself.
const std::vector<ArchiveItem> project{
    {QStringLiteral("ProjectData.KDB"), QByteArray("kdb one")},
    {QStringLiteral("sub/"), QByteArray(), ArchiveItem::Kind::Directory},
    {QStringLiteral("sub/deeper/Quantity.KDB"), QByteArray("kdb two")},
    {QStringLiteral("docs/readme.txt"), QByteArray("hello")},
};

TEST_F(ArchiveTest, ZipEntriesComeInArchiveOrderAndExtractWithTheirFolders)
{
    ASSERT_TRUE(testfiles::writeArchive(archivePath(QStringLiteral("zip")), QStringLiteral("zip"), project));
    EXPECT_TRUE(isZipFile(archivePath(QStringLiteral("zip"))));
    const ZipRun run = extractZip(archivePath(QStringLiteral("zip")), destination());
    EXPECT_EQ(run.error, QString());
    // The folder entry counts as an entry and keeps its trailing slash.
    EXPECT_EQ(run.names, (QStringList{QStringLiteral("ProjectData.KDB"), QStringLiteral("sub/"),
                                      QStringLiteral("sub/deeper/Quantity.KDB"), QStringLiteral("docs/readme.txt")}));
    EXPECT_EQ(testfiles::readBytes(destination() + QStringLiteral("sub/deeper/Quantity.KDB")), QByteArray("kdb two"));
    EXPECT_EQ(testfiles::readBytes(destination() + QStringLiteral("docs/readme.txt")), QByteArray("hello"));
}

TEST_F(ArchiveTest, SevenZipExtractsAndReportsEveryFileWritten)
{
    ASSERT_TRUE(testfiles::writeArchive(archivePath(QStringLiteral("7z")), QStringLiteral("7z"), project));
    EXPECT_FALSE(isZipFile(archivePath(QStringLiteral("7z"))));
    const SevenZipRun run = extract7z(archivePath(QStringLiteral("7z")), destination());
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    // Three paths for four entries: the folder sub/ is created but not reported, since only files
    // are.
    EXPECT_EQ(run.files, (QStringList{destination() + QStringLiteral("ProjectData.KDB"),
                                      destination() + QStringLiteral("sub/deeper/Quantity.KDB"),
                                      destination() + QStringLiteral("docs/readme.txt")}));
    EXPECT_EQ(testfiles::readBytes(destination() + QStringLiteral("ProjectData.KDB")), QByteArray("kdb one"));
    // The same call reads zip archives too.
    ASSERT_TRUE(testfiles::writeArchive(archivePath(QStringLiteral("zip")), QStringLiteral("zip"), project));
    // The destination has no trailing delimiter here, unlike the one used above; the call has to
    // accept both forms.
    EXPECT_TRUE(extract7z(archivePath(QStringLiteral("zip")), dir.filePath(QStringLiteral("z"))).ok);
}

// One bad entry together with a fragment that the error must contain; a fragment, so that the rest
// of the message may change.
struct UnsafeCase {
    const char* title;
    ArchiveItem item;
    const char* message;
};

// Cases show as their title in test names and messages.
void PrintTo(const UnsafeCase& c, std::ostream* os)
{
    *os << c.title;
}

// Each parameter pairs a case with a format name, so 14 cases and 2 formats make 28 tests.
class UnsafeEntryTest : public ArchiveTest,
                        public ::testing::WithParamInterface<std::tuple<UnsafeCase, const char*>> {};

// The bad entry stands between two harmless ones: first.txt shows that extraction had begun, and
// the absence of after.txt shows that it stopped at the refusal rather than skipping the entry.
TEST_P(UnsafeEntryTest, IsRefusedAndNothingLandsOutsideTheDestination)
{
    const UnsafeCase& c = std::get<0>(GetParam());
    const QString format = QString::fromLatin1(std::get<1>(GetParam()));
    const QString archive = archivePath(format);
    ASSERT_TRUE(testfiles::writeArchive(
        archive, format,
        {{QStringLiteral("first.txt"), QByteArray("ok")}, c.item, {QStringLiteral("after.txt"), QByteArray("after")}}));
    QString error;
    if (format == QLatin1String("zip")) {
        const ZipRun run = extractZip(archive, destination());
        // Opening only indexes the names; the refusal comes when the entry itself is extracted.
        EXPECT_FALSE(run.openFailed);
        error = run.error;
    } else {
        const SevenZipRun run = extract7z(archive, destination());
        EXPECT_FALSE(run.ok);
        // The file written before the stop is still reported to the caller.
        EXPECT_EQ(run.files, QStringList{destination() + QStringLiteral("first.txt")});
        error = run.error;
    }
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << error.toStdString();
    // Only the entry before the bad one was written, and only inside the destination.
    EXPECT_EQ(filesBelow(dir.path()), (QStringList{QStringLiteral("a.") + format, QStringLiteral("x/dest/first.txt")}));
    // An entry taken at its absolute path would land outside the temporary folder, where the
    // listing above cannot see it.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/kvp-escape.txt")));
}

// The relative escapes are chosen to stay visible: "a/../../evil.txt" would go into a, back to
// dest and up to x, still inside the test's folder. Windows drops dots and spaces at the end of a
// name, so such names would land somewhere other than written. FIRST.txt differs from the
// first.txt ahead of it only in case, and both would be one file where case is ignored. The last
// link points to a file inside the destination and is refused all the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnsafeEntryTest,
    ::testing::Combine(
        ::testing::Values(
            UnsafeCase{"parent part", {QStringLiteral("../evil.txt"), QByteArray("x")}, "unsafe entry name"},
            UnsafeCase{
                "parent part deeper", {QStringLiteral("a/../../evil.txt"), QByteArray("x")}, "unsafe entry name"},
            UnsafeCase{"parent part with backslashes",
                       {QStringLiteral("a\\..\\..\\evil.txt"), QByteArray("x")},
                       "unsafe entry name"},
            UnsafeCase{"absolute path", {QStringLiteral("/tmp/kvp-escape.txt"), QByteArray("x")}, "unsafe entry name"},
            UnsafeCase{"drive letter", {QStringLiteral("C:/evil.txt"), QByteArray("x")}, "unsafe entry name"},
            UnsafeCase{"drive-relative", {QStringLiteral("c:evil.txt"), QByteArray("x")}, "unsafe entry name"},
            UnsafeCase{"folder ending in a space",
                       {QStringLiteral("docs /x.txt"), QByteArray("x")},
                       "not a name a Windows file system holds as written"},
            UnsafeCase{"parent folder with a space",
                       {QStringLiteral("a/.. ./.. ./x"), QByteArray("x")},
                       "not a name a Windows file system holds as written"},
            UnsafeCase{"file ending in a dot",
                       {QStringLiteral("Quantity.KDB."), QByteArray("x")},
                       "not a name a Windows file system holds as written"},
            UnsafeCase{"device name",
                       {QStringLiteral("sub/CON"), QByteArray("x")},
                       "not a name a Windows file system holds as written"},
            UnsafeCase{
                "first entry in other letters", {QStringLiteral("FIRST.txt"), QByteArray("x")}, "only in letter case"},
            UnsafeCase{"link to an absolute folder",
                       {QStringLiteral("link"), QByteArray("/tmp"), ArchiveItem::Kind::SymbolicLink},
                       "points outside the destination"},
            UnsafeCase{"link climbing out",
                       {QStringLiteral("sub/link"), QByteArray("../../.."), ArchiveItem::Kind::SymbolicLink},
                       "points outside the destination"},
            UnsafeCase{"link inside is not created either",
                       {QStringLiteral("link"), QByteArray("first.txt"), ArchiveItem::Kind::SymbolicLink},
                       "links are not supported"}),
        ::testing::Values("zip", "7z")),
    [](const ::testing::TestParamInfo<std::tuple<UnsafeCase, const char*>>& info) {
        // Test names within a suite must be unique, and each title occurs once per format, so the
        // format is added.
        return testfiles::caseName(std::string(std::get<0>(info.param).title) + " " + std::get<1>(info.param));
    });

// An archive that breaks one limit, with the error fragment and the files expected to remain.
// Items extracted before the limit is reached stay on disk.
struct LimitCase {
    const char* title;
    kvp::ArchiveLimits limits;
    std::vector<ArchiveItem> items;
    const char* message;
    QStringList kept; // files left below the destination
    // 7z reads headers as it extracts, so entries before the bound are already written (and
    // reported to the caller); zip counts its entries when it opens.
    std::optional<QStringList> keptBy7z;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.title;
}

class LimitTest : public ArchiveTest, public ::testing::WithParamInterface<std::tuple<LimitCase, const char*>> {};

// Sets the three size and count limits; the other fields, such as the start of the expansion
// check, keep their defaults.
kvp::ArchiveLimits limitsOf(qint64 entry, qint64 total, int count)
{
    kvp::ArchiveLimits l;
    l.maxEntryBytes = entry;
    l.maxTotalBytes = total;
    l.maxEntries = count;
    return l;
}

// Checks the message and also what is left on disk: entries finished before the stop may remain,
// but the entry that broke the limit must not, not even in part.
TEST_P(LimitTest, BombIsStoppedWithAClearError)
{
    const LimitCase& c = std::get<0>(GetParam());
    const QString format = QString::fromLatin1(std::get<1>(GetParam()));
    const QString archive = archivePath(format);
    ASSERT_TRUE(testfiles::writeArchive(archive, format, c.items));
    kvp::ArchiveLimits::setCurrent(c.limits);
    QString error;
    if (format == QLatin1String("zip")) {
        // Whether zip fails in Open, as with too many entries, or while extracting, the message
        // ends up in the same field.
        error = extractZip(archive, destination()).error;
    } else {
        const SevenZipRun run = extract7z(archive, destination());
        EXPECT_FALSE(run.ok);
        error = run.error;
    }
    EXPECT_TRUE(error.contains(QString::fromLatin1(c.message))) << error.toStdString();
    QStringList kept;
    // An absent keptBy7z means that both formats leave the same files. It is optional because an
    // empty list is itself a possible expectation.
    const QStringList& expected = format == QLatin1String("7z") && c.keptBy7z ? *c.keptBy7z : c.kept;
    for (const QString& f : expected)
        kept << QStringLiteral("x/dest/") + f;
    // The archive lies in the folder being listed, so it belongs to the expected files.
    kept << QStringLiteral("a.") + format;
    // The archive's name was appended last, while filesBelow returns its list sorted.
    kept.sort();
    EXPECT_EQ(filesBelow(dir.path()), kept);
}

const QByteArray zeros(1 << 20, '\0'); // compresses to almost nothing

// The expansion checked from the first MiB on, instead of from 64 MiB.
kvp::ArchiveLimits expanding()
{
    // Only the starting point of the check is lowered, so a test needs a few MiB to trigger it;
    // all size limits keep their defaults.
    kvp::ArchiveLimits l;
    l.expansionCheckedFrom = 1 << 20;
    return l;
}

// Each case reaches just one limit. One entry of 1048576 bytes breaks the limit of 65536 while the
// total stays far below its own. Three such entries make 3145728 bytes against a total of 2097162:
// two fit, the third does not. The 32 MiB of zeros are well within the default sizes, so only the
// expansion check stops them. With a limit of 3 entries, the fourth is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, LimitTest,
    ::testing::Combine(
        ::testing::Values(
            LimitCase{"one entry too large",
                      limitsOf(64 * 1024, 1 << 30, 100),
                      {{QStringLiteral("small"), QByteArray("s")}, {QStringLiteral("bomb"), zeros}},
                      "entry exceeds the size limit of 65536 bytes",
                      {QStringLiteral("small")},
                      std::nullopt},
            LimitCase{"all entries together too large",
                      limitsOf(1 << 30, 2 * (1 << 20) + 10, 100),
                      {{QStringLiteral("a"), zeros}, {QStringLiteral("b"), zeros}, {QStringLiteral("c"), zeros}},
                      // zip's directory declares every size: nothing is written at all
                      "total size limit",
                      {},
                      QStringList{QStringLiteral("a"), QStringLiteral("b")}},
            LimitCase{
                "an entry that expands like no database",
                expanding(),
                {{QStringLiteral("small"), QByteArray("s")}, {QStringLiteral("bomb"), QByteArray(32 << 20, '\0')}},
                "expands more than 200 times its size",
                {QStringLiteral("small")},
                std::nullopt},
            LimitCase{"too many entries",
                      limitsOf(1 << 30, 1 << 30, 3),
                      {{QStringLiteral("1"), QByteArray()},
                       {QStringLiteral("2"), QByteArray()},
                       {QStringLiteral("3"), QByteArray()},
                       {QStringLiteral("4"), QByteArray()}},
                      "more than the limit of 3 entries",
                      {},
                      QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}}),
        ::testing::Values("zip", "7z")),
    [](const ::testing::TestParamInfo<std::tuple<LimitCase, const char*>>& info) {
        // Both formats run under the same title, so the format keeps the names apart.
        return testfiles::caseName(std::string(std::get<0>(info.param).title) + " " + std::get<1>(info.param));
    });

// Sets lower bounds, not exact values, so the defaults may grow freely but may not fall to where a
// large project is refused.
TEST_F(ArchiveTest, DefaultLimitsLetProjectsThrough)
{
    const kvp::ArchiveLimits l;
    EXPECT_GE(l.maxEntryBytes, qint64(1) << 30);
    // A single entry of the largest permitted size must also fit into the total.
    EXPECT_GE(l.maxTotalBytes, l.maxEntryBytes);
    EXPECT_GE(l.maxEntries, 10000);
}

// Data that compresses as a database does passes the expansion check that stops zeros.
TEST_F(ArchiveTest, ExpansionCheckLetsOrdinaryDataThrough)
{
    // The data makes 4 MiB, above the 1 MiB from which expanding() lets the check begin, so the
    // check really applies. Most of it hardly shrinks, which keeps the expansion near 1.3 instead
    // of 200.
    const QByteArray data = testfiles::incompressible(3 << 20) + QByteArray(1 << 20, 'x');
    for (const QString& format : {QStringLiteral("zip"), QStringLiteral("7z")}) {
        SCOPED_TRACE(format.toStdString());
        ASSERT_TRUE(testfiles::writeArchive(archivePath(format), format, {{QStringLiteral("Quantity.KDB"), data}}));
        kvp::ArchiveLimits::setCurrent(expanding());
        // Each format gets its own target, so the comparison below cannot succeed on a file left
        // by the other.
        const QString target = dir.filePath(QStringLiteral("ratio-") + format + QLatin1Char('/'));
        if (format == QLatin1String("zip")) {
            EXPECT_EQ(extractZip(archivePath(format), target).error, QString());
        } else {
            const SevenZipRun run = extract7z(archivePath(format), target);
            EXPECT_TRUE(run.ok) << run.error.toStdString();
        }
        EXPECT_EQ(testfiles::readBytes(target + QStringLiteral("Quantity.KDB")), data);
    }
}

// However high the fixed total, an archive may not fill the destination's disk: what it
// declares is refused before a byte is written when less than keepFreeBytes would stay free.
TEST_F(ArchiveTest, FreeSpaceOfTheDestinationBoundsTheTotal)
{
    const QByteArray data = testfiles::incompressible(64 << 10);
    for (const QString& format : {QStringLiteral("zip"), QStringLiteral("7z")}) {
        SCOPED_TRACE(format.toStdString());
        ASSERT_TRUE(testfiles::writeArchive(archivePath(format), format, {{QStringLiteral("Quantity.KDB"), data}}));
        // The folder is made first because QStorageInfo needs an existing path to find the volume
        // it lies on.
        ASSERT_TRUE(QDir().mkpath(destination()));
        const QStorageInfo disk(destination());
        ASSERT_TRUE(disk.isValid());
        kvp::ArchiveLimits limits;
        // More than the disk has free must stay free: no room at all, whatever else the
        // machine writes or removes meanwhile.
        limits.keepFreeBytes = disk.bytesAvailable() + (qint64(4) << 30);
        kvp::ArchiveLimits::setCurrent(limits);
        QString error;
        if (format == QLatin1String("zip")) {
            error = extractZip(archivePath(format), destination()).error;
        } else {
            const SevenZipRun run = extract7z(archivePath(format), destination());
            EXPECT_FALSE(run.ok);
            error = run.error;
        }
        // The fixed limits are at their defaults and 64 KiB are far below them, so the message
        // must come from the free space check.
        EXPECT_TRUE(error.contains(QStringLiteral("free space"))) << error.toStdString();
        EXPECT_EQ(filesBelow(destination()), QStringList());
    }
}

// The 7z route reads the two project formats only: whatever else libarchive would take (an
// empty tar made of zero bytes, a gzip stream, an mtree text that names files elsewhere, a
// tar) is no project archive, and nothing of it is written.
TEST_F(ArchiveTest, SevenZipRouteTakesProjectFormatsOnly)
{
    // Lies beside the destination, not in it. If the mtree text were obeyed, this content would
    // turn up in the destination as ProjectData.KDB.
    const QString secret = dir.filePath(QStringLiteral("secret.txt"));
    ASSERT_TRUE(testfiles::writeBytes(secret, "not for the destination"));
    const QString tar = archivePath(QStringLiteral("tar"));
    ASSERT_TRUE(testfiles::writeArchive(tar, QStringLiteral("tar"), project));
    // The gzip bytes are given with an explicit length of 36, because they contain zero bytes and
    // a plain C string would end at the first.
    const struct {
        const char* title;
        QByteArray bytes;
    } cases[] = {
        {"10 KiB of zero bytes", QByteArray(10 * 1024, '\0')},
        {"gzip data", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\x0b\x28\xca\xcf\x4a\x4d\x2e\x71"
                                 "\x49\x2c\x49\xd4\xf3\x76\x71\xe2\x02\x00\x5d\xd4\xe5\xc1\x10\x00\x00\x00",
                                 36)},
        {"an mtree text naming a file elsewhere",
         "#mtree\nProjectData.KDB type=file contents=" + QFile::encodeName(secret) + "\n"},
        {"a tar archive", testfiles::readBytes(tar)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The same path is overwritten for every case, and its suffix names none of the formats,
        // so only the content can decide.
        const QString file = archivePath(QStringLiteral("in"));
        ASSERT_TRUE(testfiles::writeBytes(file, c.bytes));
        const SevenZipRun run = extract7z(file, destination());
        EXPECT_FALSE(run.ok);
        EXPECT_EQ(run.files, QStringList());
        // The message is left open here; what counts is the failure and that no file was written.
        EXPECT_EQ(filesBelow(destination()), QStringList());
    }
}

struct BrokenCase {
    const char* title;
    // Makes the broken file from two well-formed archives of the same content. A null array means
    // that no file is written at all, while an empty one that is not null means a file of length
    // 0.
    std::function<QByteArray(const QByteArray& zip, const QByteArray& sevenZip)> bytes;
};

void PrintTo(const BrokenCase& c, std::ostream* os)
{
    *os << c.title;
}

class BrokenArchiveTest : public ArchiveTest, public ::testing::WithParamInterface<BrokenCase> {};

// Every case goes through both routes, whichever format it was made from, so each route also meets
// damaged data of the other format.
TEST_P(BrokenArchiveTest, FailsCleanlyAndLeavesNoPartialFile)
{
    const QString zipFile = archivePath(QStringLiteral("zip")), sevenFile = archivePath(QStringLiteral("7z"));
    // Incompressible content, so that damage hits the compressed data.
    QByteArray noise;
    // A fixed start value gives the same bytes in every run, so a failure can be repeated. The top
    // 8 bits are taken because the low bits of such a generator repeat after short periods.
    quint32 x = 12345;
    for (int i = 0; i < 200000; ++i) {
        x = x * 1103515245u + 12345u;
        noise.append(static_cast<char>(x >> 24));
    }
    const std::vector<ArchiveItem> items{{QStringLiteral("ProjectData.KDB"), noise}};
    ASSERT_TRUE(testfiles::writeArchive(zipFile, QStringLiteral("zip"), items));
    ASSERT_TRUE(testfiles::writeArchive(sevenFile, QStringLiteral("7z"), items));
    const QString broken = dir.filePath(QStringLiteral("broken.bin"));
    const QByteArray content = GetParam().bytes(testfiles::readBytes(zipFile), testfiles::readBytes(sevenFile));
    // Tests for null and not for empty, so that the "empty file" case still creates its file.
    if (!content.isNull()) {
        ASSERT_TRUE(testfiles::writeBytes(broken, content));
    }

    const SevenZipRun seven = extract7z(broken, destination());
    EXPECT_FALSE(seven.ok);
    EXPECT_FALSE(seven.error.isEmpty());
    // Nothing was completed, so nothing may be reported as written.
    EXPECT_TRUE(seven.files.isEmpty());
    // Damage may spare what isZipFile looks at. Such a file can fail in Open or only while its
    // data is read, so just an error is required; a file not recognized as zip has to fail in Open
    // already.
    if (isZipFile(broken)) {
        const ZipRun zip = extractZip(broken, destination());
        EXPECT_FALSE(zip.error.isEmpty());
    } else {
        const ZipRun zip = extractZip(broken, destination());
        EXPECT_TRUE(zip.openFailed);
    }
    // Holds for both runs, since they share the destination: a file begun and then abandoned must
    // be gone.
    EXPECT_FALSE(QFile::exists(destination() + QStringLiteral("ProjectData.KDB")));
}

// Works on its own copy and inverts every third byte in the middle half, so each byte touched
// really changes. For 1200 bytes these are positions 300, 303 and so on up to 897, 200 in all; the
// first and last quarters stay as they were.
QByteArray damaged(QByteArray b)
{
    for (int i = b.size() / 4; i < b.size() * 3 / 4; i += 3)
        b[i] = static_cast<char>(~b[i]);
    return b;
}

// "missing file" returns a null array and "empty file" one that is empty but not null, which the
// test body treats differently. Cutting an archive in half removes its end, where zip keeps its
// directory and 7z normally its header.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenArchiveTest,
    ::testing::Values(
        BrokenCase{"missing file", [](const QByteArray&, const QByteArray&) { return QByteArray(); }},
        BrokenCase{"empty file", [](const QByteArray&, const QByteArray&) { return QByteArray(""); }},
        BrokenCase{"random bytes", [](const QByteArray&,
                                      const QByteArray&) { return QByteArray("not an archive at all").repeated(50); }},
        BrokenCase{"damaged zip data", [](const QByteArray& z, const QByteArray&) { return damaged(z); }},
        BrokenCase{"truncated zip", [](const QByteArray& z, const QByteArray&) { return z.left(z.size() / 2); }},
        BrokenCase{"damaged 7z data", [](const QByteArray&, const QByteArray& s) { return damaged(s); }},
        BrokenCase{"truncated 7z", [](const QByteArray&, const QByteArray& s) { return s.left(s.size() / 2); }}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return testfiles::caseName(info.param.title); });

// Walks through the calls in the wrong order first and the right order afterwards on one object,
// so it also shows that a refused call does not spoil later use.
TEST_F(ArchiveTest, ZipCallsOutOfOrderThrowPointers)
{
    std::unique_ptr<ITVNZipFile> zip(createZipFile(QStringLiteral("name")));
    EXPECT_THROW(zip->Open(archivePath(QStringLiteral("zip"))), TVNException*) << "before Initialize";
    try {
        zip->GetEntryCount();
        // Reached only if the call did not throw; without it the test would pass silently.
        ADD_FAILURE() << "count before Open";
    } catch (TVNException* e) {
        delete e;
    }
    ASSERT_TRUE(testfiles::writeArchive(archivePath(QStringLiteral("zip")), QStringLiteral("zip"), project));
    zip->Initialize();
    zip->Open(archivePath(QStringLiteral("zip")));
    // The project has 4 entries with indexes 0 to 3, so these are the nearest invalid values on
    // either side.
    for (int index : {-1, 4}) {
        try {
            zip->GetEntry(index);
            ADD_FAILURE() << "entry " << index;
        } catch (TVNException* e) {
            // The message has to name the index that was asked for.
            EXPECT_TRUE(e->GetMessage().contains(QString::number(index)));
            delete e;
        }
    }
    // Entries may be extracted out of order and again.
    for (int index : {3, 0, 3}) {
        // After entry 3 the reader stands past entry 0 and must start again; the second 3 writes
        // over the file of the first. The folder out does not exist beforehand, so extraction has
        // to create it.
        ITVNZipEntry* e = zip->GetEntry(index);
        e->ExtractTo(dir.filePath(QStringLiteral("out/")) + QString::number(index));
        e->Release();
    }
    // Reading back both files shows that going backwards delivered the right entry's data and not
    // merely some entry's.
    EXPECT_EQ(testfiles::readBytes(dir.filePath(QStringLiteral("out/3"))), QByteArray("hello"));
    EXPECT_EQ(testfiles::readBytes(dir.filePath(QStringLiteral("out/0"))), QByteArray("kdb one"));
}

// A path as given and the form expected back.
struct DelimiterCase {
    QString in;
    QString out;
};

TEST(PathFunctionsTest, TrailingDelimiterIsExactlyOne)
{
#ifdef _WIN32
    const QString sep = QStringLiteral("\\");
#else
    const QString sep = QStringLiteral("/");
#endif
    // A delimiter is added only where there is none, and only then does the platform matter. A run
    // of them shrinks to its first, so a backslash followed by a slash leaves the backslash. Both
    // kinds count on every platform, as these cases run unchanged on each. An empty path stays
    // empty; adding a delimiter would turn it into the root.
    const std::vector<DelimiterCase> cases{
        {QStringLiteral("/tmp/x"), QStringLiteral("/tmp/x") + sep},
        {QStringLiteral("/tmp/x/"), QStringLiteral("/tmp/x/")},
        {QStringLiteral("/tmp/x//"), QStringLiteral("/tmp/x/")},
        {QStringLiteral("C:\\t\\"), QStringLiteral("C:\\t\\")},
        {QStringLiteral("C:\\t\\/"), QStringLiteral("C:\\t\\")},
        {QStringLiteral("/"), QStringLiteral("/")},
        {QString(), QString()},
    };
    for (const DelimiterCase& c : cases)
        EXPECT_EQ(includeTrailingPathDelimiter(c.in), c.out) << c.in.toStdString();
}

// A named pipe in the project's place is never opened for reading: with no writer that
// would wait forever. Every entry point answers at once.
TEST(PipeTest, NamedPipeIsNeverOpened)
{
    QTemporaryDir dir;
    // The name ends in .zip, so a decision based on the name alone would take it for an archive.
    NamedPipeWatch pipe(dir.path(), QStringLiteral("project.zip"));
    ASSERT_TRUE(pipe.isValid());
    EXPECT_FALSE(fileExists(pipe.path()));
    EXPECT_FALSE(isZipFile(pipe.path()));
    const ZipRun zip = extractZip(pipe.path(), dir.filePath(QStringLiteral("zip/")));
    EXPECT_TRUE(zip.openFailed);
    const SevenZipRun sevenZip = extract7z(pipe.path(), dir.filePath(QStringLiteral("7z/")));
    EXPECT_FALSE(sevenZip.ok);
    EXPECT_EQ(sevenZip.files, QStringList());
    // Asked last, so it covers all four calls above: returning failure is not enough if one of
    // them had connected to the pipe on the way.
    EXPECT_FALSE(pipe.readerSeen());
}

// Folders, missing paths and an empty path all count as no file. For isZipFile the content
// decides: the same path is first refused and then accepted after being rewritten.
TEST(PathFunctionsTest, FileExistsOnlyForFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("f"));
    testfiles::writeBytes(file, QByteArray("x"));
    EXPECT_TRUE(fileExists(file));
    EXPECT_FALSE(fileExists(dir.path()));
    EXPECT_FALSE(fileExists(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(fileExists(QString()));
    EXPECT_FALSE(isZipFile(dir.filePath(QStringLiteral("missing"))));
    EXPECT_FALSE(isZipFile(file));
    // The 4 signature bytes and 18 zero bytes make 22, the length of zip's closing record. An
    // archive without entries consists of that record alone and must still count as zip.
    testfiles::writeBytes(file, QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
    EXPECT_TRUE(isZipFile(file));
}

} // namespace

namespace {

// The parameter is the format name, which serves as both the archive's suffix and the writer's
// format.
class NonAsciiPathTest : public ArchiveTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(NonAsciiPathTest, ArchivesAndDestinationsOutsideAsciiWork)
{
    const QString format = QString::fromLatin1(GetParam());
    // Archive, destination and, where possible, the entry carry characters from more than one
    // script, so no single 8-bit code page could hold them all.
    const QString archive = dir.filePath(QString::fromUtf8("工程 Ærø.") + format);
    const QString destination = dir.filePath(QString::fromUtf8("临时 {ü}/"));
#ifdef _WIN32
    // libarchive's writers on Windows mangle names outside ASCII (the zip writer fails on
    // one outside the ANSI code page, the 7z writer stores "\u00e9" as U+FFE9), so names
    // inside these archives stay ASCII here; 7-Zip's own names are read in
    // SevenZipNamesFrom7ZipKeepTheirCharacters.
    const QString entry = format == QLatin1String("zip") ? QString::fromUtf8("donn\u00e9es/ProjectData.KDB")
                                                         : QStringLiteral("data/ProjectData.KDB");
#else
    const QString entry = QString::fromUtf8("数据/ProjectData.KDB");
#endif
    ASSERT_TRUE(testfiles::writeArchive(archive, format, {{entry, QByteArray("k")}}));
    if (format == QLatin1String("zip")) {
        ASSERT_TRUE(isZipFile(archive));
        const ZipRun run = extractZip(archive, destination);
        EXPECT_EQ(run.error, QString());
        // The name has to survive the way into the archive and back, not just lead to some file.
        EXPECT_EQ(run.names, QStringList{entry});
    } else {
        const SevenZipRun run = extract7z(archive, destination);
        EXPECT_TRUE(run.ok) << run.error.toStdString();
        // The reported path passes through wchar_t, so this also checks that conversion.
        EXPECT_EQ(run.files, QStringList{destination + entry});
    }
    EXPECT_EQ(testfiles::readBytes(destination + entry), QByteArray("k"));
}

// No name function is given, so googletest numbers these tests: 0 is zip and 1 is 7z.
INSTANTIATE_TEST_SUITE_P(Formats, NonAsciiPathTest, ::testing::Values("zip", "7z"));

// Names as 7-Zip itself stores them (UTF-16), outside ASCII and outside the ANSI code page,
// come out unchanged: an archive made by 7-Zip with "donn\u00e9es/k.txt" and a Chinese
// folder name.
TEST_F(ArchiveTest, SevenZipNamesFrom7ZipKeepTheirCharacters)
{
    // Kept as bytes because the archive has to come from 7-Zip itself; one made by writeArchive
    // would show only how libarchive stores names.
    static const char made[] =
        "\x37\x7a\xbc\xaf\x27\x1c\x00\x04\xe8\xae\x2e\xc9\x74\x00\x00\x00\x00\x00\x00\x00\x21\x00\x00\x00"
        "\x00\x00\x00\x00\xb1\xdb\x91\xd8\x01\x00\x01\x6b\x64\x00\x00\x00\x81\x33\x07\xae\x0f\xda\xb1\xc8"
        "\xf5\xc2\x47\x79\x3b\xaa\xb9\x42\x04\x4d\x5b\x25\x9e\xdc\x45\xd3\x95\x85\x3b\xcf\x2e\xb7\xc3\xed"
        "\x19\x6a\x21\xa0\x49\x5d\xe0\xae\x82\xa8\xb7\xe4\x6a\x29\x3e\x7e\x2f\x28\x2c\xae\x8e\x6a\x85\x97"
        "\x92\x6c\xf7\x55\x75\x4b\x21\x61\x3e\xc7\x29\xf4\x48\x71\x85\xfb\xfc\x2d\x5b\xac\x4c\x72\x10\x8a"
        "\xdc\xcb\x06\xee\x51\x52\x03\xe6\x71\xe9\x99\x10\x8c\xb0\xef\x86\x9d\x52\x26\xd7\x28\x39\x35\x50"
        "\x80\x00\x00\x00\x17\x06\x06\x01\x09\x6e\x00\x07\x0b\x01\x00\x01\x23\x03\x01\x01\x05\x5d\x00\x10"
        "\x00\x00\x0c\x80\x86\x0a\x01\xe9\x2d\x82\xba\x00\x00";
    const QString archive = archivePath(QStringLiteral("7z"));
    // The length is taken from the array, as the data contains zero bytes; the 1 subtracted is the
    // terminating zero that the compiler adds to a literal.
    ASSERT_TRUE(testfiles::writeBytes(archive, QByteArray(made, sizeof made - 1)));
    const SevenZipRun run = extract7z(archive, destination());
    EXPECT_TRUE(run.ok) << run.error.toStdString();
    const QString latin = QString::fromUtf8("donn\u00e9es/k.txt"), chinese = QString::fromUtf8("数据/d.txt");
    // The order is that of the entries in the archive, and both names are compared in full, since
    // a replaced character would still give a valid path.
    EXPECT_EQ(run.files, (QStringList{destination() + latin, destination() + chinese}));
    EXPECT_EQ(testfiles::readBytes(destination() + latin), QByteArray("k"));
    EXPECT_EQ(testfiles::readBytes(destination() + chinese), QByteArray("d"));
}

} // namespace
