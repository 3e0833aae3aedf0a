// The wave driver and the source volume against a real sound server.

#include "platform/base/unique_fd.h"
#include "platform/media/aux_device.h"
#include "tests/media/posted.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"
#include "tests/sequencer/midi_file.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <utility>

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

constexpr int WaveLine = 0;
constexpr int MidiLine = 1;
// How long a stream waits for a lost sound server before it gives up.
constexpr std::chrono::seconds kPatience{3};

class Playback : public testing::TestWithParam<rig::ServerKind> {
protected:
    void TearDown() override { mci::Close(id); }

    void Play(const std::string& path, std::uint32_t from = 0)
    {
        mci::Close(id);
        TakeNotices();
        id = mci::OpenFile(path).value;
        mark = server.Mark();
        ASSERT_EQ(mci::Play(id, {Listener, from}), 0u);
    }

    std::uint32_t Position() const { return mci::Status(id, MCI_STATUS_POSITION).value; }

    // The position once the player has noticed that the server is gone: it holds still from then
    // until the server is back.
    std::uint32_t HeldPosition() const
    {
        std::uint32_t held = Position();
        rig::WaitUntil([&] {
            // A position that runs moves on by then.
            std::this_thread::sleep_for(2ms);
            const std::uint32_t now = Position();
            return std::exchange(held, now) == now;
        });
        return held;
    }

    rig::Sound HeardUntilSilence() const
    {
        server.WaitForSilence(server.Mark());
        return rig::WithoutSilence(server.Since(mark));
    }

    rig::SoundServer server{GetParam()};
    MciDeviceId id = 0;
    std::size_t mark = 0;
};

TEST_P(Playback, IsBitForBitAndWholeWhenTheNoticeComes)
{
    for (const auto length : {20ms, 1500ms}) {
        const rig::Sound noise = rig::Noise(1, length);
        Play(rig::WriteWave("noise.wav", noise));
        EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_SUCCESSFUL));
        EXPECT_EQ(Position(), length.count());
        mci::Close(id);
        const rig::Sound heard = HeardUntilSilence();
        EXPECT_TRUE(heard == noise) << length.count() << " ms: " << rig::DescribeDifference(noise, heard);
    }
}

TEST_P(Playback, PausesAtWhatWasHeardAndGoesOnFromThere)
{
    const rig::Sound noise = rig::Noise(2, 20s);
    Play(rig::WriteWave("noise.wav", noise), 5000);
    EXPECT_NEAR(Position(), 5000, 250);
    ASSERT_TRUE(server.WaitForSamples(mark, rig::Slice(noise, 5700ms, 5ms)));
    mci::Pause(id);
    const std::uint32_t paused = Position();
    const rig::Sound heard = HeardUntilSilence();
    // Where the recording begins and ends in the file, whatever a busy PipeWire left out of it on the way.
    ASSERT_EQ(rig::Find(noise, rig::Slice(heard, 0ms, 5ms)), rig::FramesIn(5s));
    const std::optional<std::size_t> lastHeard =
        rig::Find(noise, {heard.end() - static_cast<std::ptrdiff_t>(rig::FramesIn(5ms)), heard.end()});
    ASSERT_TRUE(lastHeard);
    // The position is what was heard until silence, either way but for the server's period in which the
    // stream was taken away, and for its rounding to the millisecond. How soon the sound stops is a
    // matter of speed, which scripts/bench measures.
    const double heardUntil = static_cast<double>(*lastHeard + rig::FramesIn(5ms)) * 1000 / rig::kSampleRate;
    const double period = std::chrono::duration<double, std::milli>(server.GetPeriod()).count();
    EXPECT_NEAR(paused, heardUntil, period + 0.5)
        << (paused < heardUntil ? "it sounded on past the position that it reported"
                                : "it reported a position that had not been heard");
    EXPECT_GE(paused, 5700u);
    EXPECT_EQ(Position(), paused);
    EXPECT_THAT(TakeNotices(), IsEmpty());

    // It goes on from the very frame that it reported.
    mark = server.Mark();
    ASSERT_EQ(mci::Play(id, {Listener}), 0u);
    const std::optional<std::size_t> resumed = server.WaitForSound(mark);
    ASSERT_TRUE(resumed);
    EXPECT_EQ(rig::Find(noise, rig::Slice(rig::WithoutSilence(server.Listen(*resumed)), 0ms, 5ms)),
              rig::FramesIn(std::chrono::milliseconds(paused)));
    EXPECT_THAT(TakeNotices(), ElementsAre(MCI_NOTIFY_SUPERSEDED));
}

