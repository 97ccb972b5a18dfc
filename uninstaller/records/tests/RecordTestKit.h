#pragma once
// Shared by the record tests: the fixtures folder, scratch copies of fixtures,
// and the lines a test added to the diagnostic log.
#include <string>
#include <vector>

namespace recordtest {

// A fixture from tests/data, by relative name ("ini/keys.isu").
std::wstring FixturePath(const std::wstring& name);
std::string FixtureBytes(const std::wstring& name);

// A fresh scratch folder (with trailing '\') for one test.
std::wstring ScratchFolder(const std::wstring& label);

// Remembers how long the log was; Lines() gives what was written since, without
// time stamps ("<!> read isu log Error").
class LogTail {
public:
    LogTail();
    std::vector<std::string> Lines() const;
    // How many of those lines are exactly `line`.
    int Count(const std::string& line) const;

private:
    std::size_t start_;
};

std::string Narrow(const std::wstring& text); // UTF-8, for failure messages
// UTF-16 bytes of `text`, little- or big-endian, without a mark.
std::string Utf16(const std::wstring& text, bool little);

} // namespace recordtest
