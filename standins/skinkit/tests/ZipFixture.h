#pragma once
#include <string>
#include <vector>

// Writes small zip archives for the tests: stored or deflated entries, with the
// option to spoil a checksum.
class ZipFixture {
public:
    void AddStored(const std::string& name, const std::string& data);
    void AddDeflated(const std::string& name, const std::string& data);
    // The next entry added gets a wrong checksum.
    void SpoilNextChecksum() { spoil_ = true; }
    std::string Bytes() const;
    // Writes the archive to a file; false when it cannot.
    bool Write(const std::wstring& path) const;

private:
    struct Entry {
        std::string name;
        std::string stored;
        unsigned method;
        unsigned long crc;
        unsigned long size;
    };
    void Add(const std::string& name, const std::string& data, unsigned method, const std::string& stored);

    std::vector<Entry> entries_;
    bool spoil_ = false;
};
