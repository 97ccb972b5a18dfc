// Shows one window skin of a resource archive with sample content, for the GUI
// test's screenshots and for a look at a skin while it is being drawn:
//
//   skin_probe.exe ARCHIVE SKIN
//
// The main window's tree gets a few components in the three check states, the
// progress window a status line at 40 percent. Esc closes the window (exit code 0);
// 1 is the toolkit's own error exit, 64 wrong usage.
#include <windows.h>

#include <objbase.h>

#include <string>

#include "PathHelpers.h"
#include "UIlib.h"

namespace {

const int kUsage = 64;

// The value goes in before the doubled percent signs are halved, so a doubled sign inside
// `parameter` shrinks as well. A string the table lacks counts as empty, and a template without
// "%s" drops the value.
std::wstring Text(int id, const std::wstring& parameter)
{
    const wchar_t* text = CPaintManagerUI::GetMultiLanguageString(id);
    std::wstring result = text ? text : L"";
    const size_t at = result.find(L"%s");
    if (at != std::wstring::npos)
        result.replace(at, 2, parameter);
    // Searching on from percent + 1 steps over the sign just kept, so the signs pair off: "%%%%"
    // becomes "%%%", then "%%", and stops there.
    for (size_t percent = result.find(L"%%"); percent != std::wstring::npos; percent = result.find(L"%%", percent + 1))
        result.erase(percent, 1);
    return result;
}

// The progress window's percentage: the sign after the number unless the text has it.
std::wstring Percent(const std::wstring& number)
{
    const wchar_t* text = CPaintManagerUI::GetMultiLanguageString(50);
    // Tested on the raw template, because Text has already halved the doubled signs. "%s%%" gives
    // "40%" from Text alone, "%s" gives "40" and gets its sign here, and a missing string leaves
    // just "%".
    const bool placed = text && std::wstring(text).find(L"%%") != std::wstring::npos;
    return Text(50, number) + (placed ? L"" : L"%");
}

class SkinProbeWindow : public WindowImplBase {
public:
    SkinProbeWindow(std::wstring archive, std::wstring skin) : archive_(std::move(archive)), skin_(std::move(skin)) {}

    const wchar_t* GetWindowClassName() const override { return L"SkinProbe"; }
    std::wstring GetSkinFolder() override { return L""; }
    std::wstring GetSkinFile() override { return skin_; }
    UILIB_RESOURCETYPE GetResourceType() const override { return UILIB_ZIP; }
    std::wstring GetZIPFileName() const override { return archive_; }
    LRESULT ResponseDefaultKeyEvent(WPARAM key) override
    {
        if (key != VK_ESCAPE)
            return FALSE;
        Close(0);
        return TRUE;
    }
    LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) override
    {
        // Ends the MessageLoop in wmain however the window was closed, not just by Esc. With
        // handled set to FALSE the toolkit still does its own work for the message.
        PostQuitMessage(0);
        handled = FALSE;
        return 0;
    }

    // Each control is looked up by name and skipped when absent, so the same code fills whichever
    // skin was loaded.
    void InitWindow() override
    {
        if (auto* tree = m_PaintManager.FindControlAs<CTreeViewUI>(L"TreeViewUI"))
            FillTree(tree);
        if (auto* all = m_PaintManager.FindControlAs<CCheckBoxUI>(L"OptionSelAll"))
            all->SetCheck(false, false);
        if (auto* status = m_PaintManager.FindControl(L"LabelUninstallText"))
            status->SetText(Text(49, L"Estimating"));
        if (auto* percent = m_PaintManager.FindControl(L"LabelUninstallPercent"))
            percent->SetText(Percent(L"40"));
        if (auto* progress = m_PaintManager.FindControlAs<CProgressUI>(L"Progress"))
            progress->SetValue(40);
        if (auto* back = m_PaintManager.FindControl(L"OvUninstallProcessBack"))
            back->SetAttribute(L"bkimage", L"cost2.png");
    }

private:
    static std::wstring CheckAttribute(const wchar_t* image)
    {
        // The same picture for the normal and the selected look shows the wanted state whatever
        // the box's real check state is.
        const std::wstring file = std::wstring(L"file='") + image + L"'";
        return L"padding=\"2,1,5,0\" width=\"15\" height=\"15\" normalimage=\"" + file + L"\" selectedimage=\"" + file
               + L"\" ";
    }

    // The node comes from new and nothing here deletes it, so the caller has to add it to another
    // node or to the tree.
    static CTreeNodeUI* Node(const wchar_t* text, const wchar_t* image)
    {
        auto* node = new CTreeNodeUI();
        node->GetItemButton()->SetFont(1);
        node->SetMinWidth(425);
        node->SetItemText(text);
        node->SetAttribute(L"checkboxattr", CheckAttribute(image));
        return node;
    }

    static void Folder(CTreeNodeUI* node)
    {
        // Each picture file holds two 16 by 16 images side by side: 0,0,16,16 is the left one,
        // 16,0,32,16 the right one for the mouse resting on it.
        node->SetAttribute(L"folderattr", L"padding=\"2,1,2,0\" width=\"16\" height=\"16\" "
                                          L"normalimage=\" file='treeview_b.png' source='0,0,16,16'\" "
                                          L"hotimage=\" file='treeview_b.png' source='16,0,32,16' \" "
                                          L"selectedimage=\" file='treeview_a.png' source='0,0,16,16' \" "
                                          L"selectedhotimage=\" file='treeview_a.png' source='16,0,32,16' \" ");
    }

    static void FillTree(CTreeViewUI* tree)
    {
        // The pictures are chosen by hand to agree with each other: the product is half checked
        // because one of its two children is checked, the shared folder checked because its only
        // child is.
        CTreeNodeUI* product = Node(L"Brelmont Cost 2026", L"blue_halfChecked.png");
        CTreeNodeUI* estimating = Node(L"Estimating", L"blue_checked.png");
        CTreeNodeUI* reports = Node(L"Reports", L"blue_unchecked.png");
        CTreeNodeUI* shared = Node(L"Shared data libraries", L"blue_checked.png");
        CTreeNodeUI* kvbase = Node(L"kvbase", L"blue_checked.png");
        product->Add(estimating);
        product->Add(reports);
        shared->Add(kvbase);
        Folder(product);
        Folder(shared);
        tree->Add(product);
        tree->Add(shared);
        // Collapsed once it is in the tree, so kvbase stays hidden until the folder is opened.
        tree->SetItemExpand(false, shared);
        for (int i = 1; i <= 12; ++i)
            tree->Add(Node((L"Template library " + std::to_wstring(i)).c_str(), L"blue_unchecked.png"));
    }

    std::wstring archive_;
    std::wstring skin_;
};

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3)
        return kUsage;
    // As the program: COM first, so that screen readers can be given the windows.
    CoInitialize(nullptr);
    CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    CPaintManagerUI::SetResourcePath(ExecutableFolder());
    SkinProbeWindow window(argv[1], argv[2]);
    // The skin name doubles as the window title. A window that cannot be created also ends with
    // 64.
    if (!window.Create(nullptr, argv[2], WS_VISIBLE | WS_OVERLAPPEDWINDOW, WS_EX_APPWINDOW | WS_EX_STATICEDGE))
        return kUsage;
    window.CenterWindow();
    CPaintManagerUI::MessageLoop();
    CPaintManagerUI::RemoveAllMultiLanguageString();
    CPaintManagerUI::Term();
    return 0;
}
