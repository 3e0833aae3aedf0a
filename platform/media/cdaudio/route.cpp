/*
 * Cuts a stretch of the disc down to its audio legs, and turns a count of sectors played into a
 * place on them.
 */
#include "platform/media/cdaudio/route.h"

#include <algorithm>

namespace cdaudio {

Route::Route(const Toc& toc, Extent stretch) : m_end(stretch.start)
{
    for (int number = 1; number <= toc.trackCount; ++number) {
        const Track& track = toc.GetTrack(number);
        const Extent leg{std::max(track.start, stretch.start), std::min(track.end, stretch.end)};
        if (track.isAudio && leg.Length() > 0) {
            m_legs.push_back(leg);
            m_end = leg.end;
        }
    }
}

Sector Route::Length() const
{
    Sector length = 0;
    for (const Extent& leg : m_legs)
        length += leg.Length();
    return length;
}

Extent Route::Ahead(Sector done) const
{
    for (const Extent& leg : m_legs) {
        // With legs 0-100 and 200-300, 150 sectors done give {250, 300}, and 200 give the empty
        // {300, 300}.
        if (done < leg.Length())
            return {leg.start + done, leg.end};
        done -= leg.Length();
    }
    return {m_end, m_end};
}

} // namespace cdaudio