TEST_P(Playback, PlaysOtherEncodingsFromTheMiddle)
{
    const rig::Arguments encodings[] = {{"-r", "11025", "-c", "1", "-b", "8"},
                                        {"-r", "96000", "-c", "6", "-b", "24"},
                                        {"-r", "22050", "-c", "1", "-e", "float"},
                                        {"-r", "22050", "-c", "2", "-e", "ms-adpcm"},
                                        {"-r", "8000", "-c", "1", "-e", "gsm-full-rate"}};
    const std::string path = rig::Sandbox() / "tones.wav";
    for (const rig::Arguments& encoding : encodings) {
        SCOPED_TRACE(encoding.back());
        rig::Arguments command{"sox", "-n"};
        command.insert(command.end(), encoding.begin(), encoding.end());
        command.insert(command.end(), {path, "synth", "1", "sine", "300", "vol", "0.5", ":", "synth", "0.4",
                                       "sine", "700", "vol", "0.5"});
        rig::Run(command);
        Play(path, 1000);
        EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_SUCCESSFUL));
        EXPECT_TRUE(server.WaitForPitch(mark, 700));
        EXPECT_LT(HeardUntilSilence().size(), rig::FramesIn(700ms));
    }
}

TEST_P(Playback, GoesOnFromWhatWasHeardWhenTheServerIsSoonBack)
{
    // Lost in the middle, and lost after the whole file had been handed to the server.
    const struct {
        std::chrono::milliseconds length, from, lostAfter;
    } losses[] = {{20s, 3000ms, 5000ms}, {1500ms, 0ms, 1000ms}};
    unsigned seed = 4;
    for (const auto& loss : losses) {
        SCOPED_TRACE(loss.length.count());
        const rig::Sound noise = rig::Noise(++seed, loss.length);
        Play(rig::WriteWave("noise.wav", noise), static_cast<std::uint32_t>(loss.from.count()));
        const std::optional<std::size_t> began =
            server.WaitForSamples(mark, rig::Slice(noise, loss.from, 5ms));
        ASSERT_TRUE(began && server.WaitForSamples(*began, rig::Slice(noise, loss.lostAfter, 5ms)));
        const auto readAt = rig::SoundServer::Clock::now();
        const std::uint32_t beforeLoss = Position();
        server.Kill();
        // The player counts on by its clock until it notices that the server is gone, which a busy
        // machine holds up; what it counted after the server's death had not been heard. By then its
        // clock had run at most from where it was read.
        const std::uint32_t atLoss = HeldPosition();
        const auto ranOn = std::chrono::duration<double, std::milli>(server.GetLastDeath() - readAt);
        const double countedAfterDeath = std::max(0.0, atLoss - (beforeLoss + 1.0 + ranOn.count()));
        // Where the recording ends in the file, whatever a busy PipeWire left out of it on the way.
        const rig::Sound before = rig::WithoutSilence(server.Since(*began));
        const std::optional<std::size_t> lastHeard =
            rig::Find(noise, {before.end() - static_cast<std::ptrdiff_t>(rig::FramesIn(5ms)), before.end()});
        ASSERT_TRUE(lastHeard);
        const std::size_t heardUpTo = *lastHeard + rig::FramesIn(5ms);

        server.Start();
        const std::string away =
            "the server was away " + std::to_string(server.GetLastAbsence().count()) + " ms";
        if (server.GetLastAbsence() > kPatience) {
            // The machine was too busy to bring it back within a short loss, which is then a long one.
            EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_FAILURE))
                << away << ", and the play went on";
            mark = server.Mark();
            EXPECT_EQ(mci::Play(id, {Listener}), 0u) << away << ", and the play did not connect again";
            EXPECT_TRUE(server.WaitForSound(mark)) << away << ", and the play did not connect again";
            continue;
        }
        const std::optional<std::size_t> sound = server.WaitForSound(server.Mark());
        ASSERT_TRUE(sound) << away << ", and the play did not go on; notices: "
                           << testing::PrintToString(TakeNotices());
        const std::optional<std::size_t> resumed =
            rig::Find(noise, rig::Slice(rig::WithoutSilence(server.Listen(*sound)), 0ms, 5ms));
        ASSERT_TRUE(resumed) << away << ", and what was played then is not the file";
        // What the dead server had been given but not played comes again, and little is heard twice.
        // A PipeWire that is killed loses a few of the periods that were on their way to the sink.
        // And the recorder may not have been given what the server had mixed when it died.
        const std::size_t unrecorded = std::max(rig::FramesIn(30ms), server.GetUnrecordedAtLastKill());
        const auto lateNotice = static_cast<std::size_t>(countedAfterDeath * rig::kSampleRate / 1000);
        EXPECT_LE(*resumed, heardUpTo + unrecorded + lateNotice)
            << "frames that had not been heard were left out: it went on "
            << static_cast<double>(*resumed - heardUpTo) * 1000 / rig::kSampleRate
            << " ms after the last frame recorded, and at most "
            << static_cast<double>(unrecorded) * 1000 / rig::kSampleRate
            << " ms of them had been heard, with " << countedAfterDeath
            << " ms that the player counted after the server's death; by its position it had heard "
            << static_cast<double>(atLoss) - static_cast<double>(heardUpTo) * 1000 / rig::kSampleRate
            << " ms past that frame";
        EXPECT_GE(*resumed + rig::FramesIn(50ms), heardUpTo)
            << "frames that had been heard were played again";
        EXPECT_GE(Position(), atLoss);
        // What is left of the short file may have been played out by the time the streams are
        // counted on a busy machine.
        if (loss.length < 2s) {
            EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_SUCCESSFUL));
            EXPECT_EQ(Position(), loss.length.count());
            EXPECT_TRUE(rig::WaitUntil([&] { return server.CountStreams() == 0; }))
                << "a stream was left on the server";
        } else {
            EXPECT_EQ(server.CountStreams(), 1);
            EXPECT_EQ(mci::Status(id, MCI_STATUS_MODE).value, MCI_MODE_PLAY);
            EXPECT_THAT(TakeNotices(), IsEmpty());
        }
    }
}

