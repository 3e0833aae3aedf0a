/*
 * A text field that claims arrows and plain characters for itself, so a dialog's letter shortcuts
 * need Alt while it has the focus.
 */
#pragma once

#include "platform/ui/window.h"

// One line of text. Sends EN_KILLFOCUS.
class CEdit : public CWnd {
public:
    void LimitText(int characters);
    void SelectAll();

    std::string GetWindowText() const override;
    bool WantsArrows() const override { return true; }
    bool WantsCharacters() const override { return true; }
    void OnCreate() override;

protected:
    Reply DefWindowProc(const Message& message) override;
    void OnTextChanged() override;
};
