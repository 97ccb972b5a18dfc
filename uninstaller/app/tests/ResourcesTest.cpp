// The resources of the built Uninstall.exe, read back through the Windows API.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "PathHelpers.h"

namespace {

class UninstallExe : public ::testing::Test {
protected:
    void SetUp() override
    {
        path_ = ExecutableFolder() + L"Uninstall.exe";
        module_ = LoadLibraryExW(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(module_, nullptr);
    }
    void TearDown() override
    {
        if (module_)
            FreeLibrary(module_);
    }
    std::string Resource(LPCWSTR type, LPCWSTR name)
    {
        HRSRC found = FindResourceW(module_, name, type);
        if (!found)
            return std::string();
        HGLOBAL loaded = LoadResource(module_, found);
        return std::string(static_cast<const char*>(LockResource(loaded)), SizeofResource(module_, found));
    }
    std::wstring path_;
    HMODULE module_ = nullptr;
};

} // namespace

TEST_F(UninstallExe, ManifestAsksForAdministratorAndCommonControls6)
{
    const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    ASSERT_FALSE(manifest.empty());
    for (const char* needle :
         {"level=\"requireAdministrator\"", "uiAccess=\"false\"", "Microsoft.Windows.Common-Controls",
          "version=\"6.0.0.0\"", "processorArchitecture=\"x86\""})
        EXPECT_NE(manifest.find(needle), std::string::npos) << needle;
}

TEST_F(UninstallExe, ManifestDeclaresPerMonitorV2DpiAwarenessWithSystemAwarenessBeforeIt)
{
    const std::string manifest = Resource(RT_MANIFEST, MAKEINTRESOURCEW(1));
    // Windows before 10 1607 read only dpiAware (system aware); later ones take the
    // first value of dpiAwareness they know.
    for (const char* needle :
         {"<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true</dpiAware>",
          "<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2, System"
          "</dpiAwareness>"})
        EXPECT_NE(manifest.find(needle), std::string::npos) << needle;
}

TEST_F(UninstallExe, IconGroup107LoadsAsAnIcon)
{
    EXPECT_FALSE(Resource(RT_GROUP_ICON, MAKEINTRESOURCEW(107)).empty());
    HICON icon = static_cast<HICON>(LoadImageW(module_, MAKEINTRESOURCEW(107), IMAGE_ICON, 32, 32, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info = {};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

TEST_F(UninstallExe, VersionIs2_0_0_37)
{
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path_.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<BYTE> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path_.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(0, 2));
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(37, 0));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(0, 2));
    EXPECT_EQ(fixed->dwProductVersionLS, MAKELONG(37, 0));
}