TEST_P(Playback, FailsWhenTheServerStaysAwayAndPlaysWhenItIsBack)
{
    Play(rig::WriteWave("tone.wav", rig::Tone(440, 20s)));
    ASSERT_TRUE(server.WaitForSound(mark));
    server.Kill();
    const std::uint32_t atLoss = Position();
    EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_FAILURE));
    EXPECT_NEAR(Position(), atLoss, 100);
    EXPECT_EQ(mci::Play(id, {Listener}), MCIERR_NO_SOUND_SERVER);

    server.Start();
    mark = server.Mark();
    EXPECT_EQ(mci::Play(id, {Listener}), 0u);
    EXPECT_TRUE(server.WaitForPitch(mark, 440));
    EXPECT_THAT(TakeNotices(), IsEmpty());
}

// A server that hangs: it takes connections at the programs' address and never answers them.
class HungServer {
public:
    HungServer() : m_socket(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0))
    {
        sockaddr_un address{.sun_family = AF_UNIX};
        m_path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        std::filesystem::remove(m_path);
        if (bind(m_socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            listen(m_socket.Get(), 16) != 0)
            throw std::runtime_error("cannot listen at " + m_path.string());
    }
    ~HungServer() { std::filesystem::remove(m_path); }

    // Those made so far, the ones that were given up included.
    int CountConnections() const
    {
        int count = 0;
        while (UniqueFd(accept4(m_socket.Get(), nullptr, nullptr, SOCK_CLOEXEC)))
            ++count;
        return count;
    }

private:
    const std::filesystem::path m_path = rig::Sandbox() / "run/sound";
    const UniqueFd m_socket;
};

