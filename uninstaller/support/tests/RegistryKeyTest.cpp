// RegistryKey against Wine's real registry, in both registry views.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "RegistryKey.h"
#include "TextHelpers.h"

namespace {

// These bits are added to an access mask. The two views of HKLM\Software are separate trees, so a
// key made in one is not found in the other; a 32-bit program that passes neither bit gets the
// 32-bit view.
const REGSAM kView64 = KEY_WOW64_64KEY;
const REGSAM kView32 = KEY_WOW64_32KEY;

// A test key of its own below HKLM\Software, removed again afterwards.
class Registry : public ::testing::Test {
protected:
    // The process id and the test's name keep runs and tests out of each other's keys. Wiping
    // first clears what an earlier run with the same id may have left behind.
    void SetUp() override
    {
        base_ = L"Software\\OvRegistryTest-" + std::to_wstring(GetCurrentProcessId()) + L"-"
                + FromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        Wipe();
    }
    void TearDown() override { Wipe(); }
    // Tests create keys in either view, so both are cleared.
    void Wipe()
    {
        for (REGSAM view : {kView32, kView64})
            RegDeleteTreeView(base_, view);
    }
    // RegDeleteTreeW with a null subkey empties the opened key but leaves the key itself, which is
    // why RegDeleteKeyExW follows. A missing key is no error here, since Wipe also runs before
    // anything exists.
    static void RegDeleteTreeView(const std::wstring& path, REGSAM view)
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_ALL_ACCESS | view, &key) == ERROR_SUCCESS) {
            RegDeleteTreeW(key, nullptr);
            RegCloseKey(key);
        }
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), view, 0);
    }
    // Creates a key (relative to the test key) in a view with raw API calls.
    void Create(const std::wstring& relative, REGSAM view = kView32)
    {
        HKEY key;
        // Missing parents are created too, so one call with "A\B" makes both A and B, and an
        // existing key is simply opened. A failed ASSERT leaves only this helper; the test itself
        // runs on.
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, Full(relative).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Creates the key if needed. The size is in bytes and is stored as given, so the caller
    // decides whether the NUL is included: L"x" with its NUL is 4.
    void SetValue(const std::wstring& relative, const wchar_t* name, DWORD type, const void* data, DWORD size,
                  REGSAM view = kView32)
    {
        HKEY key;
        ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, Full(relative).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | view,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // Any failure to open counts as absent, including a key that exists but refuses KEY_READ.
    bool ExistsIn(const std::wstring& relative, REGSAM view)
    {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Full(relative).c_str(), 0, KEY_READ | view, &key) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
        return true;
    }
    // An empty relative path means the test key itself, without a trailing backslash.
    std::wstring Full(const std::wstring& relative) const
    {
        return relative.empty() ? base_ : base_ + L"\\" + relative;
    }
    // Path below HKEY_LOCAL_MACHINE, with no leading backslash; tests add one when a RegistryKey
    // must start from the root again.
    std::wstring base_;
};

} // namespace

