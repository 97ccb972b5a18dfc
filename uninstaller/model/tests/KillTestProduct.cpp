/*
 * Builds a complete fake installation on the machine, takes it away again and turns what is there
 * into sorted text lines, so that the effect of an uninstall run can be compared. LayDown starts
 * from a clean slate through Remove, creates files, counts, INI texts, environment variables and
 * registry keys, and ends with WriteRecords, whose record lines refer to those same items. Remove
 * first waits for the product's programs to end. Two things shared with the rest of the machine
 * are saved on construction and put back by Remove: the shared components' record, per object, and
 * the pending-rename list, once per process.
 */
#include "KillTestProduct.h"

#include "EntryKind.h"
#include "FileHelpers.h"
#include "PathHelpers.h"
#include "RegistryProbe.h"
#include "ScratchFiles.h"
#include "TestFiles.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cwctype>
#include <stdexcept>

namespace rp = registryprobe;

namespace {

// Ends with a backslash because the product key is appended directly; the other paths here are
// used whole.
const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const wchar_t kEnvironment[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Environment";
const wchar_t kSharedDlls[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs";
const wchar_t kSessionManager[] = L"SYSTEM\\CurrentControlSet\\Control\\Session Manager";
const wchar_t kPendingRenames[] = L"PendingFileRenameOperations";
// Root key as the record lines spell it; the registry calls here take the HKEY_LOCAL_MACHINE
// handle instead.
const wchar_t kHklm[] = L"HKEY_LOCAL_MACHINE";

std::wstring Entry(const wchar_t* kind, const std::vector<std::wstring>& fields)
{
    return EntryKind::Compose(kind, fields);
}

// The path must contain a backslash: without one rfind gives npos, substr returns the whole path,
// and a folder would be made under the file's own name.
void MakeFile(const std::wstring& path, const std::wstring& text = L"installed")
{
    CreateFolderTree(path.substr(0, path.rfind(L'\\')));
    WriteUtf8File(path, text);
}

// RegDeleteTreeW with a null subkey empties the key but leaves the key itself, so RegDeleteKeyExW
// must follow. A key that does not exist is passed over quietly, which lets Remove run when
// nothing is laid down. A view of 0 means the process's default registry view.
void DeleteKeyTree(const std::wstring& path, REGSAM view)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
        RegDeleteTreeW(key, nullptr);
        RegCloseKey(key);
    }
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), view, 0);
}

// Keeps a file's text on one line of State: "a\r\nb" becomes "a |b", so a changed line ending
// still shows as a difference.
std::wstring Flat(std::wstring text)
{
    for (wchar_t& c : text) {
        if (c == L'\r')
            c = L' ';
        else if (c == L'\n')
            c = L'|';
    }
    return text;
}

// Puts the type in front of the text, so that a value rewritten with the same content but another
// type compares as different. REG_SZ "5" gives "sz:5", a DWORD of 3 gives "dword:3", and the list
// "a", "b" gives "multi:a|b". Other types, and a DWORD that is not four bytes long, come out as
// hex after the type number.
std::wstring ValueText(DWORD type, const std::vector<BYTE>& data)
{
    if (type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t*>(data.data()), data.size() / sizeof(wchar_t));
        // Terminators at the end go first, so that only the NULs between list items become bars
        // and a value stored without its terminator reads the same.
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        std::replace(text.begin(), text.end(), L'\0', L'|');
        return std::wstring(type == REG_SZ ? L"sz:" : type == REG_EXPAND_SZ ? L"expand:" : L"multi:") + text;
    }
    if (type == REG_DWORD && data.size() == 4)
        return L"dword:" + std::to_wstring(*reinterpret_cast<const DWORD*>(data.data()));
    std::wstring hex = L"type" + std::to_wstring(type) + L":";
    for (BYTE b : data) {
        const wchar_t digits[] = L"0123456789abcdef";
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

// Every value of the key, as (name, text) pairs.
std::vector<std::pair<std::wstring, std::wstring>> Values(HKEY key)
{
    std::vector<std::pair<std::wstring, std::wstring>> values;
    for (DWORD index = 0;; ++index) {
        wchar_t name[16384];
        DWORD nameLength = 16384;
        DWORD type = 0;
        DWORD size = 0;
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
            break;
        // The two spare bytes keep the buffer non-empty for a value of size 0; the resize below
        // cuts the data back to what was delivered.
        std::vector<BYTE> data(size + 2);
        // The first call replaced the capacity with the name's length, which leaves out the
        // terminator. Without this reset the second call would find the name buffer too small.
        nameLength = 16384;
        DWORD got = size;
        RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &got);
        data.resize(got);
        values.emplace_back(std::wstring(name, nameLength), ValueText(type, data));
    }
    return values;
}

