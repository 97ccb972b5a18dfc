#pragma once
// Small text conversions shared by the whole uninstaller. Dates and time stamps are
// in Coordinated Universal Time.
#include <string>
#include <vector>

std::wstring DateText();      // "YYYY-MM-DD"
std::wstring TimeStampText(); // "YYYY-MM-DD HHMMSS"
std::wstring NewGuidText();   // "{XXXXXXXX-XXXX-xxxx-XXXX-XXXXXXXXXXXX}", empty on failure
std::wstring UnsignedText(unsigned long number);
std::wstring IntText(int number);
// Decimal like wcstol; throws std::invalid_argument("invalid stoi argument") when no
// digit is converted and std::out_of_range("stoi argument out of range") when the
// value does not fit a 32-bit signed integer.
int TextToInt(const std::wstring& text);
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& bytes);
bool EqualsIgnoringCase(const std::wstring& a, const std::wstring& b);
// Upper case as Windows folds file and registry names (CharUpperBuffW).
std::wstring UpperCase(std::wstring text);
// `text` split at `separator`, empty fields kept (a trailing separator gives a
// trailing empty field).
std::vector<std::wstring> SplitFields(const std::wstring& text, wchar_t separator);
