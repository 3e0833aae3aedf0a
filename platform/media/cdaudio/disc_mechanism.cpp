#include "platform/media/cdaudio/disc_mechanism.h"

#include <array>

namespace cdaudio {
namespace {

// The lead-out, lead-in and pause between a disc's music and a later session of data.
constexpr Sector kSessionGap = 11400;

} // namespace

// Tracks that begin after the end of the disc's data are dropped, and the track in which the data
// ends ends there. An image may be shorter than its sheet says.
Contents LayOutTracks(int firstNumber, std::span<const TrackStart> starts, Sector dataEnd, Sector lastSession)
{
    const int named = static_cast<int>(starts.size());
    if (named == 0)
        return {.fault = MCIERR_IMAGE_NO_TRACK};
    if (firstNumber < 1 || firstNumber + named - 1 > kMaxTracks)
        return {.fault = MCIERR_IMAGE_DAMAGED};

    const auto startsInData = [&](int index) { return starts[index].start < dataEnd; };
    int count = 0;
    while (count < named && startsInData(count))
        ++count;
    for (int index = count; index < named; ++index) {
        if (startsInData(index))
            return {.fault = MCIERR_IMAGE_DAMAGED};
    }
    if (count == 0)
        return {.fault = MCIERR_IMAGE_TOO_SHORT};

    Toc toc{count};
    Sector end = dataEnd;
    for (int index = count - 1; index >= 0; --index) {
        const auto [start, isAudio] = starts[index];
        toc.tracks[index] = {{start, end}, isAudio};
        end = !isAudio && start == lastSession ? start - kSessionGap : start;
    }
    return toc.IsSound() ? Contents{.toc = toc} : Contents{.fault = MCIERR_IMAGE_DAMAGED};
}

void DrainSignal(const UniqueFd& signal)
{
    std::array<char, 8192> discarded;
    while (signal && read(signal.Get(), discarded.data(), discarded.size()) > 0) {
    }
}

Contents DiscMechanism::Look()
{
    // The change signal is taken before the disc is examined: a change that comes while it is, signals
    // again and is looked at next. Taken after, it would swallow that change and the drive would keep
    // what it found until the next one.
    const bool changed = HasChanged();
    const bool trayOpen = IsTrayOpen();
    const MciError absence = trayOpen ? MCIERR_CANNOT_LOAD_DRIVER : Examine();
    if (absence || (changed && m_contents.toc.HasDisc()))
        Unload(absence == MCIERR_CANNOT_LOAD_DRIVER ? 0 : absence);
    else if (changed || !m_loaded)
        Load();
    return {trayOpen, m_contents.toc, m_contents.fault};
}

void DiscMechanism::Unload(MciError fault)
{
    CloseDisc();
    m_contents = {.fault = Explain(fault)};
    m_loaded = false;
}

void DiscMechanism::Load()
{
    m_contents = OpenDisc();
    m_contents.fault = Explain(m_contents.fault);
    m_loaded = true;
}

} // namespace cdaudio
