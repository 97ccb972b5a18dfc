#pragma once
#include "CControlUI.h"

class CContainerUI;

// The vertical scroll bar of a container: a track with a thumb whose length shows
// the visible share of the content. Dragging the thumb, clicking the track (a page)
// and the mouse wheel over the container move the content.
class CScrollBarUI : public CControlUI {
public:
    const wchar_t* GetClass() const override;
    void SetAttribute(const std::wstring& name, const std::wstring& value) override;
    void DoEvent(TEventUI& event) override;

    void SetOwner(CContainerUI* owner) { owner_ = owner; }
    int GetScrollRange() const { return range_; }
    void SetScrollRange(int range);
    int GetScrollPos() const { return scrollPos_; }
    // Kept within [0, range]; moves the owner's content.
    void SetScrollPos(int pos);
    int GetLineSize() const { return Scaled(lineSize_); }
    RECT GetThumbRect() const;
    void SetThumbColor(DWORD argb) { thumbColor_ = argb; }

protected:
    void PaintStatusImage(HDC hdc) override;

    CContainerUI* owner_ = nullptr;
    int range_ = 0;
    int scrollPos_ = 0;
    int lineSize_ = 24;
    DWORD thumbColor_ = 0xFFB4B4B4;
    bool dragging_ = false;
    int dragStartY_ = 0;
    int dragStartPos_ = 0;
};
