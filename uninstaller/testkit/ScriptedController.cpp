/*
 * Answers message boxes from a prepared list and records each one shown. The four public box
 * methods differ only in the kind they pass to Show, which picks the answer by position alone, and
 * the loop methods forward to loop_. Nothing here compares the boxes with the script, so that is
 * left to the test, using Shown and Describe.
 */
#include "ScriptedController.h"

ScriptedController::ScriptedController(std::vector<ScriptedBox> script) : script_(std::move(script)) {}

int ScriptedController::Show(const wchar_t* kind, int messageId, std::vector<std::wstring> parameters)
{
    // The number of boxes shown so far is the position in the script: with two entries, a third
    // box has index 2 and gets 0.
    const size_t index = shown_.size();
    const int answer = index < script_.size() ? script_[index].answer : 0;
    shown_.push_back(ScriptedBox{kind, messageId, std::move(parameters), answer});
    return answer;
}

int ScriptedController::ShowInfo(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"info", messageId, std::move(parameters));
}

int ScriptedController::ShowWarning(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"warning", messageId, std::move(parameters));
}

int ScriptedController::ShowConfirm(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"confirm", messageId, std::move(parameters));
}

int ScriptedController::ShowCritical(int messageId, std::vector<std::wstring> parameters)
{
    return Show(L"critical", messageId, std::move(parameters));
}

void ScriptedController::RunMessageLoop()
{
    // Counted before the loop starts, so code running inside it already sees the new number.
    ++loopRuns_;
    loop_.Run();
}

void ScriptedController::QuitMessageLoop()
{
    loop_.Quit();
}

void ScriptedController::SetWaitHandle(HANDLE handle)
{
    loop_.SetWaitHandle(handle);
}

void ScriptedController::Exit(int exitCode)
{
    throw ScriptedExit{exitCode};
}

std::vector<std::wstring> ScriptedController::Describe(const std::vector<ScriptedBox>& boxes)
{
    std::vector<std::wstring> lines;
    for (const ScriptedBox& box : boxes) {
        // Builds for example "confirm 12 (a, b) -> 1"; without parameters the brackets stay empty.
        std::wstring line = box.kind + L" " + std::to_wstring(box.messageId) + L" (";
        for (size_t i = 0; i < box.parameters.size(); ++i)
            line += (i ? L", " : L"") + box.parameters[i];
        lines.push_back(line + L") -> " + std::to_wstring(box.answer));
    }
    return lines;
}