// Writes the key, then its values, then each subkey by recursion in the same view. A key that
// cannot be opened adds no line, so a removed key shows as missing lines. The subkey names are
// collected first and the handle closed before descending, so one branch does not hold a chain of
// open handles.
void DumpKey(const std::wstring& path, REGSAM view, const std::wstring& label, std::vector<std::wstring>& lines)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return;
    lines.push_back(L"key " + label + L" " + path);
    for (const auto& value : Values(key))
        lines.push_back(L"value " + label + L" " + path + L" [" + value.first + L"] = " + value.second);
    std::vector<std::wstring> subkeys;
    for (DWORD index = 0;; ++index) {
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        subkeys.emplace_back(name, length);
    }
    RegCloseKey(key);
    for (const std::wstring& subkey : subkeys)
        DumpKey(path + L"\\" + subkey, view, label, lines);
}

// Both path parts must be empty or end with a backslash, since they are joined without a
// separator: base "C:\T\" and relative "App\" search "C:\T\App\*". Lines carry the relative path
// only, so they do not depend on where the base lies.
void DumpFiles(const std::wstring& base, const std::wstring& relative, std::vector<std::wstring>& lines)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((base + relative + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const std::wstring name = found.cFileName;
        // Following these two entries would recurse into the same folder or its parent without
        // end.
        if (name == L"." || name == L"..")
            continue;
        const std::wstring path = relative + name;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            lines.push_back(L"folder " + path + L"\\");
            DumpFiles(base, path + L"\\", lines);
            continue;
        }
        std::wstring line = L"file " + path;
        // Only these kinds have their text in the line. For other files State shows that they
        // exist, not what they contain.
        const std::wstring extension = ExtensionOf(name);
        if (extension == L"ini" || extension == L"txt" || extension == L"isu" || extension == L"new")
            line += L" = " + Flat(ReadCodePageFile(base + path, CP_ACP));
        lines.push_back(line);
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Returns the bytes untouched, unlike ValueText, so that PutRawValue can write them back exactly.
// An absent key or value is reported as REG_NONE with no data.
std::vector<BYTE> RawValue(const std::wstring& path, const std::wstring& name, DWORD& type)
{
    std::vector<BYTE> data;
    type = REG_NONE;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return data;
    DWORD size = 0;
    if (RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        data.resize(size);
        RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        data.resize(size);
    } else {
        type = REG_NONE;
    }
    RegCloseKey(key);
    return data;
}

// Counterpart of RawValue: REG_NONE stands for "there was no value" and therefore deletes it,
// other types are written back with their bytes. The key itself is not created when it is missing.
void PutRawValue(const std::wstring& path, const std::wstring& name, DWORD type, const std::vector<BYTE>& data)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    if (type == REG_NONE)
        RegDeleteValueW(key, name.c_str());
    else
        RegSetValueExW(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
}

// Used on both sides of a comparison, because paths and program names on Windows may come back in
// another case than they were written.
std::wstring Upper(std::wstring text)
{
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

// What the pending-rename list was when the first product was made: each one's
// Remove puts it back.
DWORD g_pendingType = REG_NONE;
std::vector<BYTE> g_pendingBefore;
// Needed beside the type, since REG_NONE is also the answer when the list was read and did not
// exist.
bool g_pendingKnown = false;

} // namespace

// Only derives names and saves the state to restore; nothing is laid down yet. Folder "C:\T\" and
// key "K" give root_ "C:\T\Prod\", program_ "C:\T\Prod\Tools\K-tool.exe" and regPath_
// "Software\K". program_ is set in the body because it is declared before programName_ and would
// otherwise be initialised from a string not yet constructed.
KillTestProduct::KillTestProduct(const std::wstring& folder, const std::wstring& key)
    : folder_(folder), key_(key), root_(folder + L"Prod\\"), programName_(key + L"-tool.exe"),
      regPath_(L"Software\\" + key), pathVariable_(key + L"Path"), listVariable_(key + L"List")
{
    program_ = root_ + L"Tools\\" + programName_;
    sharedRecord_ = AddBackslash(ProgramFilesFolder() + L"Brelmont Installation Information") + L"SharedComponents.isu";
    sharedRecordExisted_ = FileExists(sharedRecord_);
    if (sharedRecordExisted_)
        sharedRecordBefore_ = testfiles::ReadBytes(sharedRecord_);
    // Read once per process: when a later product is constructed, the list may already hold
    // renames left by runs on an earlier one, and those must not become the state to restore.
    if (!g_pendingKnown) {
        g_pendingBefore = RawValue(kSessionManager, kPendingRenames, g_pendingType);
        g_pendingKnown = true;
    }
}

KillTestProduct::~KillTestProduct()
{
    Remove();
    if (sharedRecordExisted_)
        testfiles::WriteBytes(sharedRecord_, sharedRecordBefore_);
}

// Can be called repeatedly and on a half-removed product, since missing items are skipped. Waiting
// comes first because Windows does not delete the file of a running program, and such a program
// could still write its marker into the tree being removed.
void KillTestProduct::Remove()
{
    WaitForPrograms();
    testfiles::RemoveTree(root_);
    DeleteFileW((folder_ + key_ + L".isu").c_str());
    DeleteFileW((folder_ + key_ + L".isu.new").c_str());
    // A 32-bit process sees a redirected Software branch by default, so the 64-bit view has to be
    // cleared separately.
    for (REGSAM view : {REGSAM(0), REGSAM(KEY_WOW64_64KEY)}) {
        DeleteKeyTree(regPath_, view);
        DeleteKeyTree(regPath_ + L"Old", view);
    }
    DeleteKeyTree(kUninstallRoot + key_, 0);
    for (const std::wstring& variable : {pathVariable_, listVariable_})
        rp::DeleteValue(HKEY_LOCAL_MACHINE, kEnvironment, variable);
    {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
            // Values returns a finished copy, so deleting inside the loop does not shift the
            // indexes of a running enumeration.
            for (const auto& value : Values(key)) {
                // Position 0 means the value's path starts with root_. The trailing backslash in
                // root_ matters: "C:\T\Prod2\a.dll" does not match "C:\T\Prod\", and its count
                // stays.
                if (Upper(value.first).find(Upper(root_)) == 0)
                    RegDeleteValueW(key, value.first.c_str());
            }
            RegCloseKey(key);
        }
    }
    // This file lies outside folder_ and may have existed before the product, so it is deleted
    // only if the constructor found none.
    if (sharedRecordExisted_)
        testfiles::WriteBytes(sharedRecord_, sharedRecordBefore_);
    else
        DeleteFileW(sharedRecord_.c_str());
    DeleteFileW((sharedRecord_ + L".new").c_str());
    PutRawValue(kSessionManager, kPendingRenames, g_pendingType, g_pendingBefore);
}

