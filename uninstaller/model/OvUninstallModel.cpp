#include "OvUninstallModel.h"

#include "ComponentJob.h"
#include "IUIController.h"
#include "OvUninstallProgress.h"
#include "RegistryUndo.h"
#include "RunNotes.h"
#include "RecordFileText.h"
#include "OvUIControllerHolder.h"
#include "ExitCodes.h"
#include "OvInstallLog.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallLog.h"
#include "OvUninstallLogFactory.h"
#include "OvUniqueAppInstance.h"
#include "OvSelfRemoval.h"
#include "OvUninstallNode.h"
#include "FileHelpers.h"
#include "KnownFolders.h"
#include "PathHelpers.h"
#include "RecordEntry.h"
#include "RegistryKey.h"
#include "TextHelpers.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/erase.hpp>
#include <boost/algorithm/string/replace.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/format.hpp>

#include <windows.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdlib>

namespace {

const wchar_t kDefaultResourceArchive[] = L"OvInstallRes.zip";
const int kExitNothingSelected = exitcode::kNothingSelected;
// A silent run stopped by a program in use ends with the normal exit code, so only the log line
// tells it from a finished run.
const int kExitProgramInUse = exitcode::kNormal;

// Message numbers of the language table.
const int kMsgNothingSelected = 44;
const int kMsgRemoveEverything = 45;
const int kMsgProgramInUse = 47;
const int kMsgRemoveSome = 53;
const int kResultOk = 1;
const int kResultCancel = 2;

// The product's settings are read without a view flag: the 32-bit view this
// program sees.
const REGSAM kReadAccess = KEY_READ;

} // namespace

OvUninstallModel* OvUninstallModel::Instance()
{
    // Held by pointer and not deleted here, so no destructor runs during std::exit, which
    // EndProcess may call from inside the model's own methods.
    static OvUninstallModel* model =
        new OvUninstallModel(OvUninstallCmdParse::Instance()->IsSilent(), ExecutablePath());
    return model;
}

OvUninstallModel::OvUninstallModel(bool silent, const std::wstring& executablePath)
    : silent_(silent), executablePath_(executablePath)
{
    // The order matters: the settings are looked up under productKey_, and the record's extension
    // depends on international_, which those settings supply. For a program Foo.exe with IsInter
    // at 1 the record is Foo.xml in the same folder, otherwise Foo.isu.
    productKey_ = FileTitleOf(executablePath_);
    ReadProductSettings();
    recordPath_ = ReplaceExtension(executablePath_, international_ ? L".xml" : L".isu");
    const std::wstring infoFolder =
        (boost::wformat(L"%sBrelmont Installation Information\\%s") % ProgramFilesFolder() % L"").str();
    sharedRecordPath_ = AddBackslash(infoFolder) + L"SharedComponents.isu";
    TakeSingleInstanceGuard();
}

std::wstring OvUninstallModel::UninstallKeyPath() const
{
    return ProductUninstallKey(productKey_);
}

void OvUninstallModel::ReadProductSettings()
{
    RegistryKey key(HKEY_LOCAL_MACHINE, kReadAccess, true);
    if (key.OpenForRead(UninstallKeyPath())) {
        // The cast makes values from 0x80000000 up negative, so they count as not international,
        // just like 0.
        international_ = static_cast<int>(key.ReadDword(L"IsInter")) > 0;
        resourceArchive_ = key.ReadString(L"Res");
        const std::wstring pictures = key.ReadString(L"Picture");
        pictures_.clear();
        // Empty parts are kept, so "a.bmp;;b.bmp" gives three entries and an empty value gives one
        // empty entry. Callers of GetPictures have to expect empty names.
        boost::algorithm::split(pictures_, pictures, boost::algorithm::is_any_of(L";"),
                                boost::algorithm::token_compress_off);
    }
    // Covers both a missing key and an empty "Res" value, so GetResourceArchiveName does not
    // return an empty name.
    if (resourceArchive_.empty())
        resourceArchive_ = kDefaultResourceArchive;
    key.Close();
}

