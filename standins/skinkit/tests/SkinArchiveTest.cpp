// Reading skin archives: both compressions, names in any case, and every kind of
// damage reported as an error instead of read past the data.
#include "SkinArchive.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "ZipFixture.h"

namespace {

std::wstring ScratchFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"skinkit-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name;
}

std::string Utf8(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

class ArchiveFile {
public:
    explicit ArchiveFile(const wchar_t* name) : path_(ScratchFile(name)) {}
    ~ArchiveFile() { DeleteFileW(path_.c_str()); }
    bool WriteBytes(const std::string& bytes) const
    {
        HANDLE file = CreateFileW(path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        bool ok = file != INVALID_HANDLE_VALUE
                  && WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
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
        std::string data = "untouched";
        EXPECT_TRUE(archive.Read(c.name, data, error)) << Utf8(c.name) << ": " << Utf8(error);
        EXPECT_EQ(c.data, data) << Utf8(c.name);
    }
    std::string data;
    EXPECT_FALSE(archive.Read(L"missing.xml", data, error));
    EXPECT_NE(std::wstring::npos, error.find(L"missing.xml"));
}

TEST(SkinArchive, DamagedEntriesAreErrors)
{
    ZipFixture zip;
    zip.SpoilNextChecksum();
    zip.AddDeflated("bad-crc.xml", "<Window/>");
    zip.SpoilNextChecksum();
    zip.AddStored("bad-crc-stored.xml", "<Window/>");
    ArchiveFile file(L"crc.zip");
    ASSERT_TRUE(file.WriteBytes(zip.Bytes()));
    SkinArchive archive;
    std::wstring error;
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
             b[endRecord + 16] = '\x7f';
             b[endRecord + 19] = '\x7f';
             return b;
         },
         false},
        {"entry count larger than the directory",
         [&] {
             std::string b = good;
             b[endRecord + 10] = '\x09';
             return b;
         },
         false},
        {"local header offset beyond the end",
         [&] {
             std::string b = good;
             size_t dir = good.find("PK\x01\x02");
             b[dir + 45] = '\x7f';
             return b;
         },
         true},
        {"compressed size beyond the end",
         [&] {
             std::string b = good;
             size_t dir = good.find("PK\x01\x02");
             b[dir + 23] = '\x7f';
             return b;
         },
         true},
        {"truncated deflate data",
         [&] {
             std::string b = good;
             size_t dir = good.find("PK\x01\x02");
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
    SkinArchive missing;
    std::wstring error;
    EXPECT_FALSE(missing.Open(ScratchFile(L"no-such.zip"), error));
}

} // namespace