// A server that is there but does not play has had its patience once the play has waited that long
// for it: one that hangs, and PipeWire without its session manager, which takes a stream but never
// links it. Then the play fails.
TEST_P(Playback, WaitsOnceForAServerThatIsThereButDoesNotPlay)
{
    const std::string path = rig::WriteWave("tone.wav", rig::Tone(440, 20s));
    const auto lose = [&] {
        Play(path);
        ASSERT_TRUE(server.WaitForSound(mark));
        server.Kill();
    };
    ASSERT_NO_FATAL_FAILURE(lose());
    {
        const HungServer hung;
        EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_FAILURE));
        const int connections = hung.CountConnections();
        EXPECT_EQ(connections, 1) << "the play connected " << connections
                                  << " times to a server that answered none, each time waiting a patience";
    }
    if (GetParam() != rig::ServerKind::PipeWire)
        return;

    server.Start();
    ASSERT_NO_FATAL_FAILURE(lose());
    server.StartWithoutSessionManager();
    const std::string away = "the server was away " + std::to_string(server.GetLastAbsence().count()) + " ms";
    EXPECT_THAT(WaitForNotices(), ElementsAre(MCI_NOTIFY_FAILURE)) << away;
    const int opened = server.CountStreamsOpened();
    const std::string streams = opened == 0 ? ", and the play never found it"
                                            : ", and the play opened " + std::to_string(opened) +
                                                  " streams on it, each waiting a patience to be linked";
    // Back later than that, it may have been found only after the play had given up.
    if (server.GetLastAbsence() <= kPatience) {
        EXPECT_EQ(opened, 1) << away << streams;
    } else {
        EXPECT_LE(opened, 1) << away << streams;
    }
    EXPECT_TRUE(rig::WaitUntil([&] { return server.CountStreams() == 0; }))
        << "a stream was left on the server";
}

// The stream connects while the SoundFont is read, but what the SoundFont says comes first.
TEST_P(Playback, RefusesASongWithoutItsSoundFontWithOrWithoutTheServer)
{
    rig::WriteFile(rig::SettingsFile("system.ini"), "[sequencer]\nsoundfont=/none.sf2\n");
    id = mci::OpenFile(rig::WriteFile("song.mid", midi_file::File({midi_file::Note(60, 2000)}))).value;
    EXPECT_EQ(mci::Play(id, {Listener}), MCIERR_NO_SOUNDFONT);
    EXPECT_TRUE(rig::WaitUntil([&] { return server.CountStreams() == 0; }));
    server.Kill();
    EXPECT_EQ(mci::Play(id, {Listener}), MCIERR_NO_SOUNDFONT);
    EXPECT_EQ(mci::Status(id, MCI_STATUS_MODE).value, MCI_MODE_STOP);
    EXPECT_THAT(TakeNotices(), IsEmpty());
}

TEST_P(Playback, LeavesNothingBehindFromTrackToTrack)
{
    const auto count = [](const char* folder) {
        return std::distance(std::filesystem::directory_iterator(folder), {});
    };
    const std::string path = rig::WriteWave("tone.wav", rig::Tone(440, 2s));
    Play(path);
    mci::Close(id);
    const auto descriptors = count("/proc/self/fd");
    for (int track = 0; track < 50; ++track)
        Play(path);
    mci::Close(id);
    EXPECT_EQ(count("/proc/self/fd"), descriptors);
    EXPECT_TRUE(rig::WaitUntil([&] { return server.CountStreams() == 0; }));
}

