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

// Bytes in `codePage` to wide text. With `strict`, invalid sequences fail;
// otherwise they are replaced.
bool BytesToWide(const std::string& bytes, UINT codePage, bool strict, std::wstring& text);
// Wide text to `codePage`. With `strict`, a character the code page cannot
// represent fails instead of becoming a default character.
bool WideToBytes(const std::wstring& text, UINT codePage, bool strict, std::string& bytes);
