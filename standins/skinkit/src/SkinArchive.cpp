#include "SkinArchive.h"

#include <windows.h>

#include <zlib.h>

#include <cwctype>

namespace {

unsigned Read16(const std::string& b, size_t at)
{
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}

unsigned long Read32(const std::string& b, size_t at)
{
    return static_cast<unsigned long>(Read16(b, at)) | (static_cast<unsigned long>(Read16(b, at + 2)) << 16);
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 30);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = bytes.empty()
             || (ReadFile(file, &bytes[0], static_cast<DWORD>(bytes.size()), &got, nullptr) && got == bytes.size());
    }
    CloseHandle(file);
    return ok;
}

std::wstring Widen(const std::string& text, bool utf8)
{
    if (text.empty())
        return std::wstring();
    UINT codePage = utf8 ? CP_UTF8 : 437;
    int n = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(n > 0 ? n : 0, L'\0');
    if (n > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), &wide[0], n);
    return wide;
}

} // namespace

std::wstring SkinArchive::Key(const std::wstring& name)
{
    std::wstring key;
    for (wchar_t c : name)
        key += c == L'\\' ? L'/' : static_cast<wchar_t>(std::towlower(c));
    while (!key.empty() && key[0] == L'/')
        key.erase(0, 1);
    return key;
}

bool SkinArchive::Open(const std::wstring& path, std::wstring& error)
{
    bytes_.clear();
    entries_.clear();
    if (!ReadWholeFile(path, bytes_)) {
        error = L"the archive " + path + L" cannot be read";
        return false;
    }
    const std::string& b = bytes_;
    // The end record lies in the last 64 KiB + 22 bytes (its comment is at most 64 KiB).
    if (b.size() < 22) {
        error = L"the archive " + path + L" is not a zip archive";
        return false;
    }
    size_t end = std::string::npos;
    size_t lowest = b.size() > 65557 ? b.size() - 65557 : 0;
    for (size_t at = b.size() - 22 + 1; at-- > lowest;) {
        if (Read32(b, at) == 0x06054b50UL) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos) {
        error = L"the archive " + path + L" is not a zip archive";
        return false;
    }
    unsigned count = Read16(b, end + 10);
    unsigned long dirSize = Read32(b, end + 12);
    unsigned long dirOffset = Read32(b, end + 16);
    if (dirOffset > end || dirSize > end - dirOffset) {
        error = L"the archive " + path + L" has a damaged directory";
        return false;
    }
    size_t at = dirOffset;
    for (unsigned i = 0; i < count; ++i) {
        if (at + 46 > end || Read32(b, at) != 0x02014b50UL) {
            error = L"the archive " + path + L" has a damaged directory";
            return false;
        }
        unsigned flags = Read16(b, at + 8);
        Entry entry;
        entry.method = Read16(b, at + 10);
        entry.crc = Read32(b, at + 16);
        entry.compressedSize = Read32(b, at + 20);
        entry.size = Read32(b, at + 24);
        unsigned nameLength = Read16(b, at + 28);
        unsigned extraLength = Read16(b, at + 30);
        unsigned commentLength = Read16(b, at + 32);
        entry.localHeader = Read32(b, at + 42);
        size_t next = at + 46 + nameLength + extraLength + commentLength;
        if (next > end) {
            error = L"the archive " + path + L" has a damaged directory";
            return false;
        }
        std::wstring name = Widen(b.substr(at + 46, nameLength), (flags & 0x800) != 0);
        if (!name.empty() && name.back() != L'/')
            entries_[Key(name)] = entry;
        at = next;
    }
    return true;
}

bool SkinArchive::Contains(const std::wstring& name) const
{
    return entries_.count(Key(name)) != 0;
}

bool SkinArchive::Read(const std::wstring& name, std::string& data, std::wstring& error) const
{
    auto found = entries_.find(Key(name));
    if (found == entries_.end()) {
        error = L"the archive has no " + name;
        return false;
    }
    const Entry& e = found->second;
    const std::string& b = bytes_;
    size_t local = e.localHeader;
    if (local + 30 > b.size() || Read32(b, local) != 0x04034b50UL) {
        error = L"the archive's entry " + name + L" is damaged";
        return false;
    }
    size_t start = local + 30 + Read16(b, local + 26) + Read16(b, local + 28);
    if (start > b.size() || e.compressedSize > b.size() - start || e.size > (256UL << 20)) {
        error = L"the archive's entry " + name + L" is damaged";
        return false;
    }
    data.assign(e.size, '\0');
    if (e.method == 0) {
        if (e.compressedSize != e.size) {
            error = L"the archive's entry " + name + L" is damaged";
            return false;
        }
        data.assign(b, start, e.size);
    } else if (e.method == 8) {
        z_stream z = {};
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
            error = L"inflate cannot start";
            return false;
        }
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + start));
        z.avail_in = e.compressedSize;
        // An empty entry still needs somewhere to point: zlib refuses a null buffer.
        char spare = 0;
        z.next_out = reinterpret_cast<Bytef*>(data.empty() ? &spare : &data[0]);
        z.avail_out = data.empty() ? 1 : e.size;
        int rc = inflate(&z, Z_FINISH);
        bool ok = rc == Z_STREAM_END && z.total_out == e.size;
        inflateEnd(&z);
        if (!ok) {
            error = L"the archive's entry " + name + L" is damaged";
            return false;
        }
    } else {
        error = L"the archive's entry " + name + L" uses an unsupported compression";
        return false;
    }
    unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (crc != e.crc) {
        error = L"the archive's entry " + name + L" is damaged (checksum)";
        return false;
    }
    return true;
}
