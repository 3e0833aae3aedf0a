/*
 * Describes a PCM format by rate, sample bits and channels, and asks the wave input whether it can
 * record it.
 */
#pragma once

#include "platform/media/wave_input.h"

// A PCM format to record in.
struct WaveFormat {
    int rate = 11025;
    int bits = 8;
    int channels = 1;

    // Bytes in one frame: 16-bit stereo gives 2 * 16 / 8 = 4.
    int GetBlockAlign() const { return channels * bits / 8; }
    int GetBytesPerSecond() const { return rate * GetBlockAlign(); }
    sound::PcmFormat ToPcm() const
    {
        // Any bit count other than 8 is passed on as 16-bit samples.
        return {rate, channels, bits == 8 ? sound::SampleType::UInt8 : sound::SampleType::Int16};
    }

    bool operator==(const WaveFormat&) const = default;
};

inline bool CanRecordFormat(const WaveFormat& format)
{
    return wavein::Supports(format.ToPcm());
}
