/*
 * Moves recorded sound from a capture thread into the buffers of a window. Samples fill the front
 * of m_queued; a buffer that is due moves to m_givenBack along with one posted MM_WIM_DATA, which
 * entitles the window to one TakeBuffer. The queues and the end flags are shared by both threads
 * under m_mutex. Start needs the capture that a successful Open stores and that Reset and Close
 * destroy.
 */
#include "platform/media/wave_input.h"

#include "platform/desktop/messaging.h"

#include <algorithm>

namespace wavein {
namespace {

Driver* installedDriver = nullptr;

Driver& GetDriver()
{
    return installedDriver ? *installedDriver : GetServerDriver();
}

} // namespace

void InstallDriver(Driver* driver)
{
    installedDriver = driver;
}

bool HasDevice()
{
    return GetDriver().HasDevice();
}

bool Supports(sound::PcmFormat format)
{
    return GetDriver().Supports(format);
}

std::string GetErrorText(Error error)
{
    switch (error) {
    case Error::NoServer:
        return "The sound server (PulseAudio or PipeWire) is not running.";
    case Error::Lost:
        return "The recording device has gone away. The sound recorded until then has been saved.";
    default:
        return "The recording device could not be opened.";
    }
}

Error Input::Open(WindowHandle window, sound::PcmFormat format, std::size_t bufferSize)
{
    Driver::Opened opened = GetDriver().Open(format);
    if (opened.error != Error::None)
        return opened.error;
    m_capture = std::move(opened.capture);
    m_window = window;
    m_bufferSize = bufferSize;
    m_ended = m_lost = false;
    desktop::PostMessage(m_window, MM_WIM_OPEN);
    return Error::None;
}

void Input::AddBuffer(Buffer buffer)
{
    buffer.clear();
    const std::lock_guard lock(m_mutex);
    m_queued.push_back(std::move(buffer));
    GiveBackDue();
}

void Input::Start()
{
    m_capture->Start(*this);
}

void Input::Reset()
{
    // Before the lock is taken: the dying capture hands over its last samples through OnCaptured,
    // which needs the same mutex. Setting m_ended first would send the buffers back without them.
    m_capture.reset();
    const std::lock_guard lock(m_mutex);
    m_ended = true;
    GiveBackDue();
}

void Input::Close()
{
    m_capture.reset();
    desktop::PostMessage(m_window, MM_WIM_CLOSE);
}

Input::Buffer Input::TakeBuffer()
{
    const std::lock_guard lock(m_mutex);
    // One must be waiting, as front() of an empty queue is undefined.
    Buffer buffer = std::move(m_givenBack.front());
    m_givenBack.pop_front();
    return buffer;
}

bool Input::IsLost()
{
    const std::lock_guard lock(m_mutex);
    return m_lost;
}

void Input::OnCaptured(std::span<const std::byte> samples)
{
    const std::lock_guard lock(m_mutex);
    while (!samples.empty() && !m_queued.empty()) {
        Buffer& buffer = m_queued.front();
        // The subtraction cannot wrap: while several are queued, GiveBackDue has already removed a
        // full front. With buffers of 1000 bytes, two queued, 700 in the front and 500 arriving,
        // 300 complete the front and 200 go to the other, which as the last takes any amount.
        const std::size_t room = m_queued.size() == 1 ? samples.size() : m_bufferSize - buffer.size();
        const auto part = samples.first(std::min(room, samples.size()));
        buffer.insert(buffer.end(), part.begin(), part.end());
        samples = samples.subspan(part.size());
        GiveBackDue();
    }
}

void Input::OnLost()
{
    const std::lock_guard lock(m_mutex);
    m_ended = m_lost = true;
    GiveBackDue();
}

void Input::GiveBackDue()
{
    while (m_ended ? !m_queued.empty() : m_queued.size() > 1 && m_queued.front().size() >= m_bufferSize) {
        m_givenBack.push_back(std::move(m_queued.front()));
        m_queued.pop_front();
        desktop::PostMessage(m_window, MM_WIM_DATA);
    }
}

} // namespace wavein