// Names are compared whole and with their case. Anything else, even a trailing space, yields
// HKEY_CLASSES_ROOT, so a caller cannot tell an unknown name from the real classes root.
TEST(RootKeyFromName, ExactNamesOnly)
{
    struct Case {
        const wchar_t* name;
        HKEY key;
    } cases[] = {
        {L"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {L"HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {L"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {L"HKEY_USERS", HKEY_USERS},
        {L"HKEY_PERFORMANCE_DATA", HKEY_PERFORMANCE_DATA},
        {L"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
        {L"HKEY_DYN_DATA", HKEY_DYN_DATA},
        {L"hkey_local_machine", HKEY_CLASSES_ROOT},
        {L"HKLM", HKEY_CLASSES_ROOT},
        {L"", HKEY_CLASSES_ROOT},
        {L"HKEY_LOCAL_MACHINE ", HKEY_CLASSES_ROOT},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RootKeyFromName(c.name), c.key) << ToUtf8(c.name);
}

// One object walks through the ways a path is resolved, so each step depends on which key the step
// before left open.
TEST_F(Registry, PathRulesForOpen)
{
    Create(L"A\\B");
    Create(L"C");
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    // Slashes are taken as backslashes and the trailing one is dropped, as the reported path
    // shows.
    ASSERT_TRUE(key.Open(Full(L"A/B/"), false));
    EXPECT_EQ(key.Path(), Full(L"A\\B"));
    ASSERT_TRUE(key.Open(L"\\" + Full(L"A"), false)) << "a leading backslash starts at the root";
    EXPECT_EQ(key.Path(), Full(L"A"));
    ASSERT_TRUE(key.Open(L"B", false)) << "relative to the open key";
    EXPECT_EQ(key.Path(), Full(L"A\\B"));
    EXPECT_FALSE(key.Open(Full(L"C"), false)) << "relative, so looked up below A\\B";
    EXPECT_EQ(key.Path(), Full(L"A\\B")) << "a failed open keeps the open key";
    // Closing clears the path along with the handle; otherwise the next Open would still be looked
    // up below A\B.
    key.Close();
    EXPECT_EQ(key.Key(), nullptr);
    EXPECT_EQ(key.Path(), L"");
    EXPECT_TRUE(key.Open(Full(L"C"), false)) << "from the root once closed";
}

TEST_F(Registry, OpenWithCreateAndValuesOfEachKind)
{
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    EXPECT_FALSE(key.Open(Full(L"New"), false));
    ASSERT_TRUE(key.Open(Full(L"New"), true));
    // The explicit length of 12 (6 + NUL + 5) puts the NUL inside the string; without it the text
    // would end at "before". Only that first part is stored: (6 + 1) * 2 = 14 bytes, as the table
    // below expects.
    EXPECT_EQ(key.WriteString(L"s", std::wstring(L"before\0after", 12)), ERROR_SUCCESS);
    // 14 characters and the NUL make 15 * 2 = 30 bytes, and the variable is stored by name.
    EXPECT_EQ(key.WriteExpandString(L"e", L"%SystemRoot%\\x"), ERROR_SUCCESS);
    EXPECT_EQ(key.WriteDword(L"d", 7), ERROR_SUCCESS);
    const BYTE raw[3] = {1, 2, 3};
    SetValue(L"New", L"b", REG_BINARY, raw, 3);
    // The literal's own closing NUL serves as the list's second terminator: a, NUL, b, NUL, NUL
    // are 5 characters, or 10 bytes.
    SetValue(L"New", L"m", REG_MULTI_SZ, L"a\0b\0", 10);
    struct Case {
        const wchar_t* name;
        bool exists;
        int kind;
        DWORD size;
    } cases[] = {
        {L"s", true, RegistryKey::KindString, 14}, // text up to the NUL, plus the NUL
        {L"e", true, RegistryKey::KindExpandString, 30}, {L"d", true, RegistryKey::KindDword, 4},
        {L"b", true, RegistryKey::KindBinary, 3},        {L"m", true, RegistryKey::KindOther, 10},
        {L"missing", false, RegistryKey::KindOther, 0},
    };
    for (const Case& c : cases) {
        // No row expects a size of 99, so the missing value proves that QueryValue sets the size
        // to 0 rather than leaving it alone.
        int kind = -1;
        DWORD size = 99;
        EXPECT_EQ(key.QueryValue(c.name, &kind, &size), c.exists) << ToUtf8(c.name);
        EXPECT_EQ(kind, c.kind) << ToUtf8(c.name);
        EXPECT_EQ(size, c.size) << ToUtf8(c.name);
    }
    EXPECT_EQ(key.ReadString(L"s"), L"before");
    EXPECT_EQ(key.ReadString(L"e"), L"") << "wrong kind";
    EXPECT_EQ(key.ReadExpandString(L"e"), L"%SystemRoot%\\x") << "not expanded";
    EXPECT_EQ(key.ReadExpandString(L"s"), L"");
    EXPECT_EQ(key.ReadDword(L"d"), 7u);
    // A wrong kind and a missing value both read as 0xFFFFFFFF, where the string reads give empty
    // text.
    EXPECT_EQ(key.ReadDword(L"s"), 0xFFFFFFFFu);
    EXPECT_EQ(key.ReadDword(L"missing"), 0xFFFFFFFFu);
    EXPECT_EQ(key.ReadString(L"missing"), L"");
}

// Reads must size themselves by the stored value: over 20000 characters are more than 40000 bytes.
TEST_F(Registry, StringsLongerThan16384BytesAreReadWhole)
{
    std::wstring path;
    for (int i = 0; path.size() < 20000; ++i)
        path += L"C:\\Program Files\\Tool" + std::to_wstring(i) + L"\\bin;";
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    ASSERT_TRUE(key.Open(Full(L""), true));
    ASSERT_EQ(key.WriteExpandString(L"Path", path), ERROR_SUCCESS);
    ASSERT_EQ(key.WriteString(L"Plain", path), ERROR_SUCCESS);
    // Exactly at the old buffer size, and a value stored without its final NUL.
    const std::wstring edge(8192, L'x');
    // 8192 * 2 = 16384 bytes, with nothing added for a NUL. ReadString must supply the end itself
    // and must not take the last x for a terminator.
    SetValue(L"", L"Edge", REG_SZ, edge.c_str(), static_cast<DWORD>(edge.size() * 2));
    DWORD size = 0;
    // QueryValue accepts a null pointer for the kind when only the size is wanted.
    ASSERT_TRUE(key.QueryValue(L"Path", nullptr, &size));
    ASSERT_GT(size, 16384u * 2);
    EXPECT_EQ(key.ReadExpandString(L"Path"), path);
    EXPECT_EQ(key.ReadString(L"Plain"), path);
    EXPECT_EQ(key.ReadString(L"Edge"), edge);
}

TEST_F(Registry, EnumeratesSubkeyAndValueNames)
{
    Create(L"K\\one");
    Create(L"K\\two");
    // The empty name is the key's default value, and its 2 bytes are just a NUL. It is listed
    // among the value names as an empty string.
    SetValue(L"K", L"", REG_SZ, L"", 2);
    SetValue(L"K", L"name", REG_SZ, L"v", 4);
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    EXPECT_TRUE(key.EnumSubkeyNames().empty()) << "nothing open";
    ASSERT_TRUE(key.Open(Full(L"K"), false));
    std::vector<std::wstring> subkeys = key.EnumSubkeyNames();
    std::vector<std::wstring> values = key.EnumValueNames();
    // The registry promises no order for enumerated names, so both lists are sorted before they
    // are compared.
    std::sort(subkeys.begin(), subkeys.end());
    std::sort(values.begin(), values.end());
    EXPECT_EQ(subkeys, (std::vector<std::wstring>{L"one", L"two"}));
    EXPECT_EQ(values, (std::vector<std::wstring>{L"", L"name"}));
}

// A default value with empty text counts as no value at all, but a named value counts even when
// its text is empty. A missing key gives false for both questions, so false alone does not prove
// that the key holds something.
TEST_F(Registry, HasNoValuesAndHasNoSubkeys)
{
    Create(L"none");
    SetValue(L"emptyDefault", L"", REG_SZ, L"", 2);
    SetValue(L"textDefault", L"", REG_SZ, L"x", 4);
    SetValue(L"named", L"n", REG_SZ, L"", 2);
    SetValue(L"two", L"", REG_SZ, L"", 2);
    SetValue(L"two", L"n", REG_SZ, L"", 2);
    Create(L"parent\\child");
    struct Case {
        const wchar_t* key;
        bool noValues;
        bool noSubkeys;
    } cases[] = {
        {L"none", true, true}, {L"emptyDefault", true, true}, {L"textDefault", false, true}, {L"named", false, true},
        {L"two", false, true}, {L"parent", true, false},      {L"missing", false, false},
    };
    for (const Case& c : cases) {
        // A fresh object has nothing open, so the full path is looked up from the root. Both
        // helpers must leave it closed again, or the second lookup would become relative to the
        // first.
        RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
        EXPECT_EQ(HasNoValues(key, Full(c.key)), c.noValues) << ToUtf8(c.key);
        EXPECT_EQ(HasNoSubkeys(key, Full(c.key)), c.noSubkeys) << ToUtf8(c.key);
        EXPECT_EQ(key.Key(), nullptr) << "closed again";
    }
}

TEST_F(Registry, OpenForReadFallsBackToQueryOnlyAndLowersAccess)
{
    // The value and the subkey are made while the key still has its ordinary rights; afterwards
    // neither could be added.
    SetValue(L"guarded", L"v", REG_SZ, L"text", 10);
    Create(L"guarded\\sub");
    // Everyone may query values and delete the key, nothing more.
    PSECURITY_DESCRIPTOR sd = nullptr;
    // The P flag shuts out inherited entries, which could otherwise grant more. 0x10001 is DELETE
    // (0x10000) plus KEY_QUERY_VALUE (0x1).
    ASSERT_TRUE(
        ConvertStringSecurityDescriptorToSecurityDescriptorW(L"D:P(A;;0x10001;;;WD)", SDDL_REVISION_1, &sd, nullptr));
    HKEY raw;
    // WRITE_DAC is all that replacing the access list takes. The handle is closed before the
    // checks, which open the key anew under the new rights.
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, Full(L"guarded").c_str(), 0, WRITE_DAC | kView32, &raw), ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
    RegCloseKey(raw);
    // The conversion allocates the descriptor with LocalAlloc, so the caller frees it this way.
    LocalFree(sd);

    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    ASSERT_FALSE(key.Open(Full(L"guarded"), false)) << "the key really is guarded";
    ASSERT_TRUE(key.OpenForRead(Full(L"guarded")));
    // The access drops to the mask that worked, so a caller can see that enumerating is no longer
    // possible.
    EXPECT_EQ(key.Access(), static_cast<REGSAM>(KEY_QUERY_VALUE));
    EXPECT_EQ(key.ReadString(L"v"), L"text");
    EXPECT_TRUE(key.EnumSubkeyNames().empty()) << "no right to enumerate";
    EXPECT_FALSE(HasNoValues(key, Full(L"guarded"))) << "values can still be queried";

    RegistryKey view64(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | kView64, true);
    EXPECT_FALSE(view64.OpenForRead(Full(L"guarded"))) << "not in the 64-bit view";
    // The lower masks are tried and fail too, yet the object keeps the access it was built with
    // and can be used for another key.
    EXPECT_EQ(view64.Access(), static_cast<REGSAM>(KEY_ALL_ACCESS | kView64)) << "unchanged on failure";
    // The subkey goes first because RegDeleteKeyExW refuses a key that still has subkeys. TearDown
    // could not do this: its tree removal opens with KEY_ALL_ACCESS, which the guarded key denies.
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Full(L"guarded\\sub").c_str(), kView32, 0);
    RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Full(L"guarded").c_str(), kView32, 0);
}

