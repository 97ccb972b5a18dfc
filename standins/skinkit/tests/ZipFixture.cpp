#include "ZipFixture.h"

#include <windows.h>

#include <zlib.h>

namespace {

// Low byte first, as zip wants it: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void Put16(std::string& out, unsigned value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, unsigned long value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, (value >> 16) & 0xFFFF);
}

std::string RawDeflate(const std::string& data)
{
    z_stream z = {};
    // Negative window bits leave out zlib's own header and trailer, which a zip entry must not
    // have.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // With room for the worst case, a single deflate call with Z_FINISH can complete the stream.
    std::string out(deflateBound(&z, data.size()) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(&out[0]);
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

} // namespace

void ZipFixture::Add(const std::string& name, const std::string& data, unsigned method, const std::string& stored)
{
    unsigned long crc = crc32(0L, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    if (spoil_)
        crc ^= 1;
    spoil_ = false;
    entries_.push_back({name, stored, method, crc, static_cast<unsigned long>(data.size())});
}

void ZipFixture::AddStored(const std::string& name, const std::string& data)
{
    Add(name, data, 0, data);
}

void ZipFixture::AddDeflated(const std::string& name, const std::string& data)
{
    // Method 8 is deflate in a zip header, 0 is stored.
    Add(name, data, 8, RawDeflate(data));
}

std::string ZipFixture::Bytes() const
{
    std::string out, directory;
    for (const Entry& e : entries_) {
        // Taken before the local header is written, because the directory has to point at that
        // header.
        unsigned long offset = static_cast<unsigned long>(out.size());
        Put32(out, 0x04034b50UL);
        Put16(out, 20);
        Put16(out, 0);
        Put16(out, e.method);
        Put32(out, 0);
        Put32(out, e.crc);
        Put32(out, static_cast<unsigned long>(e.stored.size()));
        Put32(out, e.size);
        Put16(out, static_cast<unsigned>(e.name.size()));
        Put16(out, 0);
        out += e.name + e.stored;
        Put32(directory, 0x02014b50UL);
        Put16(directory, 20);
        Put16(directory, 20);
        Put16(directory, 0);
        Put16(directory, e.method);
        Put32(directory, 0);
        Put32(directory, e.crc);
        Put32(directory, static_cast<unsigned long>(e.stored.size()));
        Put32(directory, e.size);
        Put16(directory, static_cast<unsigned>(e.name.size()));
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put16(directory, 0);
        Put32(directory, 0);
        Put32(directory, offset);
        directory += e.name;
    }
    // Must be read before the directory is appended, while out still ends where the directory will
    // begin.
    unsigned long directoryOffset = static_cast<unsigned long>(out.size());
    out += directory;
    Put32(out, 0x06054b50UL);
    Put16(out, 0);
    Put16(out, 0);
    Put16(out, static_cast<unsigned>(entries_.size()));
    Put16(out, static_cast<unsigned>(entries_.size()));
    Put32(out, static_cast<unsigned long>(directory.size()));
    Put32(out, directoryOffset);
    Put16(out, 0);
    return out;
}

bool ZipFixture::Write(const std::wstring& path) const
{
    std::string bytes = Bytes();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}
