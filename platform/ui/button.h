#pragma once

#include "platform/ui/window.h"

struct DrawItemStruct {
    CDC& dc;
    Rect rect;
    // The button has just gone down or up, or is down.
    bool selectionChanged;
    bool selected;
    bool disabled;
    bool focused;
};

// A push button, radio button or check box, or an owner-drawn button, which paints itself in
// DrawItem and sends its parent WM_DRAWITEM when it goes down or up.
class CButton : public CWnd {
public:
    // Checking a radio button clears the others of its group.
    void SetChecked(bool checked);
    bool IsChecked() const;
    // As a click by the user.
    void Click();

    void OnMnemonic() override;
    void OnCreate() override;

protected:
    virtual void DrawItem(const DrawItemStruct&) {}
    Reply DefWindowProc(const Message& message) override;
    void OnTextChanged() override;

private:
    void HandleOwnerDrawn(const Message& message);
    void SetDown(bool down);
    void Release(bool click);
    void Draw(CDC& dc, bool selectionChanged);

    bool m_down = false;
};
