// The end of a complete removal from a process of its own: the files beside the
// program and the program itself go, and its folder with them, except in a folder of
// the system's or the shell's, where the program was merely placed: there the folder
// stays, and "Install.pic" and the skin archive go only when the record installed them.
#include "ProbeRun.h"
#include "RegistryProbe.h"
#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <shlobj.h>

#include <string>

namespace rp = registryprobe;

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WaitUntilGone(const std::wstring& path)
{
    for (int waited = 0; waited < 30000; waited += 100) {
        if (!Exists(path))
            return true;
        Sleep(100);
    }
    return false;
}

std::wstring PublicDocuments()
{
    wchar_t path[MAX_PATH] = {};
    SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS, nullptr, 0, path);
    return std::wstring(path) + L"\\";
}

TEST(FinishAndRemoveSelf, AKnownFolderKeepsItselfAndWhatTheRecordDidNotInstall)
{
    enum class Beside { kNotRecorded, kRecordedKept, kRecordedPrivate };
    struct Case {
        const char* label;
        bool knownFolder;
        Beside beside;
        bool besideGoes;
    } cases[] = {
        {"a folder of its own", false, Beside::kNotRecorded, true},
        {"the public documents, files the record does not name", true, Beside::kNotRecorded, false},
        {"the public documents, files the record keeps", true, Beside::kRecordedKept, false},
        {"the public documents, files the record installed", true, Beside::kRecordedPrivate, true},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        const std::wstring folder = c.knownFolder ? PublicDocuments() : scratch.Path() + L"App\\";
        CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring key = UniqueName(L"OvFinish");
        ScratchKey uninstall(kUninstallRoot + key);
        uninstall.SetString(L"DisplayName", L"Finish Test Product");
        const std::wstring installed = scratch.Path() + L"Installed\\core.dll";
        CreateDirectoryW((scratch.Path() + L"Installed").c_str(), nullptr);
        WriteUtf8File(installed, L"installed");
        const std::wstring picture = folder + L"Install.pic", archive = folder + L"OvInstallRes.zip";
        WriteUtf8File(picture, L"picture");
        WriteUtf8File(archive, L"archive");
        std::vector<std::wstring> record = {L"[Main>x0]", L"Main=Finish Test Product", installed + L"=FileCopy"};
        if (c.beside != Beside::kNotRecorded) {
            const std::wstring kind = c.beside == Beside::kRecordedKept ? L"=FileCopy0" : L"=FileCopy";
            record.push_back(picture + kind);
            record.push_back(archive + kind);
        }
        WriteAnsiLines(folder + key + L".isu", record);
        ProbeRun probe(key, folder);

        EXPECT_EQ(probe.Run(L"finish", L"/silent"), 0) << c.label << ": the self-removal started";
        EXPECT_TRUE(WaitUntilGone(probe.ExecutablePath())) << c.label;
        EXPECT_FALSE(Exists(installed)) << c.label;
        EXPECT_FALSE(rp::KeyExists(HKEY_LOCAL_MACHINE, kUninstallRoot + key)) << c.label;
        EXPECT_EQ(!c.besideGoes, Exists(picture)) << c.label;
        EXPECT_EQ(!c.besideGoes, Exists(archive)) << c.label;
        if (c.knownFolder) {
            // Give the batch the moment it would take to remove the emptied folder.
            Sleep(1000);
            EXPECT_TRUE(Exists(folder)) << c.label << ": never the batch's to remove";
        } else {
            EXPECT_TRUE(WaitUntilGone(folder)) << c.label << ": the emptied folder goes";
        }
        DeleteFileW(picture.c_str());
        DeleteFileW(archive.c_str());
        // Put back for the other tests, should it have gone.
        CreateDirectoryW(PublicDocuments().c_str(), nullptr);
    }
}

} // namespace
