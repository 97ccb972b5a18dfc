#pragma once
// Whole-file byte input and output and strict code-page conversions for the
// record files. Strict means a byte sequence or character the code page cannot
// carry is an error instead of being replaced, so a record is never read or
// written with silently altered text.
#include <windows.h>

#include <string>

bool ReadFileBytes(const std::wstring& path, std::string& bytes);
// Opens the file for writing (creating or truncating it) and writes all bytes.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

// A file as this process left it when it last wrote it.
struct WrittenFile {
    bool known = false;
    ULONGLONG size = 0;
    FILETIME lastWrite = {};
};
// Writes `bytes` as the whole content of the file, creating it when needed. When
// the file is still as `written` says and held `before`, only what follows the
// part both share is written and the file is cut at the new end, so a record that
// lost its last section is only cut short and a kill leaves its start as it was.
// A file changed by anybody else since is written whole. `written` is updated.
bool WriteFileChanges(const std::wstring& path, const std::string& before, const std::string& bytes,
                      WrittenFile& written);

// Bytes in `codePage` to wide text. With `strict`, invalid sequences fail;
// otherwise they are replaced.
bool BytesToWide(const std::string& bytes, UINT codePage, bool strict, std::wstring& text);
// Wide text to `codePage`. With `strict`, a character the code page cannot
// represent fails instead of becoming a default character.
bool WideToBytes(const std::wstring& text, UINT codePage, bool strict, std::string& bytes);
