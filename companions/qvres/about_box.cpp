/*
 * Shows a modal about box over the window that the caller names. The exported function checks the
 * parameters and finds the owner; CAboutBox then takes the program's name from the owner's title
 * and the credits from string resources. The call returns once the box is closed.
 */
#include "protocol/about_box.h"

#include "platform/gdi/resources.h"
#include "platform/ui/dialog.h"

namespace {

constexpr int IDC_NAME = 100;
constexpr int IDC_CREDITS = 101;
constexpr int kProgramIcon = 2;

// The name and the credits are empty here and filled in by OnInitDialog. SS_NOPREFIX makes an
// ampersand in them show as itself instead of underlining the next letter.
constexpr ControlTemplate kControls[] = {
    {IDC_NAME, ControlKind::Static, "", {34, 9, 110, 9}, SS_NOPREFIX},
    {IDC_STATIC, ControlKind::Static, "Version " TRIVANE_VERSION, {34, 19, 110, 9}},
    {IDOK, ControlKind::PushButton, "OK", {150, 9, 46, 14}, WS_TABSTOP | BS_DEFPUSHBUTTON},
    {IDC_STATIC, ControlKind::BlackFrame, "", {8, 34, 188, 1}},
    {IDC_CREDITS, ControlKind::Static, "", {8, 40, 188, 160}, SS_NOPREFIX},
};

class CAboutBox : public CDialog {
public:
    CAboutBox(const AboutBoxParams& params, CWnd& owner)
        : CDialog({"", {0, 0, 204, 206}, kControls}, &owner), m_params(params), m_name(owner.GetWindowText())
    {
    }

private:
    bool OnInitDialog() override
    {
        std::string credits;
        // Credit lines have consecutive ids: first 200 and count 3 load 200, 201 and 202. A count
        // of zero leaves the text empty.
        for (int line = 0; line < m_params.creditCount; ++line)
            credits += LoadString(m_params.firstCredit + line) + '\n';
        SetWindowText("About " + m_name);
        GetDlgItem(IDC_NAME).SetWindowText(m_name);
        GetDlgItem(IDC_CREDITS).SetWindowText(credits);
        CenterWindow();
        return true;
    }

    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map{&CDialog::GetMessageMap(), {On(WM_PAINT, &CAboutBox::OnPaint)}};
        return map;
    }

    void OnPaint() { CPaintDC(*this).DrawIcon({14, 14}, LoadImage(kProgramIcon)); }

    AboutBoxParams m_params;
    std::string m_name;
};

} // namespace

void QVCREATEABOUTBOXEX(const AboutBoxParams* params)
{
    // A structure of another size may be laid out differently, so its owner field is not read.
    // Then, or when no owner is found, no box appears.
    if (CWnd* owner = params->size == sizeof *params ? CWnd::FromHandle(params->owner) : nullptr)
        CAboutBox(*params, *owner).DoModal();
}
