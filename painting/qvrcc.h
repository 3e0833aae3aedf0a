#pragma once

#include "platform/gdi/dc.h"

class CWnd;

// QVRCC paints the players' buttons, lamps and digits.

// What GETBUTTONSIZEID answers when it has no slot to give.
constexpr int kNoButtonSize = 999;

// The rows of the glyph bitmap that the players use. Rows 0 to 9 are the digits.
enum class Glyph {
    Stop = 10,
    Play = 11,
    Pause = 12,
    Record = 13,
    Rewind = 14,
    FastForward = 15,
    SkipBackward = 16,
    SkipForward = 17,
    Eject = 18,
    Power = 22,
    Menu = 23,
    Minimize = 24,
    RecordSetting = 27,
    Playlist = 28,
    None = 999,
};

constexpr Glyph DigitGlyph(int digit)
{
    return static_cast<Glyph>(digit);
}

enum class ButtonMode { Normal, Disabled, Pressed, Focused };

enum class LampSize { Small, Large };
enum class LampState { On, Off, Disabled };

// Labels of small lamps; those of the four drives follow one another.
constexpr int kLabelCd1 = 0;
constexpr int kLabelTwoDigit = 4;
// Labels of large lamps.
constexpr int kLabelShuffle = 0;
constexpr int kLabelRepeat = 1;
constexpr int kLabelIntro = 2;

// The digit that DISPLAY7SEGMENT paints as a minus sign.
constexpr int kMinusSign = 10;

#pragma GCC visibility push(default)
extern "C" {

// The four button-size slots are one table for all running players.
int GETBUTTONSIZEID(Rect rect, COLORREF face, COLORREF highlight, COLORREF shadow, COLORREF frame);
bool KILLBUTTONSIZEID(int id);
bool CHANGEBUTTONCOLOR(int id, COLORREF face, COLORREF highlight, COLORREF shadow, COLORREF frame);

bool PAINTPLAYERBUTTON(CDC& dc, Glyph glyph, ButtonMode mode, int id);
bool PAINTLEDCHKBUTTON(CDC& dc, Rect rect, LampSize size, int label, LampState state, bool focus);

void DISPLAY7SEGMENT(CDC& dc, Rect rect, int digit, COLORREF background, COLORREF lit, COLORREF unlit);
void DISPLAY7SEGMENTONSTATIC(const CWnd& parent, CDC& dc, const CWnd& control, int digit, COLORREF background,
                             COLORREF lit, COLORREF unlit);
}
#pragma GCC visibility pop
