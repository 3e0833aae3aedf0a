// Start connects on the caller's thread and then hands the connection to an audio thread, which
// alone touches it from there on. The two share only the stop signal, the clock and m_playing.

#include "platform/media/output_stream.h"

#include "platform/media/pulse/play_clock.h"
#include "platform/media/pulse/source_volume.h"

#include <thread>
#include <vector>

using namespace std::chrono_literals;
using pulse::Duration;

namespace sound {
namespace {

// The server holds two refills and the device's latency. Long refills keep this process asleep; the
// short latency lets a stop be heard at once even on a device that cannot take sound back.
constexpr Duration Refill = 500ms;
constexpr Duration DeviceLatency = 30ms;
constexpr Duration HeadStart = 100ms;
constexpr Duration LongestChunk = 250ms;
constexpr Duration RetryDelay = 10ms;

} // namespace

class OutputStream::Playback {
public:
    Playback(Source source, PcmSource& pcm, Ended ended);
    ~Playback() { Stop(); }

    MciError Start();
    void Stop();
    bool IsPlaying() const { return m_playing; }
    std::uint64_t GetFramesHeard() { return m_clock.Read(); }

private:
    bool ConnectStream();
    void Run();
    bool IsLive() const { return !m_stop.IsRaised() && pulse::IsReady(m_stream); }
    PcmSource::State Feed();
    bool PlayOut();
    pa_operation* AskTiming();
    void OnTiming();

