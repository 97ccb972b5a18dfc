#pragma once
// Recognises "-silent", "/silent" and "/quiet" (whole arguments, any letter case).
// Once set, the silent flag stays set.
#include <memory>
#include <string>

#include "IUninstallCmdParse.h"

class OvUninstallCmdParse : public IUninstallCmdParse {
public:
    static std::shared_ptr<IUninstallCmdParse> Instance();

    bool IsSilent() const override;
    void Parse(const std::wstring& commandLine) override;

private:
    bool silent_ = false;
};
