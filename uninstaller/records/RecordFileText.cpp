/*
 * Turns whole files into byte strings and back, and byte strings into wide text and back under a
 * code page the caller names. File access and conversion do not call each other and share no
 * state: a caller reads and then decodes, or encodes and then replaces the file. Failure is a
 * false return, after which the read and both conversions leave their output empty, so half a
 * result is never handed on.
 */
#include "RecordFileText.h"

#include "ScopedHandle.h"

#include <climits>
#include <cstring>

namespace {

// Writes at most 0x100000 bytes a call, so the count fits a DWORD whatever the size: 0x250000
// bytes go out as 0x100000, 0x100000 and 0x50000. A short write counts as failure.
bool WriteAll(HANDLE file, const char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        DWORD chunk = static_cast<DWORD>(size - done > 0x100000 ? 0x100000 : size - done);
        DWORD written = 0;
        if (!WriteFile(file, data + done, chunk, &written, nullptr) || written != chunk)
            return false;
        done += written;
    }
    return true;
}

} // namespace

bool ReadFileBytes(const std::wstring& path, std::string& bytes)
{
    bytes.clear();
    const KernelHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    bool ok = true;
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), buffer, sizeof buffer, &got, nullptr)) {
            ok = false;
            break;
        }
        // A successful read of no bytes is the end of the file.
        if (got == 0)
            break;
        bytes.append(buffer, got);
    }
    if (!ok)
        bytes.clear();
    return ok;
}

std::wstring SavingPath(const std::wstring& path)
{
    return path + L".new";
}

bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes)
{
    const std::wstring saving = SavingPath(path);
    KernelHandle file(
        CreateFileW(saving.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file)
        return false;
    // On the disk before it takes the old file's place: a power cut after the move
    // must not find a file whose blocks were never written.
    const bool written = WriteAll(file.Get(), bytes.data(), bytes.size()) && FlushFileBuffers(file.Get());
    // Close runs first even when the writing failed: the handle shares nothing, so neither the
    // move nor the delete below could work while it is open.
    if (file.Close() && written
        && MoveFileExW(saving.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // DeleteFileW may set an error of its own, so the earlier one is kept across it for the
    // caller.
    const DWORD error = GetLastError();
    DeleteFileW(saving.c_str());
    SetLastError(error);
    return false;
}

bool BytesToWide(const std::string& bytes, UINT codePage, bool strict, std::wstring& text)
{
    text.clear();
    if (bytes.empty())
        return true;
    if (bytes.size() > static_cast<size_t>(INT_MAX))
        return false;
    const DWORD flags = strict ? MB_ERR_INVALID_CHARS : 0;
    const int length = static_cast<int>(bytes.size());
    // The length is passed explicitly, so NULs inside the bytes are converted too and no
    // terminator is counted.
    int needed = MultiByteToWideChar(codePage, flags, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return false;
    text.resize(static_cast<size_t>(needed));
    int made = MultiByteToWideChar(codePage, flags, bytes.data(), length, &text[0], needed);
    if (made <= 0) {
        text.clear();
        return false;
    }
    text.resize(static_cast<size_t>(made));
    return true;
}

bool WideToBytes(const std::wstring& text, UINT codePage, bool strict, std::string& bytes)
{
    bytes.clear();
    if (text.empty())
        return true;
    // Up to four bytes a unit are reserved below, and that product must still fit the int the API
    // takes.
    if (text.size() > static_cast<size_t>(INT_MAX / 4))
        return false;
    const int length = static_cast<int>(text.size());
    // UTF-8 takes neither a default character nor best-fit flags; it only knows
    // lone surrogates as invalid.
    const bool utf = codePage == CP_UTF8 || codePage == CP_UTF7;
    DWORD flags = 0;
    if (strict)
        flags = utf ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = (strict && !utf) ? &usedDefault : nullptr;
    // One pass into room for the code page's longest character per unit; the
    // counting pass costs as much as the conversion itself on a large record.
    CPINFO info = {};
    const int most = GetCPInfo(codePage, &info) && info.MaxCharSize > 0 ? static_cast<int>(info.MaxCharSize) : 4;
    // In code page 936, with at most 2 bytes a character, 100 units get 200 bytes; the last resize
    // trims what was not used.
    bytes.resize(static_cast<size_t>(length) * static_cast<size_t>(most < 4 ? most : 4));
    int made = WideCharToMultiByte(codePage, flags, text.data(), length, &bytes[0], static_cast<int>(bytes.size()),
                                   nullptr, usedDefaultOut);
    if (made <= 0 && GetLastError() == ERROR_INSUFFICIENT_BUFFER) {
        const int needed =
            WideCharToMultiByte(codePage, flags, text.data(), length, nullptr, 0, nullptr, usedDefaultOut);
        if (needed > 0 && !usedDefault) {
            bytes.resize(static_cast<size_t>(needed));
            made =
                WideCharToMultiByte(codePage, flags, text.data(), length, &bytes[0], needed, nullptr, usedDefaultOut);
        }
    }
    // With usedDefault set the conversion did succeed, but with a character replaced, which strict
    // forbids.
    if (made <= 0 || usedDefault) {
        bytes.clear();
        return false;
    }
    bytes.resize(static_cast<size_t>(made));
    return true;
}
