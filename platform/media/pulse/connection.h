#pragma once

#include "platform/base/releaser.h"
#include "platform/base/unique_fd.h"
#include "platform/media/sound.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <pulse/pulseaudio.h>

namespace pulse {

void CloseContext(pa_context* context);
void CloseStream(pa_stream* stream);

using Stream = Owned<pa_stream, CloseStream>;
using Operation = Owned<pa_operation, pa_operation_unref>;

using Duration = std::chrono::microseconds;
constexpr Duration Forever{-1};
// How long a server may take to answer before it counts as gone.
constexpr Duration Patience = std::chrono::seconds(3);
// For a field of pa_buffer_attr.
constexpr std::uint32_t ServerDefault = -1;

// Lets one thread tell another, which sleeps in a Connection, to finish.
class StopSignal {
public:
    StopSignal();
    void Raise();
    bool IsRaised() const { return m_raised; }
    int GetDescriptor() const { return m_event.Get(); }

private:
    UniqueFd m_event;
    std::atomic<bool> m_raised = false;
};

// A connection to the sound server with a loop of its own. One thread at a time uses it, and every
// callback runs inside Turn, so nothing here needs a lock.
class Connection {
public:
    // Never starts a server. IsGood tells whether one answered. A raised signal ends the wait for it.
    explicit Connection(sound::Source source, Duration patience = Patience, const StopSignal* stop = nullptr);

    pa_context* Get() const { return m_context.get(); }
    bool IsGood() const;
    // Whether a server took the connection, even one that then did not answer in time.
    bool WasFound() const { return m_found; }
    // The signal ends one sleep.
    void WakeOn(const StopSignal& signal);

    // Sleeps until something happens, at most for `limit`, and runs the callbacks.
    void Turn(Duration limit);
    // False when the time ran out or the server was lost first.
    bool TurnUntil(const std::function<bool()>& done, Duration limit);
    // Takes the operation over, and cancels it when the server is too slow.
    bool Await(pa_operation* operation);
    // Also ends when the connection's stop signal is raised.
    bool AwaitReady(pa_stream* stream);

    // Null when the server cannot take the format.
    Stream NewStream(const char* title, sound::PcmFormat format) const;

private:
    Duration m_patience;
    const StopSignal* m_stop;
    bool m_found = false;
    Owned<pa_mainloop, pa_mainloop_free> m_loop;
    Owned<pa_context, CloseContext> m_context;
};

// What the server knows the source's streams by.
const char* GetApplicationId(sound::Source source);

bool IsReady(const Stream& stream);
std::uint32_t ToBytes(Duration duration, const Stream& stream);
// Lets an operation run on unwatched.
void Detach(pa_operation* operation);

} // namespace pulse
