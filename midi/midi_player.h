#pragma once

#include "fileplayer/file_player.h"

constexpr int IDM_MIDIMAPPER = 200;

// QVMIDI's window: the file player with the MIDI Mapper in its menu.
class CMidiPlayer : public CFilePlayer {
public:
    CMidiPlayer();

private:
    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void PaintExpanded(CDC& dc) override { PaintPicture(dc); }
    void OnMidiMapper();
};
