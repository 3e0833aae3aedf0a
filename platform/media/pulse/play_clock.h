#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

namespace pulse {

// How many frames have been heard, worked out from the server's last report without asking it again.
// The audio thread reports; any thread reads.
class PlayClock {
public:
    explicit PlayClock(int rate) : m_rate(rate) {}

    // `heard` is below 0 while the first frame is on its way. The clock runs on as far as `limit`.
    void Report(std::int64_t heard, std::int64_t limit);
    void Halt();
    std::uint64_t Read();

    std::int64_t ToFrames(std::chrono::microseconds duration) const;

private:
    void Advance();

    const int m_rate;
    std::mutex m_mutex;
    std::chrono::steady_clock::time_point m_reportTime = std::chrono::steady_clock::now();
    std::int64_t m_reported = 0;
    std::int64_t m_limit = 0;
    std::int64_t m_heard = 0;
};

} // namespace pulse
