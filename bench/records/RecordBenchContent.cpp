#include "RecordBenchContent.h"

#include <windows.h>

#include <cstdio>

#include "EntryKind.h"
#include "OvXmlDocument.h"

namespace {

std::wstring Numbered(const wchar_t* pattern, int number)
{
    wchar_t text[64];
    swprintf(text, sizeof text / sizeof text[0], pattern, number);
    return text;
}

std::string Bytes(const std::wstring& text, UINT codePage)
{
    if (text.empty())
        return std::string();
    const int size = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0)
        WideCharToMultiByte(codePage, 0, text.data(), size, &bytes[0], needed, nullptr, nullptr);
    return bytes;
}

std::wstring Attribute(const std::wstring& value)
{
    std::wstring out;
    for (wchar_t c : OvXmlDocument::EncodeText(value)) {
        if (c == L'"')
            out += L"&quot;";
        else
            out += c;
    }
    return out;
}

// An entry in the uninstaller's own vocabulary.
RecordBenchContent::Entry Made(const std::wstring& kind, const std::vector<std::wstring>& fields)
{
    return {EntryKind::ComposeData(kind, fields), kind};
}

} // namespace

RecordBenchContent RecordBenchContent::Components(int count)
{
    RecordBenchContent content;
    content.sections_.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        const std::wstring module = Numbered(L"Module %03d", (i - 1) / 64 + 1);
        const std::wstring component = Numbered(L"Component %05d", i);
        const std::wstring folder = L"C:\\Program Files (x86)\\Brelmont\\Suite\\" + module + L"\\" + component;
        Section section;
        section.ident = L"Suite>" + module + L">" + component + L">x0";
        section.caption = component;
        section.entries = {
            Made(L"FileCopy", {folder + L"\\main.dll"}),
            Made(L"FileCopy", {folder + L"\\R&D data <2026>.kdb"}),
            Made(L"CreateFolder", {folder}),
            Made(L"CreateKey", {L"HKEY_LOCAL_MACHINE", L"Software\\Brelmont\\Suite\\" + component}),
            Made(L"LNK", {L"C:\\users\\Public\\Desktop\\" + component + L".lnk"}),
        };
        content.sections_.push_back(section);
    }
    return content;
}

RecordBenchContent RecordBenchContent::Ampersands(int repeat, XmlTexts texts)
{
    RecordBenchContent content;
    content.texts_ = texts;
    Section section;
    section.ident = L"Suite>Ampersands>x0";
    section.caption = L"Ampersands";
    section.entries = {
        Made(L"FileCopy", {std::wstring(static_cast<std::size_t>(repeat), L'&')}),
        Made(L"CreateFolder", {L"C:\\Program Files (x86)\\Brelmont\\Suite\\Ampersands"}),
    };
    content.sections_.push_back(section);
    return content;
}

std::string RecordBenchContent::XmlBytes() const
{
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<ALL>\r\n";
    for (const Section& section : sections_) {
        text +=
            L"\t<Entry Caption=\"" + Attribute(section.caption) + L"\" GUID=\"" + Attribute(section.ident) + L"\">\r\n";
        for (const Entry& entry : section.entries) {
            std::wstring object;
            switch (texts_) {
            case XmlTexts::kEscapedTwice:
                object = OvXmlDocument::EncodeText(OvXmlDocument::EncodeText(entry.object));
                break;
            case XmlTexts::kEscapedOnce: object = OvXmlDocument::EncodeText(entry.object); break;
            case XmlTexts::kRaw: object = entry.object; break;
            }
            text += L"\t\t<" + entry.kind + L">" + object + L"</" + entry.kind + L">\r\n";
        }
        text += L"\t</Entry>\r\n";
    }
    text += L"</ALL>\r\n";
    return Bytes(text, CP_UTF8);
}

std::string RecordBenchContent::IniBytes() const
{
    std::wstring text;
    for (const Section& section : sections_) {
        text += L"[" + section.ident + L"]\r\n";
        for (const Entry& entry : section.entries)
            text += entry.object + L"=" + entry.kind + L"\r\n";
    }
    return Bytes(text, CP_ACP);
}
