/*
 * Shows one frame at a time by copying a horizontal band of the stacked picture into a target
 * rectangle. Load sets the picture and the frame count on which DrawFrame relies. Both animations
 * run through Animate, which steps DrawFrame from one end to the other and then records which end
 * is on show.
 */
#include "shell/filmstrip.h"

#include "platform/gdi/resources.h"

namespace {

Point Place(Size frame, Rect rect, CFilmstrip::Align align)
{
    const int y = rect.top + rect.Height() / 2 - frame.height / 2;
    if (align == CFilmstrip::Align::Left)
        return {rect.left, y};
    if (align == CFilmstrip::Align::Center)
        return {rect.left + rect.Width() / 2 - frame.width / 2, y};
    return {rect.right - frame.width, y};
}

} // namespace

void CFilmstrip::Load(int bitmapId, int frames)
{
    m_bitmapId = bitmapId;
    // At least 1, because DrawFrame divides the picture's height by it.
    m_frames = std::max(frames, 1);
    m_picture = LoadImage(bitmapId);
}

void CFilmstrip::SetColors(const ColorScheme& scheme)
{
    // Once recoloured, a face pixel cannot be told from another of the same colour: start afresh.
    if (IsLoaded())
        m_picture = LoadImage(m_bitmapId).Recolored(scheme.face, scheme.highlight, scheme.shadow);
}

bool CFilmstrip::DrawFrame(CDC& dc, Rect rect, Align align, int frame) const
{
    // Translated before the range check, so a caller can ask for the open end without knowing the
    // count.
    if (frame == kLastFrame)
        frame = m_frames;
    if (!IsLoaded() || frame < kFirstFrame || frame > m_frames)
        return false;
    const Size size{m_picture.GetSize().width, m_picture.GetSize().height / m_frames};
    // With 4 frames in a picture 80 pixels high, each is 20 high and frame 3 is copied from row
    // 40.
    dc.BitBlt(Place(size, rect, align), m_picture, Rect::At({0, (frame - 1) * size.height}, size));
    return true;
}

void CFilmstrip::AnimateForward(CDC& dc, Rect rect, Align align, std::chrono::milliseconds pause)
{
    Animate(dc, rect, align, pause, true);
}

void CFilmstrip::AnimateBackward(CDC& dc, Rect rect, Align align, std::chrono::milliseconds pause)
{
    Animate(dc, rect, align, pause, false);
}

void CFilmstrip::Animate(CDC& dc, Rect rect, Align align, std::chrono::milliseconds pause, bool opening)
{
    if (!IsLoaded())
        return;
    for (int step = 0; step < m_frames; ++step) {
        dc.Present(pause);
        DrawFrame(dc, rect, align, opening ? kFirstFrame + step : m_frames - step);
    }
    // An empty strip has returned above and leaves this flag as it was.
    m_open = opening;
    dc.Present(2 * pause);
}
