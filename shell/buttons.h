#pragma once

#include "painting/qvrcc.h"
#include "platform/ui/button.h"

// A push button of the panel, with a glyph.
class CPlayerButton : public CButton {
public:
    void Bind(CWnd& panel, int id, Glyph glyph, int sizeId);
    // Held down by the user.
    bool IsPressed() const { return m_pressed; }

private:
    void DrawItem(const DrawItemStruct& item) override;

    bool m_pressed = false;
    Glyph m_glyph = Glyph::None;
    int m_sizeId = kNoButtonSize;
};

// An on/off button drawn as a lamp. Its owner switches it.
class CLedCheckButton : public CButton {
public:
    void Bind(CWnd& panel, int id, int label, LampSize size);
    bool IsOn() const { return m_on; }
    // Repaints at once, with or without the focus mark.
    void SetCheck(bool on, bool focus);
    void Toggle() { SetCheck(!m_on, true); }

private:
    void DrawItem(const DrawItemStruct& item) override;
    void Paint(CDC& dc, bool focus) const;

    int m_label = 0;
    LampSize m_size = LampSize::Small;
    bool m_on = false;
};
