/*
 * Wraps the PulseAudio client library for the streams built on it: connecting, waiting with a time
 * limit, and creating streams. No thread runs the main loop in the background, so callbacks and
 * state changes happen only while a caller is inside Turn, on which the waiting methods are built
 * through TurnUntil. A StopSignal cuts such waits short by waking the loop through a descriptor.
 */
#include "platform/media/pulse/connection.h"

#include <sys/eventfd.h>

namespace pulse {
namespace {

struct Identity {
    const char* name;
    const char* id;
    const char* icon;
};

// The rows are picked by the enumerator's number, unchecked, so their order must follow
// sound::Source.
const Identity& GetIdentity(sound::Source source)
{
    static constexpr Identity identities[] = {{"TrivaneWave", "trivane.wave", "qvwav"},
                                              {"TrivaneMIDI", "trivane.midi", "qvmidi"},
                                              {"TrivaneCD", "trivane.cd", "qvcd"}};
    return identities[static_cast<int>(source)];
}

using Properties = Owned<pa_proplist, pa_proplist_free>;

// Streams inherit these, and the desktop's mixer shows them.
Properties DescribeSource(sound::Source source)
{
    const Identity& identity = GetIdentity(source);
    Properties properties(pa_proplist_new());
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_NAME, identity.name);
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_ID, identity.id);
    pa_proplist_sets(properties.get(), PA_PROP_APPLICATION_ICON_NAME, identity.icon);
    return properties;
}

pa_sample_format_t ToSampleFormat(sound::SampleType type)
{
    if (type == sound::SampleType::UInt8)
        return PA_SAMPLE_U8;
    // NE is the machine's own byte order, so samples pass unswapped. Any type but UInt8 and Int16
    // counts as float.
    return type == sound::SampleType::Int16 ? PA_SAMPLE_S16NE : PA_SAMPLE_FLOAT32NE;
}

} // namespace

void CloseContext(pa_context* context)
{
    pa_context_disconnect(context);
    pa_context_unref(context);
}

void CloseStream(pa_stream* stream)
{
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

StopSignal::StopSignal() : m_event(eventfd(0, EFD_CLOEXEC)) {}

void StopSignal::Raise()
{
    // Set before the write, so that a loop woken by the event already finds the flag raised.
    m_raised = true;
    eventfd_write(m_event.Get(), 1);
}

Connection::Connection(sound::Source source, Duration patience, const StopSignal* stop)
    : m_patience(patience), m_stop(stop), m_loop(pa_mainloop_new())
{
    // Without a loop there is no context either, and IsGood answers false.
    if (!m_loop)
        return;
    m_context.reset(pa_context_new_with_proplist(pa_mainloop_get_api(m_loop.get()), nullptr,
                                                 DescribeSource(source).get()));
    // Comes before the connecting, so that a stop can interrupt that wait too.
    if (stop)
        WakeOn(*stop);
    const auto ready = [&] {
        return pa_context_get_state(Get()) == PA_CONTEXT_READY || (stop && stop->IsRaised());
    };
    if (!m_context || pa_context_connect(Get(), nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        m_context.reset();
        return;
    }
    TurnUntil(ready, patience);
    // A connection still being made was taken by a server too slow to answer. Where none listens, it
    // has failed at once.
    m_found = PA_CONTEXT_IS_GOOD(pa_context_get_state(Get()));
    // Also drops a connection that ran out of patience or was stopped halfway, so a context kept
    // here was ready.
    if (pa_context_get_state(Get()) != PA_CONTEXT_READY)
        m_context.reset();
}

bool Connection::IsGood() const
{
    return m_context && PA_CONTEXT_IS_GOOD(pa_context_get_state(Get()));
}

void Connection::WakeOn(const StopSignal& signal)
{
    const auto once = [](pa_mainloop_api* loop, pa_io_event* event, int, pa_io_event_flags_t, void*) {
        // The event is not read and stays readable, so a watch left in place would wake every
        // later poll at once.
        loop->io_free(event);
    };
    pa_mainloop_api* loop = pa_mainloop_get_api(m_loop.get());
    loop->io_new(loop, signal.GetDescriptor(), PA_IO_EVENT_INPUT, once, nullptr);
}

void Connection::Turn(Duration limit)
{
    if (pa_mainloop_prepare(m_loop.get(), static_cast<int>(limit.count())) >= 0 &&
        pa_mainloop_poll(m_loop.get()) >= 0)
        pa_mainloop_dispatch(m_loop.get());
}

bool Connection::TurnUntil(const std::function<bool()>& done, Duration limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // Measured afresh against a fixed deadline, because any event may end a turn early.
        // Rounding up keeps a last fraction of a unit from counting as time run out.
        const auto left = std::chrono::ceil<Duration>(deadline - std::chrono::steady_clock::now());
        if (!IsGood() || left <= Duration::zero())
            return false;
        Turn(left);
    }
    return true;
}

bool Connection::Await(pa_operation* operation)
{
    const Operation owner(operation);
    if (!operation)
        return false;
    // Cancelled on giving up, so that its callback cannot run later with a pointer to a caller's
    // local, such as the flag in ServerDriver::HasDevice.
    if (!TurnUntil([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, m_patience))
        pa_operation_cancel(operation);
    return pa_operation_get_state(operation) == PA_OPERATION_DONE;
}

bool Connection::AwaitReady(pa_stream* stream)
{
    // A server without its session manager leaves the stream unlinked for the whole wait, which a stop
    // must not sit out. The signal still wakes the sleep: the start of the connection arranged that.
    TurnUntil(
        [&] { return pa_stream_get_state(stream) != PA_STREAM_CREATING || (m_stop && m_stop->IsRaised()); },
        m_patience);
    return pa_stream_get_state(stream) == PA_STREAM_READY;
}

Stream Connection::NewStream(const char* title, sound::PcmFormat format) const
{
    // Checked before the cast to 8 bits, which would turn 258 channels into 2.
    if (format.channels < 1 || format.channels > static_cast<int>(PA_CHANNELS_MAX))
        return nullptr;
    const pa_sample_spec spec{ToSampleFormat(format.type), static_cast<std::uint32_t>(format.rate),
                              static_cast<std::uint8_t>(format.channels)};
    pa_channel_map map;
    // Follows the channel order of WAVE files, and gives channels beyond the known positions
    // auxiliary ones instead of failing.
    pa_channel_map_init_extend(&map, spec.channels, PA_CHANNEL_MAP_WAVEEX);
    return Stream(pa_stream_new(Get(), title, &spec, &map));
}

const char* GetApplicationId(sound::Source source)
{
    return GetIdentity(source).id;
}

bool IsReady(const Stream& stream)
{
    return pa_stream_get_state(stream.get()) == PA_STREAM_READY;
}

std::uint32_t ToBytes(Duration duration, const Stream& stream)
{
    // Counts whole frames: 40 ms of 16-bit stereo at 44100 Hz is 1764 frames of 4 bytes, or 7056.
    return static_cast<std::uint32_t>(
        pa_usec_to_bytes(static_cast<pa_usec_t>(duration.count()), pa_stream_get_sample_spec(stream.get())));
}

// Lets the operation run on unwatched; only this reference to it is given up.
void Detach(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

} // namespace pulse
