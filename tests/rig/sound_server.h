#pragma once

#include "tests/rig/process.h"
#include "tests/rig/sound.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <list>
#include <mutex>
#include <thread>

namespace rig {

enum class ServerKind { PulseAudio, PipeWire };
std::string ToString(ServerKind kind);
// Each test that plays or records runs under both, as desktops have them, where they are installed.
// One that is not is named on the standard error.
const std::vector<ServerKind>& GetServerKinds();
inline std::string ServerName(const testing::TestParamInfo<ServerKind>& test)
{
    return ToString(test.param);
}

// A private sound server at the sandbox's address: a PulseAudio, or a PipeWire with its session
// manager and its PulseAudio server, all in the sandbox's runtime folder. Its one sink plays to
// nowhere, and that sink's monitor is the default source. A thread records the monitor all the
// time, silence included; a place in that recording is a frame number, and the frames are those
// that were played, bit for bit.
class SoundServer {
public:
    using Clock = std::chrono::steady_clock;

    explicit SoundServer(ServerKind kind = ServerKind::PulseAudio) : m_kind(kind) { Start(); }
    ~SoundServer() { Kill(); }

    // As in a crash. After a new Start the recording goes on where it stopped; the programs find the
    // new server only once it is being recorded.
    void Kill();
    void Start();
    // PipeWire only: back without its session manager, which links streams to the sink. Programs find
    // it at once, and it takes their streams but plays none of them; nothing is recorded.
    void StartWithoutSessionManager();
    // The playback streams that programs have opened on a server started without its session
    // manager, removed ones included.
    int CountStreamsOpened() const { return m_streamsOpened; }

    // The end of the recording so far.
    std::size_t Mark() const;
    Sound Since(std::size_t from) const;
    Clock::time_point ArrivalTime(std::size_t frame) const;

    // Each of these gives the frame at which the thing began, or nothing when it did not come.
    std::optional<std::size_t> WaitForSound(std::size_t from) const;
    std::optional<std::size_t> WaitForSilence(std::size_t from,
                                              std::chrono::milliseconds length = kLongEnough) const;
    std::optional<std::size_t> WaitForSamples(std::size_t from, const Sound& samples) const;
    // A tone within 2 % of the pitch, found to a twentieth of a second.
    std::optional<std::size_t> WaitForPitch(std::size_t from, double hertz) const;
    // Waits for that much recording, whatever it holds.
    Sound Listen(std::size_t from, std::chrono::milliseconds length = kLongEnough) const;

    // How long clients could not reach the server at its last restart: from the kill of the one before
    // until the new one took the programs' address. A busy machine may make it much longer than the
    // test waited.
    std::chrono::milliseconds GetLastAbsence() const { return m_lastAbsence; }
    // Of what the server had mixed when it was last killed, at most this many frames never reached the
    // recording: they were still on their way to the recorder, which a busy machine holds up. A
    // player that had them heard by the server's clock played them.
    std::size_t GetUnrecordedAtLastKill() const { return m_unrecorded; }
    // When the last kill had ended the server: by then no client could be heard.
    Clock::time_point GetLastDeath() const { return m_died; }

    // The number of playback streams that are open on the server.
    int CountStreams() const;

    // The server mixes in periods of this length. What it has mixed is in the recording at once, even
    // while the sink is still playing it out; so of a stream that is taken away, up to a period more
    // is recorded than a player has heard by the sink's clock.
    std::chrono::microseconds GetPeriod() const;

private:
    static constexpr std::chrono::milliseconds kLongEnough{300};
    // However busy the machine, a server is up well within this.
    static constexpr std::chrono::seconds kStartLimit{60};

    struct Arrival {
        std::size_t end;
        Clock::time_point time;
    };

    // A daemon of the server, which is killed with this object.
    struct Daemon {
        explicit Daemon(const Arguments& arguments)
            : name(arguments.front()), process(arguments, Process::Output::Hidden)
        {
        }
        std::string name;
        Process process;
    };

    void StartPulseAudio(const std::filesystem::path& socket);
    void StartPipeWire(const std::filesystem::path& socket);
    void StartGraph(const std::filesystem::path& socket);
    // Lets the programs find the server.
    void Publish(const std::filesystem::path& rigSocket);
    // Counts the streams that are opened from now on.
    void Watch(const std::filesystem::path& socket);
    void StartDaemon(const Arguments& arguments);
    // Throws, saying why, when the server is not ready in time or one of its daemons has ended.
    void AwaitDaemons(const std::function<bool()>& ready, const std::string& failure);
    void Record();
    std::size_t CountUnrecorded(Clock::time_point death) const;
    template <typename Search>
    std::optional<std::size_t> WaitFor(std::size_t from, Search search) const;

    const ServerKind m_kind;
    // Their daemons, the one that serves clients last.
    std::list<Daemon> m_server;
    std::optional<Process> m_recorder;
    std::thread m_reader;
    std::optional<Process> m_watcher;
    std::thread m_watching;
    std::atomic<int> m_streamsOpened = 0;
    std::atomic<int> m_clientsSeen = 0;
    // When a running server was last killed, and how long it then stayed away.
    Clock::time_point m_killed;
    Clock::time_point m_died;
    std::chrono::milliseconds m_lastAbsence{0};
    std::size_t m_unrecorded = 0;

    // Guards the two members below, which the reader thread appends to.
    mutable std::mutex m_mutex;
    Sound m_recording;
    std::vector<Arrival> m_arrivals;
};

} // namespace rig
