#include "platform/media/sequencer/limiter.h"

#include <algorithm>
#include <cmath>

namespace sequencer {
namespace {

// 1 dB under full scale, which leaves room for what a server's resampling makes rise between samples.
constexpr float kCeiling = 0.891F;
// Longer than a cycle of the lowest bass note, so that a loud low note does not make the gain ripple
// with its waveform.
constexpr double kHoldSeconds = 0.05;
constexpr double kRiseDecibelsPerSecond = 20;

} // namespace

Limiter::Limiter(int rate)
    : m_holdFrames(static_cast<std::uint32_t>(kHoldSeconds * rate)),
      m_rise(static_cast<float>(std::pow(10, kRiseDecibelsPerSecond / 20 / rate)))
{
}

void Limiter::Reset()
{
    m_gain = 1;
    m_heldFrames = 0;
}

void Limiter::Apply(std::span<Frame> frames)
{
    for (Frame& frame : frames) {
        if (m_heldFrames > 0)
            --m_heldFrames;
        else
            m_gain = std::min(1.0F, m_gain * m_rise);
        // Both sides alike, so that nothing moves from its place between the speakers.
        const float peak = std::max(std::abs(frame.left), std::abs(frame.right));
        if (peak * m_gain > kCeiling) {
            m_gain = kCeiling / peak;
            m_heldFrames = m_holdFrames;
        }
        frame.left *= m_gain;
        frame.right *= m_gain;
    }
}

} // namespace sequencer
