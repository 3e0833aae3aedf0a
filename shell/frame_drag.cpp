// The panel has no caption: it is dragged by its background, under an outline.

#include "platform/ui/message_loop.h"
#include "platform/ui/screen.h"
#include "shell/player_frame.h"

#include <utility>

void CPlayerFrame::OnLButtonDown(const Message& press)
{
    if (IsIconic())
        return;
    const Point cursor = ClientToScreen(press.point);
    // A drag that began with SC_MOVE has no button to release, and ends with a press.
    if (m_dragging) {
        EndDrag();
        MoveWindow(DropPoint(cursor));
        return;
    }

    SetCapture();
    std::optional<Message> move, release;
    DrainQueue([&](const Message& waiting) {
        if (waiting.id == WM_MOUSEMOVE)
            move = waiting;
        else if (waiting.id == WM_LBUTTONUP)
            release = waiting;
        return waiting.id != WM_MOUSEMOVE && waiting.id != WM_LBUTTONUP && waiting.id != WM_LBUTTONDOWN;
    });
    // What was waiting may have closed or hidden the window, or opened a dialog.
    if (GetCapture() == this) {
        m_dragging = true;
        m_grabPoint = press.point;
        DrawTrackFrame(cursor);
    }
    for (const auto& kept : {move, release})
        if (kept)
            DispatchMessage(*kept);
}

void CPlayerFrame::OnMove()
{
    OnLButtonDown({.point = ScreenToClient(GetCursorPos())});
}

void CPlayerFrame::OnMouseMove(const Message& move)
{
    if (m_dragging)
        DrawTrackFrame(ClientToScreen(move.point));
}

void CPlayerFrame::DrawTrackFrame(Point cursor)
{
    DrawOutline(Rect::At(DropPoint(cursor), GetWindowRect().GetSize()));
}

void CPlayerFrame::DrawOutline(Rect rect)
{
    EraseOutline();
    m_outline = rect;
    InvertScreenFrame(rect);
}

void CPlayerFrame::EraseOutline()
{
    if (const auto shown = std::exchange(m_outline, std::nullopt))
        InvertScreenFrame(*shown);
}

void CPlayerFrame::EndDrag()
{
    m_dragging = false;
    ReleaseCapture();
    EraseOutline();
}