// Each key allows its own rights to everyone (always with DELETE, so that it can be
// removed again); OpenForRead takes the first mask the key grants.
TEST_F(Registry, OpenForReadTakesTheMostTheKeyAllows)
{
    // KEY_READ without the notify right. KEY_READ is 0x20019 and this is 0x20009; with DELETE
    // (0x10000) added they give the 0x30019 and 0x30009 of the first two rows.
    const REGSAM kMiddle = READ_CONTROL | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS;
    struct Case {
        const wchar_t* dacl;
        bool opens;
        // The first row keeps KEY_ALL_ACCESS although the key grants only reading, so after
        // OpenForRead this value does not tell what the open handle may do.
        REGSAM access; // afterwards
        bool enumerates;
    } cases[] = {
        {L"D:P(A;;0x30019;;;WD)", true, KEY_ALL_ACCESS, true}, // KEY_READ: access kept
        {L"D:P(A;;0x30009;;;WD)", true, kMiddle, true},        // no notify right
        {L"D:P(A;;0x10001;;;WD)", true, KEY_QUERY_VALUE, false},
        {L"D:P(A;;0x10000;;;WD)", false, KEY_ALL_ACCESS, false}, // nothing to read with
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each row needs a key of its own, since a key already restricted would refuse the next
        // row's setup.
        const std::wstring name = L"guarded" + std::to_wstring(n++);
        SCOPED_TRACE(ToUtf8(c.dacl));
        SetValue(name, L"v", REG_SZ, L"text", 10);
        Create(name + L"\\sub");
        PSECURITY_DESCRIPTOR sd = nullptr;
        ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorW(c.dacl, SDDL_REVISION_1, &sd, nullptr));
        HKEY raw;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, Full(name).c_str(), 0, WRITE_DAC | kView32, &raw), ERROR_SUCCESS);
        ASSERT_EQ(RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
        RegCloseKey(raw);
        LocalFree(sd);

        RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
        EXPECT_EQ(key.OpenForRead(Full(name)), c.opens);
        EXPECT_EQ(key.Access(), c.access);
        // A failed open must leave the object without a key; a successful one must also report the
        // full path and read the value, whichever mask was granted.
        if (c.opens) {
            EXPECT_EQ(key.Path(), Full(name));
            EXPECT_EQ(key.ReadString(L"v"), L"text");
            EXPECT_EQ(key.EnumSubkeyNames(),
                      c.enumerates ? std::vector<std::wstring>{L"sub"} : std::vector<std::wstring>{});
        } else {
            EXPECT_EQ(key.Key(), nullptr);
        }
        // The object lets go of the key before it is deleted, as a deleted key lingers until its
        // last handle is closed.
        key.Close();
        RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Full(name + L"\\sub").c_str(), kView32, 0);
        EXPECT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, Full(name).c_str(), kView32, 0), ERROR_SUCCESS);
    }
}

