#include "ConsoleController.h"

#include "PreviewOutput.h"

#include <cstdlib>

namespace {

const int kAnswerYes = 1;

// What the numbered strings ask, so that a reader needs no string table.
const wchar_t* Meaning(int messageId)
{
    switch (messageId) {
    case 44: return L"nothing is selected: leave the uninstaller?";
    case 45: return L"remove the whole product?";
    case 47: return L"a program of the product is in use: close it first";
    case 53: return L"remove the selected components?";
    default: return L"";
    }
}

} // namespace

ConsoleController::ConsoleController(PreviewOutput& output) : output_(output) {}

int ConsoleController::Show(const wchar_t* kind, int messageId, const std::vector<std::wstring>& parameters)
{
    // Repeats are kept: a box shown twice is listed twice in Shown().
    shown_.push_back(messageId);
    std::wstring line = L"  " + std::wstring(kind) + L" message " + std::to_wstring(messageId) + L" [";
    // The separator goes before each parameter but the first, so a and b print as ["a", "b"] and
    // an empty list as [].
    for (size_t i = 0; i < parameters.size(); ++i)
        line += (i ? L", \"" : L"\"") + parameters[i] + L"\"";
    line += L"]";
    const std::wstring meaning = Meaning(messageId);
    if (!meaning.empty())
        line += L" (" + meaning + L")";
    output_.Line(line + L" -> answered yes");
    return kAnswerYes;
}

int ConsoleController::ShowInfo(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"information", messageId, parameters);
}

int ConsoleController::ShowWarning(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"warning", messageId, parameters);
}

int ConsoleController::ShowConfirm(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"confirm", messageId, parameters);
}

int ConsoleController::ShowCritical(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"critical", messageId, parameters);
}

void ConsoleController::RunMessageLoop()
{
    loop_.Run();
}

void ConsoleController::QuitMessageLoop()
{
    loop_.Quit();
}

void ConsoleController::Exit(int exitCode)
{
    // Must come before std::exit, which does not return; it does not unwind the stack either, so
    // destructors of the callers' local objects do not run.
    output_.Line(L"  process ends with exit code " + std::to_wstring(exitCode));
    std::exit(exitCode);
}

void ConsoleController::SetWaitHandle(HANDLE handle)
{
    loop_.SetWaitHandle(handle);
}
