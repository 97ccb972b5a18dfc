/*
 * Lays down a synthetic installed product and can remove it again with plain Windows calls, as a
 * baseline for the real uninstaller. LayDown creates each item and appends it to two texts at
 * once: the INI record, in the ANSI code page, and a UTF-8 list whose lines hold a kind letter, a
 * space and tab-separated fields. DeleteBare reads that list from top to bottom and undoes one
 * line at a time, so the order in which lines are appended is the order of removal. A new kind of
 * item therefore needs a record entry, a list line and a case in DeleteBare.
 */
#include "BenchProduct.h"

#include "EntryKind.h"
#include "OvNestedMessageLoop.h"

#include <windows.h>
#include <process.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";

// The first call only measures and the second fills the buffer. The length is passed explicitly,
// so the result has no terminating null that would end up in the files.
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

// Turns the UTF-8 bytes of a list line back into the text that Utf8 encoded.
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

// Pads with zeros to at least `digits` places: Number(7, 3) is "007", while Number(1000, 3) stays
// "1000".
std::wstring Number(int value, int digits)
{
    wchar_t text[16];
    swprintf(text, 16, L"%0*d", digits, value);
    return text;
}

// Replaces a file that already exists. A write that stores fewer bytes than asked counts as a
// failure.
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

// Empty pieces are kept, so "a;;b" gives "a", "" and "b", and joining them again restores the
// text. The result has at least one piece, even for an empty text.
std::vector<std::wstring> Split(const std::wstring& text, wchar_t separator)
{
    std::vector<std::wstring> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
        if (at == std::wstring::npos)
            return pieces;
        start = at + 1;
    }
}

// The registry takes the size in bytes, and for text it includes the terminating null, hence
// size() + 1.
bool SetText(HKEY key, const std::wstring& name, const std::wstring& text, DWORD type)
{
    return RegSetValueExW(key, name.c_str(), 0, type, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)))
           == ERROR_SUCCESS;
}

// The bare side of an environment entry: the first equal piece out of the system
// variable, written back, and the running programs told.
bool RemoveEnvironmentPiece(const std::wstring& name, const std::wstring& piece)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return false;
    wchar_t buffer[8192] = {};
    // One character is held back from the query, so the zeroed buffer still ends in a null when
    // the stored text has none. A value longer than the remaining 16382 bytes fails the query, and
    // the function returns false.
    DWORD size = sizeof buffer - sizeof(wchar_t);
    DWORD type = 0;
    bool done = false;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS) {
        std::vector<std::wstring> pieces = Split(buffer, L';');
        for (auto at = pieces.begin(); at != pieces.end(); ++at) {
            if (*at != piece)
                continue;
            // Erasing invalidates the iterator, so the loop must be left after this piece, as the
            // break below does.
            pieces.erase(at);
            std::wstring joined;
            for (size_t i = 0; i < pieces.size(); ++i)
                joined += (i ? L";" : L"") + pieces[i];
            // Written back with the type just read, so that an expandable value stays expandable.
            // "C:\Other\bin;%SystemRoot%\OvBench\C000;C:\Last" becomes "C:\Other\bin;C:\Last".
            done = SetText(key, name, joined, type);
            DWORD_PTR result = 0;
            // Waits for the top-level windows to answer, up to 5000 ms for each, and gives up
            // early on one that hangs. This wait is part of the measured time.
            SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                                SMTO_ABORTIFHUNG, 5000, &result);
            break;
        }
    }
    RegCloseKey(key);
    return done;
}

// The bare side of a waited program: started and waited for.
bool RunProgram(const std::wstring& program, const std::wstring& parameters)
{
    // The quotes keep a program path with spaces in one piece. CreateProcessW may write into the
    // command line, so it gets a modifiable string of its own.
    std::wstring commandLine = L"\"" + program + L"\" " + parameters;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // Without this flag wShowWindow, and so SW_HIDE, would be ignored.
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr,
                        &startup, &process))
        return false;
    // The program's exit code is not looked at: true means that it was started and has ended.
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The thread's exit code carries the number of failures back to DeleteBareOnThread.
unsigned __stdcall DeleteBareThread(void* product)
{
    return static_cast<unsigned>(static_cast<const BenchProduct*>(product)->DeleteBare());
}

} // namespace

BenchProduct::BenchProduct(const std::wstring& root, const std::wstring& productKey)
    : root_(root), productKey_(productKey)
{}

