// What only the Windows DLL meets: the host's ANSI code page, %TEMP% as Windows reports
// it, read-only attributes, junctions and files held open by another handle.
#include "ExportTest.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

using namespace fixture;

namespace {

std::wstring wide(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

ProjectBuilder projectNamed(const QString& elementName)
{
    return civilProject(
        QStringLiteral("1195"), ElementOrder::Since1178,
        {{10, 1, elementName, 1, QStringLiteral("North"), 3, QStringLiteral("1F"), QStringLiteral("Q-1")}});
}

// Makes link a junction (a mount point) to target, as mklink /J does.
bool makeJunction(const QString& link, const QString& target)
{
    if (!CreateDirectoryW(wide(link).c_str(), nullptr))
        return false;
    HANDLE h = CreateFileW(wide(link).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    const std::wstring substitute = L"\\??\\" + wide(target);
    const std::wstring print = wide(target);
    // The mount-point form of REPARSE_DATA_BUFFER (the DDK's layout).
    struct MountPoint {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset, substituteLength, printOffset, printLength;
        WCHAR paths[1];
    };
    const std::size_t pathBytes = (substitute.size() + 1 + print.size() + 1) * sizeof(WCHAR);
    std::vector<char> buffer(offsetof(MountPoint, paths) + pathBytes);
    auto* mp = reinterpret_cast<MountPoint*>(buffer.data());
    mp->tag = IO_REPARSE_TAG_MOUNT_POINT;
    mp->dataLength = static_cast<WORD>(buffer.size() - offsetof(MountPoint, substituteOffset));
    mp->reserved = 0;
    mp->substituteOffset = 0;
    mp->substituteLength = static_cast<WORD>(substitute.size() * sizeof(WCHAR));
    mp->printOffset = static_cast<WORD>((substitute.size() + 1) * sizeof(WCHAR));
    mp->printLength = static_cast<WORD>(print.size() * sizeof(WCHAR));
    std::wstring paths = substitute + L'\0' + print + L'\0';
    std::memcpy(mp->paths, paths.data(), pathBytes);
    DWORD returned = 0;
    const BOOL ok = DeviceIoControl(h, FSCTL_SET_REPARSE_POINT, buffer.data(), static_cast<DWORD>(buffer.size()),
                                    nullptr, 0, &returned, nullptr);
    CloseHandle(h);
    return ok != FALSE;
}

class WindowsPackageTest : public ExportTest {
protected:
    QString onlyFolder() const
    {
        const QStringList folders = temporaryFolders();
        return folders.size() == 1 ? QDir(temporaryRoot()).filePath(folders.first()) : QString();
    }
};

// Texts cross the exports in the ANSI code page of the host process: under code page
// 936 a Chinese name arrives as GBK bytes, under 1252 as that code page's replacement,
// and never as UTF-8. A project path given in the code page's bytes opens.
class HostCodePageTest : public ExportTest {};

} // namespace

TEST_F(HostCodePageTest, TextsAreInTheHostsAnsiCodePage)
{
    const QString wall = QString::fromUtf8("\xe5\xa2\x99");                    // U+5899
    const QString projectName = QString::fromUtf8("\xe9\xa1\xb9\xe7\x9b\xae"); // U+9879 U+76EE
    const UINT codePage = GetACP();
    QByteArray pathBytes;
    QByteArray expected;
    if (codePage == 936) {
        pathBytes = QFile::encodeName(scratch(QString()) + QLatin1Char('/')) + "\xcf\xee\xc4\xbf.zip";
        expected = QByteArray("{\"1\":\"\xc7\xbd\"}");
    } else {
        ASSERT_EQ(codePage, 1252u) << "a Western or the Chinese code page is expected";
        pathBytes = QFile::encodeName(scratch(QStringLiteral("project.zip")));
        expected = QByteArray("{\"1\":\"?\"}");
    }
    const QString path = QString::fromLocal8Bit(pathBytes);
    if (codePage == 936) {
        ASSERT_TRUE(path.endsWith(projectName + QStringLiteral(".zip")));
    }
    projectNamed(wall).write(path);
    ASSERT_TRUE(QFileInfo::exists(path));
    ASSERT_EQ(lib().load(pathBytes.constData(), ""), 0);
    const QByteArray listing(lib().getCVQALLEntType());
    EXPECT_EQ(listing, expected);
    EXPECT_FALSE(listing.contains("\xe5\xa2\x99")); // never the UTF-8 bytes
}

// The temporary folder is %TEMP% as Windows reports it (GetTempPathW), plus a fresh braced
// UUID for every load.
TEST_F(WindowsPackageTest, TemporaryFolderIsTempPlusAFreshUuid)
{
    wchar_t temp[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, temp);
    ASSERT_GT(n, 0u);
    const QString reported = QDir::cleanPath(QDir::fromNativeSeparators(QString::fromWCharArray(temp, int(n))));
    EXPECT_EQ(reported.compare(QDir::cleanPath(temporaryRoot()), Qt::CaseInsensitive), 0) << qPrintable(reported);
    const QString project = writeProject(projectNamed(QStringLiteral("Wall")), QStringLiteral("p.zip"));
    QStringList seen;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(load(project), 0);
        const QString folder = onlyFolder();
        ASSERT_FALSE(folder.isEmpty());
        EXPECT_EQ(QFileInfo(folder).absolutePath().compare(reported, Qt::CaseInsensitive), 0);
        EXPECT_TRUE(QFileInfo(folder).fileName().contains(
            QRegularExpression(QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"))))
            << qPrintable(folder);
        seen << QFileInfo(folder).fileName();
        lib().unload();
    }
    EXPECT_NE(seen[0], seen[1]);
}

// unload removes the folder also when it holds read-only files and read-only folders.
TEST_F(WindowsPackageTest, UnloadRemovesReadOnlyFilesAndFolders)
{
    open(projectNamed(QStringLiteral("Wall")));
    const QString folder = onlyFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/docs/deep")));
    for (const char* name : {"readonly.txt", "docs/readonly.txt", "docs/deep/readonly.txt"}) {
        const QString file = folder + QLatin1Char('/') + QLatin1String(name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep out");
        f.close();
        ASSERT_TRUE(SetFileAttributesW(wide(file).c_str(), FILE_ATTRIBUTE_READONLY));
    }
    ASSERT_TRUE(SetFileAttributesW(wide(folder + QStringLiteral("/docs/deep")).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetFileAttributesW(wide(folder + QStringLiteral("/ProjectData.KDB")).c_str(), FILE_ATTRIBUTE_READONLY));

    lib().unload();
    EXPECT_EQ(temporaryFolders(), QStringList());
}

// A junction in the folder goes as a link at unload: what it points to, outside the
// folder, is neither entered nor touched. (Wine 8 makes no junctions, and shows a Unix
// link to a folder as a plain folder; there the case cannot be set up.)
TEST_F(WindowsPackageTest, UnloadRemovesAJunctionWithoutFollowingIt)
{
    const QString outside = outsideTree();
    open(projectNamed(QStringLiteral("Wall")));
    const QString folder = onlyFolder();
    ASSERT_FALSE(folder.isEmpty());
    if (!makeJunction(folder + QStringLiteral("/junction"), outside)) {
        const DWORD why = GetLastError();
        ASSERT_EQ(why, static_cast<DWORD>(ERROR_NOT_SUPPORTED)) << "junction refused with error " << why;
        GTEST_SKIP() << "this file system makes no junctions (error " << why << ")";
    }
    ASSERT_TRUE(QFileInfo(folder + QStringLiteral("/junction/inner/kept.txt")).isFile());

    lib().unload();
    EXPECT_EQ(temporaryFolders(), QStringList());
    EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/kept.txt")).isFile());
    EXPECT_TRUE(QFileInfo(outside + QStringLiteral("/inner/kept.txt")).isFile());
}

// A file that another handle holds open without sharing stays, everything else of the
// folder goes, and the next load works in a folder of its own.
TEST_F(WindowsPackageTest, LockedFileStaysTheRestGoesAndTheNextLoadWorks)
{
    const QString project = writeProject(projectNamed(QStringLiteral("Wall")), QStringLiteral("p.zip"));
    ASSERT_EQ(load(project), 0);
    const QString folder = onlyFolder();
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/docs")));
    const QString lockedPath = folder + QStringLiteral("/docs/locked.txt");
    HANDLE locked = CreateFileW(wide(lockedPath).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);

    lib().unload();
    QStringList left;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        left << QDir(folder).relativeFilePath(it.next());
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("docs"), QStringLiteral("docs/locked.txt")}));

    ASSERT_EQ(load(project), 0);
    EXPECT_STREQ(lib().getCVQALLEntType(), "{\"1\":\"Wall\"}");
    EXPECT_EQ(temporaryFolders().size(), 2);
    lib().unload();
    CloseHandle(locked);
    EXPECT_EQ(temporaryFolders().size(), 1);
}
