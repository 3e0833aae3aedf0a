#pragma once

#include "platform/base/message.h"
#include "platform/media/wave_input_driver.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace wavein {

bool HasDevice();
// Opens nothing.
bool Supports(sound::PcmFormat format);
std::string GetErrorText(Error error);

// Captures sound into a rotation of buffers, and tells a window: MM_WIM_OPEN once it is open,
// MM_WIM_DATA for each buffer that it gives back, and MM_WIM_CLOSE once it is closed.
//
// No sound is dropped while the window is busy: the last queued buffer stays and grows until
// another is added. Call the methods on the program's own thread.
class Input final : private Receiver {
public:
    using Buffer = std::vector<std::byte>;

    // A buffer is given back when it holds `bufferSize` bytes.
    Error Open(WindowHandle window, sound::PcmFormat format, std::size_t bufferSize);
    void AddBuffer(Buffer buffer);
    void Start();
    // Ends the capture, and gives back every buffer with what it holds before it returns. A lost
    // device does the same by itself. A buffer added afterwards comes straight back.
    void Reset();
    void Close();

    // The oldest buffer given back: there is one for each MM_WIM_DATA.
    Buffer TakeBuffer();
    bool IsLost();

private:
    void OnCaptured(std::span<const std::byte> samples) override;
    void OnLost() override;
    // With the lock held.
    void GiveBackDue();

    WindowHandle m_window = 0;
    std::size_t m_bufferSize = 0;

    // Guards what follows against the capture thread.
    std::mutex m_mutex;
    std::deque<Buffer> m_queued;
    std::deque<Buffer> m_givenBack;
    bool m_ended = false;
    bool m_lost = false;

    // Last, so that the capture thread ends first.
    std::unique_ptr<Capture> m_capture;
};

} // namespace wavein
