/*
 * Declares the dialog that edits a copy of a wave format. The caller passes the current format in,
 * runs the dialog, and reads the result back after IDOK.
 */
#pragma once

#include "platform/ui/dialog.h"
#include "wave/recording/wave_format.h"

// "Choose Wave Format": the format of the next recording.
class CWaveFormatDlg : public CDialog {
public:
    explicit CWaveFormatDlg(const WaveFormat& format);

    // The choice, after IDOK.
    const WaveFormat& GetFormat() const { return m_format; }

protected:
    const MessageMap& GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnPaint();
    void OnSelect44100();
    void OnSelectStereo();
    void OnSelectMono();
    void OnSelectLowRate();

    WaveFormat GetChecked() const;
    void Check(const WaveFormat& format);
    // Enables control `id` if `format` can be recorded, and disables it otherwise.
    void OfferIfRecordable(int id, const WaveFormat& format);

    WaveFormat m_format;
};