void KillTestProduct::LayDown()
{
    Remove();
    CreateFolderTree(root_ + L"Tools");
    // The helper gets a name containing the product key, which is how WaitForPrograms recognises
    // it among the running processes.
    if (!CopyFileW((TestProgramFolder() + L"ov_test_helper.exe").c_str(), program_.c_str(), FALSE))
        throw std::runtime_error("cannot copy the test helper");
    CreateFolderTree(root_ + L"Runs");

    // Files: private, shared (one count lowered by three components, one that stays
    // counted), kept, and one the records do not name in a recorded folder.
    for (const wchar_t* file :
         {L"App\\main.exe", L"App\\core.dll", L"App\\common.dll", L"App\\counted.dll", L"App\\keep.dat",
          L"App\\Sub\\Deep\\data.bin", L"App\\Sub\\note.txt", L"App\\tools.exe", L"Data\\cache.bin", L"Help\\help.chm",
          L"Shared\\viewer.dll", L"Links\\Prod Help.lnk", L"Links\\Help.lnk", L"Desktop\\Prod.lnk", L"Mine\\own.txt"})
        MakeFile(root_ + file);
    CreateFolderTree(root_ + L"App\\Plugins\\Empty");
    // Three sections name common.dll (Main, Tools and the shared Viewer), so one taken off by each
    // brings 3 to 0. counted.dll is named once, and 5 less one leaves 4. Keep these numbers in
    // step with WriteRecords.
    rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, root_ + L"App\\common.dll", 3);
    rp::SetText(HKEY_LOCAL_MACHINE, kSharedDlls, root_ + L"App\\counted.dll", L"5");
    rp::SetDword(HKEY_LOCAL_MACHINE, kSharedDlls, root_ + L"App\\core.dll", 1);
    CreateFolderTree(root_ + L"Ini");
    // Only Home under Paths is present here. The records also name Data under Paths and Mode under
    // View, so they cover a changed key, a missing key and a missing section.
    WriteAnsiLines(root_ + L"Ini\\shared.ini", {L"[User]", L"Name=someone", L"[Paths]", L"Home=C:\\New"});
    WriteAnsiLines(root_ + L"Ini\\gone.ini", {L"[X]", L"Y=2"});

    // Environment: the product's piece stands twice in the first variable, the
    // second one another owner's.
    rp::SetText(HKEY_LOCAL_MACHINE, kEnvironment, pathVariable_, L"C:\\Base;%ProdDir%\\bin;C:\\Other;%ProdDir%\\bin",
                REG_EXPAND_SZ);
    // Y is the piece the Tools section names; it stands in the middle, so both neighbours and
    // their separators are put to the test.
    rp::SetText(HKEY_LOCAL_MACHINE, kEnvironment, listVariable_, L"X;Y;Z");

    // Registry: values in both views, keys the components create (Settings and
    // Parent\Child still hold values when their component runs, Shared holds
    // another product's for good).
    for (REGSAM view : {REGSAM(0), REGSAM(KEY_WOW64_64KEY)}) {
        rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Settings", L"Window", L"1", REG_SZ, view);
        rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Earlier", L"Old", L"1", REG_SZ, view);
        rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Data", L"Cache", L"1", REG_SZ, view);
    }
    rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Parent\\Child", L"Data", L"1");
    rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Shared", L"Other", L"1");
    rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Viewer", L"", L"");
    rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"\\Earlier", L"", L"");
    rp::SetText(HKEY_LOCAL_MACHINE, regPath_ + L"Old", L"Version", L"7.2");

    const std::wstring uninstall = kUninstallRoot + key_;
    rp::SetText(HKEY_LOCAL_MACHINE, uninstall, L"DisplayName", L"Kill Test Product");
    // No record line names this shortcut; the Uninstall key is the only place that leads to it.
    rp::SetText(HKEY_LOCAL_MACHINE, uninstall, L"LinkFile", root_ + L"Desktop\\Prod.lnk");
    // Must equal the section header WriteRecords puts into the shared record, brackets included.
    rp::SetText(HKEY_LOCAL_MACHINE, uninstall, L"SharedComponent", L"[" + key_ + L"Viewer>x0]");
    WriteRecords();
}