void OvUninstallModel::TakeSingleInstanceGuard() const
{
    OvUniqueAppInstance::Instance()->AcquireForProductOrExit(productKey_);
}

std::wstring OvUninstallModel::GetDisplayName()
{
    // Only a name that was found is cached; while it is empty, each call reads the registry again.
    if (!displayName_.empty())
        return displayName_;
    RegistryKey key(HKEY_LOCAL_MACHINE, kReadAccess, true);
    std::wstring name;
    if (key.OpenForRead(UninstallKeyPath()) && key.QueryValue(L"DisplayName", nullptr, nullptr))
        name = key.ReadString(L"DisplayName");
    key.Close();
    displayName_ = name;
    return name;
}

std::vector<std::wstring> OvUninstallModel::ReadSharedComponentNames() const
{
    std::vector<std::wstring> names;
    RegistryKey key(HKEY_LOCAL_MACHINE, kReadAccess, true);
    if (!key.OpenForRead(UninstallKeyPath()) || !key.QueryValue(L"SharedComponent", nullptr, nullptr))
        return names;
    std::wstring value = key.ReadString(L"SharedComponent");
    key.Close();

    boost::algorithm::replace_all(value, L"][", L"\r\n");
    boost::algorithm::erase_all(value, L"[");
    boost::algorithm::erase_all(value, L"]");
    std::vector<std::wstring> pieces;
    boost::algorithm::split(pieces, value, boost::algorithm::is_any_of(L"\r\n"), boost::algorithm::token_compress_off);

    const std::vector<std::wstring> sections =
        sharedRecord_ ? sharedRecord_->GetSectionNames() : std::vector<std::wstring>();
    for (const std::wstring& piece : pieces) {
        if (std::find(sections.begin(), sections.end(), piece) != sections.end())
            names.push_back(piece);
    }
    return names;
}

namespace {

// Whether a file entry of `record` installed `path` as the product's own: a private
// file, deleted at uninstall (flags with bit 1 and without bit 0).
bool RecordInstalledPrivateFile(OvUninstallLog* record, const std::wstring& path)
{
    if (!record)
        return false;
    for (const std::wstring& section : record->GetSectionNames()) {
        for (const RecordEntry& entry : ParseEntries(record->GetSectionEntries(section))) {
            if (entry.IsFor(EntryStep::Files) && (entry.FileFlags() & 3) == 2 && EqualsIgnoringCase(entry.Data(), path))
                return true;
        }
    }
    return false;
}

} // namespace

void OvUninstallModel::Load()
{
    OvUninstallLogFactory& factory = OvUninstallLogFactory::Instance();
    productRecord_ = factory.GetLog(recordPath_);
    sharedRecord_ = factory.GetLog(sharedRecordPath_);

    const std::vector<std::wstring> sharedNames = ReadSharedComponentNames();
    tree_.AddSections(sharedNames, sharedRecord_, sharedRecordPath_);
    hasSharedComponents_ = !sharedNames.empty();

    if (productRecord_)
        tree_.AddSections(productRecord_->GetSectionNames(), productRecord_, recordPath_);

    // Asked before the run, which takes the record's entries away.
    const std::wstring folder = FolderOf(executablePath_);
    installPicRecorded_ = RecordInstalledPrivateFile(productRecord_, folder + L"Install.pic");
    archiveRecorded_ = RecordInstalledPrivateFile(productRecord_, folder + resourceArchive_);
}

int OvUninstallModel::GetNodeCount() const
{
    return tree_.GetCount();
}

IUninstallNode* OvUninstallModel::GetNode(int index) const
{
    return tree_.Get(index);
}

void OvUninstallModel::SetUIController(IUIController* controller)
{
    // The controller is not kept in the model. Each use fetches it from the holder again and has
    // to cope with none being set.
    OvUIControllerHolder::Instance().SetController(controller);
}

std::wstring OvUninstallModel::GetResourceArchiveName() const
{
    return resourceArchive_;
}

std::vector<std::wstring> OvUninstallModel::GetPictures() const
{
    return pictures_;
}

