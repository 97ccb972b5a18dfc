#include "OvSkinWindow.h"

#include "IUninstallModel.h"
#include "OvUninstallModel.h"

OvSkinWindow::OvSkinWindow(const wchar_t* className, const wchar_t* skinFile, const IUninstallModel* model, UINT iconId)
    : className_(className), skinFile_(skinFile), model_(model), iconId_(iconId)
{}

std::wstring OvSkinWindow::GetZIPFileName() const
{
    // Asked anew by each window: the first one may be what creates the model.
    const IUninstallModel* model = model_ ? model_ : OvUninstallModel::Instance();
    return model->GetResourceArchiveName();
}

void OvSkinWindow::RemoveMaximizeBox()
{
    if (!m_hWnd)
        return;
    const LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, style & ~static_cast<LONG_PTR>(WS_MAXIMIZEBOX));
}
