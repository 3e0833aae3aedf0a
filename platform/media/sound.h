#pragma once

#include <cstddef>

namespace sound {

// Each has a volume of its own.
enum class Source { Wave, Midi, Cd };

enum class SampleType { UInt8, Int16, Float32 };

// Interleaved samples in the machine's byte order.
struct PcmFormat {
    int rate = 44100;
    int channels = 2;
    SampleType type = SampleType::Int16;

    constexpr std::size_t GetFrameSize() const
    {
        const std::size_t sampleSize = type == SampleType::UInt8 ? 1 : type == SampleType::Int16 ? 2 : 4;
        return sampleSize * static_cast<std::size_t>(channels);
    }
};

} // namespace sound
