#include "wave/wave_player.h"

#include "wave/images.h"

namespace {

constexpr ControlTemplate kRecordingControls[] = {
    {IDC_RECORDSETTING, ControlKind::OwnerDrawButton, "Record Setting (&Q)", {168, 36, 24, 8}, WS_TABSTOP},
    {IDC_RECORDER, ControlKind::BlackFrame, "", {-10, -10, 1, 1}},
};

constexpr PanelLayout kPanel{
    .className = kWavePlayerClass,
    .repeatId = IDC_REPEAT,
    .fourthButton =
        ControlTemplate{IDC_RECORD, ControlKind::OwnerDrawButton, "&Record", {254, 6, 24, 8}, WS_TABSTOP},
    .extraControls = kRecordingControls,
    .playlistText = "P&laylist",
};

} // namespace

CWavePlayer::CWavePlayer()
    : CFilePlayer(kPanel, "Wave Player", auxiliary::Technology::Wave, kWavePlayerIcon,
                  CapabilityBit(ControlSlot::Eject))
{
    CreatePanel();
}

bool CWavePlayer::OnInitDialog()
{
    CFilePlayer::OnInitDialog();
    m_recordButton.Bind(*this, IDC_RECORD, Glyph::Record, m_bigSizeId);
    m_recordSettingButton.Bind(*this, IDC_RECORDSETTING, Glyph::RecordSetting, m_bigSizeId);
    return true;
}