// The root is joined without a separator, so it must end in a backslash; RunBench sees to that
// with AddBackslash.
std::wstring BenchProduct::RecordPath() const
{
    return root_ + productKey_ + L".isu";
}

// The name does not contain the product key, so a root folder holds the list of one product at a
// time.
std::wstring BenchProduct::ListPath() const
{
    return root_ + L"bare-list.txt";
}

std::wstring BenchProduct::SettingsFolder() const
{
    // Beside the product's files: a restored INI file stays after the removal.
    return root_ + L"Settings\\";
}

bool BenchProduct::LaySettings(const std::wstring& ident, const Size& size, std::string& record,
                               std::string& list) const
{
    // A piece of a system variable between two of other owners.
    const std::wstring variable = L"OvBench" + ident;
    // %SystemRoot% is stored unexpanded. RemoveEnvironmentPiece reads the value without expanding
    // it, so its comparison with the piece from the list still matches.
    const std::wstring piece = L"%SystemRoot%\\OvBench\\" + ident;
    HKEY environment = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kEnvironment, 0, KEY_ALL_ACCESS, &environment) != ERROR_SUCCESS)
        return false;
    const bool set = SetText(environment, variable, L"C:\\Other\\bin;" + piece + L";C:\\Last", REG_EXPAND_SZ);
    RegCloseKey(environment);
    if (!set)
        return false;
    record += Line(EntryKind::Compose(L"SystemEnvironments", {variable, piece, L"1"}));
    list += "E " + Utf8(variable) + "\t" + Utf8(piece) + "\n";

    // INI values written back into a file of the product's, which held others.
    CreateDirectoryW(SettingsFolder().c_str(), nullptr);
    const std::wstring ini = SettingsFolder() + ident + L".ini";
    const std::string before = "[Paths]\r\nHome=C:\\Installed\r\n[User]\r\nName=someone\r\n";
    if (!WriteFileBytes(ini, before.data(), static_cast<DWORD>(before.size())))
        return false;
    // Each value becomes an 'I' line of four fields: file, section, key and value. DeleteBare
    // relies on the lines of one file sharing a section, since it takes the section from the first
    // of them.
    for (int v = 0; v < size.iniValuesPerSettings; ++v) {
        const std::wstring key = L"Key" + Number(v, 2);
        const std::wstring value = L"C:\\Before\\" + Number(v, 2);
        record += Line(EntryKind::Compose(L"WriteINIs", {ini, L"Paths", key, value, L"0", L"0"}));
        list += "I " + Utf8(ini) + "\t" + Utf8(L"Paths") + "\t" + Utf8(key) + "\t" + Utf8(value) + "\n";
    }

    // A program run and waited for, hidden: this program doing nothing.
    wchar_t self[MAX_PATH + 1] = {};
    // The running program names itself, so it must still be at this path when the removal starts
    // it. RunBench answers "noop" by returning 0 at once.
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    record += Line(EntryKind::Compose(L"Execute", {self, L"noop", L"1", L"0"}));
    list += "X " + Utf8(self) + "\t" + "noop" + "\n";
    return true;
}

// Works through one component after the other while the record and the list grow in memory; both
// are written after the last component.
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
        // With 200 components and settingsEvery = 50, components 0, 50, 100 and 150 get settings.
        // Zero turns them off, and testing it first avoids a division by zero.
        if (size.settingsEvery > 0 && c % size.settingsEvery == 0 && !LaySettings(ident, size, record, list)) {
            fwprintf(stderr, L"cannot lay down the settings of %ls (%lu)\n", ident.c_str(), GetLastError());
            return false;
        }
        // The component's own folder comes first, as the parent of the others; with
        // foldersPerComponent = 10, F01 to F09 follow.
        std::vector<std::wstring> folders = {folder};
        for (int f = 1; f < size.foldersPerComponent; ++f)
            folders.push_back(folder + L"F" + Number(f, 2) + L"\\");
        for (const std::wstring& path : folders) {
            // A folder that is already there is accepted, so laying down over existing folders
            // works.
            if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
                fwprintf(stderr, L"cannot create %ls (%lu)\n", path.c_str(), GetLastError());
                return false;
            }
        }
        for (int i = 0; i < size.filesPerComponent; ++i) {
            // Files are dealt out to the folders in turn: with 10 folders, file 13 goes to index
            // 3, which is F03, and 100 files make 10 in each.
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
        // The values of a key are listed one after another and before the key itself, which lets
        // DeleteBare use one open handle for them all.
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
        // RemoveDirectoryW takes only empty folders. The files were listed above, and the reverse
        // order puts the subfolders before the component's folder.
        for (auto path = folders.rbegin(); path != folders.rend(); ++path)
            list += "D " + Utf8(*path) + "\n";
    }
    // The common parent comes last, when the folders of all components are gone.
    list += "D " + Utf8(app) + "\n";
    if (!WriteFileBytes(RecordPath(), record.data(), static_cast<DWORD>(record.size()))
        || !WriteFileBytes(ListPath(), list.data(), static_cast<DWORD>(list.size()))) {
        fwprintf(stderr, L"cannot write the record or the list\n");
        return false;
    }
    // This key is not in the list; DeleteBare deletes it by name after the list is done.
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

