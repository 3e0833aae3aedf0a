#pragma once

#include "platform/gdi/dc.h"
#include "protocol/color_scheme.h"

class CWnd;

// A picture of frames stacked from the top down, drawn one at a time in the player's colours.
// Frames count from 1: the first shows the machine closed, the last shows it open.
class CFilmstrip {
public:
    // Across the rectangle; a frame is always centred from top to bottom.
    enum class Align { Left, Center, Right };

    static constexpr int kFirstFrame = 1;
    static constexpr int kLastFrame = 100;

    // Without such a picture the strip stays empty and draws nothing.
    void Load(int bitmapId, int frames);
    bool IsLoaded() const { return !m_picture.IsEmpty(); }
    void SetColors(const ColorScheme& scheme);

    bool DrawFrame(CDC& dc, Rect rect, Align align, int frame) const;
    bool DrawFrameInControl(const CWnd& parent, CDC& dc, const CWnd& control, Align align, int frame) const;

    // With a pause, waits that long before each frame and twice as long after the last.
    void AnimateForward(CDC& dc, Rect rect, Align align, std::chrono::milliseconds pause = {});
    void AnimateBackward(CDC& dc, Rect rect, Align align, std::chrono::milliseconds pause = {});

    // Whether the last frame is the one on show.
    bool IsOpen() const { return m_open; }
    void SetOpen(bool open) { m_open = open; }

private:
    void Animate(CDC& dc, Rect rect, Align align, std::chrono::milliseconds pause, bool opening);

    int m_bitmapId = 0;
    int m_frames = 1;
    bool m_open = false;
    CBitmap m_picture;
};
