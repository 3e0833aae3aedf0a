// The waveaudio driver: streams whatever libsndfile reads in a .wav file.

#include "platform/base/releaser.h"
#include "platform/media/file_device.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <sndfile.h>
#include <vector>

namespace {

using SoundFile = Owned<SNDFILE, sf_close>;

constexpr sf_count_t MillisecondsPerSecond = 1000;

// libsndfile also opens FLAC, AIFF and others, whatever the file is called, so the container
// decides and not the extension.
bool IsWave(const SF_INFO& info)
{
    const int container = info.format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX || container == SF_FORMAT_RF64;
}

// Int16 holds 8-bit and 16-bit PCM exactly. Everything else, such as 24-bit PCM, goes out as
// float, so that it is not cut to 16 bits.
sound::SampleType ChooseSampleType(const SF_INFO& info)
{
    const int encoding = info.format & SF_FORMAT_SUBMASK;
    const bool fits = encoding == SF_FORMAT_PCM_16 || encoding == SF_FORMAT_PCM_U8;
    return fits ? sound::SampleType::Int16 : sound::SampleType::Float32;
}

// The position of the libsndfile handle is the only playing state: Cue moves it, and Read goes on
// from there. The output format is fixed on construction, also when Cue has to replace the handle.
class WaveDecoder : public mci::Decoder {
public:
    WaveDecoder(std::string path, SoundFile file, const SF_INFO& info)
        : m_path(std::move(path)), m_file(std::move(file)), m_info(info),
          // Mono is sent as stereo, so that it has a balance.
          m_format{info.samplerate, std::max(info.channels, 2), ChooseSampleType(info)}
    {
    }

    static SoundFile OpenFile(const std::string& path, SF_INFO& info)
    {
        // O_NONBLOCK keeps the call from hanging on a named pipe that nobody writes to. SF_TRUE
        // hands the descriptor to libsndfile, so that sf_close closes it too.
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        return SoundFile(fd < 0 ? nullptr : sf_open_fd(fd, SFM_READ, &info, SF_TRUE));
    }

    sound::PcmFormat GetFormat() const override { return m_format; }

    std::uint32_t GetLength() const override
    {
        const double length = static_cast<double>(m_info.frames) * MillisecondsPerSecond / m_info.samplerate;
        return static_cast<std::uint32_t>(
            std::min<double>(length, std::numeric_limits<std::uint32_t>::max()));
    }

    MciError Cue(std::uint32_t milliseconds) override
    {
        // Multiplied in 64 bits, then rounded down to a whole frame: 1500 ms at 44100 Hz is frame
        // 66150.
        const sf_count_t frame = milliseconds * sf_count_t{m_info.samplerate} / MillisecondsPerSecond;
        const bool found =
            m_info.seekable ? sf_seek(m_file.get(), frame, SEEK_SET) == frame : DecodeUpTo(frame);
        return found ? 0 : MCIERR_FILE_READ;
    }

    Chunk Read(std::span<std::byte> buffer) override
    {
        const auto wanted = static_cast<sf_count_t>(buffer.size() / m_format.GetFrameSize());
        const sf_count_t frames = m_format.type == sound::SampleType::Int16
                                      ? Decode(sf_readf_short, buffer, wanted)
                                      : Decode(sf_readf_float, buffer, wanted);
        // A short read is the end only when libsndfile reports no error. A file that runs out
        // exactly with the buffer still gives More; the next read then gives 0 frames and Ended.
        const State end = sf_error(m_file.get()) == SF_ERR_NO_ERROR ? State::Ended : State::Failed;
        return {static_cast<std::size_t>(frames), frames == wanted ? State::More : end};
    }

private:
    template <class Sample>
    sf_count_t Decode(sf_count_t (*read)(SNDFILE*, Sample*, sf_count_t), std::span<std::byte> buffer,
                      sf_count_t wanted)
    {
        auto* samples = reinterpret_cast<Sample*>(buffer.data());
        const sf_count_t frames = std::max<sf_count_t>(read(m_file.get(), samples, wanted), 0);
        if (m_info.channels == 1) {
            // Backwards, because the mono samples lie packed in the first half of the same buffer:
            // of three, sample 2 goes to 4 and 5, then 1 to 2 and 3, then 0 to 0 and 1. Forwards,
            // sample 0 would overwrite sample 1 before it was read.
            for (sf_count_t frame = frames - 1; frame >= 0; --frame)
                samples[2 * frame] = samples[2 * frame + 1] = samples[frame];
        }
        return frames;
    }

    // For the encodings, such as GSM, that can only be read from the start.
    bool DecodeUpTo(sf_count_t frame)
    {
        SF_INFO info{};
        SoundFile file = OpenFile(m_path, info);
        // The path may name another file by now, and a different channel count would not fit
        // m_format.
        if (!file || info.channels != m_info.channels)
            return false;
        m_file = std::move(file);
        constexpr sf_count_t Stride = 4096;
        std::vector<short> skipped(static_cast<std::size_t>(Stride * info.channels));
        // Frame 10000 takes reads of 4096, 4096 and 1808 frames. The samples are thrown away, so
        // short will do for every encoding.
        for (; frame > 0; frame -= Stride) {
            if (sf_readf_short(m_file.get(), skipped.data(), std::min(frame, Stride)) <= 0)
                return false;
        }
        return true;
    }

    const std::string m_path;
    SoundFile m_file;
    const SF_INFO m_info;
    const sound::PcmFormat m_format;
};

} // namespace

extern "C" void OPENDEVICE(const std::string& path, mci::Opened& result)
{
    SF_INFO info{};
    SoundFile file = WaveDecoder::OpenFile(path, info);
    if (!file || !IsWave(info)) {
        result.error = MCIERR_INVALID_FILE;
        return;
    }
    result.device =
        mci::MakeFileDevice(sound::Source::Wave, std::make_unique<WaveDecoder>(path, std::move(file), info));
}
