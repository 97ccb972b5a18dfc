// Reading skin archives: both compressions, names in any case, and every kind of
// damage reported as an error instead of read past the data.
#include "SkinArchive.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "AllocationWatch.h"
#include "Fixtures.h"
#include "ZipFixture.h"

namespace {

// The process id in the name keeps two test programs running at once apart. Within one process the
// same name gives the same path. GetTempPathW's result ends in a backslash, so the name follows
// directly.
std::wstring ScratchFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"skinkit-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

// Each UTF-16 unit becomes one char and nothing is encoded, so just ASCII text comes out
// unchanged. The results go only into failure messages, never into a comparison.
std::string Utf8(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Owns a scratch path and deletes the file at the end of its scope. The tests declare it before
// the SkinArchive that reads it, so the archive is destroyed first and the file is deleted
// afterwards.
class ArchiveFile {
public:
    explicit ArchiveFile(const wchar_t* name) : path_(ScratchFile(name)) {}
    ~ArchiveFile() { DeleteFileW(path_.c_str()); }
    bool WriteBytes(const std::string& bytes) const
    {
        // CREATE_ALWAYS empties a file left by an earlier run, so old bytes can't trail the new
        // ones.
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        // Zero bytes are a successful write too, which the "empty file" case needs: it has to
        // leave a file of length 0, not none.
        bool ok = file != INVALID_HANDLE_VALUE
                  && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        // The file was opened without sharing, so a handle still open here would make the
        // archive's own attempt to open it fail.
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
        return ok;
    }
    const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

TEST(SkinArchive, ReadsStoredAndDeflatedEntriesByAnyCaseAndSlash)
{
    // Longer than deflate's 32 KiB window, so inflating it has to go on past one window. The "end"
    // added behind it shows that the last bytes arrive as well.
    const std::string big(70000, 'x');
    ZipFixture zip;
    zip.AddStored("OvInstallMessageBox.xml", "<Window/>");
    zip.AddDeflated("images/msg_info.png", big + "end");
    zip.AddDeflated("empty.txt", "");
    ArchiveFile file(L"good.zip");
    ASSERT_TRUE(file.WriteBytes(zip.Bytes()));

    SkinArchive archive;
    std::wstring error;
    ASSERT_TRUE(archive.Open(file.Path(), error)) << Utf8(error);
    struct {
        const wchar_t* name;
        std::string data;
    } cases[] = {
        {L"OvInstallMessageBox.xml", "<Window/>"},
        {L"ovinstallmessagebox.XML", "<Window/>"},
        {L"images\\MSG_INFO.png", big + "end"},
        {L"/images/msg_info.png", big + "end"},
        {L"empty.txt", ""},
    };
    for (const auto& c : cases) {
        // The old content shows that Read replaces what it is given: for empty.txt, a Read that
        // succeeded without touching data would leave "untouched" here and fail the comparison.
        std::string data = "untouched";
        EXPECT_TRUE(archive.Read(c.name, data, error)) << Utf8(c.name) << ": " << Utf8(error);
        EXPECT_EQ(c.data, data) << Utf8(c.name);
    }
    std::string data;
    EXPECT_FALSE(archive.Read(L"missing.xml", data, error));
    // The error has to name the entry asked for, not just say that something is missing.
    EXPECT_NE(std::wstring::npos, error.find(L"missing.xml"));
}

TEST(SkinArchive, DamagedEntriesAreErrors)
{
    ZipFixture zip;
    zip.SpoilNextChecksum();
    zip.AddDeflated("bad-crc.xml", "<Window/>");
    // Called again because it acts on the entry added next; both the deflated and the stored path
    // have to compare the checksum.
    zip.SpoilNextChecksum();
    zip.AddStored("bad-crc-stored.xml", "<Window/>");
    ArchiveFile file(L"crc.zip");
    ASSERT_TRUE(file.WriteBytes(zip.Bytes()));
    SkinArchive archive;
    std::wstring error;
    // A wrong checksum doesn't keep the archive from opening; it is Read that reports it, entry by
    // entry.
    ASSERT_TRUE(archive.Open(file.Path(), error));
    std::string data;
    EXPECT_FALSE(archive.Read(L"bad-crc.xml", data, error));
    EXPECT_FALSE(archive.Read(L"bad-crc-stored.xml", data, error));
}

TEST(SkinArchive, DamagedArchivesDoNotOpenOrReadPastTheirData)
{
    ZipFixture zip;
    zip.AddDeflated("a.xml", std::string(5000, 'a'));
    const std::string good = zip.Bytes();
    // An end record without a comment is 22 bytes long and the last thing in the archive, so the
    // field offsets below count from here.
    const size_t endRecord = good.size() - 22;
    struct Case {
        const char* label;
        std::function<std::string()> bytes;
        bool opens; // the directory is readable; the entry still is not
    };
    const Case cases[] = {
        {"empty file", [] { return std::string(); }, false},
        {"not an archive", [] { return std::string(100, 'z'); }, false},
        {"end record only", [&] { return good.substr(endRecord); }, false},
        {"directory offset beyond the end",
         [&] {
             std::string b = good;
             // Bytes 16 to 19 of the end record hold the directory's offset, lowest byte first.
             // With 0x7F in the lowest and the highest it is at least 0x7F00007F, almost 2 GiB
             // into a tiny file.
             b[endRecord + 16] = '\x7f';
             b[endRecord + 19] = '\x7f';
             return b;
         },
         false},
        {"entry count larger than the directory",
         [&] {
             std::string b = good;
             // Bytes 10 and 11 count the entries of the directory: nine are claimed where one was
             // written, so a reader trusting the count would run out of the directory.
             b[endRecord + 10] = '\x09';
             return b;
         },
         false},
        {"local header offset beyond the end",
         [&] {
             std::string b = good;
             size_t dir = good.find("PK\x01\x02");
             // Bytes 42 to 45 of a directory entry give the offset of its local header; 0x7F in
             // the highest puts it almost 2 GiB out. The directory itself stays intact, so the
             // archive opens and the entry fails.
             b[dir + 45] = '\x7f';
             return b;
         },
         true},
        {"compressed size beyond the end",
         [&] {
             std::string b = good;
             size_t dir = good.find("PK\x01\x02");
             // Byte 23 is the highest of the compressed size, which becomes at least 0x7F000000
             // while the data stays as it was.
             b[dir + 23] = '\x7f';
             return b;
         },
         true},
        {"truncated deflate data",
         [&] {
             std::string b = good;
             size_t dir = good.find("PK\x01\x02");
             // The compressed size becomes 5. Bytes 22 and 23 are zero already, as 5000 equal
             // bytes deflate to far less than 64 KiB. The deflate stream then ends before its last
             // block does.
             b[dir + 20] = '\x05';
             b[dir + 21] = '\0';
             return b;
         },
         true},
    };
    for (const Case& c : cases) {
        ArchiveFile file(L"damaged.zip");
        ASSERT_TRUE(file.WriteBytes(c.bytes()));
        SkinArchive archive;
        std::wstring error;
        const bool opened = archive.Open(file.Path(), error);
        EXPECT_EQ(c.opens, opened) << c.label;
        if (opened) {
            std::string data;
            EXPECT_FALSE(archive.Read(L"a.xml", data, error)) << c.label;
        } else {
            EXPECT_FALSE(error.empty()) << c.label;
        }
    }
    // No file was written under this name, so opening has to fail on the missing file itself.
    SkinArchive missing;
    std::wstring error;
    EXPECT_FALSE(missing.Open(ScratchFile(L"no-such.zip"), error));
}

// A local header offset within 30 bytes of 4 GiB: offset + 30 wraps to a small
// number in 32 bits and would pass a check written with the sum.
TEST(SkinArchive, AnOffsetNearFourGibibytesIsDamageNotAWrap)
{
    SkinArchive archive;
    std::wstring error;
    ASSERT_TRUE(archive.Open(fixtures::Path("zip-local-offset-wraps.zip"), error)) << Utf8(error);
    std::string data;
    // For example, 0xFFFFFFF0 + 30 is 14 in 32 bits, which lies within even a small archive.
    EXPECT_FALSE(archive.Read(L"OvInstallMessageBox.xml", data, error));
    EXPECT_NE(std::wstring::npos, error.find(L"damaged")) << Utf8(error);
}

// What an entry may cost is bounded by what a skin needs and by the archive's own
// size, and decided before anything of that size is allocated.
TEST(SkinArchive, EntrySizesAreBoundedBeforeTheyAreAllocated)
{
    struct Case {
        const char* fixture;
        const wchar_t* says;
    } cases[] = {
        {"zip-claims-256mib.zip", L"larger"},      // 182 bytes claiming 256 MiB
        {"zip-inflates-to-256mib.zip", L"larger"}, // 255 KB that do inflate to 256 MiB
    };
    for (const Case& c : cases) {
        SkinArchive archive;
        std::wstring error;
        ASSERT_TRUE(archive.Open(fixtures::Path(c.fixture), error)) << c.fixture << ": " << Utf8(error);
        std::string data;
        bool read = true;
        size_t largest = 0;
        {
            // The watch lives only in this block, so neither the loading of the archive in Open
            // nor the message strings of the expectations count. The figure is copied out before
            // it ends.
            AllocationWatch watch;
            read = archive.Read(L"OvInstallMessageBox.xml", data, error);
            largest = watch.Largest();
        }
        EXPECT_FALSE(read) << c.fixture;
        EXPECT_NE(std::wstring::npos, error.find(c.says)) << c.fixture << ": " << Utf8(error);
        EXPECT_LT(largest, 64u << 10) << c.fixture << ": the largest block asked for";
    }
}

TEST(SkinArchive, EntriesASkinCanHaveStillRead)
{
    // The ratio decides between the two 3 MiB cases. Deflated to 3 KB, 256 times the archive is
    // about 768 KB, less than the entry, so it is refused. Stored, the archive is itself larger
    // than the entry, so it reads.
    struct Case {
        const char* label;
        size_t size;
        bool deflated;
        bool reads;
    } cases[] = {
        // A megabyte reads whatever it compresses to.
        {"1 MiB of one byte, deflated", SkinArchive::kRatioFreeSize, true, true},
        // Above it an entry may be at most 256 times the archive.
        {"3 MiB stored", 3u << 20, false, true},
        {"3 MiB of one byte, deflated to 3 KB", 3u << 20, true, false},
    };
    for (const Case& c : cases) {
        const std::string big(c.size, 'x');
        ZipFixture zip;
        if (c.deflated)
            zip.AddDeflated("big.bmp", big);
        else
            zip.AddStored("big.bmp", big);
        ArchiveFile file(L"big.zip");
        ASSERT_TRUE(file.WriteBytes(zip.Bytes()));
        SkinArchive archive;
        std::wstring error;
        ASSERT_TRUE(archive.Open(file.Path(), error)) << c.label;
        std::string data;
        EXPECT_EQ(c.reads, archive.Read(L"big.bmp", data, error)) << c.label << ": " << Utf8(error);
        if (c.reads) {
            EXPECT_EQ(big, data) << c.label;
        }
    }
}

TEST(SkinArchive, RunningOutOfMemoryIsAnErrorLikeAnyOther)
{
    // 20 KB that do not compress, then 50 KB that do: an archive of about 20 KB.
    std::string data(20000, '\0');
    // A fixed seed gives the same bytes on every run, so the archive's size stays on the same side
    // of both limits. The top byte is taken because the low bits of such a generator repeat after
    // a few steps.
    unsigned noise = 1;
    for (char& c : data)
        c = static_cast<char>((noise = noise * 1103515245u + 12345u) >> 24);
    ZipFixture zip;
    zip.AddDeflated("a.xml", data + std::string(50000, 'a'));
    ArchiveFile file(L"memory.zip");
    ASSERT_TRUE(file.WriteBytes(zip.Bytes()));
    // Limits that leave room for the error texts.
    struct Case {
        const char* label;
        // 4096 is too little for the 20 KB archive, so Open fails. 32768 has room for the archive
        // but not for the entry's 70,000 bytes, so Open succeeds and Read fails.
        size_t limit;
        bool opens;
    } cases[] = {{"reading the archive", 4096, false}, {"reading the entry", 32768, true}};
    for (const Case& c : cases) {
        SkinArchive archive;
        const std::wstring path = file.Path();
        std::wstring error;
        std::string entry;
        bool opened = false, read = false;
        {
            AllocationWatch watch(c.limit);
            opened = archive.Open(path, error);
            // Read runs only on an opened archive; otherwise read stays false, so the same
            // expectation below serves both cases.
            read = opened && archive.Read(L"a.xml", entry, error);
        }
        EXPECT_EQ(c.opens, opened) << c.label << ": " << Utf8(error);
        EXPECT_FALSE(read) << c.label;
        EXPECT_NE(std::wstring::npos, error.find(L"memory")) << c.label << ": " << Utf8(error);
    }
}

} // namespace
