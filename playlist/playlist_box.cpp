/*
 * Shows a playlist's entries as lines of a list box and passes the user's edits on to that
 * playlist. A line's index is also its entry's index, so edits either change both sides alike or
 * change the playlist and refill the box. A drag starts with a press of the right button, follows
 * mouse moves and timer ticks that update the gap in m_drag, and ends in a move on release.
 * EndDrag is the one place that clears that state, whatever ended the drag.
 */
#include "playlist/playlist_box.h"

#include "platform/base/text.h"

#include <utility>

namespace {

constexpr int kTitleTabStop = 15;
constexpr int kScrollTimer = 1;
constexpr std::chrono::milliseconds kScrollPeriod{50};

} // namespace

CPlaylistBox::CPlaylistBox(Owner& owner, CPlaylist& workingCopy, Boundary boundary)
    : m_owner(owner), m_workingCopy(workingCopy), m_boundary(boundary)
{
}

const MessageMap& CPlaylistBox::GetMessageMap() const
{
    static const MessageMap map{&CListBox::GetMessageMap(),
                                {
                                    On(WM_KEYDOWN, &CPlaylistBox::OnKeyDown),
                                    On(WM_RBUTTONDOWN, &CPlaylistBox::OnRButtonDown),
                                    On(WM_MOUSEMOVE, &CPlaylistBox::OnMouseMove),
                                    On(WM_TIMER, &CPlaylistBox::OnTimer),
                                    On(WM_RBUTTONUP, &CPlaylistBox::OnRButtonUp),
                                    On(WM_CAPTURELOST, &CPlaylistBox::EndDrag),
                                }};
    return map;
}

void CPlaylistBox::SetUp(int controlId, CWnd& dialog)
{
    SubclassDlgItem(controlId, dialog);
    SetTabStop(kTitleTabStop);
    Fill();
}

void CPlaylistBox::Fill()
{
    // The line that was picked up may be gone.
    EndDrag();
    ResetContent();
    for (const CPlaylistEntry& entry : m_workingCopy.GetEntries())
        AddLine(entry);
}

void CPlaylistBox::AddLine(const CPlaylistEntry& entry)
{
    // The number shown is the entry's order, not its position, so the numbers of a shuffled list
    // can stand out of sequence.
    AddString(TwoDigits(entry.order) + '\t' + m_owner.GetLineTitle(entry));
}

std::vector<std::string> CPlaylistBox::GetSelectedPaths() const
{
    std::vector<std::string> paths;
    for (const int index : GetSelItems())
        paths.push_back(m_workingCopy.GetPathAt(index));
    return paths;
}

bool CPlaylistBox::AppendEntries(const std::vector<std::string>& paths)
{
    auto path = paths.begin();
    // With 97 entries and five paths, two are added and the result is false, because the iterator
    // stops short of the end.
    for (; path != paths.end() && !IsFull(); ++path) {
        m_workingCopy.Append(*path);
        AddLine(m_workingCopy.GetEntries().back());
    }
    m_workingCopy.SetModified(true);
    SetTopIndex(GetCount());
    return path == paths.end();
}

void CPlaylistBox::RemoveSelected()
{
    const int topIndex = GetTopIndex();
    const std::vector<int> selected = GetSelItems();
    // Goes from the last selected line to the first, as each removal shifts the entries after it:
    // with 2 and 5 selected, removing 2 first would turn 5 into 4.
    for (auto index = selected.rbegin(); index != selected.rend(); ++index)
        m_workingCopy.RemoveAt(*index);
    m_workingCopy.SetModified(true);
    Fill();
    SetTopIndex(topIndex);
}

void CPlaylistBox::RemoveAll()
{
    m_workingCopy.DeleteAll();
    m_workingCopy.SetModified(true);
    Fill();
}

