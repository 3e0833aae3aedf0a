/*
 * Lets the user name the disc and its tracks, and edit and try out the playlist. Edits to the
 * playlist go to a working copy, which OnDone copies back if it has changed and OnCancel drops;
 * m_selection holds the tracks being tried and is emptied on both ways out. Play and Stop go to
 * the player through its control interface. The player can also end the dialog by calling OnDone,
 * so that method must not count on a button press or a change of focus.
 */
#include "cd/playlist_dialog.h"

#include "cd/disc_database.h"
#include "cd/resource.h"
#include "platform/gdi/resources.h"
#include "platform/ui/application.h"
#include "platform/ui/message_box.h"
#include "playlist/strings.h"
#include "shell/panel_drawing.h"

namespace {

using enum ControlKind;
constexpr unsigned kList = WS_TABSTOP | LBS_EXTENDEDSEL | LBS_DISABLENOSCROLL;
// Off until there is something to act on; OnInitDialog turns on Add All and Clear where they
// apply.
constexpr unsigned kOff = WS_TABSTOP | WS_DISABLED;

constexpr ControlTemplate kControls[] = {
    {IDC_STATIC, Static, "C&D Artist/Title:", {8, 8, 152, 8}},
    {IDC_CDLIST_DISC_TITLE, Edit, "", {8, 20, 152, 12}, WS_TABSTOP},
    {IDC_STATIC, Static, "&Track Title:", {164, 8, 100, 9}},
    {IDC_CDLIST_TRACK_TITLE, Edit, "", {164, 20, 100, 12}, WS_TABSTOP},
    {IDC_STATIC, Static, "Pla&ylist:", {8, 36, 100, 8}},
    {IDC_CDLIST_ENTRIES, ListBox, "", {8, 48, 100, 80}, kList},
    {IDC_CDLIST_PLAY, PushButton, "&Play", {112, 48, 48, 14}, WS_TABSTOP},
    {IDC_CDLIST_ADD, PushButton, "&Add", {112, 64, 48, 14}, kOff},
    {IDC_CDLIST_ADD_ALL, PushButton, "Add A&ll", {112, 80, 48, 14}, kOff},
    {IDC_CDLIST_CLEAR, PushButton, "&Clear", {112, 96, 48, 14}, kOff},
    {IDC_CDLIST_REMOVE, PushButton, "Re&move", {112, 112, 48, 14}, kOff},
    {IDC_STATIC, Static, "Trac&k List:", {164, 36, 100, 9}},
    {IDC_CDLIST_TRACKS, ListBox, "", {164, 48, 100, 100}, kList},
    {IDC_CDLIST_DONE, PushButton, "D&one", {8, 132, 48, 14}, WS_TABSTOP},
    {IDCANCEL, PushButton, "Cancel", {60, 132, 48, 14}, WS_TABSTOP},
    {ID_HELP, PushButton, "&Help", {112, 132, 48, 14}, WS_TABSTOP},
};

constexpr DialogTemplate kTemplate{"CD Playlist", {0, 0, 271, 155}, kControls};

} // namespace

// The lists are kept by reference, so the player's own must outlive the dialog.
CCdPlaylistDlg::CCdPlaylistDlg(CPlayerControl& player, CPlaylist& titles, CPlaylist& playlist,
                               CPlaylist& selection)
    : CDialog(kTemplate), m_player(player), m_titles(titles), m_playlist(playlist), m_selection(selection)
{
}

const MessageMap& CCdPlaylistDlg::GetMessageMap() const
{
    static const MessageMap map{
        &CDialog::GetMessageMap(),
        {
            OnCommand(IDC_CDLIST_DONE, &CCdPlaylistDlg::OnDone),
            OnCommand(IDC_CDLIST_CLEAR, &CCdPlaylistDlg::OnClear),
            OnCommand(IDC_CDLIST_REMOVE, &CCdPlaylistDlg::OnRemove),
            OnCommand(IDC_CDLIST_ADD, &CCdPlaylistDlg::OnAdd),
            OnCommand(IDC_CDLIST_ADD_ALL, &CCdPlaylistDlg::OnAddAll),
            OnCommand(IDC_CDLIST_PLAY, &CCdPlaylistDlg::OnPlay),
            OnNotify(IDC_CDLIST_TRACKS, LBN_SELCHANGE, &CCdPlaylistDlg::OnTrackListSelChange),
            OnNotify(IDC_CDLIST_ENTRIES, LBN_SELCHANGE, &CCdPlaylistDlg::OnPlaylistSelChange),
            OnNotify(IDC_CDLIST_TRACKS, LBN_DBLCLK, &CCdPlaylistDlg::OnPlay),
            OnNotify(IDC_CDLIST_ENTRIES, LBN_DBLCLK, &CCdPlaylistDlg::OnPlay),
            OnNotify(IDC_CDLIST_DISC_TITLE, EN_KILLFOCUS, &CCdPlaylistDlg::StoreDiscTitle),
            On(WM_PAINT, &CCdPlaylistDlg::OnPaint),
        }};
    return map;
}

