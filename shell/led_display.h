#pragma once

#include "platform/ui/window.h"
#include "protocol/player_control.h"

#include <array>

constexpr const char* kLedClass = "LED";

// The touch-sensitive display: a state icon, and either the track and time or two lines of text.
class CLedDisplay : public CWnd {
public:
    // The numbers are stored in the profiles.
    enum class View { Digits = 1, Text = 2, Hidden = 3, Entry = 4 };
    enum class Format { Hours = 1, Minutes = 2, Seconds = 3, Frames = 4 };

    static void RegisterLedClass();

    // The time is in milliseconds, and chooses the format; in the frames format it is frames.
    void SetTime(int track, std::uint32_t time);
    void SetTrackMinSec(int track, int minutes, int seconds);
    void SetMinSec(int minutes, int seconds) { SetTrackMinSec(m_track, minutes, seconds); }
    void SetFormat(Format format);
    void SetText(const std::string& line1, const std::string& line2);
    void SetIcon(DisplayIcon icon);

    int GetTrack() const { return m_track; }
    const std::string& GetText1() const { return m_text[0]; }
    const std::string& GetText2() const { return m_text[1]; }
    DisplayIcon GetIcon() const { return m_icon; }
    Format GetFormat() const { return m_format; }
    // The track's two digits and the two time groups'.
    std::array<int, 6> GetDigits() const;

    View GetView() const { return m_view; }
    // Hidden, also while a number is typed unseen.
    bool IsHidden() const { return (IsEntering() ? m_savedView : m_view) == View::Hidden; }
    // The hidden view needs the owner's expanded display; without it the digits show.
    void SetView(View view);
    void Restore() { SetView(View::Digits); }
    // While painting is off, changes are kept and shown when it comes on again.
    void EnablePainting(bool enable);

    // Two-digit track entry; a finished number is posted to the owner as PM_GOTOTRACK.
    bool IsEntering() const { return m_view == View::Entry; }
    void EnterDigit(int digit);
    void ShuffleEffect();
    // Blinking also disables the progress slider.
    void StartBlink();
    void StopBlink();
    bool IsBlinking() const { return m_blinking; }

private:
    struct Places {
        Rect whole;
        // The track's two digits and the two time groups'.
        std::array<Rect, 6> digits;
        Rect upperDot;
        Rect lowerDot;
        std::array<Rect, 2> lines;
    };

    const MessageMap& GetMessageMap() const override;
    void OnCreate() override;
    void OnLButtonDown() { m_pressed = true; }
    void OnLButtonUp();
    void OnTimer(const Message& tick);
    void Refresh(Rect area);
    void RefreshChangedDigits(const std::array<int, 6>& before);

    void Layout();
    void OnPaint();
    void PaintTrack(CDC& dc) const;
    void PaintTime(CDC& dc) const;
    void PaintDigit(CDC& dc, std::size_t cell, int digit, COLORREF lit = kCyan) const;

    void StartEntry(int digit);
    void OnEntryTick();
    void EndEntry();
    void RequestTrack();

    Places m_places;
    View m_view = View::Digits;
    Format m_format = Format::Seconds;
    DisplayIcon m_icon = DisplayIcon::Stop;
    int m_track = 0;
    // What the two time groups show.
    std::array<int, 2> m_time{};
    std::array<std::string, 2> m_text;
    bool m_paintingEnabled = true;
    bool m_changed = false;
    bool m_pressed = false;

    View m_savedView = View::Digits;
    int m_entryNumber = 0;
    bool m_entryComplete = false;
    // Since the last digit.
    int m_entryTicks = 0;

    bool m_blinking = false;
    bool m_blanked = false;
};
