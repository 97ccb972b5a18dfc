/*
 * Converts each report line to UTF-8 and hands it straight to a Windows handle, with no buffer in
 * between. The constructor picks the handle, and Line checks it before writing.
 */
#include "PreviewOutput.h"

#include <string>

namespace {

std::string Utf8(const std::wstring& text)
{
    if (text.empty())
        return std::string();
    // The first call only measures. Passing the length keeps a terminating null out of the count.
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

} // namespace

PreviewOutput::PreviewOutput(const std::wstring& path)
{
    if (path.empty()) {
        handle_ = GetStdHandle(STD_OUTPUT_HANDLE);
        return;
    }
    file_.Reset(CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    handle_ = file_.Get();
}

void PreviewOutput::Line(const std::wstring& text)
{
    // If the file could not be created, lines are dropped; IsOpen tells the caller.
    if (!IsOpen())
        return;
    const std::string bytes = Utf8(text + L"\n");
    DWORD written = 0;
    WriteFile(handle_, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}
