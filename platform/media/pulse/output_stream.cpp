// Start connects on the caller's thread and then hands the connection to an audio thread, which
// alone touches it from there on. The two share only the stop signal, the clock and m_playing.
//
// A server that goes away takes what it had been given but not yet played. The audio thread keeps
// those frames, and when a server answers again within its patience it connects a new stream and
// gives them again from the frame that had been heard, so that the play goes on where it was.

#include "platform/media/output_stream.h"

#include "platform/media/pulse/play_clock.h"
#include "platform/media/pulse/source_volume.h"

#include <algorithm>
#include <poll.h>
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
// How often a lost server is asked for again. Only while it is gone.
constexpr Duration ReconnectDelay = 100ms;
// How long a stop waits for the server to stop taking frames before it goes by the clock alone.
constexpr Duration StopPatience = 100ms;

// The frames that have been written and may not have been heard yet. Those that are forgotten are
// dropped from the front only once they are as many as those kept, so that keeping them costs a copy
// of each frame, not one of the whole second at every write.
class Unheard {
public:
    explicit Unheard(std::size_t frameSize) : m_frameSize(frameSize) {}

    void Add(std::span<const std::byte> frames)
    {
        m_bytes.insert(m_bytes.end(), frames.begin(), frames.end());
    }
    // Those before `frame` are no longer needed.
    void Forget(std::int64_t frame)
    {
        const std::int64_t frames = std::clamp<std::int64_t>(frame - m_first, 0, Count());
        m_skipped += ToBytes(frames);
        m_first += frames;
        if (m_skipped < m_bytes.size() / 2)
            return;
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_skipped));
        m_skipped = 0;
    }
    // Those from `frame` on, which must not be one that was forgotten.
    std::span<const std::byte> From(std::int64_t frame) const
    {
        const std::size_t skipped =
            m_skipped + ToBytes(std::clamp<std::int64_t>(frame - m_first, 0, Count()));
        return std::span(m_bytes).subspan(skipped);
    }

private:
    // The frames kept from m_first on.
    std::int64_t Count() const
    {
        return static_cast<std::int64_t>((m_bytes.size() - m_skipped) / m_frameSize);
    }
    std::size_t ToBytes(std::int64_t frames) const { return static_cast<std::size_t>(frames) * m_frameSize; }

    const std::size_t m_frameSize;
    std::vector<std::byte> m_bytes;
    // At the front of m_bytes, those of frames before m_first.
    std::size_t m_skipped = 0;
    std::int64_t m_first = 0;
};

} // namespace

class OutputStream::Playback {
public:
    Playback(Source source, PcmSource& pcm, Ended ended);
    ~Playback() { Stop(); }

    MciError Start(const Cue& cue);
    void Stop();
    bool IsPlaying() const { return m_playing; }
    std::uint64_t GetFramesHeard() { return m_clock.Read(); }

private:
    MciError Connect();
    bool ConnectStream();
    bool Reconnect();
    // Until the next try, and not past the deadline, so that the last try comes when it is due.
    void WaitBeforeRetry(std::chrono::steady_clock::time_point deadline) const;
    void Run();
    void TakeAway();
    bool IsLive() const { return !m_stop.IsRaised() && pulse::IsReady(m_stream); }
    PcmSource::State Feed();
    bool PlayOut();
    pa_operation* AskTiming();
    void OnTiming();

    const Source m_source;
    PcmSource& m_pcm;
    const PcmFormat m_format;
    const Ended m_ended;
    pulse::StopSignal m_stop;
    pulse::PlayClock m_clock;
    pulse::StreamVolume m_volume;
    std::optional<pulse::Connection> m_connection;
    pulse::Stream m_stream;
    // Frames of the source, counted from the Start.
    std::int64_t m_framesWritten = 0;
    // The frame of the source that the present stream began with.
    std::int64_t m_streamStart = 0;
    Unheard m_unheard;
    std::atomic<bool> m_playing = true;
    std::thread m_thread;
};

OutputStream::Playback::Playback(Source source, PcmSource& pcm, Ended ended)
    : m_source(source), m_pcm(pcm), m_format(pcm.GetFormat()), m_ended(std::move(ended)),
      m_clock(m_format.rate), m_volume(source), m_connection(source), m_unheard(m_format.GetFrameSize())
{
}

MciError OutputStream::Playback::Start(const Cue& cue)
{
    const MciError connected = Connect();
    if (const MciError cued = cue ? cue() : 0)
        return cued;
    if (connected)
        return connected;
    m_thread = std::thread(&Playback::Run, this);
    return 0;
}

MciError OutputStream::Playback::Connect()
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

