#pragma once
// What every window of the uninstaller shares: it is built from one skin document of
// the product's resource archive (the model names it) and carries the program's
// icon. A window gives its class name, its skin file and, when it is not the
// default, the icon; the rest (hit-testing, initialisation, keys) is its own.
#include <string>

#include "WindowImplBase.h"

class IUninstallModel;

class OvSkinWindow : public WindowImplBase {
public:
    // The program's icon group.
    static const UINT kIconId = 107;

    // The archive is the one `model` names, or, without a model, the one the
    // process-wide model names when the window is created.
    OvSkinWindow(const wchar_t* className, const wchar_t* skinFile, const IUninstallModel* model = nullptr,
                 UINT iconId = kIconId);

    const wchar_t* GetWindowClassName() const override { return className_; }
    UINT GetIconResourceId() const override { return iconId_; }

protected:
    std::wstring GetSkinFolder() override { return std::wstring(); }
    std::wstring GetSkinFile() override { return skinFile_; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIP; }
    std::wstring GetZIPFileName() const override;

    void RemoveMaximizeBox();

private:
    const wchar_t* className_;
    const wchar_t* skinFile_;
    const IUninstallModel* model_;
    UINT iconId_;
};
