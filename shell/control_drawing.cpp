// The drawing that takes its place from a control.

#include "platform/ui/window.h"
#include "shell/filmstrip.h"
#include "shell/panel_drawing.h"

// With a caption, the top edge drops by half the font's ascent: an ascent of 12 moves it down 6
// pixels. The bottom is not widened like the other sides because DrawGroove, at width 1, draws its
// lowest line on rect.bottom itself.
void DrawControlFrame(CDC& dc, const CWnd& dialog, int id, const ColorScheme& scheme)
{
    const CWnd& control = dialog.GetDlgItem(id);
    const bool hasCaption = control.GetKind() == ControlKind::GroupBox && !control.GetWindowText().empty();
    const int drop = hasCaption ? ANSI_VAR_FONT.GetAscent() / 2 : 0;
    const Rect rect = dialog.ScreenToClient(control.GetWindowRect());
    DrawGroove(dc, {rect.left - 1, rect.top + drop - 1, rect.right + 1, rect.bottom}, 1, scheme);
}

// The device context must be the parent's, since the control's rectangle is converted to the
// parent's client coordinates.
bool CFilmstrip::DrawFrameInControl(const CWnd& parent, CDC& dc, const CWnd& control, Align align,
                                    int frame) const
{
    return DrawFrame(dc, parent.ScreenToClient(control.GetWindowRect()), align, frame);
}
