#pragma once
// The logical content of one benchmark record (sections of object=kind entries)
// and its two files: the XML form as the installer lays it out and the INI form.
#include <string>
#include <vector>

class RecordBenchContent {
public:
    // How the XML file spells the objects' texts.
    enum class XmlTexts {
        kEscapedTwice, // as the installer writes them: "&" is "&amp;amp;"
        kEscapedOnce,  // "&" is "&amp;": the reader's decoding leaves raw "&"
        kRaw,          // "&" as it is (the parser takes it)
    };

    struct Entry {
        std::wstring object;
        std::wstring kind;
    };
    struct Section {
        std::wstring ident;   // component key ">x" flags
        std::wstring caption; // shown name (XML only)
        std::vector<Entry> entries;
    };

    // `count` components of five entries each, 64 components per module.
    static RecordBenchContent Components(int count);
    // One component whose first entry's object is `repeat` times "&".
    static RecordBenchContent Ampersands(int repeat, XmlTexts texts);

    std::string XmlBytes() const; // UTF-8 with its declaration
    std::string IniBytes() const; // in the ANSI code page
    std::size_t SectionCount() const { return sections_.size(); }

private:
    std::vector<Section> sections_;
    XmlTexts texts_ = XmlTexts::kEscapedTwice;
};
