#include "tests/rig/sound_server.h"

#include "tests/rig/sandbox.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <stdexcept>

using namespace std::chrono_literals;

namespace rig {
namespace {

// A sink that rewinds would take back frames that the monitor has already delivered.
std::string WriteServerScript(const std::string& socket)
{
    return WriteFile("sound.pa", "load-module module-device-restore\n"
                                 "load-module module-stream-restore\n"
                                 "load-module module-null-sink sink_name=speaker format=s16le rate=44100 "
                                 "channels=2 norewinds=1\n"
                                 "set-default-sink speaker\n"
                                 "set-default-source speaker.monitor\n"
                                 "load-module module-native-protocol-unix auth-anonymous=1 socket=" +
                                     socket + "\n");
}

} // namespace

void SoundServer::Start()
{
    const std::filesystem::path socket = Sandbox() / "run/sound";
    std::filesystem::remove(socket);
    m_server.emplace(Arguments{"pulseaudio", "-n", "--file=" + WriteServerScript(socket), "--daemonize=no",
                               "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no",
                               "--high-priority=no"},
                     Process::Output::Hidden);
    if (!WaitUntil([&] { return exists(socket) && !Run({"pactl", "info"}).empty(); }))
        throw std::runtime_error("the private sound server did not start");

    const std::size_t start = Mark();
    m_recorder.emplace(Arguments{"parec", "--device=speaker.monitor", "--raw", "--format=s16le",
                                 "--rate=44100", "--channels=2", "--latency-msec=10"},
                       Process::Output::Piped);
    m_reader = std::thread(&SoundServer::Record, this);
    if (!WaitUntil([&] { return Mark() > start; })) {
        Kill();
        throw std::runtime_error("the private sound server cannot be recorded");
    }
}

void SoundServer::Kill()
{
    m_server.reset();
    if (!m_recorder)
        return;
    m_recorder->Signal(SIGKILL);
    m_reader.join();
    m_recorder.reset();
}

void SoundServer::Record()
{
    std::string bytes;
    for (std::string piece; !(piece = m_recorder->Read()).empty();) {
        bytes += piece;
        const std::size_t frames = bytes.size() / sizeof(Frame);
        const std::lock_guard lock(m_mutex);
        const std::size_t start = m_recording.size();
        m_recording.resize(start + frames);
        std::memcpy(static_cast<void*>(m_recording.data() + start), bytes.data(), frames * sizeof(Frame));
        m_arrivals.push_back({m_recording.size(), Clock::now()});
        bytes.erase(0, frames * sizeof(Frame));
    }
}

std::size_t SoundServer::Mark() const
{
    const std::lock_guard lock(m_mutex);
    return m_recording.size();
}

Sound SoundServer::Since(std::size_t from) const
{
    const std::lock_guard lock(m_mutex);
    return {m_recording.data() + std::min(from, m_recording.size()), m_recording.data() + m_recording.size()};
}

SoundServer::Clock::time_point SoundServer::ArrivalTime(std::size_t frame) const
{
    const std::lock_guard lock(m_mutex);
    const auto arrival = std::partition_point(m_arrivals.begin(), m_arrivals.end(),
                                              [&](const Arrival& each) { return each.end <= frame; });
    return arrival == m_arrivals.end() ? Clock::now() : arrival->time;
}

template <typename Search>
std::optional<std::size_t> SoundServer::WaitFor(std::size_t from, Search search) const
{
    std::optional<std::size_t> found;
    if (!WaitUntil([&] { return (found = search(Since(from))).has_value(); }))
        return std::nullopt;
    return from + *found;
}

std::optional<std::size_t> SoundServer::WaitForSound(std::size_t from) const
{
    return WaitFor(from, [](const Sound& heard) -> std::optional<std::size_t> {
        const auto first = std::find_if_not(heard.begin(), heard.end(), std::mem_fn(&Frame::IsSilent));
        return first == heard.end() ? std::nullopt : std::optional<std::size_t>(first - heard.begin());
    });
}

std::optional<std::size_t> SoundServer::WaitForSilence(std::size_t from,
                                                       std::chrono::milliseconds length) const
{
    return WaitFor(from, [&](const Sound& heard) -> std::optional<std::size_t> {
        const auto first = std::search_n(heard.begin(), heard.end(), FramesIn(length), Frame{});
        return first == heard.end() ? std::nullopt : std::optional<std::size_t>(first - heard.begin());
    });
}

std::optional<std::size_t> SoundServer::WaitForSamples(std::size_t from, const Sound& samples) const
{
    return WaitFor(from, [&](const Sound& heard) { return Find(heard, samples); });
}

std::optional<std::size_t> SoundServer::WaitForPitch(std::size_t from, double hertz) const
{
    constexpr auto kWindow = 50ms;
    constexpr double kTolerance = 0.02;
    auto at = 0ms;
    return WaitFor(from, [&](const Sound& heard) -> std::optional<std::size_t> {
        for (; FramesIn(at + kWindow) <= heard.size(); at += kWindow) {
            if (std::abs(Pitch(Slice(heard, at, kWindow)) - hertz) <= hertz * kTolerance)
                return FramesIn(at);
        }
        return std::nullopt;
    });
}

Sound SoundServer::Listen(std::size_t from, std::chrono::milliseconds length) const
{
    if (!WaitUntil([&] { return Mark() >= from + FramesIn(length); }, length + 15s))
        throw std::runtime_error("the recording has stopped");
    return Slice(Since(from), 0ms, length);
}

int SoundServer::CountStreams() const
{
    const std::string lines = Run({"pactl", "list", "short", "sink-inputs"});
    return static_cast<int>(std::count(lines.begin(), lines.end(), '\n'));
}

} // namespace rig
