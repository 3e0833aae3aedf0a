// What dragging, minimizing, closing and activating a player do to the column of stacked players.

#include "shell/remote_player.h"

void CRemotePlayer::OnLButtonDown(const Message& press)
{
    // The outline is the column as it was last laid out. Activation sees to that, but this player
    // may have been active since before the column was formed or moved.
    if (!IsDragging() && IncModalDialog(0) == 0)
        Call<decltype(ARRANGEPLAYER)>("ArrangePlayer");
    // AbandonDrag sends the matching true, whichever way the drag ends.
    Call<decltype(SENDREFRESHMESSAGE)>("SendRefreshMessage", false);
    CPlayerFrame::OnLButtonDown(press);
}

void CRemotePlayer::DrawTrackFrame(Point cursor)
{
    // Stays 0 when the player is dragged alone, so that OnLButtonUp then uses the drop point as it
    // is.
    m_stackOffset = 0;
    Rect column;
    if (!Call<decltype(GETTRACKERRECT)>("GetTrackerRect", &column))
        return CPlayerFrame::DrawTrackFrame(cursor);
    if (column.left == kNone)
        return AbandonDrag();
    // With the player's top at 300 and the column's at 100 the offset is 200. The outline is drawn
    // 200 above the player's drop point, and OnLButtonUp subtracts the same 200 to get the
    // column's corner.
    m_stackOffset = GetWindowRect().top - column.top;
    DrawOutline(Rect::At(DropPoint(cursor) - Point{0, m_stackOffset}, column.GetSize()));
}

void CRemotePlayer::AbandonDrag()
{
    EndDrag();
    Call<decltype(SENDREFRESHMESSAGE)>("SendRefreshMessage", true);
}

void CRemotePlayer::OnLButtonUp(const Message& release)
{
    if (IsDragging()) {
        const Point corner = DropPoint(ClientToScreen(release.point));
        if (!Call<decltype(ARRANGEPLAYERFROMPLAYER)>("ArrangePlayerFromPlayer", corner.x,
                                                     corner.y - m_stackOffset))
            MoveWindow(corner);
    }
    // Needed even if no drag was under way, because OnLButtonDown sends its false on every press.
    AbandonDrag();
}

void CRemotePlayer::OnKeyMenu(const Message& command)
{
    // For SC_KEYMENU lParam holds the key pressed with Alt, so this is Alt+Space.
    if (!IsIconic() && command.lParam == VK_SPACE)
        OnMenuButton();
}

void CRemotePlayer::OnCloseCommand()
{
    // With a popup open, closing only restores the window.
    if (&GetLastActivePopup() != this)
        ShowWindow(SW_RESTORE);
    else if (Call<decltype(ISREMOTEON)>("IsRemoteOn"))
        LeaveColumn(SW_HIDE);
    else
        ClosePlayer();
}

void CRemotePlayer::LeaveColumn(ShowCommand how)
{
    // Read before ShowWindow, since hiding or minimizing changes the window's place. Only when the
    // top player leaves is its corner passed on, to lay out the rest from there.
    const Rect window = GetWindowRect();
    const bool wasTop = IsStackTop(window);
    ShowWindow(how);
    RestackAfterHide(wasTop ? std::optional(window.TopLeft()) : std::nullopt);
}

bool CRemotePlayer::IsStackTop(Rect window) const
{
    return Call<decltype(ISTOPOFSTACK)>("IsTopOfStack", window.top);
}

void CRemotePlayer::RestackAfterHide(std::optional<Point> corner) const
{
    // Off and on again collects the order afresh.
    Call<decltype(GETPLAYERORDER)>("GetPlayerOrder");
    Call<decltype(GETPLAYERORDER)>("GetPlayerOrder");
    if (corner)
        Call<decltype(ARRANGEPLAYERFROMPLAYER)>("ArrangePlayerFromPlayer", corner->x, corner->y);
    else
        Call<decltype(ARRANGEPLAYER)>("ArrangePlayer");
}

bool CRemotePlayer::PopUpOpenDialog() const
{
    return IncModalDialog(0) != 0 && Call<decltype(POPUPMODALDLG)>("PopupModalDlg");
}

void CRemotePlayer::Activate()
{
    // A player already on screen keeps its place; only it or its dialog is raised.
    if (IsWindowVisible() && !IsIconic()) {
        if (!PopUpOpenDialog())
            GetLastActivePopup().BringWindowToTop();
        return;
    }
    Point place;
    // The place is asked for and taken before the window shows, so it doesn't appear elsewhere
    // first. The column is arranged once the player is visible.
    const bool joinsColumn = Call<decltype(GETPLAYERPOS)>("GetPlayerPos", this, &place);
    if (joinsColumn)
        MoveWindow(place);
    ShowWindow(SW_RESTORE);
    BringWindowToTop();
    if (joinsColumn)
        Call<decltype(ARRANGEPLAYER)>("ArrangePlayer");
    PopUpOpenDialog();
}

void CRemotePlayer::OnWindowActivate(const Message& message)
{
    // A wParam of 0 is WA_INACTIVE: the window is losing activation.
    if (message.wParam == 0 || IsIconic())
        return;
    if (IncModalDialog(0) != 0)
        PopUpOpenDialog();
    else
        Call<decltype(ARRANGEPLAYER)>("ArrangePlayer");
}
