/*
 * Runs a small dialog that takes a collection's name, and lets OK close it only when
 * MakeCollectionName accepts what was typed.
 */
#include "playlist/new_collection_dialog.h"

#include "platform/ui/edit.h"
#include "platform/ui/message_box.h"
#include "playlist/collections.h"
#include "playlist/resource.h"
#include "shell/panel_drawing.h"

namespace {

constexpr int kLongestName = 260;
constexpr int kBevel = 1;
constexpr int kInset = 5;

} // namespace

CNewCollectionDlg::CNewCollectionDlg() : CDialog(kNewCollectionTemplate) {}

const MessageMap& CNewCollectionDlg::GetMessageMap() const
{
    static const MessageMap map{&CDialog::GetMessageMap(), {On(WM_PAINT, &CNewCollectionDlg::OnPaint)}};
    return map;
}

bool CNewCollectionDlg::OnInitDialog()
{
    GetDlgItem<CEdit>(IDC_NEW_COLLECTION_NAME).LimitText(kLongestName);
    return true;
}

void CNewCollectionDlg::OnOK()
{
    CWnd& edit = GetDlgItem(IDC_NEW_COLLECTION_NAME);
    // The name is stored before the base class ends the dialog, so GetName has it once DoModal
    // returns. A refused name skips the base call, which keeps the dialog open with the text still
    // there to correct.
    if (const auto name = MakeCollectionName(edit.GetWindowText())) {
        m_name = *name;
        CDialog::OnOK();
        return;
    }
    MessageBeep();
    edit.SetFocus();
}

void CNewCollectionDlg::OnPaint()
{
    CPaintDC dc(*this);
    DrawPanelFrame(dc, GetClientRect(), kBevel, kInset, kSystemColors);
    DrawControlFrame(dc, *this, IDC_NEW_COLLECTION_NAME, kSystemColors);
}
