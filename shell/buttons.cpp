/*
 * Passes the state of the panel's two kinds of button to the painting routines. Bind comes before
 * any drawing, as it attaches the object to its dialog control and sets what is drawn.
 */
#include "shell/buttons.h"

#include "shell/images.h"

void CPlayerButton::Bind(CWnd& panel, int id, Glyph glyph, int sizeId)
{
    SubclassDlgItem(id, panel);
    m_glyph = glyph;
    m_sizeId = sizeId;
}

void CPlayerButton::DrawItem(const DrawItemStruct& item)
{
    ButtonMode mode = item.focused ? ButtonMode::Focused : ButtonMode::Normal;
    if (item.disabled) {
        mode = ButtonMode::Disabled;
    } else if (item.selectionChanged) {
        // Changes only when the selection does, so a repaint for focus leaves it as it was. A
        // release draws Focused, not Normal.
        m_pressed = item.selected;
        mode = m_pressed ? ButtonMode::Pressed : ButtonMode::Focused;
    }
    PAINTPLAYERBUTTON(item.dc, m_glyph, mode, m_sizeId);
}

void CLedCheckButton::Bind(CWnd& panel, int id, int label, LampSize size)
{
    SubclassDlgItem(id, panel);
    SetCursor(kHandCursor);
    m_label = label;
    m_size = size;
}

void CLedCheckButton::SetCheck(bool on, bool focus)
{
    m_on = on;
    CClientDC dc(*this);
    Paint(dc, focus);
}

void CLedCheckButton::DrawItem(const DrawItemStruct& item)
{
    Paint(item.dc, item.selectionChanged || item.focused);
}

void CLedCheckButton::Paint(CDC& dc, bool focus) const
{
    const bool enabled = IsWindowEnabled();
    // Disabled outranks m_on, which is kept and shows again once the button is enabled.
    const LampState state = !enabled ? LampState::Disabled : m_on ? LampState::On : LampState::Off;
    PAINTLEDCHKBUTTON(dc, GetClientRect(), m_size, m_label, state, focus && enabled);
}
