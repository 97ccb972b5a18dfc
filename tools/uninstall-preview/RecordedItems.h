#pragma once

#include <windows.h>

#include <string>
#include <vector>

class OvUninstallModel;
class PreviewOutput;
class RecordEntry;

// What the components the run is about to remove have recorded (files, shortcuts,
// folders, INI files, registry values and keys) plus the product's own traces (its
// Uninstall key, its record, its shortcut), each with whether it is there before and
// after the run.
class RecordedItems {
public:
    // Collects the items of every selected component with a section.
    explicit RecordedItems(OvUninstallModel& model);

    // Creates the missing files (empty), folders, registry keys and values, as a
    // stand-in for an installation that laid down only the records.
    void LayDown();
    void TakeBefore();
    void TakeAfter();
    // One line per item: before, after, kind, name.
    void Write(PreviewOutput& output) const;

private:
    enum Kind { File, Folder, Value, Key };
    struct Item {
        Kind kind;
        std::wstring label; // the record's kind, or what the product trace is
        std::wstring path;  // file or folder; for the registry the subkey
        HKEY root = nullptr;
        REGSAM view = 0;
        std::wstring valueName = {};
        bool before = false;
        bool after = false;
    };

    void Collect(const RecordEntry& entry, bool is64Bit);
    static bool IsThere(const Item& item);
    static std::wstring Describe(const Item& item);

    std::vector<Item> items_;
};
