// The single-instance guard across real processes: this test holds a name and
// starts a second process that tries it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "OvUniqueAppInstance.h"
#include "PathHelpers.h"
#include "TextHelpers.h"

namespace {

// Runs a program of the build folder and returns its exit code (-1 when it could
// not be started or did not end in time).
int RunBeside(const std::wstring& program, const std::wstring& arguments)
{
    std::wstring commandLine = L"\"" + ExecutableFolder() + program + L"\" " + arguments;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return -1;
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0)
        GetExitCodeProcess(process.hProcess, &code);
    else
        TerminateProcess(process.hProcess, 99);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

int Probe(const std::wstring& productKey)
{
    return RunBeside(L"instance_probe.exe", L"\"" + productKey + L"\"");
}

std::wstring Key(const wchar_t* name)
{
    return std::wstring(name) + L"-" + std::to_wstring(GetCurrentProcessId());
}

} // namespace

TEST(OvUniqueAppInstance, TheFixedNameHeldElsewhereRefusesEveryProduct)
{
    OvUniqueAppInstance holder;
    ASSERT_TRUE(holder.TryAcquire(OvUniqueAppInstance::kFixedName));
    EXPECT_EQ(Probe(Key(L"ProductA")), 14);
    EXPECT_EQ(Probe(Key(L"ProductB")), 14);
    holder.Release();
    EXPECT_EQ(Probe(Key(L"ProductA")), 0) << "free again once released";
}

TEST(OvUniqueAppInstance, TheSameProductKeyIsRefusedAnotherPasses)
{
    OvUniqueAppInstance first;
    ASSERT_TRUE(first.AcquireForProduct(Key(L"ProductA")));
    EXPECT_EQ(Probe(Key(L"ProductA")), 14);
    EXPECT_EQ(Probe(Key(L"ProductB")), 0) << "the fixed name was released after the first start";
    {
        OvUniqueAppInstance second;
        EXPECT_TRUE(second.AcquireForProduct(Key(L"ProductB"))) << "two products side by side";
        EXPECT_EQ(Probe(Key(L"ProductB")), 14);
        EXPECT_EQ(Probe(Key(L"ProductA")), 14);
    }
    EXPECT_EQ(Probe(Key(L"ProductB")), 0) << "the guard's destruction released it";
}

TEST(OvUniqueAppInstance, WithinOneProcessASecondCreateIsRefusedToo)
{
    OvUniqueAppInstance a, b;
    EXPECT_TRUE(a.TryAcquire(Key(L"Same")));
    EXPECT_FALSE(b.TryAcquire(Key(L"Same")));
    a.Release();
    b.Release();
    OvUniqueAppInstance c;
    EXPECT_TRUE(c.TryAcquire(Key(L"Same")));
}

TEST(OvUniqueAppInstance, OddNamesFailOrPassWithoutHarm)
{
    struct Case {
        std::wstring name;
    } cases[] = {
        {L""},
        {L"with\\backslash"},
        {std::wstring(400, L'n')},
        {L"\u5378\u8f7d"},
    };
    for (const Case& c : cases) {
        OvUniqueAppInstance guard;
        guard.TryAcquire(c.name);
        guard.Release();
    }
    OvUniqueAppInstance guard;
    EXPECT_FALSE(guard.TryAcquire(L"with\\backslash")) << "not a valid object name";
}

TEST(UninstallProgram, ASecondStartEndsWithCode14)
{
    // The real program, whose base name "Uninstall" is its product key.
    struct Case {
        const wchar_t* held;
    } cases[] = {{L"Uninstall"}, {OvUniqueAppInstance::kFixedName}};
    for (const Case& c : cases) {
        OvUniqueAppInstance holder;
        ASSERT_TRUE(holder.TryAcquire(c.held));
        EXPECT_EQ(RunBeside(L"Uninstall.exe", L"/silent"), 14) << ToUtf8(c.held);
    }
}

TEST(OvUniqueAppInstance, ALaterAcquireOrARefusalKeepsTheEarlierMutexHeld)
{
    // Two models in one process take two product keys through one guard; a refused
    // name in between must not cost the guard the mutexes it holds.
    OvUniqueAppInstance other;
    ASSERT_TRUE(other.TryAcquire(Key(L"HeldElsewhere")));
    OvUniqueAppInstance guard;
    ASSERT_TRUE(guard.AcquireForProduct(Key(L"First")));
    EXPECT_FALSE(guard.TryAcquire(Key(L"HeldElsewhere")));
    ASSERT_TRUE(guard.AcquireForProduct(Key(L"Second")));
    EXPECT_EQ(Probe(Key(L"First")), 14);
    EXPECT_EQ(Probe(Key(L"Second")), 14);

    guard.Release();
    EXPECT_EQ(Probe(Key(L"Second")), 0) << "the last one is released first";
    EXPECT_EQ(Probe(Key(L"First")), 14) << "the first is still held";
    other.Release();
    EXPECT_EQ(Probe(Key(L"HeldElsewhere")), 0) << "the refused attempt kept no handle on it";
    guard.Release();
    EXPECT_EQ(Probe(Key(L"First")), 0);
}
