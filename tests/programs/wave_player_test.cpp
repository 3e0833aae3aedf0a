/*
 * Runs the real player program on a desktop against a real sound server, and judges it by its
 * windows, its exit status and what the server recorded. Most tests follow one pattern: launch
 * with a file, wait for sound, act by mouse, message or signal, then check the recording from a
 * mark onwards. Losses of the server come in two kinds, divided by kPatience: a short one must be
 * bridged without a box, a long one gives a single box. If a busy machine turns a short loss into
 * a long one, the test checks the long case instead.
 */
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <gmock/gmock.h>

#include <csignal>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>

using namespace std::chrono_literals;

namespace {

// The panel and its message boxes share this title, so two windows of this name mean that a box is
// up.
constexpr const char* kTitle = "TrivaneWave";
constexpr const char* kDamaged = "The file cannot be played. It is damaged, or not in the right format.";
constexpr const char* kNoServer =
    "There is no sound output. Check that the sound server (PulseAudio or PipeWire) is running.";
// How long a player's stream waits for a lost sound server before it gives up.
constexpr std::chrono::seconds kPatience{3};
// Pixels from the panel's top left corner, passed through panel.At before each click. The panel
// measures 490 by 78.
constexpr Point kPower{25, 14}, kStop{340, 16}, kPlay{382, 16}, kMinimize{25, 53}, kBackground{296, 30};

struct WavePlayer : testing::TestWithParam<rig::ServerKind> {
    // An earlier process object is replaced, so a test that launches again waits for the old
    // player's end first. Without a file the player starts with the playlist it saved.
    rig::Window Launch(const std::string& file = {})
    {
        player.emplace(file.empty() ? rig::Arguments{program} : rig::Arguments{program, file});
        return desktop.WaitForWindow(kTitle);
    }

    // Returns only when the box has gone, so that a later count of one window is sure to mean the
    // panel. A failed ASSERT ends this method alone, not the calling test.
    void ExpectBoxAndDismiss(const std::string& text)
    {
        ASSERT_TRUE(rig::WaitUntil([&] { return desktop.CountWindows(kTitle) == 2; })) << "no box came";
        EXPECT_EQ(desktop.CopyText(kTitle), text);
        desktop.WaitForWindow(kTitle).Activate();
        desktop.Key("Return");
        ASSERT_TRUE(rig::WaitUntil([&] { return desktop.CountWindows(kTitle) == 1; }));
    }

    // One box, and the player plays again once the server is back.
    void ExpectPlaysAgainAfterALongLoss(const std::string& away)
    {
        SCOPED_TRACE(away);
        ExpectBoxAndDismiss(kNoServer);
        // Marked before the message is posted, so that only sound recorded after the loss counts
        // and its beginning is not missed.
        const std::size_t start = speaker.Mark();
        EXPECT_EQ(rig::Run({rig::ProgramPath("qvctl"), "post", "wave", "PM_PLAY"}), "ok\n");
        EXPECT_TRUE(speaker.WaitForSound(start)) << "QVWAV did not play again after a long loss";
        EXPECT_EQ(desktop.CountWindows(kTitle), 1);
    }

