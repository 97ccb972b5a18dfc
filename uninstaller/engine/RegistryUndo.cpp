#include "RegistryUndo.h"

#include "ComponentJob.h"
#include "OvInstallLog.h"
#include "RegistryKey.h"
#include "TextHelpers.h"

#include <memory>

namespace {

const wchar_t kFieldSeparator = L'\x007F';
const wchar_t kMark64[] = L"REG64";

// A subkey that names nothing below the root: deleting it would delete the root.
bool NamesNoSubkey(const std::wstring& subkey)
{
    return subkey.find_first_not_of(L"\\/") == std::wstring::npos;
}

// The root, or none after a warning, for the entry's first field.
HKEY RootOf(const RecordEntry& entry)
{
    HKEY root = KnownRootKey(entry.Field(0));
    if (!root)
        OvInstallLog::Instance()->Warning(L"Entry with an unknown root key skipped: " + entry.Text());
    return root;
}

// Keeps the last key open: a component's values usually come key by key, and an
// open per value would cost more than the deletions.
class ValueDeleter {
public:
    void Delete(HKEY root, REGSAM view, const std::wstring& subkey, const std::wstring& valueName)
    {
        // A failed open is remembered like a successful one, so further values of a missing key
        // cost no new attempt.
        if (!key_ || root != root_ || view != view_ || subkey != subkey_) {
            // Root and view are given to the constructor, so a change of either needs a new
            // object.
            key_.reset(new RegistryKey(root, KEY_ALL_ACCESS | view, true));
            root_ = root;
            view_ = view;
            subkey_ = subkey;
            opened_ = key_->Open(subkey, false);
        }
        if (opened_)
            RegDeleteValueW(key_->Key(), valueName.c_str());
    }

private:
    std::unique_ptr<RegistryKey> key_;
    HKEY root_ = nullptr;
    REGSAM view_ = 0;
    std::wstring subkey_;
    bool opened_ = false;
};

void ProcessKeyIn(HKEY root, REGSAM view, const std::wstring& rootName, const std::wstring& subkey, bool pass64,
                  ComponentJob& job)
{
    RegistryKey key(root, KEY_ALL_ACCESS | view, true);
    if (!key.OpenHandle(subkey))
        return;
    if (HasNoSubkeys(key, subkey) && HasNoValues(key, subkey)) {
        key.DeleteTree(subkey);
        return;
    }
    if (job.componentKeys) {
        std::wstring item = rootName + kFieldSeparator + subkey;
        if (pass64)
            item += std::wstring(1, kFieldSeparator) + kMark64;
        job.componentKeys->push_back(item);
    }
}

} // namespace

HKEY KnownRootKey(const std::wstring& name)
{
    // HKEY_CLASSES_ROOT is believed only when the name spells it; the same result for another name
    // counts as unknown.
    const HKEY root = RootKeyFromName(name);
    if (root == HKEY_CLASSES_ROOT && name != L"HKEY_CLASSES_ROOT")
        return nullptr;
    return root;
}

void doDeleteRegValues(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    ValueDeleter own, wide, earlier;
    ForEachEntry(entries, EntryStep::RegistryValues, [&](const RecordEntry& entry) {
        const HKEY root = RootOf(entry);
        if (!root)
            return;
        const std::wstring& subkey = entry.Field(1);
        const std::wstring& name = entry.Field(2);
        if (entry.Row()->views == EntryViews::OwnAnd64) {
            own.Delete(root, 0, subkey, name);
            if (job.isX64)
                wide.Delete(root, KEY_WOW64_64KEY, subkey, name);
        } else {
            earlier.Delete(root, KEY_WOW64_32KEY, subkey, name);
        }
    });
}

void doDeleteRegKeys(const std::vector<RecordEntry>& entries, ComponentJob& job)
{
    ForEachEntry(entries, EntryStep::RegistryKeys, [&](const RecordEntry& entry) {
        const HKEY root = RootOf(entry);
        if (!root)
            return;
        const std::wstring& rootName = entry.Field(0);
        const std::wstring& subkey = entry.Field(1);
        if (NamesNoSubkey(subkey)) {
            OvInstallLog::Instance()->Warning(L"Entry without a subkey skipped: " + entry.Text());
            return;
        }
        if (entry.Row()->views == EntryViews::OwnAnd64) {
            ProcessKeyIn(root, 0, rootName, subkey, false, job);
            if (job.isX64)
                ProcessKeyIn(root, KEY_WOW64_64KEY, rootName, subkey, true, job);
        } else {
            ProcessKeyIn(root, KEY_WOW64_32KEY, rootName, subkey, false, job);
        }
    });
}

int CleanUpComponentKeys(const std::vector<std::wstring>& componentKeys)
{
    if (componentKeys.empty())
        return 0;
    int passes = 0;
    for (;;) {
        ++passes;
        int deleted = 0;
        for (const std::wstring& item : componentKeys) {
            const std::vector<std::wstring> pieces = SplitFields(item, kFieldSeparator);
            if (pieces.size() < 2 || NamesNoSubkey(pieces[1]))
                continue;
            const HKEY root = KnownRootKey(pieces[0]);
            if (!root)
                continue;
            const REGSAM view = item.find(kMark64) != std::wstring::npos ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
            RegistryKey key(root, KEY_ALL_ACCESS | view, true);
            if (!key.OpenHandle(pieces[1]))
                continue;
            // Only a key that really went counts: one that cannot be deleted would
            // otherwise start a new pass for ever.
            if (HasNoSubkeys(key, pieces[1]) && HasNoValues(key, pieces[1]) && key.DeleteTree(pieces[1]))
                ++deleted;
        }
        if (deleted == 0)
            return passes;
    }
}
