// The real program records a tone from the sound server.

#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"

#include <csignal>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

constexpr double kPitch = 660;
constexpr Point kRecordButton{465, 16};
constexpr Point kRecordSettingButton{315, 65};
constexpr Point kStopButton{340, 16};
constexpr Point kPlayButton{380, 16};
constexpr Point kPowerButton{24, 14};
// A multiple of four, so one buffer holds 16383 whole frames of 16-bit stereo.
constexpr std::size_t kBufferSize = 65532;

// Copies the four bytes at offset 42, where the data chunk keeps its size, straight into an
// integer, so it relies on a little-endian machine. A file shorter than 42 bytes would make copy
// throw; SetUp has waited for more than 46 bytes before a test gets here.
std::uint32_t ReadDataSize(const std::string& path)
{
    std::uint32_t size = 0;
    rig::ReadFile(path).copy(reinterpret_cast<char*>(&size), sizeof size, 42);
    return size;
}

class RecordingProgram : public testing::TestWithParam<rig::ServerKind> {
protected:
    // Records in 16-bit stereo at 44.1 kHz until a tone of half a second has passed.
    void SetUp() override
    {
        panel = desktop->WaitForWindow("TrivaneWave");
        // The keys are the mnemonics of the dialog's radio buttons: &Stereo, &44100 Hz and 1&6
        // bits.
        Answer(kRecordSettingButton, "Choose Wave Format", [&] { desktop->Key("alt+s alt+4 alt+6"); });
        Answer(kRecordButton, "Wave Recording - File Name", [&] { desktop->Type(path); });
        // More than 46 bytes means that samples have followed the header. A tone played before
        // that could lose its start.
        ASSERT_TRUE(rig::WaitUntil([&] { return rig::ReadFile(path).size() > 46; }));

        const std::size_t mark = server.Mark();
        rig::Run({"paplay", "--latency-msec=100", rig::WriteWave("tone.wav", tone)});
        // The slice from 490 ms is the last 10 ms of the 500 ms tone, so finding it means that the
        // tone has passed to its end.
        ASSERT_TRUE(server.WaitForSamples(mark, rig::Slice(tone, 490ms, 10ms)));
    }

    void Answer(Point button, const std::string& title, const std::function<void()>& fillIn)
    {
        desktop->Click(panel.At(button));
        desktop->WaitForWindow(title).Activate();
        fillIn();
        desktop->Key("Return");
        // The next click is meant for the panel, so the dialog has to be gone first.
        ASSERT_TRUE(desktop->WaitUntilGone(title));
    }

    bool HoldsTheFile() const
    {
        for (const auto& fd :
             std::filesystem::directory_iterator("/proc/" + std::to_string(player.Id()) + "/fd")) {
            // A descriptor may close between the listing and this read. The error code then yields
            // an empty path, which matches nothing, instead of an exception.
            std::error_code error;
            if (std::filesystem::read_symlink(fd, error) == path)
                return true;
        }
        return false;
    }

    // As another program reads the file. One that was cut off may hold more than its header counts.
    void ExpectTheWholeTone(bool finished = true) const
    {
        const std::string bytes = rig::Run({"sox", path, "-t", "raw", "-"});
        EXPECT_EQ(bytes.size(), ReadDataSize(path));
        if (finished) {
            // Holds without a pad byte because 16-bit stereo data has an even size.
            EXPECT_EQ(bytes.size() + 46, std::filesystem::file_size(path));
        }
        rig::Sound recorded(bytes.size() / sizeof(rig::Frame));
        bytes.copy(reinterpret_cast<char*>(recorded.data()), recorded.size() * sizeof(rig::Frame));
        // Recording starts before the tone and ends after it, so the silence around it is left out
        // of the comparison.
        EXPECT_TRUE(rig::WithoutSilence(recorded) == rig::WithoutSilence(tone));
    }

    const std::string path = rig::Sandbox() / "My Take.wav";
    const rig::Sound tone = rig::Tone(kPitch, 500ms);
    // Members are built in this order and destroyed in reverse: the server and the desktop are
    // there before the player starts and outlast it, unless a test ends them itself.
    rig::SoundServer server{GetParam()};
    std::optional<rig::Desktop> desktop{std::in_place};
    rig::Process player{{rig::ProgramPath("qvwav")}};
    rig::Window panel;
};

TEST_P(RecordingProgram, PlaysBackWhatItRecorded)
{
    desktop->Click(panel.At(kStopButton));
    // The sizes are exact only once the player has finished the file, so the test waits until it
    // has let go of it.
    ASSERT_TRUE(rig::WaitUntil([&] { return !HoldsTheFile(); }));
    ExpectTheWholeTone();
    const std::size_t mark = server.Mark();
    desktop->Click(panel.At(kPlayButton));
    EXPECT_TRUE(server.WaitForPitch(mark, kPitch));
}

TEST_P(RecordingProgram, LosesNothingToPowerOff)
{
    desktop->Click(panel.At(kPowerButton));
    EXPECT_EQ(player.Wait(), 0);
    ExpectTheWholeTone();
}

TEST_P(RecordingProgram, KeepsAWholeFileThroughSIGKILL)
{
    // The tone ends in the buffer that fills now, or in the next one under load.
    const std::uint64_t written = std::filesystem::file_size(path) - 46;
    // Three buffers are 196596 bytes, about 1.1 seconds at 176400 bytes a second, which puts the
    // end of the tone inside the part that the header counts before the kill.
    ASSERT_TRUE(rig::WaitUntil([&] { return ReadDataSize(path) >= written + 3 * kBufferSize; }));
    player.Signal(SIGKILL);
    player.Wait();
    ExpectTheWholeTone(false);
}

TEST_P(RecordingProgram, LosesNothingToALogout)
{
    EXPECT_EQ(player.Terminate(), 0);
    ExpectTheWholeTone();
}

TEST_P(RecordingProgram, LosesNothingWhenTheDisplayGoes)
{
    desktop.reset();
    EXPECT_EQ(player.Wait(), 0);
    ExpectTheWholeTone();
}

TEST_P(RecordingProgram, LosesNothingWhenTheSoundServerDies)
{
    server.Listen(server.Mark());
    server.Kill();
    desktop->WaitForWindow("Wave Recording Error");
    ExpectTheWholeTone();
}

INSTANTIATE_TEST_SUITE_P(Servers, RecordingProgram, testing::ValuesIn(rig::GetServerKinds()),
                         rig::ServerName);

} // namespace
