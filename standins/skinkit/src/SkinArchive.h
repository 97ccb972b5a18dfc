#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

// A zip archive read into memory: stored and deflated entries, found by name without
// regard to letter case or the kind of slash. Every offset and size is checked
// against the file without wrapping, each entry's CRC against its data, and sizes
// against what a skin needs, so that a damaged archive costs no more memory than a
// good one of its size. Running out of memory is an error like the others.
class SkinArchive {
public:
    // A skin archive is documents and pictures of a few windows.
    static const size_t kMaxArchiveSize = 128u << 20;
    // The largest picture a skin takes (SkinPictureHeader's bounds) as an uncompressed
    // bitmap, with room for its header.
    static const size_t kMaxEntrySize = 40u << 20;
    // An entry above kRatioFreeSize may be at most kMaxRatio times the whole
    // archive's size.
    static const size_t kRatioFreeSize = 1u << 20;
    static const size_t kMaxRatio = 256;

    // False with error set when the file cannot be read or is not a zip archive.
    bool Open(const std::wstring& path, std::wstring& error);
    // False with error set when the entry is missing, damaged or too large.
    bool Read(const std::wstring& name, std::string& data, std::wstring& error) const;
    bool Contains(const std::wstring& name) const;
    // The names of the archive's files, as they are found (lower case, '/').
    std::vector<std::wstring> Names() const;

private:
    struct Entry {
        unsigned method = 0;
        unsigned long crc = 0;
        unsigned long compressedSize = 0;
        unsigned long size = 0;
        unsigned long localHeader = 0;
    };
    static std::wstring Key(const std::wstring& name);
    bool OpenArchive(const std::wstring& path, std::wstring& error);
    bool ReadEntry(const std::wstring& name, const Entry& entry, std::string& data, std::wstring& error) const;

    std::string bytes_;
    std::map<std::wstring, Entry> entries_;
};
