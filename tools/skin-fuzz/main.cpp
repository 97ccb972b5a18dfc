// skin-fuzz: feeds files to the skin reader as a window would, for the fuzzing
// driver (fuzz.py). Each file is an archive (every entry read, documents parsed and
// built, pictures decoded and drawn), a skin document or a picture, told apart by
// its first bytes:
//
//   skin-fuzz.exe PROGRESS FILE...
//
// Before each file it appends "begin N" to PROGRESS, after it "end N ok" or
// "end N refused", so that the driver can tell which file a crash or a hang came
// from. Exit code 0 once every file was taken.
#include <windows.h>

#include <cstdio>
#include <memory>
#include <string>

#include "SkinArchive.h"
#include "SkinImage.h"
#include "SkinXmlParser.h"
#ifdef SKIN_FUZZ_BUILD
#include "CControlUI.h"
#include "CPaintManagerUI.h"
#include "SkinBuilder.h"
#endif

namespace {

bool ReadFileBytes(const std::wstring& path, std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const DWORD size = GetFileSize(file, nullptr);
    DWORD got = 0;
    bool ok = size != INVALID_FILE_SIZE && size < (256u << 20);
    if (ok) {
        bytes.resize(size);
        ok = size == 0 || (ReadFile(file, &bytes[0], size, &got, nullptr) && got == size);
    }
    CloseHandle(file);
    return ok;
}

bool TakeDocument(const std::string& bytes)
{
    SkinXmlParser parser;
    std::wstring error;
    std::unique_ptr<SkinXmlNode> document = parser.Parse(bytes, error);
    if (!document)
        return false;
#ifdef SKIN_FUZZ_BUILD
    CPaintManagerUI manager;
    SkinBuilder builder([](const std::wstring&) { return nullptr; });
    std::unique_ptr<CControlUI> root(builder.Build(*document, manager, error));
    CPaintManagerUI::RemoveAllMultiLanguageString();
    return root != nullptr;
#else
    return true;
#endif
}

bool TakePicture(const std::string& bytes)
{
    std::shared_ptr<SkinImage> image = SkinImage::Decode(bytes);
    if (!image)
        return false;
    // Drawn once, as a paint would: over a small bitmap, from the whole picture.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP target = CreateCompatibleBitmap(screen, 64, 64);
    HGDIOBJ old = SelectObject(memory, target);
    image->Draw(memory, RECT{0, 0, 64, 64}, RECT{0, 0, image->Width(), image->Height()});
    SelectObject(memory, old);
    DeleteObject(target);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return true;
}

bool IsDocument(const std::string& bytes)
{
    return bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 || bytes.compare(0, 2, "\xFF\xFE") == 0
           || (!bytes.empty() && bytes[0] == '<');
}

bool EndsWith(const std::wstring& text, const wchar_t* end)
{
    const size_t length = wcslen(end);
    return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
}

bool TakeArchive(const std::wstring& path)
{
    SkinArchive archive;
    std::wstring error;
    if (!archive.Open(path, error))
        return false;
    bool all = true;
    for (const std::wstring& name : archive.Names()) {
        std::string data;
        if (!archive.Read(name, data, error)) {
            all = false;
            continue;
        }
        all = (EndsWith(name, L".xml") ? TakeDocument(data) : TakePicture(data)) && all;
    }
    return all;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 2)
        return 64;
    FILE* progress = _wfopen(argv[1], L"a");
    if (!progress)
        return 65;
    for (int i = 2; i < argc; ++i) {
        std::fprintf(progress, "begin %d\n", i - 2);
        std::fflush(progress);
        std::string bytes;
        bool ok = false;
        if (ReadFileBytes(argv[i], bytes)) {
            if (bytes.compare(0, 2, "PK") == 0)
                ok = TakeArchive(argv[i]);
            else if (IsDocument(bytes))
                ok = TakeDocument(bytes);
            else
                ok = TakePicture(bytes);
        }
        std::fprintf(progress, "end %d %s\n", i - 2, ok ? "ok" : "refused");
        std::fflush(progress);
    }
    std::fclose(progress);
    return 0;
}