// Gives up once the server has been gone for as long as it may take to answer. A try that found no
// server may have missed one that came back while it ran, so the last try begins when that time is
// over, however long each try takes on a busy machine. A server that was found has had that time
// once its try ends past it: one that never links the stream, as PipeWire without its session
// manager, is not waited for again.
bool OutputStream::Playback::Reconnect()
{
    m_clock.Halt();
    const auto heard = static_cast<std::int64_t>(m_clock.Read());
    m_stream.reset();
    m_connection.reset();
    const auto deadline = std::chrono::steady_clock::now() + pulse::Patience;
    const auto isOver = [&] { return std::chrono::steady_clock::now() >= deadline; };
    while (!m_stop.IsRaised()) {
        const bool last = isOver();
        m_connection.emplace(m_source, pulse::Patience, &m_stop);
        if (Connect() == 0)
            break;
        const bool found = m_connection->WasFound();
        m_stream.reset();
        m_connection.reset();
        if (last || (found && isOver()))
            return false;
        WaitBeforeRetry(deadline);
    }
    if (m_stop.IsRaised())
        return false;
    m_unheard.Forget(heard);
    const std::span<const std::byte> again = m_unheard.From(heard);
    m_streamStart = heard;
    if (!again.empty())
        pa_stream_write(m_stream.get(), again.data(), again.size(), nullptr, 0, PA_SEEK_RELATIVE);
    return true;
}

void OutputStream::Playback::WaitBeforeRetry(std::chrono::steady_clock::time_point deadline) const
{
    const auto wait = std::clamp(
        std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()),
        std::chrono::milliseconds::zero(), std::chrono::ceil<std::chrono::milliseconds>(ReconnectDelay));
    pollfd stop{m_stop.GetDescriptor(), POLLIN, 0};
    poll(&stop, 1, static_cast<int>(wait.count()));
}

void OutputStream::Playback::Run()
{
    PcmSource::State state = PcmSource::State::More;
    bool heard = false;
    do {
        if (state == PcmSource::State::More)
            state = Feed();
        heard = state != PcmSource::State::More && PlayOut();
    } while (!heard && !m_stop.IsRaised() && Reconnect());
    if (heard)
        m_clock.Report(m_framesWritten, m_framesWritten);
    else if (m_stop.IsRaised())
        TakeAway();
    m_clock.Halt();
    m_stream.reset();
    m_connection.reset();
    m_playing = false;
    if (!m_stop.IsRaised())
        m_ended(heard && state == PcmSource::State::Ended);
}

// The server goes on playing until it hears of the stop, which a busy machine may delay by several
// of its periods. So the frames heard are those that it had taken once it stopped taking them.
void OutputStream::Playback::TakeAway()
{
    // A stop that came while the server was away finds no stream, or one that never played.
    if (!m_stream || !pulse::IsReady(m_stream))
        return;
    const auto complete = [this](pa_operation* operation) {
        const pulse::Operation owner(operation);
        return operation &&
               m_connection->TurnUntil(
                   [&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, StopPatience);
    };
    if (complete(pa_stream_cork(m_stream.get(), 1, nullptr, nullptr)))
        complete(AskTiming());
}

PcmSource::State OutputStream::Playback::Feed()
{
    const std::size_t frameSize = m_format.GetFrameSize();
    std::vector<std::byte> buffer(std::max<std::size_t>(pulse::ToBytes(LongestChunk, m_stream), frameSize));
    while (IsLive()) {
        // The first write holds only the head start, so that the server begins as soon as it can.
        const std::size_t longest =
            m_framesWritten == 0 ? pulse::ToBytes(HeadStart, m_stream) : buffer.size();
        const std::size_t room =
            std::min({pa_stream_writable_size(m_stream.get()), buffer.size(), longest}) / frameSize;
        if (room == 0) {
            m_connection->Turn(pulse::Forever);
            continue;
        }
        const PcmSource::Chunk chunk = m_pcm.Read({buffer.data(), room * frameSize});
        if (chunk.frames > 0) {
            const std::span<const std::byte> written(buffer.data(), chunk.frames * frameSize);
            pa_stream_write(m_stream.get(), written.data(), written.size(), nullptr, 0, PA_SEEK_RELATIVE);
            m_framesWritten += static_cast<std::int64_t>(chunk.frames);
            m_unheard.Forget(static_cast<std::int64_t>(m_clock.Read()));
            m_unheard.Add(written);
            if (pa_stream_writable_size(m_stream.get()) < frameSize || chunk.frames < room)
                pulse::Detach(AskTiming());
        }
        if (chunk.state != PcmSource::State::More)
            return chunk.state;
        m_connection->Turn(chunk.frames > 0 ? Duration::zero() : RetryDelay);
    }
    // Stopped, or the server was lost.
    return PcmSource::State::More;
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
    const std::int64_t taken =
        m_streamStart + timing->read_index / static_cast<std::int64_t>(m_format.GetFrameSize());
    m_clock.Report(taken - m_clock.ToFrames(Duration(timing->sink_usec)),
                   timing->playing ? m_framesWritten : taken);
}

OutputStream::OutputStream(Source source) : m_source(source) {}

OutputStream::~OutputStream() = default;

MciError OutputStream::Start(PcmSource& pcm, Ended ended, const Cue& cue)
{
    Stop();
    m_framesHeard = 0;
    auto playback = std::make_unique<Playback>(m_source, pcm, std::move(ended));
    const MciError error = playback->Start(cue);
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
