#pragma once

#include "RecordEntry.h"

#include <string>
#include <unordered_set>
#include <vector>

class OvUninstallLog;

// Everything the engine needs to undo one component. The run builds it, the
// engine fills in what it learns (oldVersion, isX64); the record and the
// component-key list belong to the caller.
class ComponentJob {
public:
    std::wstring ident;
    std::wstring recordPath;
    std::wstring productKey;
    std::wstring oldVersion;
    std::wstring caption;
    bool silent = false;
    OvUninstallLog* record = nullptr;
    bool isX64 = false;
    // The record section the component's entries come from.
    std::wstring realIdent;
    // Registry keys that still held something when their turn came; may be none.
    std::vector<std::wstring>* componentKeys = nullptr;
    // Folders (with a trailing backslash) the file step removed: the folder step
    // need not look for them again.
    std::unordered_set<std::wstring> removedFolders;
    // Every record of the run (the product's, the shared components'), whose notes
    // (RunNotes) tell what a killed run before this one did; the job's own record
    // when empty.
    std::vector<OvUninstallLog*> runRecords;

    // Undoes the component `ident` from its record, step by step in the fixed
    // order, then removes its section and saves the record (deleting the file once
    // it holds nothing) and takes it out of the product's shared components. The
    // registry keys the steps left for the run's clean-up are noted in the record
    // in the same save, so a kill after it cannot lose them.
    void DoUninstallComponent(const std::wstring& ident);
    // runRecords, or the job's record when none are given.
    std::vector<OvUninstallLog*> NotedRecords() const;
    // For an entry whose kind must happen at most once (EntryRepeat::Once): takes it
    // out of the component's section and saves the record before it is carried
    // out, so that a kill leaves at worst what it would have undone, never a second
    // action. Entries of other kinds stay. Notes made in the record just before go
    // into the same save.
    void ForgetBeforeActing(const RecordEntry& entry);
};

// The engine's entry: the sequence for the job's component, then, once its record
// holds nothing more, the product's shortcut goes.
void UninstallComponent(ComponentJob& job, std::vector<std::wstring>* componentKeys);
// Takes "[" + realIdent + "]" out of the product's "SharedComponent" value.
void doUnregisterSharedComponent(const std::wstring& productKey, const std::wstring& realIdent);
// Deletes the product's "LinkFile" shortcut and the folders it leaves empty.
void doDeleteProductLink(const std::wstring& productKey);
// "Software\Microsoft\Windows\CurrentVersion\Uninstall\" + productKey, or empty for
// an empty product key, which would name every product's key at once.
std::wstring ProductUninstallKey(const std::wstring& productKey);