void OvUninstallModel::SetRemoveAll(bool removeAll)
{
    // ConfirmUninstall replaces this value with its own finding, so a value set before it does not
    // last.
    removeAll_ = removeAll;
}

// Callers rely on this not returning: ConfirmUninstall would otherwise go on with nothing selected
// and treat that as a normal run.
void OvUninstallModel::EndProcess(int exitCode)
{
    if (IUIController* controller = OvUIControllerHolder::Instance().GetController())
        controller->Exit(exitCode);
    // Exit does not come back; should a controller ever return, the process still ends.
    std::exit(exitCode);
}

bool OvUninstallModel::ConfirmUninstall()
{
    bool anyVisible = false;
    bool anySelected = false;
    bool allSelected = true;
    for (int i = 0; i < tree_.GetCount(); ++i) {
        const OvUninstallNode* node = tree_.Get(i);
        if (!node->IsVisible())
            continue;
        anyVisible = true;
        if (node->IsSelected())
            anySelected = true;
        else
            allSelected = false;
    }

    IUIController* controller = OvUIControllerHolder::Instance().GetController();
    // With no visible component nothing can be selected, yet the product is not
    // gone while its Uninstall key stays: a run killed after its last component
    // leaves the key and no component, or only hidden ones. That is finished as a
    // complete removal (everything visible is selected), not left for ever.
    if (!anySelected && (anyVisible || !ProductKeyExists())) {
        if (!silent_) {
            // Without a controller there is nothing to ask and nothing to remove.
            const int answer = controller ? controller->ShowConfirm(kMsgNothingSelected, {}) : kResultOk;
            if (answer != kResultOk)
                return false;
        }
        EndProcess(kExitNothingSelected);
    }

    removeAll_ = allSelected;
    if (!silent_) {
        // Without a controller nobody can be asked, and a removal is never started
        // unasked.
        if (removeAll_) {
            if (!controller || controller->ShowConfirm(kMsgRemoveEverything, {GetDisplayName()}) == kResultCancel) {
                removeAll_ = false;
                return false;
            }
        } else if (!controller || controller->ShowConfirm(kMsgRemoveSome, {}) == kResultCancel) {
            return false;
        }
    }

    if (IsAnyProgramInUse()) {
        removeAll_ = false;
        return false;
    }
    return true;
}

bool OvUninstallModel::IsAnyProgramInUse()
{
    for (int i = 0; i < tree_.GetCount(); ++i) {
        const OvUninstallNode* node = tree_.Get(i);
        if (node->IsVisible() && node->IsSelected() && !node->GetSection().empty() && ReportIfInUse(*node))
            return true;
    }
    // In a partial removal NormaliseSelection deselects hidden components before the run, so their
    // programs need no check.
    if (!removeAll_)
        return false;
    // A complete removal also takes the hidden components, selected or not.
    for (int i = 0; i < tree_.GetCount(); ++i) {
        const OvUninstallNode* node = tree_.Get(i);
        if (!node->IsVisible() && !node->GetSection().empty() && ReportIfInUse(*node))
            return true;
    }
    return false;
}

// Stops at the first locked program, so the user sees one message per attempt. GetMainApp may list
// several programs, as in "a.exe;b.exe"; empty parts are skipped.
bool OvUninstallModel::ReportIfInUse(const OvUninstallNode& node)
{
    std::vector<std::wstring> programs;
    boost::algorithm::split(programs, node.GetMainApp(), boost::algorithm::is_any_of(L";"),
                            boost::algorithm::token_compress_off);
    for (const std::wstring& program : programs) {
        if (program.empty() || !IsFileLocked(program))
            continue;
        if (silent_) {
            // Confirmation comes before the run opens the log; without this the only
            // trace of why a silent run stopped would be dropped.
            const auto log = OvInstallLog::Instance();
            // An empty file name is taken to mean the log is not open yet; a log already open is
            // left as it is.
            if (log->FileName().empty())
                log->Open();
            log->Info(program + L" is in use.");
            EndProcess(kExitProgramInUse);
        }
        if (IUIController* controller = OvUIControllerHolder::Instance().GetController())
            controller->ShowInfo(kMsgProgramInUse, {FileNameOf(program)});
        return true;
    }
    return false;
}

