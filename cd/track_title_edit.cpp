/*
 * Keeps an edit box, the title list and the owner's track line in step. Leaving a track by arrow
 * key stores its text, shows the next title and then has the owner select that line; the owner
 * hears of a title only when it has changed.
 */
#include "cd/track_title_edit.h"

#include "cd/track_lists.h"
#include "platform/base/text.h"

const MessageMap& CTrackTitleEdit::GetMessageMap() const
{
    static const MessageMap map{&CEdit::GetMessageMap(),
                                {
                                    On(WM_KEYDOWN, &CTrackTitleEdit::OnKeyDown),
                                    On(WM_SETFOCUS, &CTrackTitleEdit::OnSetFocus),
                                }};
    return map;
}

void CTrackTitleEdit::Store()
{
    // In the disc database, an empty title marks the whole disc as unknown.
    const std::string text = GetWindowText();
    // Trim serves the test alone: a title with spaces around it is stored as typed.
    const std::string title = Trim(text).empty() ? DefaultTitleOf(m_track) : text;
    if (!HasTrack(m_titles, m_track) || title == TitleOf(m_titles, m_track))
        return;
    m_titles.SetPathAt(m_track - 1, title);
    m_owner.OnTitleChanged(m_track);
}

void CTrackTitleEdit::Show(int track)
{
    if (HasTrack(m_titles, track)) {
        m_track = track;
        SetWindowText(TitleOf(m_titles, track));
    }
    SelectAll();
}

void CTrackTitleEdit::StoreAndShow(int track)
{
    // Store writes to m_track, which Show then changes, so the order matters.
    Store();
    Show(track);
}

// Wraps round at both ends.
void CTrackTitleEdit::Step(int tracks)
{
    const int count = m_titles.GetCount();
    if (count == 0)
        return;
    // Adding the count keeps the remainder from going negative: of 12 tracks, Up from track 1
    // gives (0 - 1 + 12) % 12 + 1 = 12.
    StoreAndShow((m_track - 1 + tracks + count) % count + 1);
    m_owner.SelectTrackLine(m_track - 1);
}

Reply CTrackTitleEdit::OnKeyDown(const Message& message)
{
    if (message.wParam != VK_UP && message.wParam != VK_DOWN)
        return DefWindowProc(message);
    Step(message.wParam == VK_UP ? -1 : 1);
    return {};
}

void CTrackTitleEdit::OnSetFocus(const Message& message)
{
    DefWindowProc(message);
    m_owner.SelectTrackLine(m_track - 1);
}
