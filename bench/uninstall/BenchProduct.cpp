#include "BenchProduct.h"

#include "EntryKind.h"
#include "OvNestedMessageLoop.h"

#include <windows.h>
#include <process.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

std::string Encode(const std::wstring& text, UINT codePage)
{
    const int size =
        WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::string Ansi(const std::wstring& text)
{
    return Encode(text, CP_ACP);
}

std::wstring Wide(const std::string& bytes)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.c_str(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

// One line of the INI record.
std::string Line(const std::wstring& text)
{
    return Ansi(text + L"\r\n");
}

std::string Utf8(const std::wstring& text)
{
    return Encode(text, CP_UTF8);
}

std::wstring Number(int value, int digits)
{
    wchar_t text[16];
    swprintf(text, 16, L"%0*d", digits, value);
    return text;
}

bool WriteFileBytes(const std::wstring& path, const char* bytes, DWORD size)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes, size, &written, nullptr) && written == size;
    CloseHandle(file);
    return ok;
}

unsigned __stdcall DeleteBareThread(void* product)
{
    return static_cast<unsigned>(static_cast<const BenchProduct*>(product)->DeleteBare());
}

} // namespace

BenchProduct::BenchProduct(const std::wstring& root, const std::wstring& productKey)
    : root_(root), productKey_(productKey)
{}

std::wstring BenchProduct::RecordPath() const
{
    return root_ + productKey_ + L".isu";
}

std::wstring BenchProduct::ListPath() const
{
    return root_ + L"bare-list.txt";
}

bool BenchProduct::LayDown(const Size& size)
{
    const std::wstring app = root_ + L"App\\";
    const std::wstring regBase = L"Software\\OvBench\\" + productKey_ + L"\\";
    CreateDirectoryW(app.c_str(), nullptr);
    std::string record, list;
    const std::string content(512, 'x');
    for (int c = 0; c < size.components; ++c) {
        const std::wstring ident = L"C" + Number(c, 3);
        const std::wstring folder = app + ident + L"\\";
        record += Ansi(L"[" + ident + L">x0]\r\n" + ident + L"=Bench>" + ident + L"\r\n");
        std::vector<std::wstring> folders = {folder};
        for (int f = 1; f < size.foldersPerComponent; ++f)
            folders.push_back(folder + L"F" + Number(f, 2) + L"\\");
        for (const std::wstring& path : folders) {
            if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
                fwprintf(stderr, L"cannot create %ls (%lu)\n", path.c_str(), GetLastError());
                return false;
            }
        }
        for (int i = 0; i < size.filesPerComponent; ++i) {
            const std::wstring file =
                folders[static_cast<size_t>(i) % folders.size()] + L"file" + Number(i, 3) + L".dat";
            if (!WriteFileBytes(file, content.data(), static_cast<DWORD>(content.size()))) {
                fwprintf(stderr, L"cannot write %ls (%lu)\n", file.c_str(), GetLastError());
                return false;
            }
            record += Line(EntryKind::Compose(L"FileCopy", {file}));
            list += "F " + Utf8(file) + "\n";
        }
        const std::wstring key = regBase + ident;
        HKEY handle = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &handle, nullptr)
            != ERROR_SUCCESS) {
            fwprintf(stderr, L"cannot create HKLM\\%ls\n", key.c_str());
            return false;
        }
        for (int v = 0; v < size.valuesPerComponent; ++v) {
            const std::wstring name = L"Value" + Number(v, 3);
            RegSetValueExW(handle, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                           static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t)));
            record += Line(EntryKind::Compose(L"REG", {L"HKEY_LOCAL_MACHINE", key, name}));
            list += "V " + Utf8(key) + "\t" + Utf8(name) + "\n";
        }
        RegCloseKey(handle);
        record += Line(EntryKind::Compose(L"CreateKey", {L"HKEY_LOCAL_MACHINE", key}));
        list += "K " + Utf8(key) + "\n";
        // Parents first, as an installer records them; removed children first.
        for (const std::wstring& path : folders)
            record += Line(EntryKind::Compose(L"CreateFolder", {path.substr(0, path.size() - 1)}));
        for (auto path = folders.rbegin(); path != folders.rend(); ++path)
            list += "D " + Utf8(*path) + "\n";
    }
    list += "D " + Utf8(app) + "\n";
    if (!WriteFileBytes(RecordPath(), record.data(), static_cast<DWORD>(record.size()))
        || !WriteFileBytes(ListPath(), list.data(), static_cast<DWORD>(list.size()))) {
        fwprintf(stderr, L"cannot write the record or the list\n");
        return false;
    }
    HKEY uninstall = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kUninstallRoot + productKey_).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                        nullptr, &uninstall, nullptr)
        != ERROR_SUCCESS)
        return false;
    const std::wstring name = L"Benchmark product";
    RegSetValueExW(uninstall, L"DisplayName", 0, REG_SZ, reinterpret_cast<const BYTE*>(name.c_str()),
                   static_cast<DWORD>((name.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(uninstall);
    return true;
}

int BenchProduct::DeleteBareOnThread() const
{
    HANDLE thread = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &DeleteBareThread, const_cast<BenchProduct*>(this), 0, nullptr));
    if (!thread)
        return 1;
    OvNestedMessageLoop loop;
    loop.SetWaitHandle(thread);
    loop.Run();
    WaitForSingleObject(thread, INFINITE);
    DWORD failed = 1;
    GetExitCodeThread(thread, &failed);
    CloseHandle(thread);
    return static_cast<int>(failed);
}

int BenchProduct::DeleteBare() const
{
    std::ifstream in(ListPath().c_str(), std::ios::binary);
    int failed = 0;
    std::string line;
    HKEY open = nullptr;
    std::wstring openPath;
    while (std::getline(in, line)) {
        if (line.size() < 3)
            continue;
        const std::wstring item = Wide(line.substr(2));
        switch (line[0]) {
        case 'F': failed += !DeleteFileW(item.c_str()); break;
        case 'D': failed += !RemoveDirectoryW(item.c_str()); break;
        case 'V': {
            const size_t tab = item.find(L'\t');
            const std::wstring key = item.substr(0, tab);
            if (key != openPath) {
                if (open)
                    RegCloseKey(open);
                open = nullptr;
                openPath = key;
                RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, KEY_ALL_ACCESS, &open);
            }
            failed += !open || RegDeleteValueW(open, item.substr(tab + 1).c_str()) != ERROR_SUCCESS;
            break;
        }
        case 'K':
            if (open)
                RegCloseKey(open);
            open = nullptr;
            openPath.clear();
            failed += RegDeleteKeyW(HKEY_LOCAL_MACHINE, item.c_str()) != ERROR_SUCCESS;
            break;
        default: break;
        }
    }
    if (open)
        RegCloseKey(open);
    in.close();
    failed += !DeleteFileW(RecordPath().c_str());
    failed += RegDeleteKeyW(HKEY_LOCAL_MACHINE, (kUninstallRoot + productKey_).c_str()) != ERROR_SUCCESS;
    DeleteFileW(ListPath().c_str());
    return failed;
}
