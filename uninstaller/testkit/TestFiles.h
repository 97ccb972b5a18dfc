#pragma once

#include <string>
#include <vector>

// A name no other test of any process uses: prefix, process id, a counter, a tick.
std::wstring UniqueName(const std::wstring& prefix);
// Lines joined with CR LF, in the ANSI code page, as the installer writes INI records.
void WriteAnsiLines(const std::wstring& path, const std::vector<std::wstring>& lines);
void WriteUtf8File(const std::wstring& path, const std::wstring& text);
std::wstring ReadUtf8File(const std::wstring& path);
// The file's bytes taken as text in the given code page.
std::wstring ReadCodePageFile(const std::wstring& path, unsigned codePage);
// The folder of the running test program, with a trailing backslash.
std::wstring TestProgramFolder();
// Runs the program with the argument text and waits for it (at most 60 s); its exit
// code, or -1 when it could not be started or did not end in time.
int RunProgram(const std::wstring& program, const std::wstring& arguments);
// The text split at line feeds (a last empty line is not returned).
std::vector<std::wstring> Lines(const std::wstring& text);
// Text for a failure message: characters outside printable ASCII become '?'.
std::string Narrow(const std::wstring& text);
// One indented line per entry, for printing a list in a failure message.
std::string Joined(const std::vector<std::wstring>& lines);
// Today's diagnostic log file of the uninstaller (UTC date, temporary folder).
std::wstring DayLogPath();
