// Open connects on the caller's thread; Start hands the connection to a capture thread, which alone
// touches it from there on. Until then the sound waits in the server.

#include "platform/media/pulse/connection.h"
#include "platform/media/wave_input_driver.h"

#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace wavein {
namespace {

// The most that is still in the server when it dies.
constexpr pulse::Duration Fragment = 40ms;

class ServerCapture : public Capture {
public:
    ~ServerCapture() override
    {
        m_stop.Raise();
        if (m_thread.joinable())
            m_thread.join();
    }

    Error Connect(sound::PcmFormat format)
    {
        if (!m_connection.IsGood())
            return Error::NoServer;
        m_stream = m_connection.NewStream("Recording", format);
        if (!m_stream)
            return Error::BadFormat;
        m_silence = format.type == sound::SampleType::UInt8 ? std::byte{0x80} : std::byte{0};
        const pa_buffer_attr buffering{pulse::ServerDefault, pulse::ServerDefault, pulse::ServerDefault,
                                       pulse::ServerDefault, pulse::ToBytes(Fragment, m_stream)};
        const bool ready =
            pa_stream_connect_record(m_stream.get(), nullptr, &buffering, PA_STREAM_ADJUST_LATENCY) == 0 &&
            m_connection.AwaitReady(m_stream.get());
        return ready ? Error::None : Error::Refused;
    }

    void Start(Receiver& receiver) override
    {
        m_receiver = &receiver;
        // Taken as it arrives: what a stream holds when it fails can no longer be read.
        const auto onReadable = [](pa_stream*, std::size_t, void* self) {
            static_cast<ServerCapture*>(self)->HandOver();
        };
        pa_stream_set_read_callback(m_stream.get(), onReadable, this);
        m_connection.WakeOn(m_stop);
        m_thread = std::thread(&ServerCapture::Run, this);
    }

private:
    void Run()
    {
        while (!m_stop.IsRaised() && pulse::IsReady(m_stream))
            m_connection.Turn(pulse::Forever);
        if (!pulse::IsReady(m_stream)) {
            m_receiver->OnLost();
            return;
        }
        // Let the fragment that was being captured at the stop be completed, and arrive.
        m_connection.TurnUntil([] { return false; }, Fragment);
        m_connection.Await(pa_stream_update_timing_info(m_stream.get(), nullptr, nullptr));
    }

    void HandOver()
    {
        const void* data = nullptr;
        std::size_t size = 0;
        while (pa_stream_peek(m_stream.get(), &data, &size) == 0 && size > 0) {
            if (data)
                m_receiver->OnCaptured({static_cast<const std::byte*>(data), size});
            else
                m_receiver->OnCaptured(std::vector(size, m_silence));
            pa_stream_drop(m_stream.get());
        }
    }

    pulse::StopSignal m_stop;
    pulse::Connection m_connection{sound::Source::Wave};
    pulse::Stream m_stream;
    std::byte m_silence{};
    Receiver* m_receiver = nullptr;
    std::thread m_thread;
};

class ServerDriver : public Driver {
public:
    bool HasDevice() override
    {
        const auto onSource = [](pa_context*, const pa_source_info* source, int, void* found) {
            *static_cast<bool*>(found) |= source != nullptr;
        };
        bool found = false;
        if (pulse::Connection connection(sound::Source::Wave); connection.IsGood())
            connection.Await(pa_context_get_source_info_list(connection.Get(), onSource, &found));
        return found;
    }

    // The server converts from whatever the device gives.
    bool Supports(sound::PcmFormat format) override
    {
        return pa_sample_rate_valid(static_cast<std::uint32_t>(format.rate)) &&
               pa_channels_valid(static_cast<std::uint8_t>(format.channels));
    }

    Opened Open(sound::PcmFormat format) override
    {
        auto capture = std::make_unique<ServerCapture>();
        if (const Error error = capture->Connect(format); error != Error::None)
            return {error};
        return {Error::None, std::move(capture)};
    }
};

} // namespace

Driver& GetServerDriver()
{
    static ServerDriver driver;
    return driver;
}

} // namespace wavein
