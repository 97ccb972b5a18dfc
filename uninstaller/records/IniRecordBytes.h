#pragma once
// The INI record's file bytes in a code page, made section by section. A large
// record is saved after every component, while one save changes one section: each
// section's bytes are kept from the save that made them until the record says the
// section changed (Forget), so a save converts only what changed since the last.
#include <windows.h>

#include <string>
#include <unordered_map>

#include <boost/property_tree/ptree.hpp>

class IniRecordBytes {
public:
    explicit IniRecordBytes(UINT codePage) : codePage_(codePage) {}

    // The bytes of IniRecordText's text for `tree`, converted strictly; false, with
    // no bytes, when the tree has no INI form or a character has no form in the
    // code page. `bytes` keeps its capacity.
    bool Make(const boost::property_tree::wptree& tree, std::string& bytes);
    // The section's entries (or its name's place) changed since it was last made.
    void Forget(const std::wstring& section);

private:
    UINT codePage_;
    std::unordered_map<std::wstring, std::string> sections_;
    std::wstring text_;
    std::string piece_;
};