    PcmSource& m_pcm;
    const PcmFormat m_format;
    const Ended m_ended;
    pulse::StopSignal m_stop;
    pulse::PlayClock m_clock;
    pulse::StreamVolume m_volume;
    std::optional<pulse::Connection> m_connection;
    pulse::Stream m_stream;
    std::int64_t m_framesWritten = 0;
    std::atomic<bool> m_playing = true;
    std::thread m_thread;
};

OutputStream::Playback::Playback(Source source, PcmSource& pcm, Ended ended)
    : m_pcm(pcm), m_format(pcm.GetFormat()), m_ended(std::move(ended)), m_clock(m_format.rate),
      m_volume(source), m_connection(source)
{
}

MciError OutputStream::Playback::Start()
{
    if (!m_connection->IsGood())
        return MCIERR_NO_SOUND_SERVER;
    m_stream = m_connection->NewStream("Playback", m_format);
    if (!m_stream)
        return MCIERR_INVALID_FILE;
    if (!ConnectStream())
        return MCIERR_NO_SOUND_SERVER;

    const auto onStarted = [](pa_stream*, void* self) {
        pulse::Detach(static_cast<Playback*>(self)->AskTiming());
    };
    pa_stream_set_started_callback(m_stream.get(), onStarted, this);
    m_volume.Follow(m_connection->Get(), m_stream.get());
    m_connection->WakeOn(m_stop);
    m_thread = std::thread(&Playback::Run, this);
    return 0;
}

void OutputStream::Playback::Stop()
{
    m_stop.Raise();
    if (m_thread.joinable())
        m_thread.join();
}

bool OutputStream::Playback::ConnectStream()
{
    const pa_buffer_attr buffering{.maxlength = pulse::ServerDefault,
                                   .tlength = pulse::ToBytes(2 * Refill + DeviceLatency, m_stream),
                                   .prebuf = pulse::ToBytes(HeadStart, m_stream),
                                   .minreq = pulse::ToBytes(Refill, m_stream),
                                   .fragsize = pulse::ServerDefault};
    const auto volume = m_volume.GetInitial(m_stream.get());
    return pa_stream_connect_playback(m_stream.get(), nullptr, &buffering, PA_STREAM_NOFLAGS,
                                      volume ? &*volume : nullptr, nullptr) == 0 &&
           m_connection->AwaitReady(m_stream.get());
}

void OutputStream::Playback::Run()
{
    const PcmSource::State state = Feed();
    const bool heard = PlayOut();
    if (heard)
        m_clock.Report(m_framesWritten, m_framesWritten);
    m_clock.Halt();
    m_stream.reset();
    m_connection.reset();
    m_playing = false;
    if (!m_stop.IsRaised())
        m_ended(heard && state == PcmSource::State::Ended);
}

PcmSource::State OutputStream::Playback::Feed()
{
    const std::size_t frameSize = m_format.GetFrameSize();
    std::vector<std::byte> buffer(std::max<std::size_t>(pulse::ToBytes(LongestChunk, m_stream), frameSize));
    while (IsLive()) {
        const std::size_t room = std::min(pa_stream_writable_size(m_stream.get()), buffer.size()) / frameSize;
        if (room == 0) {
            m_connection->Turn(pulse::Forever);
            continue;
        }
        const PcmSource::Chunk chunk = m_pcm.Read({buffer.data(), room * frameSize});
        if (chunk.frames > 0) {
            pa_stream_write(m_stream.get(), buffer.data(), chunk.frames * frameSize, nullptr, 0,
                            PA_SEEK_RELATIVE);
            m_framesWritten += static_cast<std::int64_t>(chunk.frames);
            if (pa_stream_writable_size(m_stream.get()) < frameSize || chunk.frames < room)
                pulse::Detach(AskTiming());
        }
        if (chunk.state != PcmSource::State::More)
            return chunk.state;
        m_connection->Turn(chunk.frames > 0 ? Duration::zero() : RetryDelay);
    }
    return PcmSource::State::Failed;
}

// True when all that was written has been heard.
bool OutputStream::Playback::PlayOut()
{
    if (!IsLive() || m_framesWritten == 0)
        return IsLive();

    const auto complete = [this](const pulse::Operation& operation) {
        while (operation && IsLive() && pa_operation_get_state(operation.get()) == PA_OPERATION_RUNNING)
            m_connection->Turn(pulse::Forever);
    };
    pulse::Detach(AskTiming());
    complete(pulse::Operation(pa_stream_drain(m_stream.get(), nullptr, nullptr)));
    complete(pulse::Operation(AskTiming()));

    // A drained stream's last frames may still be in the device, and leaving would take them back.
    if (const pa_timing_info* timing = pa_stream_get_timing_info(m_stream.get())) {
        const std::uint64_t silence = timing->playing ? 0 : std::max<std::int64_t>(timing->since_underrun, 0);
        const Duration inDevice =
            Duration(timing->sink_usec) -
            Duration(pa_bytes_to_usec(silence, pa_stream_get_sample_spec(m_stream.get())));
        m_connection->TurnUntil([this] { return !IsLive(); }, inDevice);
    }
    return IsLive();
}

pa_operation* OutputStream::Playback::AskTiming()
{
    const auto onAnswer = [](pa_stream*, int, void* self) { static_cast<Playback*>(self)->OnTiming(); };
    return pa_stream_update_timing_info(m_stream.get(), onAnswer, this);
}

void OutputStream::Playback::OnTiming()
{
    const pa_timing_info* timing = pa_stream_get_timing_info(m_stream.get());
    if (!timing)
        return;
    const std::int64_t taken = timing->read_index / static_cast<std::int64_t>(m_format.GetFrameSize());
    m_clock.Report(taken - m_clock.ToFrames(Duration(timing->sink_usec)),
                   timing->playing ? m_framesWritten : taken);
}

OutputStream::OutputStream(Source source) : m_source(source) {}

OutputStream::~OutputStream() = default;

MciError OutputStream::Start(PcmSource& pcm, Ended ended)
{
    Stop();
    m_framesHeard = 0;
    auto playback = std::make_unique<Playback>(m_source, pcm, std::move(ended));
    const MciError error = playback->Start();
    if (error == 0)
        m_playback = std::move(playback);
    return error;
}

void OutputStream::Stop()
{
    if (!m_playback)
        return;
    m_playback->Stop();
    m_framesHeard = m_playback->GetFramesHeard();
    m_playback.reset();
}

bool OutputStream::IsPlaying() const
{
    return m_playback && m_playback->IsPlaying();
}

std::uint64_t OutputStream::GetFramesHeard() const
{
    return m_playback ? m_playback->GetFramesHeard() : m_framesHeard;
}

} // namespace sound
