/*
 * Plays a decoder through an output stream and keeps time in milliseconds. The position is an
 * origin plus, once a stream has started, what has been heard of it. Pause, Stop, Seek and an
 * accepted Play go through Halt first, which folds that into the origin, so a Play without a start
 * point goes on from there.
 */
#include "platform/media/file_device.h"

#include <algorithm>

namespace mci {
namespace {

class FileDevice : public Device {
public:
    FileDevice(sound::Source source, std::unique_ptr<Decoder> decoder)
        : m_decoder(std::move(decoder)), m_stream(source)
    {
    }

    MciError SetTimeFormat(MciTimeFormat format) override
    {
        return format == MCI_FORMAT_MILLISECONDS ? 0 : MCIERR_BAD_TIME_FORMAT;
    }

    MciError Play(const PlayRequest& request, PlayEnded ended) override
    {
        if (request.to)
            return MCIERR_UNSUPPORTED_FUNCTION;
        // Read before Halt stops the stream. If the new start fails, m_ended still holds the old
        // play's callback, which is then told false.
        const bool wasPlaying = m_stream.IsPlaying();
        Halt();
        const MciError error = StartAt(request.from.value_or(m_origin), ended);
        if (error == 0) {
            m_ended = std::move(ended);
            m_paused = false;
        } else if (wasPlaying) {
            m_ended(false);
        }
        return error;
    }

    MciError Pause() override
    {
        m_paused = m_paused || m_stream.IsPlaying();
        Halt();
        return 0;
    }

    MciError Seek(std::uint32_t to) override
    {
        Stop();
        m_origin = std::min(to, m_decoder->GetLength());
        return 0;
    }

    MciError Stop() override
    {
        Halt();
        m_paused = false;
        return 0;
    }

    Answer Status(MciStatusItem item, int) override
    {
        switch (item) {
        case MCI_STATUS_LENGTH:
            return {0, m_decoder->GetLength()};
        case MCI_STATUS_POSITION:
            return {0, GetPosition()};
        case MCI_STATUS_MODE:
            return {0, m_paused ? MCI_MODE_PAUSE : m_stream.IsPlaying() ? MCI_MODE_PLAY : MCI_MODE_STOP};
        default:
            return {MCIERR_UNSUPPORTED_FUNCTION};
        }
    }

private:
    MciError StartAt(std::uint32_t from, const PlayEnded& ended)
    {
        // A start at or past the end counts as played: the callback runs before Play returns, and
        // no stream starts.
        if (from >= m_decoder->GetLength()) {
            m_origin = m_decoder->GetLength();
            ended(true);
            return 0;
        }
        if (const MciError error = m_stream.Start(*m_decoder, ended, [&] { return m_decoder->Cue(from); }))
            return error;
        m_origin = from;
        m_started = true;
        return 0;
    }

    void Halt()
    {
        m_stream.Stop();
        // Taken while m_started is still set; were it cleared first, GetPosition would give the
        // old origin and lose what was heard.
        m_origin = GetPosition();
        m_started = false;
    }

    std::uint32_t GetPosition() const
    {
        if (!m_started)
            return m_origin;
        const auto rate = static_cast<std::uint64_t>(m_decoder->GetFormat().rate);
        // Rounded to the nearest millisecond: 30 frames at 44100 Hz, 0.68 ms, count as 1.
        const std::uint64_t position = m_origin + (m_stream.GetFramesHeard() * 1000 + rate / 2) / rate;
        return static_cast<std::uint32_t>(std::min<std::uint64_t>(position, m_decoder->GetLength()));
    }

    // Declared before m_stream and so destroyed after it, as the stream is started on a reference
    // to this decoder.
    std::unique_ptr<Decoder> m_decoder;
    sound::OutputStream m_stream;
    PlayEnded m_ended;
    // The position; while m_started, what the stream has played comes on top.
    std::uint32_t m_origin = 0;
    bool m_started = false;
    bool m_paused = false;
};

} // namespace

std::unique_ptr<Device> MakeFileDevice(sound::Source source, std::unique_ptr<Decoder> decoder)
{
    return std::make_unique<FileDevice>(source, std::move(decoder));
}

} // namespace mci
