#pragma once

#include "platform/ui/window.h"

// An unsorted list of whole lines. The user's doings are told as LBN_SELCHANGE, LBN_DBLCLK and
// LBN_KILLFOCUS; the program's own changes notify nobody. An index out of range is ignored.
class CListBox : public CWnd {
public:
    int AddString(const std::string& text);
    void InsertString(int index, const std::string& text);
    void DeleteString(int index);
    void ResetContent();
    // Replaces all lines; much quicker than adding many one by one.
    void SetStrings(const std::vector<std::string>& lines);
    int GetCount() const;
    std::string GetText(int index) const;

    // The selected line, or -1. Setting one deselects the others and gives it the keyboard's caret.
    int GetCurSel() const;
    void SetCurSel(int index);
    void SetSel(int index, bool selected);
    void SelectAll(bool selected);
    // Ascending.
    std::vector<int> GetSelItems() const;
    int GetSelCount() const { return static_cast<int>(GetSelItems().size()); }
    int GetCaretIndex() const;

    int GetTopIndex() const;
    // Clamped to what can be scrolled to.
    void SetTopIndex(int index);
    int GetItemHeight() const;
    Rect GetItemRect(int index) const;
    void SetTabStop(int dialogUnits);
    // Shows the one-pixel line that marks a gap between lines, or hides it.
    void SetGapMark(std::optional<int> y);

    // The area of the lines, without border and scroll bar.
    Rect GetClientRect() const override;
    bool WantsArrows() const override { return true; }
    bool WantsCharacters() const override { return true; }
    void OnCreate() override;

protected:
    Reply DefWindowProc(const Message& message) override;
};
