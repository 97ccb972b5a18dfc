#pragma once

#include <string>
#include <vector>

// A product of every kind of entry laid out in the test's Wine prefix, to be
// removed again and again: four components in its own record (one hidden, one
// 64-bit) and one in the shared components' record, with environment pieces of
// which another owner holds an equal one, an INI file three components write back
// into, programs waited for and not, shortcuts, registry values and keys in both
// views (some left for the clean-up after the last component), shared files with
// counts lowered by three components, private files and folders, and its
// Uninstall key. State() describes all of it, so that two runs can be compared.
class KillTestProduct {
public:
    // In `folder` (with a trailing backslash), for the product key `key`.
    KillTestProduct(const std::wstring& folder, const std::wstring& key);
    // Takes everything out again and puts the shared components' record back.
    ~KillTestProduct();
    KillTestProduct(const KillTestProduct&) = delete;
    KillTestProduct& operator=(const KillTestProduct&) = delete;

    // Lays the product down afresh, as its installer leaves it.
    void LayDown();
    // Takes every trace of it out of the machine.
    void Remove();
    // Waits until no program the product's records start is running any more.
    void WaitForPrograms() const;
    // One line per file (with its text), folder, registry key and value, variable,
    // shared count and pending restart deletion of the product; sorted.
    std::vector<std::wstring> State() const;

    // The programs' marker files: each run of a recorded program adds a line.
    std::wstring WaitedMarker() const { return root_ + L"Runs\\waited.txt"; }
    std::wstring StartedMarker() const { return root_ + L"Runs\\started.txt"; }
    const std::wstring& ProgramName() const { return programName_; }

private:
    void WriteRecords();

    std::wstring folder_;
    std::wstring key_;
    std::wstring root_;
    std::wstring program_;
    std::wstring programName_;
    std::wstring regPath_;
    std::wstring pathVariable_;
    std::wstring listVariable_;
    std::wstring sharedRecord_;
    std::string sharedRecordBefore_;
    bool sharedRecordExisted_ = false;
};
