/*
 * Sets up the file player window for MIDI and adds one command, which launches the separate
 * qvmidimap program. The command can arrive as an ordinary or as a system menu command, and both
 * end in OnMidiMapper. Playing itself is left to the base class.
 */
#include "midi/midi_player.h"

#include "midi/images.h"
#include "midi/strings.h"
#include "platform/base/path.h"
#include "platform/desktop/launch.h"
#include "platform/gdi/resources.h"
#include "platform/ui/menu.h"
#include "shell/player_message_box.h"

namespace {

constexpr PanelLayout kPanel{
    .className = kMidiPlayerClass,
    .repeatId = IDC_REPEAT,
    .twoDigitText = "2 Digi&t Mode",
    .forwardText = "For&ward",
};

} // namespace

CMidiPlayer::CMidiPlayer()
    : CFilePlayer(kPanel, "Midi Player", auxiliary::Technology::Midi, kMidiPlayerIcon,
                  CapabilityBit(ControlSlot::Record) | CapabilityBit(ControlSlot::Eject))
{
    // Called here and not in the base constructor, because only now do virtual calls such as
    // GetMessageMap reach this class's overrides.
    CreatePanel();
}

const MessageMap& CMidiPlayer::GetMessageMap() const
{
    static const MessageMap map{&CFilePlayer::GetMessageMap(),
                                {
                                    OnCommand(IDM_MIDIMAPPER, &CMidiPlayer::OnMidiMapper),
                                    OnSysCommand(IDM_MIDIMAPPER, &CMidiPlayer::OnMidiMapper),
                                }};
    return map;
}

bool CMidiPlayer::OnInitDialog()
{
    CFilePlayer::OnInitDialog();
    GetSystemMenu().InsertMenu(kPlayerMenuPosition, {IDM_MIDIMAPPER, LoadString(IDS_MAPPER_ITEM)});
    return true;
}

void CMidiPlayer::OnMidiMapper()
{
    // The mapper is started from the program's own folder, so it has to be installed there.
    if (!desktop::Launch({JoinPath(desktop::GetProgramFolder(), "qvmidimap")}))
        PlayerMessageBox(IDS_PRODUCT, IDS_MAPPER_FAILED, MB_OK, Beep::Yes, this);
}
