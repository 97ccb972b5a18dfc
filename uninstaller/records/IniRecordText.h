#pragma once
// The INI record's text, written straight into one buffer: keys that stand before
// the first section as "key=value", then every section as "[name]" and its
// "key=value" lines, each line ended by CR LF. A tree that has no INI form (data on
// the root, duplicate names on one level, a section with data as well as entries,
// entries below an entry) gives false and no text. An LF inside a name or value
// becomes CR LF as well. `text` keeps its capacity, so a buffer used for every save
// of a record grows only once.
#include <string>

#include <boost/property_tree/ptree.hpp>

bool IniRecordText(const boost::property_tree::wptree& tree, std::wstring& text);

// The same text in its pieces, which join to IniRecordText's: the keys before the
// first section (false when the record's top level has no INI form), and the
// "[name]" block of one section (false when that section has none). A node
// without entries is a key, not a section; it has no block.
bool IniTopLevelText(const boost::property_tree::wptree& tree, std::wstring& text);
bool IniSectionText(const std::wstring& name, const boost::property_tree::wptree& section, std::wstring& text);
