#include "SkinArchive.h"

#include <windows.h>

#include <zlib.h>

#include <cwctype>
#include <new>

namespace {

// Little-endian, so the bytes 34 12 give 0x1234. The casts keep bytes above 0x7F from becoming
// negative. The caller must have checked that both bytes lie inside the buffer.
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
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart <= static_cast<LONGLONG>(SkinArchive::kMaxArchiveSize);
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart)); // within kMaxArchiveSize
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

// Whether `length` bytes from `offset` lie inside a buffer of `size` bytes, asked
// without computing offset + length (which wraps in 32 bits).
bool Fits(size_t offset, size_t length, size_t size)
{
    return offset <= size && length <= size - offset;
}

// Deflate turns a byte into at most 1032 bytes (258 from two bits of a block that
// repeats the last match).
const size_t kDeflateMaxRatio = 1032;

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
    try {
        return OpenArchive(path, error);
    } catch (const std::bad_alloc&) {
        bytes_.clear();
        entries_.clear();
        error = L"there is not enough memory to read the archive " + path;
        return false;
    }
}

bool SkinArchive::OpenArchive(const std::wstring& path, std::wstring& error)
{
    bytes_.clear();
    entries_.clear();
    if (!ReadWholeFile(path, bytes_)) {
        error = L"the archive " + path + L" cannot be read (missing, unreadable or larger than "
                + std::to_wstring(kMaxArchiveSize >> 20) + L" MiB)";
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
        if (!Fits(at, 46, end) || Read32(b, at) != 0x02014b50UL) {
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
        const size_t variable = static_cast<size_t>(nameLength) + extraLength + commentLength;
        if (!Fits(at + 46, variable, end)) {
            error = L"the archive " + path + L" has a damaged directory";
            return false;
        }
        std::wstring name = Widen(b.substr(at + 46, nameLength), (flags & 0x800) != 0);
        if (!name.empty() && name.back() != L'/')
            entries_[Key(name)] = entry;
        at += 46 + variable;
    }
    return true;
}

bool SkinArchive::Contains(const std::wstring& name) const
{
    return entries_.count(Key(name)) != 0;
}

std::vector<std::wstring> SkinArchive::Names() const
{
    std::vector<std::wstring> names;
    for (const auto& entry : entries_)
        names.push_back(entry.first);
    return names;
}

bool SkinArchive::Read(const std::wstring& name, std::string& data, std::wstring& error) const
{
    auto found = entries_.find(Key(name));
    if (found == entries_.end()) {
        error = L"the archive has no " + name;
        return false;
    }
    try {
        return ReadEntry(name, found->second, data, error);
    } catch (const std::bad_alloc&) {
        data.clear();
        error = L"there is not enough memory to read the archive's entry " + name;
        return false;
    }
}

bool SkinArchive::ReadEntry(const std::wstring& name, const Entry& e, std::string& data, std::wstring& error) const
{
    const std::string& b = bytes_;
    const size_t local = e.localHeader;
    if (!Fits(local, 30, b.size()) || Read32(b, local) != 0x04034b50UL) {
        error = L"the archive's entry " + name + L" is damaged";
        return false;
    }
    // Below kMaxArchiveSize plus two 16-bit lengths: no wrap.
    const size_t start = local + 30 + Read16(b, local + 26) + Read16(b, local + 28);
    if (!Fits(start, e.compressedSize, b.size())) {
        error = L"the archive's entry " + name + L" is damaged";
        return false;
    }
    if (e.size > kMaxEntrySize || (e.size > kRatioFreeSize && e.size > 1ULL * b.size() * kMaxRatio)) {
        error = L"the archive's entry " + name + L" is larger (" + std::to_wstring(e.size)
                + L" bytes) than a skin takes from an archive of this size";
        return false;
    }
    if (e.method == 0) {
        if (e.compressedSize != e.size) {
            error = L"the archive's entry " + name + L" is damaged";
            return false;
        }
        data.assign(b, start, e.size);
    } else if (e.method == 8) {
        // A size no deflate stream of this length can give is damage, found before
        // the size is allocated.
        if (e.size > 1ULL * e.compressedSize * kDeflateMaxRatio + 1024) {
            error = L"the archive's entry " + name + L" is damaged (its size)";
            return false;
        }
        data.assign(e.size, '\0');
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