bool CCdPlaylistDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    CenterWindow();
    m_playlist.CopyTo(m_workingCopy);
    // From here on the flag means that the user has changed the list, and OnDone goes by it.
    m_workingCopy.SetModified(false);
    m_playlistBox.SetUp(IDC_CDLIST_ENTRIES, *this);
    for (const CPlaylistEntry& title : m_titles.GetEntries())
        TrackList().AddString(title.path);
    m_titleEdit.SubclassDlgItem(IDC_CDLIST_TRACK_TITLE, *this);
    m_titleEdit.Show(1);
    EnableControl(IDC_CDLIST_ADD_ALL, !m_playlistBox.IsFull());
    EnableControl(IDC_CDLIST_CLEAR, !m_workingCopy.IsEmpty());
    SelectTrackLine(0);
    GetDlgItem(IDC_CDLIST_DISC_TITLE).SetWindowText(m_workingCopy.GetName());
    return true;
}

void CCdPlaylistDlg::OnPaint()
{
    CPaintDC dc(*this);
    DrawDialogFrame(dc, GetClientRect());
}

// No control of the template has the id IDOK, so this serves the Enter key. It moves on from a
// title or plays from a list, and does not close the dialog.
void CCdPlaylistDlg::OnOK()
{
    if (m_titleEdit.HasFocus())
        m_titleEdit.NextTrack();
    else if (GetDlgItem(IDC_CDLIST_DISC_TITLE).HasFocus())
        GotoDlgCtrl(m_titleEdit);
    else if (TrackList().HasFocus() || m_playlistBox.HasFocus())
        OnPlay();
}

void CCdPlaylistDlg::OnPlay()
{
    // The button, Enter in a list and a double click all come here, and while m_playButtonStops is
    // set each of them ends the play instead of starting another.
    m_player.Stop();
    if (m_playButtonStops) {
        ResetPlayButton();
        return;
    }
    std::vector<std::string> tracks;
    if (m_focusState != FocusState::None)
        tracks =
            m_focusState == FocusState::Playlist ? m_playlistBox.GetSelectedPaths() : GetSelectedTracks();
    FillPlaySelection(m_selection, tracks);
    // Before the play, which gives the caption back when it fails.
    m_playButtonStops = true;
    GetDlgItem(IDC_CDLIST_PLAY).SetWindowText(kStopCaption);
    m_player.Play();
}

void CCdPlaylistDlg::ResetPlayButton()
{
    m_playButtonStops = false;
    GetDlgItem(IDC_CDLIST_PLAY).SetWindowText(kPlayCaption);
}

void CCdPlaylistDlg::StoreDiscTitle()
{
    const std::string title = GetDlgItem(IDC_CDLIST_DISC_TITLE).GetWindowText();
    // The working copy needs the name too, or OnDone would copy the old one over the playlist's.
    for (CPlaylist* list : {&m_titles, &m_playlist, &m_workingCopy})
        list->SetName(title);
}

void CCdPlaylistDlg::OnDone()
{
    // The edit may still have the focus, with text that has not been stored yet.
    m_titleEdit.Store();
    StoreDiscTitle();
    // The player is stopped before the lists it plays from are changed. With nothing selected and
    // an unchanged playlist, it plays on.
    if (!m_selection.IsEmpty() || m_workingCopy.IsModified())
        m_player.Stop();
    m_selection.DeleteAll();
    if (m_workingCopy.IsModified())
        m_workingCopy.CopyTo(m_playlist);
    // A failed write is told, but the dialog still closes and the player keeps the new titles and
    // list in memory.
    if (!WriteDiscDatabase(CWinApp::Get().GetProfile(), m_titles, m_playlist))
        Ask(LoadString(IDS_DATABASE_NOT_WRITTEN), MB_ICONEXCLAMATION);
    EndDialog(IDOK);
}

void CCdPlaylistDlg::OnCancel()
{
    // Without a selection, what plays is the player's own playlist, which Cancel leaves alone.
    if (!m_selection.IsEmpty())
        m_player.Stop();
    m_selection.DeleteAll();
    CDialog::OnCancel();
}

int CCdPlaylistDlg::Ask(const std::string& text, unsigned style)
{
    MessageBeep();
    return MessageBox(this, text, GetWindowText(), style);
}
