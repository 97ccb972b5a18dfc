#pragma once
#include <functional>
#include <string>

#include "SkinXmlNode.h"

class CControlUI;
class CPaintManagerUI;

// Turns a parsed skin document into the window's settings, fonts, language strings
// and controls. The document's root is a Window element; see SKIN-FORMAT.txt.
class SkinBuilder {
public:
    using ControlFactory = std::function<CControlUI*(const std::wstring& className)>;

    explicit SkinBuilder(ControlFactory customControls) : customControls_(std::move(customControls)) {}

    // The root control (owned by the caller), or none with error set. Window settings
    // and fonts go to manager; MultiLanguage strings to the shared table.
    CControlUI* Build(const SkinXmlNode& window, CPaintManagerUI& manager, std::wstring& error);

private:
    CControlUI* BuildControl(const SkinXmlNode& node, std::wstring& error);
    CControlUI* CreateByName(const std::wstring& name);

    ControlFactory customControls_;
};
