/*
 * Gathers what the selected components recorded into one flat list and compares its state before
 * and after a run. The constructor reads the records and fills items_, and the other public
 * methods only walk that list, so it must be built while the records still exist. TakeBefore and
 * TakeAfter put the same presence test to each item, and Write turns the two answers into text.
 * LayDown has to come before TakeBefore if the items it creates are to count as there.
 */
#include "RecordedItems.h"

#include "ComponentJob.h"
#include "FileHelpers.h"
#include "OvUninstallLog.h"
#include "OvUninstallLogFactory.h"
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"
#include "PathHelpers.h"
#include "PreviewOutput.h"
#include "RecordEntry.h"
#include "RegistryKey.h"
#include "RegistryUndo.h"
#include "ScopedHandle.h"

namespace {

bool IsFolder(const std::wstring& path)
{
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    const DWORD attributes = GetFileAttributesW(RemoveBackslash(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring RootName(HKEY root)
{
    // The predefined roots are pointer-typed handles, which a switch cannot take, so they are
    // compared one by one.
    if (root == HKEY_LOCAL_MACHINE)
        return L"HKLM";
    if (root == HKEY_CURRENT_USER)
        return L"HKCU";
    if (root == HKEY_CLASSES_ROOT)
        return L"HKCR";
    if (root == HKEY_USERS)
        return L"HKU";
    return L"HK?";
}

} // namespace

RecordedItems::RecordedItems(OvUninstallModel& model)
{
    for (int i = 0; i < model.GetNodeCount(); ++i) {
        const OvUninstallNode* node = model.GetComponentNode(i);
        // A node without a section, such as a mere parent in the tree, has no entries to collect.
        if (!node->IsSelected() || node->GetSection().empty())
            continue;
        OvUninstallLog* record = OvUninstallLogFactory::Instance().GetLog(node->GetRecordPath());
        if (!record)
            continue;
        bool is64Bit = false;
        // The lookup has to precede Collect: is64Bit is handed to it and afterwards decides which
        // registry views are listed.
        const std::wstring section = record->GetRealIdent(node->GetSection(), L"", is64Bit);
        for (const RecordEntry& entry : ParseEntries(record->GetSectionEntries(section)))
            Collect(entry, is64Bit);
    }
    const std::wstring uninstallKey = ProductUninstallKey(model.GetProductKey());
    if (!uninstallKey.empty()) {
        RegistryKey key(HKEY_LOCAL_MACHINE, KEY_READ, true);
        if (key.OpenForRead(uninstallKey)) {
            const std::wstring link = key.ReadString(L"LinkFile");
            if (!link.empty())
                items_.push_back({File, L"LinkFile", link});
        }
        items_.push_back({Key, L"Uninstall key", uninstallKey, HKEY_LOCAL_MACHINE});
    }
    items_.push_back({File, L"record", model.GetRecordPath()});
}

void RecordedItems::Collect(const RecordEntry& entry, bool is64Bit)
{
    const EntryKind* kind = entry.Row();
    // What the engine skips, it leaves as it is: nothing to show either way.
    if (!kind || !kind->Fits(entry.Fields().size()) || !entry.HasAbsolutePath())
        return;
    const std::wstring& label = entry.Kind();
    switch (kind->step) {
    case EntryStep::Shortcuts:
    case EntryStep::Files: items_.push_back({File, label, entry.Data()}); break;
    case EntryStep::Folders: items_.push_back({Folder, label, entry.Data()}); break;
    // For an INI value the item is the INI file named in the first field, not the value inside it.
    case EntryStep::IniValues: items_.push_back({File, label, entry.Field(0)}); break;
    case EntryStep::RegistryValues:
    case EntryStep::RegistryKeys: {
        const bool value = kind->step == EntryStep::RegistryValues;
        const HKEY root = KnownRootKey(entry.Field(0));
        if (!root)
            return;
        // A 64-bit component whose entry kind is OwnAnd64 gives two items, view 0 and then
        // KEY_WOW64_64KEY. Otherwise the loop stops after view 0.
        const bool bothViews = is64Bit && kind->views == EntryViews::OwnAnd64;
        for (REGSAM view : {REGSAM(0), REGSAM(KEY_WOW64_64KEY)}) {
            if (view && !bothViews)
                break;
            items_.push_back({value ? Value : Key, label, entry.Field(1), root, view, value ? entry.Field(2) : L""});
        }
        break;
    }
    default: break;
    }
}

bool RecordedItems::IsThere(const Item& item)
{
    switch (item.kind) {
    case File: return FileExists(item.path);
    case Folder: return IsFolder(item.path);
    case Value: {
        RegistryKey key(item.root, KEY_READ | item.view, true);
        // Both steps must succeed, so a value under a missing key counts as absent.
        return key.OpenForRead(item.path) && key.QueryValue(item.valueName, nullptr, nullptr);
    }
    case Key: {
        RegistryKey key(item.root, KEY_READ | item.view, true);
        return static_cast<bool>(key.OpenHandle(item.path));
    }
    }
    return false;
}

void RecordedItems::LayDown()
{
    for (const Item& item : items_) {
        // The record and the Uninstall key are not made up here. The shortcut labelled LinkFile is
        // a product trace too, but it is created if missing.
        if (IsThere(item) || item.label == L"record" || item.label == L"Uninstall key")
            continue;
        if (item.kind == File) {
            if (!CreateFolderTree(FolderOf(item.path)))
                continue;
            // CREATE_NEW never truncates an existing file, and the handle closes at the end of
            // this block. A path listed twice is created once, because IsThere finds it the second
            // time.
            const KernelHandle created(
                CreateFileW(item.path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr));
        } else if (item.kind == Folder) {
            CreateFolderTree(item.path);
        } else {
            RegistryKey key(item.root, KEY_ALL_ACCESS | item.view, true);
            // For a key, opening it is all there is to do; a value also needs some text under its
            // name.
            if (key.Open(item.path, true) && item.kind == Value)
                key.WriteString(item.valueName, L"stand-in");
        }
    }
}

void RecordedItems::TakeBefore()
{
    for (Item& item : items_)
        item.before = IsThere(item);
}

void RecordedItems::TakeAfter()
{
    for (Item& item : items_)
        item.after = IsThere(item);
}

std::wstring RecordedItems::Describe(const Item& item)
{
    if (item.kind == File || item.kind == Folder)
        return item.path;
    std::wstring text = RootName(item.root) + L"\\" + item.path;
    if (item.kind == Value)
        text += L" : " + (item.valueName.empty() ? std::wstring(L"(default)") : item.valueName);
    if (item.view == KEY_WOW64_64KEY)
        text += L" (64-bit view)";
    return text;
}

void RecordedItems::Write(PreviewOutput& output) const
{
    output.Line(L"What the removed components recorded, before -> after the run:");
    for (const Item& item : items_) {
        const wchar_t* before = item.before ? L"there" : L"absent";
        // These words are padded to six characters so that the labels line up. An item that was
        // absent before is never reported as gone, only as there or still absent.
        const wchar_t* after = item.after ? L"there " : L"gone  ";
        if (!item.before)
            after = item.after ? L"there " : L"absent";
        std::wstring label = item.label;
        // Pads short labels to 15 characters; the maximum keeps longer ones from being cut.
        label.resize(std::max<size_t>(label.size(), 15), L' ');
        // "there" with its arrow and "absent" with its shorter one both take ten characters, which
        // keeps the second column straight.
        output.Line(std::wstring(L"  ") + before + (item.before ? L"  -> " : L" -> ") + after + L"  " + label + L" "
                    + Describe(item));
    }
}
