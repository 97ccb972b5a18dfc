#pragma once
#include <map>
#include <string>

// A zip archive read into memory: stored and deflated entries, found by name without
// regard to letter case or the kind of slash. Every offset and size is checked
// against the file, and each entry's CRC against its data.
class SkinArchive {
public:
    // False with error set when the file cannot be read or is not a zip archive.
    bool Open(const std::wstring& path, std::wstring& error);
    // False with error set when the entry is missing or damaged.
    bool Read(const std::wstring& name, std::string& data, std::wstring& error) const;
    bool Contains(const std::wstring& name) const;

private:
    struct Entry {
        unsigned method = 0;
        unsigned long crc = 0;
        unsigned long compressedSize = 0;
        unsigned long size = 0;
        unsigned long localHeader = 0;
    };
    static std::wstring Key(const std::wstring& name);

    std::string bytes_;
    std::map<std::wstring, Entry> entries_;
};
