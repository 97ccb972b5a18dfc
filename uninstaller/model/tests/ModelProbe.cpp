// Helper program for the model tests: copied under a product's name, it builds the
// process's model exactly as the uninstaller does (product key from its own file
// name, single-instance guard) and reports what it found.
//   ModelProbe dump <out>            Load, then write the model's data to <out>
//   ModelProbe confirm <out> [/silent]  Load and ConfirmUninstall without a UI
//                                    controller; writes confirm=<0|1> when it returns
//   ModelProbe hold <out>            write "ready" and keep the model until <out>.stop exists
//   ModelProbe run <out> [/silent]   Load, ConfirmUninstall, RunUninstall without a UI
//                                    controller; writes run=<0|1> (whether it ran)
//   ModelProbe uninstall <out> /silent  as Uninstall.exe /silent runs: a controller with
//                                    the real nested loop whose Exit ends the process;
//                                    writes nothing. Under the kill switch (KillSwitch.h)
//                                    when the environment asks for it.
// Ends with 3 when it gets to its own end and with 99 on a crash (under Wine the
// debugger could otherwise leave 0, a code the model itself uses); any other code
// came from the model.
#include "EndingController.h"
#include "KillSwitch.h"
#include "OvUninstallCmdParse.h"
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"
#include "TestFiles.h"

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace {

const int kProbeDone = 3;
const int kProbeCrashed = 99;

LONG WINAPI EndOnCrash(EXCEPTION_POINTERS*)
{
    TerminateProcess(GetCurrentProcess(), kProbeCrashed);
    return EXCEPTION_EXECUTE_HANDLER;
}

std::wstring Flag(bool value)
{
    return value ? L"1" : L"0";
}

std::wstring Dump(OvUninstallModel& model)
{
    std::wstring out;
    out += L"productKey=" + model.GetProductKey() + L"\n";
    out += L"international=" + Flag(model.IsInternational()) + L"\n";
    out += L"recordPath=" + model.GetRecordPath() + L"\n";
    out += L"sharedRecordPath=" + model.GetSharedRecordPath() + L"\n";
    out += L"resourceArchive=" + model.GetResourceArchiveName() + L"\n";
    for (const std::wstring& picture : model.GetPictures())
        out += L"picture=" + picture + L"\n";
    out += L"displayName=" + model.GetDisplayName() + L"\n";
    out += L"hasShared=" + Flag(model.HasSharedComponents()) + L"\n";
    for (int i = 0; i < model.GetNodeCount(); ++i) {
        const OvUninstallNode* node = model.GetComponentNode(i);
        out += L"node=" + node->GetKey() + L"|" + node->GetSection() + L"|" + Flag(node->IsVisible())
               + Flag(node->IsRetained()) + Flag(node->GetFlagBit2()) + L"|" + node->GetRecordPath() + L"|"
               + node->GetMainApp() + L"\n";
    }
    return out;
}

} // namespace

int wmain()
{
    SetUnhandledExceptionFilter(EndOnCrash);
    killswitch::InstallFromEnvironment();
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3)
        return 1;
    const std::wstring mode = argv[1];
    const std::wstring out = argv[2];
    LocalFree(argv);

    OvUninstallCmdParse::Instance()->Parse(GetCommandLineW());
    OvUninstallModel* model = OvUninstallModel::Instance();

    if (mode == L"dump") {
        model->Load();
        WriteUtf8File(out, Dump(*model));
    } else if (mode == L"confirm") {
        model->Load();
        const bool confirmed = model->ConfirmUninstall();
        WriteUtf8File(out, L"confirm=" + Flag(confirmed) + L"\n");
    } else if (mode == L"run") {
        model->Load();
        const bool confirmed = model->ConfirmUninstall();
        if (confirmed)
            model->RunUninstall();
        WriteUtf8File(out, L"run=" + Flag(confirmed) + L"\n");
    } else if (mode == L"uninstall") {
        // Writes nothing itself: each change the process makes is the run's.
        static EndingController controller({});
        model->SetUIController(&controller);
        model->Load();
        if (model->ConfirmUninstall())
            model->RunUninstall();
    } else if (mode == L"hold") {
        WriteUtf8File(out, L"ready\n");
        const std::wstring stop = out + L".stop";
        for (int waited = 0; GetFileAttributesW(stop.c_str()) == INVALID_FILE_ATTRIBUTES && waited < 60000;
             waited += 20)
            Sleep(20);
    } else {
        return 1;
    }
    return kProbeDone;
}