    // Declared before the player, so the desktop and the server are destroyed after it.
    rig::Desktop desktop;
    rig::SoundServer speaker{GetParam()};
    std::string program = rig::ProgramPath("qvwav");
    std::optional<rig::Process> player;
};

TEST_P(WavePlayer, PlaysAFileBitForBitAndThenOneFromASecondLaunch)
{
    const rig::Sound noise = rig::Noise(1, 400ms);
    const rig::Window panel = Launch(rig::WriteWave("first.wav", noise));
    EXPECT_EQ(panel.GetRect().GetSize(), (Size{490, 78}));
    EXPECT_TRUE(speaker.WaitForSamples(0, noise));

    rig::WriteWave("Música/01. Écho Two.WAV", rig::Tone(660, 20s));
    std::filesystem::current_path(rig::Sandbox());
    // The unquoted name arrives as two arguments, which joined by a space give "Música/01. Écho
    // Two.WAV". It is relative to the folder of this second process, not of the player already
    // running. That process exits with 0, and the running player plays the file.
    EXPECT_EQ(rig::Process({program, "Música/01.", "Écho Two.WAV"}).Wait(), 0);
    EXPECT_TRUE(speaker.WaitForPitch(0, 660));
    desktop.Click(panel.At(kStop));
    EXPECT_TRUE(speaker.WaitForSilence(speaker.Mark()));
}

TEST_P(WavePlayer, PlaceAndPlaylistReturnAfterPowerOffAndAfterASignal)
{
    rig::Window panel = Launch(rig::WriteWave("tone.wav", rig::Tone(440, 20s)));
    const Point corner = panel.GetRect().TopLeft() + Point{50, 200};
    // The grabbed point keeps its offset inside the panel, so dropping it at corner + kBackground
    // puts the top left exactly on corner.
    desktop.Drag(panel.At(kBackground), corner + kBackground);
    ASSERT_TRUE(rig::WaitUntil([&] { return panel.GetRect().TopLeft() == corner; }));
    desktop.Click(panel.At(kPower));
    EXPECT_EQ(player->Wait(), 0);

    // Each pass first checks what the exit before it has kept: the first pass follows the power
    // button, the second follows SIGTERM.
    for (const int signal : {SIGTERM, SIGHUP}) {
        // The old window and sound must be gone, or the next checks could take them for those of
        // the new player.
        ASSERT_TRUE(desktop.WaitUntilGone(kTitle) && speaker.WaitForSilence(speaker.Mark()));
        panel = Launch();
        EXPECT_EQ(panel.GetRect().TopLeft(), corner);
        const std::size_t start = speaker.Mark();
        desktop.Click(panel.At(kPlay));
        EXPECT_TRUE(speaker.WaitForPitch(start, 440));
        // Minimized before the signal, so the next pass also shows that this does not spoil the
        // saved place.
        desktop.Click(panel.At(kMinimize));
        EXPECT_TRUE(rig::WaitUntil([&] { return panel.IsMinimized(); }));
        player->Signal(signal);
        EXPECT_EQ(player->Wait(), 0);
    }
}

TEST_P(WavePlayer, BadInputAndALostSoundServerGiveABoxAndThePlayerPlaysAgain)
{
    const rig::Window panel = Launch(rig::WriteWave("tone.wav", rig::Tone(440, 20s)));
    ASSERT_TRUE(speaker.WaitForSound(0));
    const std::string pipe = rig::Sandbox() / "pipe.wav";
    // Nothing ever writes to this pipe, and a plain blocking open for reading would wait for a
    // writer and hang the player.
    mkfifo(pipe.c_str(), 0600);
    for (const std::string& bad : {rig::WriteFile("empty.wav", ""), pipe}) {
        // The second process only passes the file on and exits with 0; the box comes from the
        // running player.
        EXPECT_EQ(rig::Process({program, bad}).Wait(), 0);
        ExpectBoxAndDismiss(kDamaged);
    }

    speaker.Kill();
    desktop.Click(panel.At(kPlay));
    ExpectBoxAndDismiss(kNoServer);
    speaker.Start();
    const std::size_t start = speaker.Mark();
    desktop.Click(panel.At(kPlay));
    EXPECT_TRUE(speaker.WaitForPitch(start, 440));
}

TEST_P(WavePlayer, ALongLossInMidPlayGivesOneBoxAndAControlMessagePlaysAgain)
{
    Launch(rig::WriteWave("tone.wav", rig::Tone(440, 20s)));
    ASSERT_TRUE(speaker.WaitForPitch(0, 440));
    // The server stays away until the box has come and been dismissed, so the loss is sure to
    // outlast the player's wait.
    speaker.Kill();
    ExpectBoxAndDismiss(kNoServer);
    speaker.Start();
    const std::size_t start = speaker.Mark();
    EXPECT_EQ(rig::Run({rig::ProgramPath("qvctl"), "post", "wave", "PM_PLAY"}), "ok\n");
    EXPECT_TRUE(speaker.WaitForPitch(start, 440));
    EXPECT_EQ(desktop.CountWindows(kTitle), 1);
}

TEST_P(WavePlayer, PlaysOnOverAShortLossOfTheServer)
{
    // Noise, because a 5 ms piece of it tells its place in the file. A steady tone would match at
    // every period.
    const rig::Sound noise = rig::Noise(3, 20s);
    Launch(rig::WriteWave("noise.wav", noise));
    const std::optional<std::size_t> began = speaker.WaitForSound(0);
    ASSERT_TRUE(began);
    speaker.Listen(*began, 2s);
    speaker.Kill();
    // Where the recording ends in the file, whatever a busy PipeWire left out of it on the way.
    const rig::Sound before = rig::WithoutSilence(speaker.Since(0));
    // Finds the first frame of the last 5 ms recorded, which is why 5 ms are added further down to
    // get the end of what was heard.
    const std::optional<std::size_t> lastHeard =
        rig::Find(noise, {before.end() - static_cast<std::ptrdiff_t>(rig::FramesIn(5ms)), before.end()});
    ASSERT_TRUE(lastHeard);
    speaker.Start();
    const std::string away =
        "the server was away " + std::to_string(speaker.GetLastAbsence().count()) + " ms";
    if (speaker.GetLastAbsence() > kPatience) {
        // The machine was too busy to bring it back within a short loss, which is then a long one.
        ExpectPlaysAgainAfterALongLoss(away);
        return;
    }

    const std::optional<std::size_t> sound = speaker.WaitForSound(speaker.Mark());
    ASSERT_TRUE(sound) << "QVWAV went silent after a short loss of the sound server: " << away
                       << "; box: " << (desktop.CountWindows(kTitle) > 1 ? desktop.CopyText(kTitle) : "none");
    // The gap is cut away first, so these are the first 5 ms of real sound after the loss.
    const std::optional<std::size_t> resumed =
        rig::Find(noise, rig::Slice(rig::WithoutSilence(speaker.Listen(*sound)), 0ms, 5ms));
    ASSERT_TRUE(resumed) << "QVWAV played something other than its file after the loss";
    // A PipeWire that is killed loses a few of the periods that were on their way to the sink, and the
    // recorder may not have been given what the server had mixed when it died.
    const std::size_t heardUpTo = *lastHeard + rig::FramesIn(5ms);
    // If the last piece was found at 2000 ms, sound was heard up to 2005 ms and the play may
    // resume from 1955 to 2055 ms, or later if the server had mixed more than 50 ms unrecorded.
    // The 50 ms are added on the left because the counts are unsigned and a subtraction could wrap
    // below zero.
    EXPECT_GE(*resumed + rig::FramesIn(50ms), heardUpTo)
        << "QVWAV did not play on from what had been heard: it played again what had been heard";
    EXPECT_LE(*resumed, heardUpTo + std::max(rig::FramesIn(50ms), speaker.GetUnrecordedAtLastKill()))
        << "QVWAV did not play on from what had been heard: it went on "
        << static_cast<double>(*resumed - heardUpTo) * 1000 / rig::kSampleRate
        << " ms after the last frame recorded, of which at most "
        << static_cast<double>(speaker.GetUnrecordedAtLastKill()) * 1000 / rig::kSampleRate
        << " ms had been mixed";
    EXPECT_EQ(desktop.CountWindows(kTitle), 1) << "QVWAV gave a box for a loss that it should have bridged";
}

// The player's volume as "left right": as volume.ini holds it, and as the server plays its one stream.
// Empty when there is none.
std::string StoredVolume()
{
    constexpr std::string_view kKey = "trivane.wave=";
    const std::string profile = rig::ReadFile(rig::SettingsFile("volume.ini"));
    const std::size_t at = profile.find(kKey);
    // In "[Volume]\ntrivane.wave=32767 32767\n" the key is at 9 and 13 long, and the line ends at
    // 33, so 33 - 9 - 13 = 11 characters are taken. Without a line end the count becomes huge, and
    // substr stops at the end of the text.
    return at == std::string::npos
               ? ""
               : profile.substr(at + kKey.size(), profile.find_first_of("\r\n", at) - at - kKey.size());
}

std::string StreamVolume()
{
    const std::string streams = rig::Run({"pactl", "list", "sink-inputs"});
    const auto levelOf = [&](std::string_view channel) {
        const std::size_t at = streams.find(channel);
        // stoi skips leading spaces and stops at the first character that is no digit, so "30000 /
        // 46%" gives 30000.
        return at == std::string::npos ? "" : std::to_string(std::stoi(streams.substr(at + channel.size())));
    };
    const std::string left = levelOf("front-left: "), right = levelOf("front-right: ");
    // A stream that lacks one of the two channels counts as none.
    return left.empty() || right.empty() ? "" : left + " " + right;
}

// Tells whether a profile has been replaced. Replacements that follow each other unread tell as one.
class ProfileWatch {
public:
    // IN_NONBLOCK makes read fail at once when no event is queued, which ends the loop in
    // WasReplaced. Without it the test would hang there.
    explicit ProfileWatch(std::string_view name)
        : m_name(name), m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // The watch is on the folder, which must exist by now, and reports files renamed into it.
        // Writing a file in place raises no such event.
        inotify_add_watch(m_watch.Get(), rig::SettingsFile(name).parent_path().c_str(), IN_MOVED_TO);
    }

