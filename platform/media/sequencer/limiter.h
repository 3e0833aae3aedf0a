#pragma once

#include <cstdint>
#include <span>

namespace sequencer {

struct Frame {
    float left;
    float right;
};

// Keeps the synthesiser's sound under full scale, however many loud voices a song piles up, without
// turning down a song that never comes near it. A peak that would pass the ceiling turns the gain down
// in the very frame where it comes, so nothing is delayed; the gain is then held for a while and rises
// back slowly. A song that never reaches the ceiling passes bit for bit.
class Limiter {
public:
    explicit Limiter(int rate);

    // As if nothing had been heard before.
    void Reset();
    void Apply(std::span<Frame> frames);

private:
    std::uint32_t m_holdFrames;
    float m_rise;
    float m_gain = 1;
    // Before the gain may rise again.
    std::uint32_t m_heldFrames = 0;
};

} // namespace sequencer
