#include "SampleInstall.h"

#include <windows.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace {

// The regedit in syswow64 is the 32-bit one, so the import goes through the registry view of a
// 32-bit program.
const wchar_t kRegedit[] = L"C:\\windows\\syswow64\\regedit.exe";

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string ReadBytes(const std::wstring& path)
{
    // Binary mode here and in WriteBytes keeps line ends untouched, so a saved file is restored
    // byte for byte.
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::wstring Lower(std::wstring text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return towlower(c); });
    return text;
}

void ImportRegistryFile(const std::wstring& file)
{
    std::wstring commandLine = L"\"" + std::wstring(kRegedit) + L"\" /S \"" + file + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(kRegedit, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        throw std::runtime_error("cannot start the 32-bit regedit");
    // Both handles are closed before the result is examined, so the throw below does not leak
    // them.
    const DWORD waited = WaitForSingleObject(process.hProcess, 60000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (waited != WAIT_OBJECT_0)
        throw std::runtime_error("regedit did not finish");
}

std::wstring Widened(const std::string& text)
{
    std::wstring wide;
    for (char c : text)
        wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

} // namespace

SampleInstall::SampleInstall(const std::wstring& samples, const std::wstring& programs) : samples_(samples)
{
    CopyTree(samples_ + L"drive_c\\", L"C:\\");

    // The uninstaller lies beside the product's record and is named after the product key.
    const std::vector<std::wstring> files = createdFiles_;
    for (const std::wstring& file : files) {
        const std::wstring name = file.substr(file.rfind(L'\\') + 1);
        const size_t dot = name.rfind(L'.');
        const std::wstring extension = dot == std::wstring::npos ? L"" : Lower(name.substr(dot));
        // A name without a dot has an empty extension and is skipped here, so dot is valid below.
        // The shared record has a record's extension but belongs to no single product.
        if ((extension != L".isu" && extension != L".xml") || Lower(name) == L"sharedcomponents.isu")
            continue;
        const std::wstring key = name.substr(0, dot);
        const std::wstring previewer = file.substr(0, file.rfind(L'\\') + 1) + key + L".exe";
        CopyFileTo(programs + L"uninstall-preview.exe", previewer);
        previewers_.emplace_back(key, previewer);
    }

    // Program paths are plain ASCII in the sample.
    std::istringstream list(ReadBytes(samples_ + L"programs.txt"));
    std::string line;
    while (std::getline(list, line)) {
        // getline strips only the line feed, so a list with Windows line ends would leave a
        // carriage return in the path.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            CopyFileTo(programs + L"stand-in-program.exe", Widened(line));
    }

    ImportRegistryFile(samples_ + L"products.reg");
}

SampleInstall::~SampleInstall()
{
    try {
        ImportRegistryFile(samples_ + L"remove-products.reg");
    } catch (const std::exception&) {
        // Nothing else to do from a destructor; the next import overwrites the values.
    }
    for (auto file = createdFiles_.rbegin(); file != createdFiles_.rend(); ++file) {
        // A read-only file cannot be deleted, and CopyFileW carries that attribute over from the
        // sample.
        SetFileAttributesW(file->c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(file->c_str());
    }
    for (const auto& replaced : replacedFiles_)
        WriteBytes(replaced.first, replaced.second);
    // Parents were noted before their children, so going backwards empties each folder first.
    // RemoveDirectoryW fails on a folder that still holds something, which leaves foreign content
    // alone.
    for (auto folder = createdFolders_.rbegin(); folder != createdFolders_.rend(); ++folder)
        RemoveDirectoryW(folder->c_str());
}

std::wstring SampleInstall::Previewer(const std::wstring& productKey) const
{
    for (const auto& previewer : previewers_) {
        if (previewer.first == productKey)
            return previewer.second;
    }
    throw std::runtime_error("no sample product with that key");
}

void SampleInstall::CreateFolders(const std::wstring& folder)
{
    // Ends the recursion at the drive: "C:\A\B" leads to "C:\A" and then to "C:", whose two
    // characters stop it.
    if (folder.size() <= 3 || Exists(folder))
        return;
    CreateFolders(folder.substr(0, folder.rfind(L'\\')));
    if (!CreateDirectoryW(folder.c_str(), nullptr))
        throw std::runtime_error("cannot create a sample folder");
    createdFolders_.push_back(folder);
}

void SampleInstall::CopyFileTo(const std::wstring& from, const std::wstring& to)
{
    CreateFolders(to.substr(0, to.rfind(L'\\')));
    if (Exists(to)) {
        if (std::find(createdFiles_.begin(), createdFiles_.end(), to) == createdFiles_.end())
            replacedFiles_.emplace_back(to, ReadBytes(to));
    } else {
        createdFiles_.push_back(to);
    }
    if (!CopyFileW(from.c_str(), to.c_str(), FALSE))
        throw std::runtime_error("cannot copy a sample file");
}

// Both paths must end in a backslash, because names and the search pattern are appended directly.
void SampleInstall::CopyTree(const std::wstring& from, const std::wstring& to)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((from + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        throw std::runtime_error("sample folder not found");
    do {
        const std::wstring name = found.cFileName;
        // Without this test the recursion would enter the same folder again and again.
        if (name == L"." || name == L"..")
            continue;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            CopyTree(from + name + L"\\", to + name + L"\\");
        else
            CopyFileTo(from + name, to + name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}