void CPlaylistBox::MoveEntry(int from, DropTarget to)
{
    m_workingCopy.Move(from, to.index);
    // In a shuffled list a line takes its number along.
    if (!m_workingCopy.IsShuffled())
        m_workingCopy.Renumber();
    m_workingCopy.SetModified(true);
    Fill();
    // Fill has rebuilt the lines, so the selection and the scroll position can only be set after
    // it.
    SetCurSel(to.index);
    SetTopIndex(to.topIndex);
    m_owner.OnEntryMoved();
}

void CPlaylistBox::OnKeyDown(const Message& message)
{
    if (message.wParam != VK_DELETE) {
        DefWindowProc(message);
        return;
    }
    EndDrag();
    m_owner.OnRemove();
    SetFocus();
}

void CPlaylistBox::OnRButtonDown(const Message& message)
{
    SetFocus();
    const int y = m_boundary == Boundary::UpperLine ? message.point.y - 1 : message.point.y;
    const int row = std::max(y, 0) / GetItemHeight();
    const int index = GetTopIndex() + row;
    if (index >= GetCount())
        return;

    SetCurSel(index);
    m_owner.OnDragStart();
    SetFocus();

    // Set only after the owner's hook and the change of focus, so an EndDrag reached from either
    // finds no drag and does nothing.
    m_drag = Drag{index};
    SetCursor(IDC_ICON);
    SetCapture();
    SetTimer(kScrollTimer, kScrollPeriod);
    m_cursorY = message.point.y;
    // Starts the mark at the lower edge of the picked line: for row 2 and 16-pixel lines, y is 48
    // and the gap 3, if that many rows fit.
    TrackCaret((row + 1) * GetItemHeight());
}

void CPlaylistBox::OnMouseMove(const Message& message)
{
    if (!m_drag) {
        DefWindowProc(message);
        return;
    }
    m_cursorY = message.point.y;
    TrackCaret(m_cursorY);
}

void CPlaylistBox::OnTimer()
{
    // A pointer held still outside the box sends no mouse moves, so the timer does the scrolling,
    // one line per tick. The gap is then worked out again, because its limit depends on the top
    // index.
    if (m_cursorY >= 0 && m_cursorY < GetClientRect().bottom)
        return;
    SetTopIndex(GetTopIndex() + (m_cursorY < 0 ? -1 : 1));
    TrackCaret(m_cursorY);
}

void CPlaylistBox::OnRButtonUp()
{
    // Copied because EndDrag clears m_drag, while the index and the gap are still needed for the
    // drop.
    const std::optional<Drag> drag = m_drag;
    if (!drag)
        return;
    EndDrag();
    if (const auto target = GetGeometry().Drop(drag->index, drag->gap))
        MoveEntry(drag->index, *target);
}

DragGeometry CPlaylistBox::GetGeometry() const
{
    return {GetItemHeight(), GetClientRect().Height() / GetItemHeight(), GetTopIndex(), GetCount()};
}

// Needs a drag in progress, since it writes through m_drag. OnMouseMove checks for one, and the
// timer is set by OnRButtonDown and stopped by EndDrag.
void CPlaylistBox::TrackCaret(int y)
{
    m_drag->gap = GetGeometry().GapAt(y);
    SetGapMark(m_drag->gap * GetItemHeight());
}

void CPlaylistBox::EndDrag()
{
    // The drag is cleared before the capture is released, so a WM_CAPTURELOST that follows from
    // the release comes back here and returns at once.
    if (!std::exchange(m_drag, std::nullopt))
        return;
    KillTimer(kScrollTimer);
    SetGapMark(std::nullopt);
    SetCursor(IDC_ARROW);
    ReleaseCapture();
}

void FillPlaySelection(CPlaylist& selection, const std::vector<std::string>& paths)
{
    selection.DeleteAll();
    selection.SetCurrent(0);
    for (const std::string& path : paths) {
        // Paths beyond the limit are dropped without notice: of 120, the first 99 are kept.
        if (selection.GetCount() < kMaxPlaylistEntries)
            selection.Append(path);
    }
}
