#include "tests/rig/sound_server.h"

#include "tests/rig/sandbox.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>

using namespace std::chrono_literals;
using namespace std::string_literals;

namespace rig {
namespace {

// PulseAudio's sink mixes as far ahead as the shortest latency that a client asks for, which is the
// recorder's. PipeWire's graph runs in quanta of a fixed number of frames.
constexpr std::chrono::milliseconds kRecorderLatency{10};
constexpr int kQuantum = 256;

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

// The graph's clock: the sink's rate, and quanta of kQuantum frames and no others.
std::string ClockSettings()
{
    std::string quanta;
    for (const char* key : {"quantum", "min-quantum", "max-quantum"})
        quanta += "    default.clock."s + key + " = " + std::to_string(kQuantum) + "\n";
    return "context.properties = {\n"
           "    default.clock.rate = 44100\n"
           "    default.clock.allowed-rates = [ 44100 ]\n" +
           quanta + "}\n";
}

// The graph runs at the sink's rate, so that nothing is resampled, in short periods, so that a stop is
// heard at once. PipeWire makes the sink as it starts, so the sink is there before the first client
// and is the only one: the session manager makes it the default, and its monitor the default source.
// PipeWire serves PulseAudio's clients from its own process, so that one thread runs the whole graph:
// spread over processes, it loses whole periods on a busy machine whenever one of them is late. The
// session manager looks for no devices and needs no message bus.
void WritePipeWireSettings(const std::string& socket)
{
    WriteFile("config/pipewire/pipewire.conf.d/rig.conf",
              ClockSettings() + "context.objects = [\n"
                                "    { factory = adapter args = {\n"
                                "        factory.name = support.null-audio-sink\n"
                                "        node.name = speaker\n"
                                "        media.class = Audio/Sink\n"
                                "        audio.format = S16LE\n"
                                "        audio.rate = 44100\n"
                                "        audio.channels = 2\n"
                                "        audio.position = [ FL FR ]\n"
                                "        monitor.channel-volumes = true\n"
                                "    } }\n"
                                "]\n");
    WriteFile("config/pipewire/pipewire.conf.d/rig-pulse.conf",
              "context.modules = [\n"
              "    { name = libpipewire-module-protocol-pulse }\n"
              "]\n"
              "pulse.properties = { server.address = [ \"unix:" +
                  socket + "\" ] }\n");
    WriteFile("config/wireplumber/main.lua.d/51-rig.lua",
              "alsa_monitor.enabled = false\n"
              "v4l2_monitor.enabled = false\n"
              "libcamera_monitor.enabled = false\n"
              "default_access.properties[\"enable-flatpak-portal\"] = false\n");
    WriteFile("config/wireplumber/bluetooth.lua.d/51-rig.lua", "bluez_monitor.enabled = false\n");
}

// True once a server accepts connections at the socket. A socket file alone may be one that a killed
// server left, or one that is bound but not yet listening.
bool Listens(const std::filesystem::path& socket)
{
    sockaddr_un address{.sun_family = AF_UNIX};
    socket.string().copy(address.sun_path, sizeof address.sun_path - 1);
    const UniqueFd client(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    return client && connect(client.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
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
    m_recorder.emplace(
        AtServer(rigSocket, {"parec", "--device=speaker.monitor", "--raw", "--format=s16le", "--rate=44100",
                             "--channels=2", "--latency-msec=" + std::to_string(kRecorderLatency.count())}),
        Process::Output::Piped);
    m_reader = std::thread(&SoundServer::Record, this);
    if (!WaitUntil([&] { return Mark() > start; }, kStartLimit)) {
        Kill();
        throw std::runtime_error("the private sound server cannot be recorded");
    }
    Publish(rigSocket);
}

void SoundServer::StartWithoutSessionManager()
{
    if (m_kind != ServerKind::PipeWire)
        throw std::logic_error("only PipeWire has a session manager");
    const std::filesystem::path rigSocket = Sandbox() / "run/sound-rig";
    std::filesystem::remove(Sandbox() / "run/sound");
    std::filesystem::remove(rigSocket);
    StartGraph(rigSocket);
    AwaitDaemons([&] { return Answers(rigSocket); },
                 "the private PipeWire did not serve PulseAudio's clients");
    Watch(rigSocket);
    Publish(rigSocket);
}

void SoundServer::Publish(const std::filesystem::path& rigSocket)
{
    std::filesystem::rename(rigSocket, Sandbox() / "run/sound");
    // Rounded up, so that an absence that is said to be within a limit is.
    if (m_killed != Clock::time_point())
        m_lastAbsence = std::chrono::ceil<std::chrono::milliseconds>(Clock::now() - m_killed);
}

// The server tells the watcher of each client and stream that comes. The rig's own requests show
// when the watcher is being told.
void SoundServer::Watch(const std::filesystem::path& socket)
{
    m_streamsOpened = 0;
    m_clientsSeen = 0;
    m_watcher.emplace(AtServer(socket, {"pactl", "subscribe"}), Process::Output::Piped);
    m_watching = std::thread([this] {
        std::string events;
        for (std::string piece; !(piece = m_watcher->Read()).empty();) {
            events += piece;
            for (std::size_t end; (end = events.find('\n')) != std::string::npos; events.erase(0, end + 1)) {
                const std::string_view event(events.data(), end);
                if (event.starts_with("Event 'new' on sink-input"))
                    ++m_streamsOpened;
                else if (event.starts_with("Event 'new' on client"))
                    ++m_clientsSeen;
            }
        }
    });
    if (!WaitUntil(
            [&] {
                return !Run(AtServer(socket, {"pactl", "info"})).empty() && m_clientsSeen > 0;
            },
            kStartLimit))
        throw std::runtime_error("the private sound server cannot be watched");
}

void SoundServer::StartPulseAudio(const std::filesystem::path& socket)
{
    StartDaemon({"pulseaudio", "-n", "--file=" + WriteServerScript(socket), "--daemonize=no",
                 "--exit-idle-time=-1", "--use-pid-file=no", "--realtime=no", "--high-priority=no"});
    AwaitDaemons([&] { return Answers(socket); }, "the private sound server did not start");
}

void SoundServer::StartPipeWire(const std::filesystem::path& socket)
{
    StartGraph(socket);
    StartDaemon({"wireplumber"});
    const auto isDefault = [&](const std::string& kind, const std::string& name) {
        return Run(AtServer(socket, {"pactl", "get-default-" + kind})) == name + "\n";
    };
    AwaitDaemons([&] { return Answers(socket); }, "the private PipeWire did not serve PulseAudio's clients");
    AwaitDaemons([&] { return isDefault("sink", "speaker") && isDefault("source", "speaker.monitor"); },
                 "the private PipeWire has no sink");
}

// PipeWire alone, with its sink and its PulseAudio server.
void SoundServer::StartGraph(const std::filesystem::path& socket)
{
    WritePipeWireSettings(socket);
    // The session manager gives up at once on a PipeWire that does not listen yet.
    const std::filesystem::path graph = Sandbox() / "run/pipewire-0";
    std::filesystem::remove(graph);
    StartDaemon({"pipewire"});
    AwaitDaemons([&] { return Listens(graph); }, "the private PipeWire did not start");
}

void SoundServer::StartDaemon(const Arguments& arguments)
{
    m_server.emplace_back(arguments);
}

void SoundServer::AwaitDaemons(const std::function<bool()>& ready, const std::string& failure)
{
    const auto ended = [this] {
        return std::find_if(m_server.begin(), m_server.end(),
                            [](Daemon& each) { return !each.process.IsRunning(); });
    };
    if (WaitUntil([&] { return ended() != m_server.end() || ready(); }, kStartLimit) &&
        ended() == m_server.end())
        return;
    const auto daemon = ended();
    throw std::runtime_error(daemon == m_server.end()
                                 ? failure + " in " + std::to_string(kStartLimit.count()) + " s"
                                 : failure + ": " + daemon->name + " ended with status " +
                                       std::to_string(*daemon->process.Wait()));
}

void SoundServer::Kill()
{
    const bool running = !m_server.empty();
    if (running)
        m_killed = Clock::now();
    while (!m_server.empty())
        m_server.pop_back();
    const Clock::time_point death = Clock::now();
    if (running)
        m_died = death;
    if (m_watcher) {
        m_watcher->Signal(SIGKILL);
        m_watching.join();
        m_watcher.reset();
    }
    if (!m_recorder)
        return;
    m_recorder->Signal(SIGKILL);
    m_reader.join();
    m_recorder.reset();
    if (running)
        m_unrecorded = CountUnrecorded(death);
}

// The server mixes by the clock, and each frame reaches the recording after it was mixed. So the
// arrival of the last second that was least late tells how many frames had been mixed by the death,
// give or take what was still on its way even then: the recorder's latency and a period.
std::size_t SoundServer::CountUnrecorded(Clock::time_point death) const
{
    const std::lock_guard lock(m_mutex);
    if (m_arrivals.empty())
        return 0;
    const auto framesIn = [](Clock::duration length) {
        return std::chrono::duration<double>(length).count() * kSampleRate;
    };
    const Clock::time_point since = m_arrivals.back().time - 1s;
    double mixed = 0;
    for (auto each = m_arrivals.rbegin(); each != m_arrivals.rend() && each->time >= since; ++each)
        mixed = std::max(mixed, static_cast<double>(each->end) + framesIn(death - each->time));
    mixed += framesIn(kRecorderLatency + GetPeriod());
    const auto recorded = static_cast<double>(m_recording.size());
    return mixed > recorded ? static_cast<std::size_t>(std::ceil(mixed - recorded)) : 0;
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

std::chrono::microseconds SoundServer::GetPeriod() const
{
    if (m_kind == ServerKind::PulseAudio)
        return kRecorderLatency;
    return std::chrono::microseconds(std::chrono::seconds(kQuantum)) / kSampleRate;
}

} // namespace rig
