/*
 * Gives tests their file, path and text helpers: files written and read in a chosen encoding,
 * unique names, the folder of the running program and text fit for failure messages. File access
 * goes through raw bytes, with the conversion as a separate step, so line ends are kept as they
 * are.
 */
#include "TestFiles.h"

#include "KillSwitch.h"

#include <windows.h>

#include <fstream>
#include <cwchar>
#include <iterator>
#include <stdexcept>

namespace {

std::string Encode(const std::wstring& text, unsigned codePage)
{
    // The conversion functions reject a length of 0, so empty text is answered here. As the length
    // is passed explicitly, the result holds no closing null.
    if (text.empty())
        return std::string();
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring Decode(const std::string& bytes, unsigned codePage)
{
    if (bytes.empty())
        return std::wstring();
    const int size = MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], size);
    return text;
}

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    // A path that cannot be opened leaves the stream in a failed state, which the check after the
    // write turns into an exception.
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write a test file");
}

std::string ReadBytes(const std::wstring& path)
{
    // A file that cannot be opened reads as empty, so callers cannot tell it from an empty file.
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::wstring UniqueName(const std::wstring& prefix)
{
    static unsigned counter = 0;
    // The process id separates test programs running side by side, the counter separates names
    // made within one tick, and the tick count helps when a process id is used again.
    return prefix + L"_" + std::to_wstring(GetCurrentProcessId()) + L"_" + std::to_wstring(++counter) + L"_"
           + std::to_wstring(GetTickCount());
}

void WriteAnsiLines(const std::wstring& path, const std::vector<std::wstring>& lines)
{
    std::wstring text;
    for (const std::wstring& line : lines)
        text += line + L"\r\n";
    WriteBytes(path, Encode(text, CP_ACP));
}

void WriteUtf8File(const std::wstring& path, const std::wstring& text)
{
    WriteBytes(path, Encode(text, CP_UTF8));
}

std::wstring ReadUtf8File(const std::wstring& path)
{
    return Decode(ReadBytes(path), CP_UTF8);
}

std::wstring ReadCodePageFile(const std::wstring& path, unsigned codePage)
{
    return Decode(ReadBytes(path), codePage);
}

std::wstring TestProgramFolder()
{
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    // Keeps the trailing backslash: "C:\t\a.exe" gives "C:\t\".
    return folder.substr(0, folder.rfind(L'\\') + 1);
}

int RunProgram(const std::wstring& program, const std::wstring& arguments)
{
    return killswitch::RunProgram(program, arguments, 0);
}

// The name uses the UTC day and the temporary folder as set at the time of the call. A path
// fetched before midnight UTC or before a change of TMP no longer matches afterwards.
std::wstring DayLogPath()
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    wchar_t date[16];
    swprintf(date, 16, L"%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
    wchar_t temp[MAX_PATH + 1] = {};
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + L"Uninstall" + date + L".log";
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    // Characters outside 32 to 126, line breaks included, become '?', so the output stays plain
    // ASCII.
    for (wchar_t c : text)
        out += c >= 32 && c < 127 ? static_cast<char>(c) : '?';
    return out;
}

std::string Joined(const std::vector<std::wstring>& lines)
{
    std::string out;
    for (const std::wstring& line : lines)
        out += "  " + Narrow(line) + "\n";
    return out;
}

// Splits at '\n' and leaves a '\r' before it in the line: "a\r\nb" gives "a\r" and "b". Empty
// lines in between are kept, but a final '\n' adds no empty last line.
std::vector<std::wstring> Lines(const std::wstring& text)
{
    std::vector<std::wstring> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}