// Writes the product's own record and the shared one. In each section the header carries the
// flags, the first line gives the component's path, and the rest are entries for items LayDown has
// made. One Tools line is malformed on purpose, with a \x0001 inside its name. Adding an entry
// usually means adding its item in LayDown, and a place in State if it lies outside the folders
// and keys dumped there.
void KillTestProduct::WriteRecords()
{
    const std::wstring ini = root_ + L"Ini\\shared.ini";
    // Components run last to first: Help, Data (hidden), Tools, Main, then the shared Viewer.
    WriteAnsiLines(
        folder_ + key_ + L".isu",
        {
            L"[Main>x0]",
            L"Main=Prod>Main\x7fx64",
            L"MainApp=" + root_ + L"App\\main.exe",
            Entry(L"SystemEnvironments", {pathVariable_, L"%ProdDir%\\bin", L"1"}),
            Entry(L"WriteINIs", {ini, L"Paths", L"Home", L"C:\\Old", L"0", L"0"}),
            Entry(L"OldVerKey", {regPath_ + L"Old"}),
            Entry(L"Execute", {program_, L"record \"" + WaitedMarker() + L"\" /from:%OLDVERVALUE%", L"1", L"0"}),
            Entry(L"LNK", {root_ + L"Links\\Prod Help.lnk"}),
            Entry(L"REG", {kHklm, regPath_ + L"\\Settings", L"Window"}),
            Entry(L"REG", {kHklm, regPath_ + L"\\Parent\\Child", L"Data"}),
            Entry(L"FileCopy", {root_ + L"App\\core.dll"}),
            Entry(L"FileCopy", {root_ + L"App\\main.exe"}),
            root_ + L"App\\common.dll=FileCopy3",
            root_ + L"App\\counted.dll=FileCopy3",
            root_ + L"App\\keep.dat=FileCopy0",
            Entry(L"FileCopy", {root_ + L"App\\Sub\\Deep\\data.bin"}),
            Entry(L"FileCopy", {root_ + L"App\\Sub\\note.txt"}),
            Entry(L"CreateFolder", {root_ + L"App\\Sub"}),
            Entry(L"CreateFolder", {root_ + L"App\\Sub\\Deep"}),
            Entry(L"CreateFolder", {root_ + L"App\\Plugins"}),
            Entry(L"CreateFolder", {root_ + L"App\\Plugins\\Empty"}),
            L"[Tools>x0]",
            L"Tools=Prod>Tools",
            Entry(L"SystemEnvironments", {listVariable_, L"Y", L"1"}),
            Entry(L"WriteINIs", {ini, L"Paths", L"Data", L"D:\\Old", L"0", L"0"}),
            Entry(L"WriteINIs", {root_ + L"Ini\\gone.ini", L"X", L"Y", L"1", L"0", L"1"}),
            Entry(L"Execute", {program_, L"record \"" + StartedMarker() + L"\"", L"0", L"0"}),
            program_ + L"\x0001malformed=Execute",
            root_ + L"App\\common.dll=FileCopy3",
            Entry(L"FileCopy", {root_ + L"App\\tools.exe"}),
            L"[Data>x1]",
            L"Data=Prod>Data",
            Entry(L"OldVerREG", {kHklm, regPath_ + L"\\Data", L"Cache"}),
            Entry(L"CreateKey", {kHklm, regPath_ + L"\\Parent"}),
            Entry(L"CreateKey", {kHklm, regPath_ + L"\\Parent\\Child"}),
            Entry(L"OldVerCreateKey", {kHklm, regPath_ + L"\\Earlier"}),
            Entry(L"FileCopy", {root_ + L"Data\\cache.bin"}),
            Entry(L"CreateFolder", {root_ + L"Data"}),
            L"[Help>x0]",
            L"Help=Prod>Help",
            Entry(L"LNK", {root_ + L"Links\\Help.lnk"}),
            Entry(L"CreateKey", {kHklm, regPath_ + L"\\Settings"}),
            Entry(L"CreateKey", {kHklm, regPath_ + L"\\Shared"}),
            Entry(L"FileCopy", {root_ + L"Help\\help.chm"}),
            Entry(L"CreateFolder", {root_ + L"Help"}),
        });
    CreateFolderTree(sharedRecord_.substr(0, sharedRecord_.rfind(L'\\')));
    WriteAnsiLines(sharedRecord_, {
                                      L"[" + key_ + L"Viewer>x0]",
                                      key_ + L"Viewer=Shared>Viewer",
                                      Entry(L"FileCopy", {root_ + L"Shared\\viewer.dll"}),
                                      root_ + L"App\\common.dll=FileCopy3",
                                      Entry(L"WriteINIs", {ini, L"View", L"Mode", L"plain", L"0", L"0"}),
                                      Entry(L"CreateKey", {kHklm, regPath_ + L"\\Viewer"}),
                                      Entry(L"CreateFolder", {root_ + L"Shared"}),
                                  });
}

