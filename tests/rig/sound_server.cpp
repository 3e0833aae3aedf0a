#include "tests/rig/sound_server.h"

#include "tests/rig/sandbox.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iostream>
#include <stdexcept>

using namespace std::chrono_literals;
using namespace std::string_literals;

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

// The graph runs at the sink's rate, so that nothing is resampled, in short periods, so that a stop is
// heard at once. The session manager looks for no devices and needs no message bus.
void WritePipeWireSettings(const std::string& socket)
{
    WriteFile("config/pipewire/pipewire.conf.d/rig.conf", "context.properties = {\n"
                                                          "    default.clock.rate = 44100\n"
                                                          "    default.clock.allowed-rates = [ 44100 ]\n"
                                                          "    default.clock.quantum = 256\n"
                                                          "}\n");
    WriteFile("config/pipewire/pipewire-pulse.conf.d/rig.conf",
              "pulse.properties = { server.address = [ \"unix:" + socket + "\" ] }\n");
    WriteFile("config/wireplumber/main.lua.d/51-rig.lua",
              "alsa_monitor.enabled = false\n"
              "v4l2_monitor.enabled = false\n"
              "libcamera_monitor.enabled = false\n"
              "default_access.properties[\"enable-flatpak-portal\"] = false\n");
    WriteFile("config/wireplumber/bluetooth.lua.d/51-rig.lua", "bluez_monitor.enabled = false\n");
}

// The rig's own tools reach the server before the programs can.
Arguments AtServer(const std::filesystem::path& socket, Arguments command)
{
    command.insert(command.begin(), {"env", "PULSE_SERVER=unix:" + socket.string()});
    return command;
}

bool Answers(const std::filesystem::path& socket)
{
    return exists(socket) && !Run(AtServer(socket, {"pactl", "info"})).empty();
}

} // namespace

std::string ToString(ServerKind kind)
{
    return kind == ServerKind::PulseAudio ? "PulseAudio" : "PipeWire";
}

const std::vector<ServerKind>& GetServerKinds()
{
    static const std::vector<ServerKind> kinds = [] {
        std::vector<ServerKind> installed;
        for (const auto& [kind, program] : {std::pair{ServerKind::PulseAudio, "pulseaudio"},
                                            std::pair{ServerKind::PipeWire, "pipewire-pulse"}}) {
            if (Run({"sh", "-c", "command -v "s + program}).empty())
                std::cerr << ToString(kind) << " is not installed: the sound tests do not run under it.\n";
            else
                installed.push_back(kind);
        }
        return installed;
    }();
    return kinds;
}

// The server listens at a second address until its recorder runs, so that a program that is waiting
// for it is heard from its first frame. A socket that is renamed stays open.
void SoundServer::Start()
{
    const std::filesystem::path socket = Sandbox() / "run/sound";
    const std::filesystem::path rigSocket = Sandbox() / "run/sound-rig";
    std::filesystem::remove(socket);
    std::filesystem::remove(rigSocket);
    if (m_kind == ServerKind::PulseAudio)
        StartPulseAudio(rigSocket);
    else
        StartPipeWire(rigSocket);

    const std::size_t start = Mark();
    m_recorder.emplace(AtServer(rigSocket, {"parec", "--device=speaker.monitor", "--raw", "--format=s16le",
                                            "--rate=44100", "--channels=2", "--latency-msec=10"}),
                       Process::Output::Piped);
    m_reader = std::thread(&SoundServer::Record, this);
    if (!WaitUntil([&] { return Mark() > start; })) {
        Kill();
        throw std::runtime_error("the private sound server cannot be recorded");
    }
    std::filesystem::rename(rigSocket, socket);
}

void SoundServer::StartPulseAudio(const std::filesystem::path& socket)
{
    m_server.emplace_back(Arguments{"pulseaudio", "-n", "--file=" + WriteServerScript(socket),
                                    "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                    "--realtime=no", "--high-priority=no"},
                          Process::Output::Hidden);
    if (!WaitUntil([&] { return Answers(socket); }))
        throw std::runtime_error("the private sound server did not start");
}

void SoundServer::StartPipeWire(const std::filesystem::path& socket)
{
    WritePipeWireSettings(socket);
    const std::filesystem::path graph = Sandbox() / "run/pipewire-0";
    m_server.emplace_back(Arguments{"pipewire"}, Process::Output::Hidden);
    if (!WaitUntil([&] { return exists(graph); }))
        throw std::runtime_error("the private PipeWire did not start");
    m_server.emplace_back(Arguments{"wireplumber"}, Process::Output::Hidden);
    m_server.emplace_back(Arguments{"pipewire-pulse"}, Process::Output::Hidden);
    if (!WaitUntil([&] { return Answers(socket); }))
        throw std::runtime_error("the private PipeWire did not serve PulseAudio's clients");
    const auto pactl = [&](Arguments arguments) {
        arguments.insert(arguments.begin(), "pactl");
        return Run(AtServer(socket, arguments));
    };
    // A busy server may refuse the module once; it answers with the module's number when it takes it.
    const bool loaded = WaitUntil([&] {
        return !pactl({"load-module", "module-null-sink", "sink_name=speaker", "format=s16le", "rate=44100",
                       "channels=2"})
                    .empty();
    });
    if (!loaded)
        throw std::runtime_error("the private PipeWire took no sink");
    // The sink comes a little later, and until then it cannot be the default.
    const auto makeDefault = [&](const std::string& kind, const std::string& name) {
        return WaitUntil([&] {
            pactl({"set-default-" + kind, name});
            return pactl({"get-default-" + kind}) == name + "\n";
        });
    };
    if (!makeDefault("sink", "speaker") || !makeDefault("source", "speaker.monitor"))
        throw std::runtime_error("the private PipeWire has no sink");
}

void SoundServer::Kill()
{
    while (!m_server.empty())
        m_server.pop_back();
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
