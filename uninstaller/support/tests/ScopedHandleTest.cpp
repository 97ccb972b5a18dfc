// The scoped handle against Wine's real kernel objects, searches and registry keys:
// a handle that was closed is refused by the system afterwards.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "ScopedHandle.h"
#include "ScratchFiles.h"

namespace {

// Handle values are reused, so the answer for a closed handle holds only until another one is
// opened.
bool IsOpenKernel(HANDLE handle)
{
    DWORD flags = 0;
    return GetHandleInformation(handle, &flags) != FALSE;
}

// Each call moves the search on by one entry, which does not matter as the entries found are not
// used.
bool IsOpenSearch(HANDLE search)
{
    WIN32_FIND_DATAW data;
    // A closed search handle is refused outright; an open one just runs out.
    return FindNextFileW(search, &data) || GetLastError() == ERROR_NO_MORE_FILES;
}

// The query needs KEY_QUERY_VALUE, so it suits only keys opened with at least that right, as
// KEY_READ gives.
bool IsOpenKey(HKEY key)
{
    DWORD subkeys = 0;
    return RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr)
           == ERROR_SUCCESS;
}

// The event has no name, so each call makes a separate object that no other handle keeps alive.
HANDLE NewEvent()
{
    return CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

} // namespace

TEST(ScopedHandle, EachKindIsClosedWhenItsOwnerGoesAndKeepsTheLastError)
{
    // A search needs a real folder; an empty one still lists its "." and ".." entries.
    const std::wstring folder = testfiles::MakeScratchFolder(L"handles");
    HANDLE event = NewEvent();
    WIN32_FIND_DATAW data;
    HANDLE search = FindFirstFileW((folder + L"*").c_str(), &data);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_TRUE(IsOpenKernel(event));
    ASSERT_TRUE(IsOpenSearch(search));
    ASSERT_TRUE(IsOpenKey(key));
    {
        KernelHandle ownedEvent(event);
        FindHandle ownedSearch(search);
        RegistryHandle ownedKey(key);
        EXPECT_TRUE(ownedEvent && ownedSearch && ownedKey);
        // Set as the last step of the block, so that only the three destructors run between here
        // and the check.
        SetLastError(ERROR_SHARING_VIOLATION);
    }
    // Must come before the probes below, which set the last error themselves when they meet a
    // closed handle.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << "the error of the call before stays";
    EXPECT_FALSE(IsOpenKernel(event));
    EXPECT_FALSE(IsOpenSearch(search));
    EXPECT_FALSE(IsOpenKey(key));
    // Comes after the search is closed, since an open search can keep its folder from being
    // removed.
    testfiles::RemoveTree(folder);
}

TEST(ScopedHandle, AFailedOpenHoldsNothingToClose)
{
    // Each kind of function reports a failed open in its own way.
    for (HANDLE failed : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
        // CreateEventW reports failure with null, FindFirstFileW with INVALID_HANDLE_VALUE; both
        // owners treat either as empty. Closing an empty owner counts as success.
        KernelHandle kernel(failed);
        FindHandle search(failed);
        EXPECT_FALSE(kernel);
        EXPECT_FALSE(search);
        EXPECT_TRUE(kernel.Close());
    }
    RegistryHandle key;
    EXPECT_FALSE(key);
    EXPECT_EQ(key.Get(), nullptr);
}

TEST(ScopedHandle, MovingHandsTheHandleOverAndOnlyTheLastOwnerClosesIt)
{
    HANDLE first = NewEvent();
    HANDLE second = NewEvent();
    {
        std::vector<KernelHandle> held;
        held.emplace_back(first);
        // Growing the vector moves the first owner.
        for (int i = 0; i < 20; ++i)
            held.emplace_back(NewEvent());
        // If a move left the handle in the old element as well, destroying that element during
        // growth would have closed it.
        EXPECT_EQ(held.front().Get(), first);
        EXPECT_TRUE(IsOpenKernel(first));

        KernelHandle moved(std::move(held.front()));
        EXPECT_FALSE(held.front());
        EXPECT_TRUE(IsOpenKernel(first));

        KernelHandle other(second);
        // Assigning closes the second event at once and takes over the first, leaving "moved"
        // empty.
        other = std::move(moved);
        EXPECT_FALSE(IsOpenKernel(second)) << "the handle it held before is closed";
        EXPECT_TRUE(IsOpenKernel(first));
        // Destroys 21 owners: the emptied front one and the 20 that still hold their events.
        held.clear();
        EXPECT_TRUE(IsOpenKernel(first)) << "the moved-from owners held nothing";
    }
    // The block has ended, and "other", the last owner, closed the event on the way out.
    EXPECT_FALSE(IsOpenKernel(first));
}

TEST(ScopedHandle, ResetReleaseAndReceive)
{
    HANDLE first = NewEvent();
    HANDLE second = NewEvent();
    KernelHandle handle(first);
    // Reset closes the handle held so far before the owner goes on with the new one.
    handle.Reset(second);
    EXPECT_FALSE(IsOpenKernel(first));
    EXPECT_EQ(handle.Release(), second);
    EXPECT_FALSE(handle);
    EXPECT_TRUE(IsOpenKernel(second)) << "released, not closed";
    // After Release the caller owns the handle, so the test has to close it.
    CloseHandle(second);

    RegistryHandle key;
    // Receive gives the address of the owner's own handle, so the opened key is owned from the
    // moment the call writes it.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, key.Receive()), ERROR_SUCCESS);
    const HKEY opened = key.Get();
    EXPECT_TRUE(IsOpenKey(opened));
    // Looked at before the next open, which may be given the same handle value.
    HKEY* slot = key.Receive();
    EXPECT_FALSE(IsOpenKey(opened)) << "Receive closes the key it held";
    // The slot is emptied as well, so if the next open failed, the owner would not close the old
    // key twice.
    EXPECT_EQ(*slot, nullptr);
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System", 0, KEY_READ, slot), ERROR_SUCCESS);
    EXPECT_TRUE(key.Close());
    EXPECT_FALSE(key);
}
