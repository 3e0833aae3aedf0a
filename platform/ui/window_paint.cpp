/*
 * Collects the areas of windows that need repainting and repaints them in one pass. InvalidateRect
 * gathers an area in the window's state; PaintWindows later hands it down to the controls and
 * sends WM_PAINT, parent first. Handlers draw through device contexts on the surface of the
 * top-level window, whose widget is asked to show the result when the context ends.
 */
#include "platform/ui/loop.h"
#include "platform/ui/toolkit.h"
#include "platform/ui/window_state.h"

#include <QCoreApplication>

#include <thread>

namespace {

void Paint(WindowState& state)
{
    // Emptied before the handler runs, so that what the handler invalidates is kept for the next
    // pass.
    state.painting = std::exchange(state.invalid, {});
    if (state.painting.IsEmpty() || !state.visible)
        return;
    if (!state.parent)
        CPaintDC(*state.object).FillRect(state.painting, COLOR_BTNFACE);
    state.object->SendMessage(WM_PAINT);
}

// In the top-level window; nothing of a hidden control can be drawn on.
Rect DrawableArea(const CWnd& window, Rect clip)
{
    const WindowState& state = window.State();
    if (!window.IsWindow() || (state.parent && !state.visible))
        return {};
    // A control at (10, 20) with a border of 2 has its origin at (12, 22), where its client point
    // (0, 0) lands.
    return clip.Intersected(window.GetClientRect()).Offset(state.Origin());
}

} // namespace

void ui::PaintWindows()
{
    for (const WindowHandle handle : GetTopLevelWindows()) {
        // Looked up afresh, since a handler run for an earlier window may have destroyed this one.
        WindowState* const state = FindState(handle);
        if (!state || !state->visible || state->minimized)
            continue;
        // Controls are painted over their parent.
        for (WindowState* control : state->children)
            if (!state->invalid.IsEmpty())
                control->object->InvalidateRect(state->invalid.Offset(-control->Origin()));
        // Comes after the loop above because it empties the area which that loop reads.
        Paint(*state);
        for (WindowState* control : state->children)
            Paint(*control);
    }
}

void CWnd::InvalidateRect(Rect rect)
{
    const bool drawnByToolkit = m_state->parent && m_state->widget;
    rect = rect.Intersected(GetClientRect());
    if (!drawnByToolkit && !rect.IsEmpty())
        m_state->invalid = m_state->invalid.United(rect);
}

CClientDC::CClientDC(const CWnd& window) : CClientDC(window, window.GetClientRect()) {}

CClientDC::CClientDC(const CWnd& window, Rect clip)
    : CDC(window.State().TopLevel().surface, window.State().Origin(), DrawableArea(window, clip)),
      m_window(window), m_area(DrawableArea(window, clip))
{
}

CClientDC::~CClientDC()
{
    if (m_window.IsWindow() && !m_area.IsEmpty())
        m_window.State().TopLevel().widget->update(ui::ToQt(m_area));
}

void CClientDC::Present(std::chrono::milliseconds hold)
{
    const WindowState& top = m_window.State().TopLevel();
    if (!m_window.IsWindowVisible() || top.minimized)
        return;
    top.widget->update(ui::ToQt(m_area));
    // An update only queues a request; delivering it here puts the drawing on the widget before
    // the hold begins.
    QCoreApplication::sendPostedEvents(top.widget, QEvent::UpdateRequest);
    if (ui::LoopDriver* driver = ui::GetLoopDriver())
        driver->Hold(hold);
    else
        std::this_thread::sleep_for(hold);
}

CPaintDC::CPaintDC(const CWnd& window) : CClientDC(window, window.State().painting) {}
