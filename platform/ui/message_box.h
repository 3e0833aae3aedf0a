#pragma once

#include "platform/ui/window.h"

constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
// The keyboard starts on the second button.
constexpr unsigned MB_DEFBUTTON2 = 0x100;

// The static that holds a box's text.
constexpr int IDC_MESSAGETEXT = 0xFFFF;

// Modal. IDOK, IDCANCEL, IDYES or IDNO; when the program ends first, the answer that changes nothing.
int MessageBox(CWnd* owner, const std::string& text, const std::string& caption, unsigned style);
void MessageBeep();
