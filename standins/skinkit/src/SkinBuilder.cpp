#include "SkinBuilder.h"

#include <memory>

#include "CButtonUI.h"
#include "CCaptionUI.h"
#include "CCheckBoxUI.h"
#include "CContainerUI.h"
#include "CHorizontalLayoutUI.h"
#include "CLabelUI.h"
#include "COptionUI.h"
#include "CPaintManagerUI.h"
#include "CProgressUI.h"
#include "CTreeNodeUI.h"
#include "CTreeViewUI.h"
#include "CVerticalLayoutUI.h"
#include "SkinValues.h"

CControlUI* SkinBuilder::CreateByName(const std::wstring& name)
{
    if (name == L"Control")
        return new CControlUI();
    if (name == L"Label" || name == L"Text")
        return new CLabelUI();
    if (name == L"Caption")
        return new CCaptionUI();
    if (name == L"Button")
        return new CButtonUI();
    if (name == L"Option")
        return new COptionUI();
    if (name == L"CheckBox")
        return new CCheckBoxUI();
    if (name == L"Progress")
        return new CProgressUI();
    if (name == L"Container")
        return new CContainerUI();
    if (name == L"VerticalLayout")
        return new CVerticalLayoutUI();
    if (name == L"HorizontalLayout")
        return new CHorizontalLayoutUI();
    if (name == L"TreeView")
        return new CTreeViewUI();
    if (name == L"TreeNode")
        return new CTreeNodeUI();
    return customControls_ ? customControls_(name) : nullptr;
}

CControlUI* SkinBuilder::Build(const SkinXmlNode& window, CPaintManagerUI& manager, std::wstring& error)
{
    if (window.name != L"Window") {
        error = L"the document's root element is <" + window.name + L">, not <Window>";
        return nullptr;
    }
    for (const auto& attribute : window.attributes) {
        SIZE size;
        RECT rc;
        const std::wstring& name = attribute.first;
        const std::wstring& value = attribute.second;
        bool ok = true;
        if (name == L"size") {
            if ((ok = SkinValues::ParseSize(value, size)))
                manager.SetInitSize(size.cx, size.cy);
        } else if (name == L"mininfo") {
            if ((ok = SkinValues::ParseSize(value, size)))
                manager.SetMinInfo(size.cx, size.cy);
        } else if (name == L"caption") {
            if ((ok = SkinValues::ParseRect(value, rc)))
                manager.SetCaptionRect(rc);
        } else if (name == L"sizebox") {
            if ((ok = SkinValues::ParseRect(value, rc)))
                manager.SetSizeBox(rc);
        }
        if (!ok) {
            error = L"the Window's " + name + L" \"" + value + L"\" cannot be read";
            return nullptr;
        }
    }
    std::unique_ptr<CControlUI> root;
    for (const auto& child : window.children) {
        const SkinXmlNode& node = *child;
        if (node.name == L"Font") {
            const std::wstring* face = node.Attribute(L"name");
            const std::wstring* sizeText = node.Attribute(L"size");
            int size = 12;
            if (!face || (sizeText && !SkinValues::ParseInt(*sizeText, size))) {
                error = L"a Font element needs a name and a numeric size";
                return nullptr;
            }
            auto flag = [&node](const wchar_t* attribute) {
                bool value = false;
                const std::wstring* text = node.Attribute(attribute);
                return text && SkinValues::ParseBool(*text, value) && value;
            };
            manager.AddFont(*face, size, flag(L"bold"), flag(L"underline"), flag(L"italic"), flag(L"default"));
        } else if (node.name == L"MultiLanguage") {
            const std::wstring* idText = node.Attribute(L"id");
            const std::wstring* value = node.Attribute(L"value");
            int id = 0;
            if (!idText || !value || !SkinValues::ParseInt(*idText, id)) {
                error = L"a MultiLanguage element needs a decimal id and a value";
                return nullptr;
            }
            CPaintManagerUI::AddMultiLanguageString(id, *value);
        } else {
            if (root) {
                error = L"the Window holds a second root control <" + node.name + L">";
                return nullptr;
            }
            root.reset(BuildControl(node, error));
            if (!root)
                return nullptr;
        }
    }
    if (!root) {
        error = L"the Window holds no control";
        return nullptr;
    }
    return root.release();
}

CControlUI* SkinBuilder::BuildControl(const SkinXmlNode& node, std::wstring& error)
{
    std::unique_ptr<CControlUI> control(CreateByName(node.name));
    if (!control) {
        error = L"unknown control <" + node.name + L">";
        return nullptr;
    }
    for (const auto& attribute : node.attributes)
        control->SetAttribute(attribute.first, attribute.second);
    if (node.children.empty())
        return control.release();
    auto* container = dynamic_cast<CContainerUI*>(control.get());
    if (!container) {
        error = L"<" + node.name + L"> cannot hold controls";
        return nullptr;
    }
    for (const auto& child : node.children) {
        CControlUI* item = BuildControl(*child, error);
        if (!item)
            return nullptr;
        if (!container->Add(item)) {
            delete item;
            error = L"<" + node.name + L"> cannot hold <" + child->name + L">";
            return nullptr;
        }
    }
    return control.release();
}
