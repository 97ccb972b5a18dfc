#pragma once
// Whole-file byte input and output and strict code-page conversions for the
// record files. Strict means a byte sequence or character the code page cannot
// carry is an error instead of being replaced, so a record is never read or
// written with silently altered text.
#include <windows.h>

#include <string>

bool ReadFileBytes(const std::wstring& path, std::string& bytes);
// Makes `bytes` the whole content of the file (creating it when needed) in one
// step that a kill or a power cut cannot split: they are written to the file
// SavingPath names beside it, flushed to the disk, and that file then takes the
// place of the old one (MoveFileExW with MOVEFILE_REPLACE_EXISTING and
// MOVEFILE_WRITE_THROUGH). Anyone reading the path, a later run too, finds the old
// content or the new one whole, never a mix. On failure the old file is as it was
// and nothing is left beside it.
bool ReplaceFileBytes(const std::wstring& path, const std::string& bytes);
// Where ReplaceFileBytes writes before the move: the path followed by ".new". One
// left behind by a kill is overwritten by the next save of the same file.
std::wstring SavingPath(const std::wstring& path);

// Bytes in `codePage` to wide text. With `strict`, invalid sequences fail;
// otherwise they are replaced.
bool BytesToWide(const std::string& bytes, UINT codePage, bool strict, std::wstring& text);
// Wide text to `codePage`. With `strict`, a character the code page cannot
// represent fails instead of becoming a default character.
bool WideToBytes(const std::wstring& text, UINT codePage, bool strict, std::string& bytes);
