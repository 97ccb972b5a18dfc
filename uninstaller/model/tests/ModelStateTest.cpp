// The model's own state outside confirmation: the remembered display name, node
// access by index and the flags the windows set.
#include "OvUninstallModel.h"
#include "OvUninstallNode.h"
#include "ScratchFolder.h"
#include "ScratchKey.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const wchar_t kUninstallRoot[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

TEST(ModelState, DisplayNameIsRememberedOnlyOnceFound)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvState");
    ScratchKey uninstallKey(kUninstallRoot + key);
    // The key comes from the executable's file name, so the model looks under the same registry
    // key that the test fills in.
    OvUninstallModel model(false, folder.Path() + key + L".exe");

    // These steps must stay in this order on one model: each empty answer has to come before the
    // first usable name, because that name ends further lookups.
    EXPECT_EQ(L"", model.GetDisplayName());
    uninstallKey.SetDword(L"DisplayName", 7);
    EXPECT_EQ(L"", model.GetDisplayName()) << "a number is not a name";
    uninstallKey.SetString(L"DisplayName", L"Brelmont Cost 2026");
    EXPECT_EQ(L"Brelmont Cost 2026", model.GetDisplayName()) << "an empty result must not be remembered";
    uninstallKey.SetString(L"DisplayName", L"Renamed");
    EXPECT_EQ(L"Brelmont Cost 2026", model.GetDisplayName()) << "a found name stays for the process";
}

TEST(ModelState, NodesByIndexAndTheWindowsFlags)
{
    ScratchFolder folder;
    const std::wstring key = UniqueName(L"OvState");
    // The record lies beside the executable under the same base name. Its one section yields two
    // nodes, since the path A>B also needs the parent A>.
    WriteAnsiLines(folder.Path() + key + L".isu", {L"[B>x0]", L"B=A>B"});
    OvUninstallModel model(true, folder.Path() + key + L".exe");
    EXPECT_TRUE(model.IsSilent());
    EXPECT_EQ(0, model.GetNodeCount()) << "nodes are read by Load, not at construction";

    model.Load();
    ASSERT_EQ(2, model.GetNodeCount());
    // One step outside each end of the range 0 to 1.
    EXPECT_EQ(nullptr, model.GetNode(-1));
    EXPECT_EQ(nullptr, model.GetNode(model.GetNodeCount()));
    // The implied parent comes first in the list, so index 0 is A> and index 1 is the component
    // that has a section and a record path.
    EXPECT_EQ(L"A>", model.GetNode(0)->GetKey());
    EXPECT_EQ(model.GetNode(0), model.GetNode(1)->GetParent());
    EXPECT_EQ(L"B>x0", model.GetComponentNode(1)->GetSection());
    EXPECT_EQ(folder.Path() + key + L".isu", model.GetComponentNode(1)->GetRecordPath());

    EXPECT_FALSE(model.IsRemoveAll());
    model.SetRemoveAll(true);
    EXPECT_TRUE(model.IsRemoveAll());
    model.SetRemoveAll(false);
    EXPECT_FALSE(model.IsRemoveAll());
    EXPECT_FALSE(model.IsKeptSomething());
    // The decision a model holds when nothing has set it.
    EXPECT_EQ(1, model.GetSharedDecision());
}

} // namespace
