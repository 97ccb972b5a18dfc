#pragma once
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

// Reading the value forms of skin attributes. Each answers false and leaves out
// untouched when the text is not of its form.
namespace SkinValues {
// "l,t,r,b"
bool ParseRect(const std::wstring& text, RECT& out);
// "cx,cy"
bool ParseSize(const std::wstring& text, SIZE& out);
// A decimal integer, optional sign, surrounding spaces allowed.
bool ParseInt(const std::wstring& text, int& out);
// "#AARRGGBB", "#RRGGBB" (opaque), or "0x..." of the same.
bool ParseColor(const std::wstring& text, DWORD& out);
// "true"/"false" (any case), "1"/"0".
bool ParseBool(const std::wstring& text, bool& out);
// name="value" pairs separated by white space; values may hold single quotes.
bool ParseAttributeList(const std::wstring& text, std::vector<std::pair<std::wstring, std::wstring>>& out);

// An image descriptor: a bare file name, or file='...' with source='l,t,r,b'
// (a part of the picture) and dest='l,t,r,b' (offsets in the control).
struct ImageDescriptor {
    std::wstring file;
    bool hasSource = false;
    RECT source = {0, 0, 0, 0};
    bool hasDest = false;
    RECT dest = {0, 0, 0, 0};
};
bool ParseImage(const std::wstring& text, ImageDescriptor& out);

// The colour for GDI (COLORREF) of an ARGB value.
COLORREF ToColorRef(DWORD argb);
} // namespace SkinValues