TEST_P(Playback, SharesItsVolumeWithTheDesktopMixer)
{
    const auto mixer = [] { return rig::Run({"pactl", "list", "sink-inputs"}); };
    const auto setInMixer = [](const std::string& left, const std::string& right) {
        const std::string stream = rig::Run({"pactl", "list", "short", "sink-inputs"});
        rig::Run({"pactl", "set-sink-input-volume", stream.substr(0, stream.find('\t')), left, right});
    };
    const std::string path = rig::WriteWave("tone.wav", rig::Tone(440, 20s));

    server.Kill();
    EXPECT_TRUE(auxiliary::SetVolume(WaveLine, {30000, 40000}));
    server.Start();
    Play(path);
    EXPECT_THAT(mixer(), testing::AllOf(HasSubstr("front-left: 30000"), HasSubstr("front-right: 40000")));

    // The mixer's first change to the stream silences it, and the next track stays silent.
    setInMixer("0", "0");
    EXPECT_TRUE(rig::WaitUntil([] { return auxiliary::GetVolume(WaveLine) == auxiliary::Volume{}; }));
    Play(path);
    EXPECT_THAT(mixer(), testing::AllOf(HasSubstr("front-left: 0 /"), HasSubstr("front-right: 0 /")));
    EXPECT_TRUE(auxiliary::SetVolume(WaveLine, {30000, 40000}));
    EXPECT_THAT(mixer(), HasSubstr("front-left: 30000"));

    auxiliary::SetVolume(MidiLine, {1000, 1000});
    EXPECT_THAT(mixer(), HasSubstr("front-left: 30000"));
    auxiliary::SetVolume(WaveLine, {65535, 0});
    EXPECT_THAT(mixer(), HasSubstr("front-left: 65536"));

    setInMixer("20000", "50000");
    EXPECT_TRUE(rig::WaitUntil([] {
        return auxiliary::GetVolume(WaveLine) == auxiliary::Volume{20000, 50000};
    }));
    Play(path);
    EXPECT_THAT(mixer(), HasSubstr("front-right: 50000"));
}

// A stream made at silence is told of as silent at first, and the user's raise from there is a change.
TEST_P(Playback, StoresARaiseFromSilenceInTheMixer)
{
    const auto streamVolume = [] {
        const std::string streams = rig::Run({"pactl", "list", "sink-inputs"});
        const std::size_t at = streams.find("Volume: ");
        return at == std::string::npos ? "no stream" : streams.substr(at, streams.find('\n', at) - at);
    };
    const auto setInMixer = [](const std::string& level) {
        const std::string stream = rig::Run({"pactl", "list", "short", "sink-inputs"});
        rig::Run({"pactl", "set-sink-input-volume", stream.substr(0, stream.find('\t')), level, level});
    };
    const auto isStored = [](std::uint16_t level) {
        return rig::WaitUntil([&] {
            return auxiliary::GetVolume(WaveLine) == auxiliary::Volume{level, level};
        });
    };
    // Once a stream plays, the server has long made it at the stored volume, and the mixer may change it.
    const auto plays = [&] { return rig::WaitUntil([&] { return Position() > 100; }); };
    const std::string path = rig::WriteWave("tone.wav", rig::Tone(440, 20s));
    EXPECT_TRUE(auxiliary::SetVolume(WaveLine, {30000, 30000}));
    Play(path);
    ASSERT_TRUE(plays());
    setInMixer("0");
    ASSERT_TRUE(isStored(0));

    Play(path);
    ASSERT_TRUE(plays());
    ASSERT_THAT(streamVolume(), HasSubstr("front-left: 0 /"));
    setInMixer("40000");
    EXPECT_TRUE(isStored(40000)) << "the mixer's raise of a stream made at silence was not stored";
    Play(path);
    EXPECT_THAT(streamVolume(), HasSubstr("front-left: 40000")) << "the next play lost the raise";
}

INSTANTIATE_TEST_SUITE_P(Servers, Playback, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
