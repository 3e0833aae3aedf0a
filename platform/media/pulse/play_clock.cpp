/*
 * Extrapolates the frames heard from the last report by elapsed time; Advance relies on its
 * callers holding the mutex.
 */
#include "platform/media/pulse/play_clock.h"

#include <algorithm>

using namespace std::chrono;

namespace pulse {

void PlayClock::Report(std::int64_t heard, std::int64_t limit)
{
    const std::lock_guard lock(m_mutex);
    m_reportTime = steady_clock::now();
    m_reported = heard;
    m_limit = limit;
}

void PlayClock::Halt()
{
    const std::lock_guard lock(m_mutex);
    Advance();
    // Freezes the count until a Report sets a higher limit.
    m_limit = m_heard;
}

std::uint64_t PlayClock::Read()
{
    const std::lock_guard lock(m_mutex);
    Advance();
    return static_cast<std::uint64_t>(m_heard);
}

std::int64_t PlayClock::ToFrames(microseconds duration) const
{
    return duration.count() * m_rate / std::micro::den;
}

void PlayClock::Advance()
{
    const std::int64_t since = ToFrames(duration_cast<microseconds>(steady_clock::now() - m_reportTime));
    // At 44100 Hz, -441 reported 20 ms ago gives 441; a lower estimate never moves m_heard back.
    m_heard = std::max(m_heard, std::min(m_reported + since, m_limit));
}

} // namespace pulse