// Used for partial removals only. A parent with children A selected and B not selected loses its
// own selection, while A keeps its own, so the parent is not removed while B remains.
void OvUninstallModel::NormaliseSelection()
{
    // Parents come before their children, so a parent is judged by its children's
    // selection before they themselves are visited.
    for (int i = 0; i < tree_.GetCount(); ++i) {
        OvUninstallNode* node = tree_.Get(i);
        if (!node->IsVisible() || node->IsRetained())
            node->SetSelected(false);
        if (node->IsSelected()) {
            for (const OvUninstallNode* child : node->GetChildNodes()) {
                if (!child->IsSelected()) {
                    node->SetSelected(false);
                    break;
                }
            }
        }
    }
}

// One step is one record entry, so the total is only right once the selection is final;
// RunUninstall therefore normalises first.
int OvUninstallModel::CountSteps() const
{
    std::size_t total = 0;
    for (int i = 0; i < tree_.GetCount(); ++i) {
        const OvUninstallNode* node = tree_.Get(i);
        if (node->IsSelected() && !node->IsRetained() && !node->GetSection().empty() && productRecord_)
            total += productRecord_->GetEntryCount(node->GetSection());
    }
    if (hasSharedComponents_ && removeAll_ && sharedRecord_) {
        for (const std::wstring& section : sharedRecord_->GetSectionNames())
            total += sharedRecord_->GetEntryCount(section);
    }
    // The progress total is an int, so a larger sum is capped at its highest value instead of
    // turning negative.
    return static_cast<int>(std::min<std::size_t>(total, 0x7FFFFFFF));
}

void OvUninstallModel::RunUninstall()
{
    if (!removeAll_)
        NormaliseSelection();
    const std::shared_ptr<OvUninstallProgress> progress = OvUninstallProgress::Instance();
    progress->SetSilent(silent_);
    progress->SetTotal(CountSteps());

    const std::shared_ptr<OvInstallLog> log = OvInstallLog::Instance();
    log->SetEnabled(true);
    log->Open();
    progress->SetDone(0);

    // Keys a killed run before this one left for its clean-up come first.
    componentKeys_ = RunNotes::PendingKeys(RunRecords());

    for (int i = tree_.GetCount() - 1; i >= 0; --i) {
        OvUninstallNode* node = tree_.Get(i);
        if (!node->IsSelected() || node->GetSection().empty())
            continue;
        if (node->IsVisible() && node->IsRetained()) {
            if (silent_) {
                sharedDecision_ = 2;
            } else {
                keptSomething_ = true;
                continue;
            }
        }
        progress->SetText(node->GetName());
        ComponentJob job;
        job.runRecords = RunRecords();
        job.ident = node->GetSection();
        job.recordPath = node->GetRecordPath();
        job.productKey = productKey_;
        job.silent = silent_;
        job.record = OvUninstallLogFactory::Instance().GetLog(node->GetRecordPath());
        UninstallComponent(job, &componentKeys_);
    }

    CleanUpComponentKeys(componentKeys_);
    FinishRecords();
    // Only once nothing of the product is left: the traces of a product whose
    // component failed or was skipped would orphan what that component holds.
    if (removeAll_ && !keptSomething_ && !HoldsAnyComponent()) {
        RemoveProductTraces();
        tracesRemoved_ = true;
    }
    SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
    progress->PostFinished();
}

std::vector<OvUninstallLog*> OvUninstallModel::RunRecords() const
{
    std::vector<OvUninstallLog*> records;
    for (OvUninstallLog* record : {productRecord_, sharedRecord_}) {
        if (record && std::find(records.begin(), records.end(), record) == records.end())
            records.push_back(record);
    }
    return records;
}

