/*
 * Finds fixtures and scratch folders for the record tests, reads back what was logged during a
 * test, and turns wide text into bytes. A LogTail notes the log's length when it is made, so it
 * must be built before the calls whose lines are to be counted. Each later look rereads the file
 * from that mark to its end.
 */
#include "RecordTestKit.h"

#include <windows.h>

#include "OvInstallLog.h"
#include "ScratchFiles.h"
#include "TextHelpers.h"

namespace recordtest {

std::wstring FixturePath(const std::wstring& name)
{
    // The data folder of the source tree, seen through Wine's Z: drive.
    std::wstring path = L"Z:" + FromUtf8(OV_RECORDS_TEST_DATA) + L"/" + name;
    for (wchar_t& c : path)
        if (c == L'/')
            c = L'\\';
    return path;
}

std::string FixtureBytes(const std::wstring& name)
{
    return testfiles::ReadBytes(FixturePath(name));
}

std::wstring ScratchFolder(const std::wstring& label)
{
    return testfiles::MakeScratchFolder(label);
}

LogTail::LogTail() : start_(testfiles::ReadBytes(OvInstallLog::Instance()->FileName()).size()) {}

std::vector<std::string> LogTail::Lines() const
{
    const std::string bytes = testfiles::ReadBytes(OvInstallLog::Instance()->FileName());
    std::vector<std::string> lines;
    std::size_t at = start_;
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        // A last line without CR LF still counts: at then lands past the end and the loop stops.
        if (end == std::string::npos)
            end = bytes.size();
        std::string line = bytes.substr(at, end - at);
        // "HH:MM:SS:mmm" comes first, then the tag.
        lines.push_back(line.size() >= 12 ? line.substr(12) : line);
        at = end + 2;
    }
    return lines;
}

int LogTail::Count(const std::string& line) const
{
    int count = 0;
    for (const std::string& seen : Lines())
        if (seen == line)
            ++count;
    return count;
}

std::string Narrow(const std::wstring& text)
{
    return ToUtf8(text);
}

// Adds no byte order mark. U+00E9 gives E9 00 when little is set and 00 E9 otherwise.
std::string Utf16(const std::wstring& text, bool little)
{
    std::string bytes;
    for (wchar_t c : text) {
        const char low = static_cast<char>(c & 0xFF), high = static_cast<char>(c >> 8);
        bytes += little ? low : high;
        bytes += little ? high : low;
    }
    return bytes;
}

} // namespace recordtest