// The object must outlive the thread, which works on `this`; that holds because the function
// returns only after the thread has ended. If no thread can be started, the result is 1.
int BenchProduct::DeleteBareOnThread() const
{
    HANDLE thread = reinterpret_cast<HANDLE>(
        _beginthreadex(nullptr, 0, &DeleteBareThread, const_cast<BenchProduct*>(this), 0, nullptr));
    if (!thread)
        return 1;
    OvNestedMessageLoop loop;
    loop.SetWaitHandle(thread);
    loop.Run();
    // The exit code is final only once the thread has ended; read earlier, it would be
    // STILL_ACTIVE, which is 259, and pass for a count of failures.
    WaitForSingleObject(thread, INFINITE);
    DWORD failed = 1;
    GetExitCodeThread(thread, &failed);
    CloseHandle(thread);
    return static_cast<int>(failed);
}

// A failed item adds one to the count and the removal goes on, so one failure can cause more, such
// as a folder that is not empty because a file in it stayed.
int BenchProduct::DeleteBare() const
{
    std::ifstream in(ListPath().c_str(), std::ios::binary);
    int failed = 0;
    std::string line;
    HKEY open = nullptr;
    std::wstring openPath;
    // Each INI file's restored text so far: rewritten whole with every value, as a
    // record's Save does.
    std::map<std::wstring, std::string> iniTexts;
    while (std::getline(in, line)) {
        // A usable line has a letter, a space and at least one character of text.
        if (line.size() < 3)
            continue;
        const std::wstring item = Wide(line.substr(2));
        const std::vector<std::wstring> fields = Split(item, L'\t');
        switch (line[0]) {
        case 'E': failed += fields.size() < 2 || !RemoveEnvironmentPiece(fields[0], fields[1]); break;
        case 'I': {
            if (fields.size() < 4) {
                ++failed;
                break;
            }
            auto text = iniTexts.find(fields[0]);
            // The first line for a file deletes the old file and starts its text with the section
            // header. Later lines append to that text, so with three values the file is written
            // three times, each time one line longer.
            if (text == iniTexts.end()) {
                DeleteFileW(fields[0].c_str());
                text = iniTexts.emplace(fields[0], Ansi(L"[" + fields[1] + L"]\r\n")).first;
            }
            text->second += Ansi(fields[2] + L"=" + fields[3] + L"\r\n");
            failed += !WriteFileBytes(fields[0], text->second.data(), static_cast<DWORD>(text->second.size()));
            break;
        }
        case 'X': failed += fields.size() < 2 || !RunProgram(fields[0], fields[1]); break;
        case 'F': failed += !DeleteFileW(item.c_str()); break;
        case 'D': failed += !RemoveDirectoryW(item.c_str()); break;
        case 'V': {
            const size_t tab = item.find(L'\t');
            const std::wstring key = item.substr(0, tab);
            // The key is opened only when it differs from that of the previous 'V' line, so 25
            // values in a row cost one open. If the open fails, openPath is set all the same: the
            // other values of that key count as failed without another try.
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
            // The cached handle is closed before the key is deleted, and openPath is cleared so
            // that a later 'V' line cannot take the closed handle for an open one.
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
    // The stream is closed so that it does not keep the list from being deleted below.
    in.close();
    failed += !DeleteFileW(RecordPath().c_str());
    failed += RegDeleteKeyW(HKEY_LOCAL_MACHINE, (kUninstallRoot + productKey_).c_str()) != ERROR_SUCCESS;
    // The list belongs to the benchmark and not to the product, so failing to delete it is not
    // counted.
    DeleteFileW(ListPath().c_str());
    return failed;
}
