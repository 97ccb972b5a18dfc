#include "Fixtures.h"

#include <windows.h>

namespace fixtures {

std::wstring Path(const char* name)
{
    const std::string path = std::string(SKINKIT_FIXTURES) + "/" + name;
    std::wstring wide = L"Z:";
    for (char c : path)
        wide += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return wide;
}

std::string Bytes(const char* name)
{
    std::string bytes;
    HANDLE file = CreateFileW(Path(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    const DWORD size = GetFileSize(file, nullptr);
    DWORD got = 0;
    if (size != INVALID_FILE_SIZE) {
        bytes.resize(size);
        if (size && (!ReadFile(file, &bytes[0], size, &got, nullptr) || got != size))
            bytes.clear();
    }
    CloseHandle(file);
    return bytes;
}

} // namespace fixtures