// Looks every 50 ms for a process with the product's program name, up to 30000 / 50 = 600 times,
// so about 30 seconds of sleeping. It then returns without an error even if one is still running.
// A failed snapshot counts as nothing running.
void KillTestProduct::WaitForPrograms() const
{
    for (int waited = 0; waited < 30000; waited += 50) {
        bool running = false;
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
        if (snapshot != INVALID_HANDLE_VALUE) {
            PROCESSENTRY32W entry = {};
            // Process32FirstW fails unless the structure's size is filled in beforehand.
            entry.dwSize = sizeof entry;
            for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
                if (Upper(entry.szExeFile) == Upper(programName_))
                    running = true;
            }
            CloseHandle(snapshot);
        }
        if (!running)
            return;
        Sleep(50);
    }
}

std::vector<std::wstring> KillTestProduct::State() const
{
    std::vector<std::wstring> lines;
    DumpFiles(folder_, L"", lines);
    // View 0 is labelled 32, which holds for a 32-bit process.
    for (REGSAM view : {REGSAM(0), REGSAM(KEY_WOW64_64KEY)}) {
        const std::wstring label = view ? L"64" : L"32";
        DumpKey(regPath_, view, label, lines);
        DumpKey(regPath_ + L"Old", view, label, lines);
    }
    DumpKey(kUninstallRoot + key_, 0, L"32", lines);
    for (const std::wstring& variable : {pathVariable_, listVariable_}) {
        // The type number goes in front of the text, so an expandable variable (type 2) rewritten
        // as a plain one (type 1) shows up.
        const DWORD type = rp::ValueType(HKEY_LOCAL_MACHINE, kEnvironment, variable);
        lines.push_back(L"environment " + variable + L" = " + std::to_wstring(type) + L":"
                        + rp::Text(HKEY_LOCAL_MACHINE, kEnvironment, variable));
    }
    HKEY shared = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kSharedDlls, 0, KEY_READ, &shared) == ERROR_SUCCESS) {
        for (const auto& value : Values(shared)) {
            if (Upper(value.first).find(Upper(root_)) == 0)
                lines.push_back(L"shared count " + value.first + L" = " + value.second);
        }
        RegCloseKey(shared);
    }
    // The shared record lies outside folder_, so DumpFiles does not reach it.
    if (FileExists(sharedRecord_))
        lines.push_back(L"shared record = " + Flat(ReadCodePageFile(sharedRecord_, CP_ACP)));
    if (FileExists(sharedRecord_ + L".new"))
        lines.push_back(L"shared record saving = " + Flat(ReadCodePageFile(sharedRecord_ + L".new", CP_ACP)));
    DWORD type = REG_NONE;
    const std::vector<BYTE> pending = RawValue(kSessionManager, kPendingRenames, type);
    // An absent value is treated as an empty list, so the "multi:" prefix is there to cut and the
    // result is empty.
    const std::wstring renames =
        ValueText(type == REG_NONE ? REG_MULTI_SZ : type, pending).substr(std::wstring(L"multi:").size());
    // The list belongs to the whole machine, so it is reported only when it mentions folder_, but
    // then in full, with the entries of others.
    if (Upper(renames).find(Upper(folder_)) != std::wstring::npos)
        lines.push_back(L"pending renames = " + renames);
    // Neither file search nor registry enumeration promises an order; sorting makes two runs
    // comparable line by line.
    std::sort(lines.begin(), lines.end());
    return lines;
}
