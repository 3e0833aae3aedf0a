#pragma once

#include "platform/ui/window.h"

// A window made from a template, with the keyboard handling of a dialog. Its background is the
// button face colour, and its texts are drawn transparently over whatever WM_PAINT puts there.
class CDialog : public CWnd {
public:
    CDialog() = default;
    // With no parent the dialog is owned by the main window.
    explicit CDialog(const DialogTemplate& dialog, CWnd* parent = nullptr);

    // Timers, notices and posted messages go on meanwhile, also to the disabled owner. When the
    // program ends first, OnCancel runs: the owner may then be destroyed already.
    virtual int DoModal();
    // Only marks the dialog as ended; a modeless one is hidden.
    void EndDialog(int result);

    // Centres the dialog on the screen.
    void CenterWindow();
    // Gives a control the focus as the Tab key does: an edit's text is selected.
    void GotoDlgCtrl(CWnd& control);
    void EnableControl(int id, bool enable) { GetDlgItem(id).EnableWindow(enable); }
    bool IsControlEnabled(int id) const { return GetDlgItem(id).IsWindowEnabled(); }

    bool PreTranslateMessage(const Message& message) override;

protected:
    // Makes the dialog modeless and hidden; OnInitDialog runs inside.
    void Create(const DialogTemplate& dialog);
    CWnd& AddControl(const ControlTemplate& control, Rect pixels);
    bool TranslateAccelerator(std::span<const Accelerator> accelerators, const Message& message);

    // True puts the focus on the first tab stop.
    virtual bool OnInitDialog() { return true; }
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }
    const MessageMap& GetMessageMap() const override;

private:
    void CreateOwned(const DialogTemplate& dialog, CWnd* owner);
    void OnClose();
    bool IsOwnKey(const Message& message) const;
    bool IsDialogMessage(const Message& message);
    void OnEnter();
    void FocusNextTabStop(const CWnd* from, int direction);
    void FocusNextInGroup(CWnd& from, int direction);
    bool UseMnemonic(int key);

    DialogTemplate m_template{};
    CWnd* m_parent = nullptr;
    std::optional<int> m_result;
};