// The key exists in the 64-bit view only, so an open that lost the view bit on the way would miss
// it.
TEST_F(Registry, OpenForReadKeepsTheViewBits)
{
    Create(L"only64", kView64);
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | kView64, true);
    EXPECT_TRUE(key.OpenForRead(Full(L"only64")));
    EXPECT_EQ(key.Access(), static_cast<REGSAM>(KEY_ALL_ACCESS | kView64)) << "KEY_READ worked: access stays";
    RegistryKey plain(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    EXPECT_FALSE(plain.OpenForRead(Full(L"only64")));
    // This object still has a key open, hence the leading backslash to start from the root. The
    // plain one holds nothing after its failed open and needs none.
    EXPECT_TRUE(key.OpenHandle(L"\\" + Full(L"only64")));
    EXPECT_FALSE(plain.OpenHandle(Full(L"only64")));
}

// The system deletes only keys without subkeys, so T can vanish only after everything below it.
// The tree mixes depths, values and branches to exercise that order.
TEST_F(Registry, DeleteTreeRemovesNestedKeysDeepestFirst)
{
    Create(L"T\\a\\b\\c");
    Create(L"T\\a\\d");
    Create(L"T\\e");
    SetValue(L"T\\a\\b", L"v", REG_SZ, L"x", 4);
    // This is one subkey directly below T, while the next line makes two levels. If DeleteTree
    // turned the slash of an enumerated name into a backslash, it would go for the wrong key and T
    // would remain.
    Create(L"T\\slash/name"); // a '/' is part of a key name, not a separator
    Create(L"T\\slash\\name");
    Create(L"Sibling");
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    EXPECT_TRUE(key.DeleteTree(Full(L"T")));
    EXPECT_FALSE(ExistsIn(L"T", kView32));
    EXPECT_TRUE(ExistsIn(L"Sibling", kView32));
    EXPECT_FALSE(key.DeleteTree(Full(L"T"))) << "already gone";
}

