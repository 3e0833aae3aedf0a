/*
 * Lets the user pick rate, sample size and channels, and disables choices that the wave input
 * cannot record. The buttons hold the choice while the dialog is open: Check sets them from
 * m_format, GetChecked reads them back, and m_format changes again only in OnOK. Selecting a rate
 * or a channel count tests the other group anew, because a device may take 44100 Hz and stereo
 * separately but not together.
 */
#include "wave/recording/wave_format_dialog.h"

#include "platform/gdi/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/message_box.h"
#include "shell/images.h"
#include "shell/panel_drawing.h"
#include "shell/strings.h"
#include "wave/recording/resources.h"

namespace {

constexpr WaveFormat kFastStereo{44100, 8, 2};
constexpr Size kIconSize{32, 32};
constexpr int kGrooveWidth = 2;

} // namespace

CWaveFormatDlg::CWaveFormatDlg(const WaveFormat& format) : CDialog(kWaveFormatTemplate), m_format(format) {}

const MessageMap& CWaveFormatDlg::GetMessageMap() const
{
    static const MessageMap map{
        &CDialog::GetMessageMap(),
        {
            On(WM_PAINT, &CWaveFormatDlg::OnPaint),
            OnCommand(IDC_RATE_44100, &CWaveFormatDlg::OnSelect44100),
            OnCommand(IDC_STEREO, &CWaveFormatDlg::OnSelectStereo),
            OnCommand(IDC_MONO, &CWaveFormatDlg::OnSelectMono),
            OnCommands(IDC_RATE_11025, IDC_RATE_22050, &CWaveFormatDlg::OnSelectLowRate),
        }};
    return map;
}

bool CWaveFormatDlg::OnInitDialog()
{
    // A format that the present device refuses falls back to the defaults, 11025 Hz, 8 bits, mono.
    if (!CanRecordFormat(m_format))
        m_format = {};
    // Each choice is first tested with the other two settings at their lowest.
    OfferIfRecordable(IDC_RATE_22050, {22050, 8, 1});
    OfferIfRecordable(IDC_RATE_44100, {44100, 8, 1});
    OfferIfRecordable(IDC_16_BITS, {11025, 16, 1});
    OfferIfRecordable(IDC_STEREO, {11025, 8, 2});
    Check(m_format);
    // Checking a button from code does not stand in for a click here, so the handlers are called
    // to test the 44100 Hz stereo pair.
    if (m_format.channels == 2)
        OnSelectStereo();
    if (m_format.rate == 44100)
        OnSelect44100();
    return CDialog::OnInitDialog();
}

void CWaveFormatDlg::OnOK()
{
    // The buttons are tested in part only, such as 16 bits just at 11025 Hz mono, so the whole
    // combination is tested here. On refusal the dialog stays open and m_format is untouched.
    if (!CanRecordFormat(GetChecked())) {
        MessageBox(this, LoadString(IDS_CHOOSE_ANOTHER_FORMAT), LoadString(IDS_PRODUCT), MB_OK);
        return;
    }
    m_format = GetChecked();
    EndDialog(IDOK);
}

void CWaveFormatDlg::OnPaint()
{
    CPaintDC dc(*this);
    DrawDialogFrame(dc, GetClientRect());
    // The placeholder's rectangle is in screen coordinates, but painting needs client ones.
    const Point corner = ScreenToClient(GetDlgItem(IDC_ICON_PLACE).GetWindowRect()).TopLeft();
    DrawGroove(dc, Rect::At(corner, kIconSize), kGrooveWidth, kSystemColors);
    dc.DrawIcon(corner + Point{1, 1}, LoadImage(kWindowIcon));
}

void CWaveFormatDlg::OnSelect44100()
{
    OfferIfRecordable(IDC_STEREO, kFastStereo);
}

void CWaveFormatDlg::OnSelectStereo()
{
    OfferIfRecordable(IDC_RATE_44100, kFastStereo);
}

void CWaveFormatDlg::OnSelectMono()
{
    // Mono may make 44100 Hz possible again after stereo had ruled it out.
    OfferIfRecordable(IDC_RATE_44100, {44100, GetChecked().bits, 1});
}

void CWaveFormatDlg::OnSelectLowRate()
{
    OfferIfRecordable(IDC_STEREO, {GetChecked().rate, GetChecked().bits, 2});
}

WaveFormat CWaveFormatDlg::GetChecked() const
{
    const auto checked = [this](int id) { return GetDlgItem<CButton>(id).IsChecked(); };
    // Without a match the last choice of a group counts: 44100 Hz, 16 bits, stereo.
    const int higherRate = checked(IDC_RATE_22050) ? 22050 : 44100;
    return {checked(IDC_RATE_11025) ? 11025 : higherRate, checked(IDC_8_BITS) ? 8 : 16,
            checked(IDC_MONO) ? 1 : 2};
}

void CWaveFormatDlg::Check(const WaveFormat& format)
{
    const int higherRate = format.rate == 22050 ? IDC_RATE_22050 : IDC_RATE_44100;
    for (const int id :
         {format.rate == 11025 ? IDC_RATE_11025 : higherRate, format.channels == 1 ? IDC_MONO : IDC_STEREO,
          format.bits == 8 ? IDC_8_BITS : IDC_16_BITS})
        GetDlgItem<CButton>(id).SetChecked(true);
}

void CWaveFormatDlg::OfferIfRecordable(int id, const WaveFormat& format)
{
    // This changes only whether the control is enabled. A button that is already checked stays
    // checked, so GetChecked can still return a format that was just ruled out.
    EnableControl(id, CanRecordFormat(format));
}