void OvUninstallModel::FinishRecords()
{
    const std::pair<OvUninstallLog*, std::wstring> records[] = {{productRecord_, recordPath_},
                                                                {sharedRecord_, sharedRecordPath_}};
    for (const auto& record : records) {
        if (!record.first)
            continue;
        const bool noted = !record.first->GetNotes().empty();
        if (noted)
            record.first->RemoveNotes();
        if (!record.first->IsEmpty()) {
            if (noted)
                record.first->Save();
            continue;
        }
        // What the engine does once a record holds nothing, which the notes put
        // off, or a run killed between emptying the record and deleting it left.
        if (FileExists(record.second) && !DeleteFileW(record.second.c_str()))
            OvInstallLog::Instance()->Error(L"deleteFileError:" + record.second);
        DeleteFileW(SavingPath(record.second).c_str());
        if (noted)
            doDeleteProductLink(productKey_);
    }
}

bool OvUninstallModel::HoldsAnyComponent() const
{
    OvUninstallNodeTree left;
    left.AddSections(ReadSharedComponentNames(), sharedRecord_, sharedRecordPath_);
    if (productRecord_)
        left.AddSections(productRecord_->GetSectionNames(), productRecord_, recordPath_);
    for (int i = 0; i < left.GetCount(); ++i) {
        if (!left.Get(i)->GetSection().empty())
            return true;
    }
    return false;
}

bool OvUninstallModel::ProductKeyExists() const
{
    const std::wstring keyPath = UninstallKeyPath();
    RegistryKey key(HKEY_LOCAL_MACHINE, kReadAccess, true);
    return !keyPath.empty() && key.OpenForRead(keyPath);
}

void OvUninstallModel::RemoveProductTraces()
{
    const std::wstring keyPath = ProductUninstallKey(productKey_);
    // Without a product key the path would be the Uninstall key of every product.
    if (keyPath.empty()) {
        OvInstallLog::Instance()->Error(L"RunUninstall: no product key, the Uninstall key is left alone");
        return;
    }
    // The shortcut as the engine takes it once a record is empty (its shared count,
    // the folders it leaves empty; never a path that is not absolute).
    doDeleteProductLink(productKey_);
    DeleteFileW(recordPath_.c_str());
    DeleteFileW(SavingPath(recordPath_).c_str());
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    key.DeleteTree(keyPath);
}

namespace {

// Deletes folder + name when that is a file. The name comes from the registry, so
// only a plain file name is taken: no path can lead the deletion out of the folder.
void DeleteFileBeside(const std::wstring& folder, const std::wstring& name)
{
    if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"\\/:") != std::wstring::npos) {
        if (!name.empty())
            OvInstallLog::Instance()->Warning(L"not a file name beside the program:" + name);
        return;
    }
    const std::wstring path = folder + name;
    if (FileExists(path) && !DeleteFileW(path.c_str()))
        OvInstallLog::Instance()->Error(L"deleteFileError:" + path);
}

} // namespace

std::wstring OvUninstallModel::GetProgramLeftForRestart() const
{
    if (!removeAll_ || keptSomething_ || !tracesRemoved_)
        return std::wstring();
    return OvSelfRemoval::RemovesAtRestart(executablePath_, FolderOf(executablePath_)) ? executablePath_
                                                                                       : std::wstring();
}

void OvUninstallModel::FinishAndRemoveSelf()
{
    // While a component is left (its removal failed) the product's key stays, and
    // so does the program, to be run again.
    if (!removeAll_ || keptSomething_ || !tracesRemoved_)
        return;
    const std::wstring folder = FolderOf(executablePath_);
    // In a folder of the system's or the shell's (the Desktop, the Windows folder
    // ...) files of these names may be anybody's: only the record's own go.
    const bool sharedFolder = KnownFolders::Instance().IsKnownOrAncestor(folder);
    if (!sharedFolder || installPicRecorded_)
        DeleteFileBeside(folder, L"Install.pic");
    if (!sharedFolder || archiveRecorded_)
        DeleteFileBeside(folder, resourceArchive_);
    // Ends the process with 0 once the batch is written; returns when it cannot be.
    OvSelfRemoval::StartSelfRemoval(executablePath_, folder);
}