// The path is resolved below the open key, as Open does it, and that key stays open and usable
// afterwards.
TEST_F(Registry, DeleteTreeRelativeToTheOpenKey)
{
    Create(L"R\\inner\\deep");
    RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    ASSERT_TRUE(key.Open(Full(L"R"), false));
    EXPECT_TRUE(key.DeleteTree(L"inner"));
    EXPECT_FALSE(ExistsIn(L"R\\inner", kView32));
    EXPECT_TRUE(ExistsIn(L"R", kView32));
    EXPECT_EQ(key.Path(), Full(L"R")) << "the open key is kept";
    EXPECT_EQ(key.EnumSubkeyNames().size(), 0u);
}

// DeleteTree takes the view from the access mask of its object. The object without a view bit acts
// like the 32-bit one, so both must report failure and leave the 64-bit key alone.
TEST_F(Registry, DeleteTreeWorksInTheViewOfItsAccess)
{
    Create(L"X64\\child", kView64);
    ASSERT_TRUE(ExistsIn(L"X64\\child", kView64));
    EXPECT_FALSE(ExistsIn(L"X64", kView32)) << "invisible to the 32-bit view";

    RegistryKey view32(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | kView32, true);
    EXPECT_FALSE(view32.DeleteTree(Full(L"X64")));
    RegistryKey plain(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
    EXPECT_FALSE(plain.DeleteTree(Full(L"X64")));
    EXPECT_TRUE(ExistsIn(L"X64\\child", kView64)) << "untouched without the 64-bit flag";

    RegistryKey view64(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS | kView64, true);
    EXPECT_TRUE(view64.DeleteTree(Full(L"X64")));
    EXPECT_FALSE(ExistsIn(L"X64", kView64));
}

TEST_F(Registry, BadPathsNeitherCrashNorTouchTheRoot)
{
    Create(L"Keep");
    // Paths of separators only may shrink to nothing, and an empty path would name the root or the
    // open key. The 300 letters exceed the 255 characters a key name may have.
    const std::wstring paths[] = {L"",
                                  L"\\",
                                  L"\\\\\\\\",
                                  L"/",
                                  L"////",
                                  std::wstring(300, L'k'),
                                  std::wstring(600, L'\\'),
                                  L"\\" + std::wstring(300, L'k')};
    for (const std::wstring& p : paths) {
        SCOPED_TRACE(ToUtf8(p.substr(0, 20)) + " length " + std::to_string(p.size()));
        RegistryKey key(HKEY_LOCAL_MACHINE, KEY_ALL_ACCESS, true);
        EXPECT_FALSE(key.DeleteTree(p));
        // Results are ignored because some of these paths may open the root itself; the calls only
        // have to return. One may leave a key open, so the next Open starts with a backslash.
        key.OpenForRead(p);
        key.Open(p, false);
        key.OpenHandle(p);
        HasNoValues(key, p);
        HasNoSubkeys(key, p);
        // With a key open, an empty relative path must not delete it either.
        ASSERT_TRUE(key.Open(L"\\" + Full(L"Keep"), false));
        EXPECT_FALSE(key.DeleteTree(p));
        EXPECT_TRUE(ExistsIn(L"Keep", kView32));
    }
    EXPECT_TRUE(ExistsIn(L"", kView32));
}
