#pragma once

#include "platform/ui/window.h"

// An unsorted drop-down list. Posts CBN_SELCHANGE when the user chooses another line.
class CComboBox : public CWnd {
public:
    int AddString(const std::string& text);
    void ResetContent();
    int GetCount() const;
    std::string GetText(int index) const;
    // The first line equal to the text in any case, or -1.
    int FindStringExact(const std::string& text) const;
    // -1 is none.
    int GetCurSel() const;
    void SetCurSel(int index);

    bool WantsArrows() const override { return true; }
    bool WantsCharacters() const override { return true; }
    void OnCreate() override;
};
