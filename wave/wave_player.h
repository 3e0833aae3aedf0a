#pragma once

#include "shell/file/file_player.h"

constexpr int IDC_RECORDSETTING = 1450;
constexpr int IDC_RECORDER = 1452;

// QVWAV's window: the file player with recording added.
class CWavePlayer : public CFilePlayer {
public:
    CWavePlayer();

private:
    bool OnInitDialog() override;

    CPlayerButton m_recordButton;
    CPlayerButton m_recordSettingButton;
};