    // Since the last call.
    bool WasReplaced() const
    {
        // Reading goes on after a match until the queue is empty. A call whose result is dropped
        // therefore serves to forget earlier replacements.
        bool replaced = false;
        alignas(inotify_event) char events[4096];
        for (ssize_t length; (length = read(m_watch.Get(), events, sizeof events)) > 0;) {
            for (const char* at = events; at < events + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                replaced = replaced || (event->len > 0 && m_name == event->name);
                // Records vary in length: a header, then len bytes of padded name. A 16-byte
                // header with len 16 moves on by 32. An event without a name has len 0, so its
                // name must not be read.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return replaced;
    }

private:
    std::string m_name;
    UniqueFd m_watch;
};

TEST_P(WavePlayer, KeepsTheUsersVolumeThroughAShortLossAndAChangeMadeWhileTheServerWasAway)
{
    // Both absences lie below kPatience. The unequal pair shows that each channel keeps its own
    // level.
    const struct {
        const char* stored;
        std::chrono::milliseconds away;
        // Pressed while the server is away: the store takes it, and the stream made anew must too.
        bool volumeDown;
    } losses[] = {{"32767 32767", 700ms, true}, {"32767 32767", 1500ms, true}, {"30000 40000", 700ms, false}};
    const std::string qvctl = rig::ProgramPath("qvctl");
    const auto post = [&](const char* message) { return rig::Run({qvctl, "post", "wave", message}); };
    // Written before the launch, so the player starts from the first row's volume and the folder
    // exists for the watch.
    rig::WriteSettings("volume.ini", std::string("[Volume]\ntrivane.wave=") + losses[0].stored + "\n");
    Launch(rig::WriteWave("tone.wav", rig::Tone(440, 20s)));
    const ProfileWatch store("volume.ini");
    for (const auto& loss : losses) {
        SCOPED_TRACE(std::string(loss.stored) + ", away " + std::to_string(loss.away.count()) + " ms");
        // The volume is changed in the store while nothing plays, so the next play has to take it
        // from there.
        ASSERT_EQ(post("PM_STOP"), "ok\n");
        ASSERT_TRUE(speaker.WaitForSilence(speaker.Mark()));
        rig::WriteSettings("volume.ini", std::string("[Volume]\ntrivane.wave=") + loss.stored + "\n");
        // Forgets any replacement made by the write just above, which is the test's own.
        store.WasReplaced();
        // Heard, so that the server is lost in mid-play and not while the play opens its stream.
        const std::size_t start = speaker.Mark();
        ASSERT_EQ(post("PM_PLAY"), "ok\n");
        ASSERT_TRUE(speaker.WaitForPitch(start, 440));
        ASSERT_TRUE(rig::WaitUntil([&] { return StreamVolume() == loss.stored; })) << StreamVolume();

        speaker.Kill();
        std::string wanted = loss.stored;
        if (loss.volumeDown) {
            ASSERT_EQ(post("PM_VOLUMEDOWN"), "ok\n");
            // The message is only posted, so the test waits for the store to change. The new value
            // is then read back as the wanted one, which keeps the size of a volume step out of
            // the test.
            ASSERT_TRUE(rig::WaitUntil([&] { return StoredVolume() != loss.stored; }));
            wanted = StoredVolume();
            // The key press replaced the store rightly. From here to the end of the pass no
            // replacement is allowed.
            store.WasReplaced();
        }
        std::this_thread::sleep_for(loss.away);
        speaker.Start();
        const auto away = speaker.GetLastAbsence();
        if (away > kPatience) {
            // The machine was too busy to bring it back within a short loss, which is then a long one.
            ExpectPlaysAgainAfterALongLoss("the server was away " + std::to_string(away.count()) + " ms");
        } else {
            ASSERT_TRUE(speaker.WaitForPitch(speaker.Mark(), 440))
                << "the play did not go on after the server was away " << away.count()
                << " ms; box: " << (desktop.CountWindows(kTitle) > 1 ? desktop.CopyText(kTitle) : "none");
        }
        EXPECT_TRUE(rig::WaitUntil([&] { return StreamVolume() == wanted; }))
            << "the user's volume was lost: the stream made anew plays at " << StreamVolume() << ", not at "
            << wanted;

        // The next play shows what the store kept.
        ASSERT_EQ(post("PM_STOP"), "ok\n");
        ASSERT_TRUE(speaker.WaitForSilence(speaker.Mark()));
        ASSERT_EQ(post("PM_PLAY"), "ok\n");
        ASSERT_TRUE(speaker.WaitForPitch(speaker.Mark(), 440));
        EXPECT_EQ(StoredVolume(), wanted) << "the user's volume was lost from the store";
        EXPECT_TRUE(rig::WaitUntil([&] { return StreamVolume() == wanted; }))
            << "the user's volume was lost: the next play is at " << StreamVolume() << ", not at " << wanted;
        // Not even for a moment: the slider and the volume keys go from what is stored.
        EXPECT_FALSE(store.WasReplaced())
            << "the user's volume was lost from the store for a moment: a new stream's volume replaced it";
    }
    EXPECT_EQ(desktop.CountWindows(kTitle), 1);
}

TEST_P(WavePlayer, RunsWhenItsSettingsCannotBeWritten)
{
    // A file in the folder's place stops even root.
    rig::WriteFile("config/trivane", "");
    const rig::Window panel = Launch(rig::WriteWave("tone.wav", rig::Tone(440, 20s)));
    EXPECT_TRUE(speaker.WaitForPitch(0, 440));
    // Leaving must work as well, although the player cannot save its place and playlist.
    desktop.Click(panel.At(kPower));
    EXPECT_EQ(player->Wait(), 0);
}

TEST(CommandLine, NeedsNoDisplayForHelpAndSaysSoWhenThereIsNone)
{
    EXPECT_THAT(rig::Run({rig::ProgramPath("qvwav"), "--version"}), testing::StartsWith("qvwav (Trivane) "));
    EXPECT_THAT(rig::Run({rig::ProgramPath("qvwav"), "--help"}), testing::HasSubstr("[FILE]"));
    // The shell takes the program's path as $0, so it needs no quoting inside the script. Error
    // output is merged in and the exit status is printed after it, so one comparison covers both.
    EXPECT_EQ(rig::Run({"sh", "-c", "\"$0\" 2>&1; echo status $?", rig::ProgramPath("qvwav")}),
              "qvwav: there is no display to show a window on.\nstatus 1\n");
}

// Runs each WavePlayer test once for each kind of server that the rig lists, with the kind in the
// test's name. The CommandLine test needs no server and stays outside.
INSTANTIATE_TEST_SUITE_P(Servers, WavePlayer, testing::ValuesIn(rig::GetServerKinds()), rig::ServerName);

} // namespace
