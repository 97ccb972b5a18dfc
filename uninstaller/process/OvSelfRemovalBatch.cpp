#include "OvSelfRemovalBatch.h"

#include <windows.h>

#include <fstream>
#include <vector>

#include "OvInstallLog.h"
#include "PathHelpers.h"
#include "ScopedHandle.h"

namespace {

const char kLineEnd[] = "\r\n";

bool IsAscii(const std::wstring& text)
{
    for (wchar_t c : text)
        if (c == 0 || c > 0x7e)
            return false;
    return true;
}

std::string Narrow(const std::wstring& ascii)
{
    return std::string(ascii.begin(), ascii.end());
}

// The bytes of `text` in `codePage`, or none when a character has no exact form there.
std::optional<std::string> Encode(const std::wstring& text, UINT codePage)
{
    if (text.empty())
        return std::string();
    BOOL usedDefault = FALSE;
    const int size = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, &usedDefault);
    if (size <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.c_str(), static_cast<int>(text.size()), &bytes[0], size,
                        nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    // The round trip must give the same text, or the interpreter names another file.
    const int back = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    std::wstring again(static_cast<size_t>(back > 0 ? back : 0), L'\0');
    if (back <= 0 || !MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, &again[0], back)
        || again != text)
        return std::nullopt;
    return bytes;
}

std::wstring ShortNameOf(const std::wstring& path)
{
    const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
    if (size == 0)
        return std::wstring();
    std::vector<wchar_t> buffer(size + 1);
    const DWORD written = GetShortPathNameW(path.c_str(), buffer.data(), size + 1);
    if (written == 0 || written > size)
        return std::wstring();
    return std::wstring(buffer.data(), written);
}

// Every "%" doubled, so that the interpreter reads one "%" and expands nothing.
std::string EscapePercent(const std::string& bytes)
{
    std::string out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

bool IsExistingFolder(const std::wstring& folder)
{
    const std::wstring path = RemoveBackslash(folder);
    if (path.empty())
        return false;
    WIN32_FIND_DATAW data;
    if (!FindHandle(FindFirstFileW(path.c_str(), &data)))
        return false;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

} // namespace

OvSelfRemovalBatch::OvSelfRemovalBatch(const std::wstring& executable, const std::wstring& folder, int tries,
                                       ShortNames shortNames)
    : executable_(executable), folder_(folder), tries_(tries < 1 ? 1 : tries), shortNames_(shortNames)
{}

std::optional<std::string> OvSelfRemovalBatch::PathForInterpreter(const std::wstring& path, ShortNames shortNames)
{
    // A quote would end the quoted name early; no Windows path holds one.
    if (path.empty() || path.find(L'"') != std::wstring::npos)
        return std::nullopt;
    if (IsAscii(path))
        return EscapePercent(Narrow(path));
    if (shortNames == ShortNames::kUse) {
        std::wstring shortName = ShortNameOf(path);
        // The short name drops a trailing backslash only sometimes; keep the caller's form.
        if (!shortName.empty() && path.back() == L'\\' && shortName.back() != L'\\')
            shortName += L'\\';
        if (!shortName.empty() && IsAscii(shortName))
            return EscapePercent(Narrow(shortName));
    }
    // A hidden interpreter reads in the ANSI code page, one with a console in the OEM
    // code page; only bytes that mean the same text in both are safe.
    const std::optional<std::string> ansi = Encode(path, GetACP());
    const std::optional<std::string> oem = Encode(path, GetOEMCP());
    if (!ansi || !oem || *ansi != *oem)
        return std::nullopt;
    return EscapePercent(*ansi);
}

std::string OvSelfRemovalBatch::Text() const
{
    const std::optional<std::string> exe = PathForInterpreter(executable_, shortNames_);
    if (!exe)
        return std::string();
    const bool withFolder = IsExistingFolder(folder_);
    std::optional<std::string> folder;
    if (withFolder) {
        folder = PathForInterpreter(folder_, shortNames_);
        if (!folder)
            return std::string();
    }

    std::string text;
    auto line = [&text](const std::string& content) { text += content + kLineEnd; };
    // Extensions are needed for "set /a" and "%~f0"; delayed expansion would eat "!".
    line("@echo off");
    line("setlocal EnableExtensions DisableDelayedExpansion");
    line("set /a tries=0");
    line(":try");
    line("del \"" + *exe + "\"");
    line("if not exist \"" + *exe + "\" goto try1");
    // The process may take a moment to end; a file that never goes must not keep a
    // hidden interpreter busy for ever. ping is the pause every Windows has.
    line("set /a tries+=1");
    line("if %tries% geq " + std::to_string(tries_) + " goto try1");
    line("ping -n 2 127.0.0.1 >nul");
    line("goto try");
    line("");
    line(":try1");
    if (withFolder) {
        line("if exist \"" + *folder + "\" rd \"" + *folder + "\"");
        line("");
    }
    line("del \"%~f0\"");
    return text;
}

bool OvSelfRemovalBatch::Write(const std::wstring& batchPath) const
{
    const std::string text = Text();
    if (text.empty()) {
        OvInstallLog::Instance()->Warning(L"self-removal: no safe name for the interpreter:" + executable_);
        return false;
    }
    // Binary: the line ends are already CR LF.
    std::ofstream out(batchPath.c_str(), std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out.good()) {
        OvInstallLog::Instance()->Error(L"self-removal: cannot write " + batchPath);
        return false;
    }
    out << text;
    out.close();
    return !out.fail();
}
