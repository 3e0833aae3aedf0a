/*
 * Runs the recorder against a fake capture device and compares the file it leaves, byte for byte,
 * with the sound that went in. A small dialog takes the player's place and collects the progress
 * and closing messages that the recorder sends it. Handling happens only when the rig settles, so
 * a test decides whether a stop, a full disk or a lost device meets buffers that are still
 * waiting. The last tests put the format dialog in front of devices with limited abilities.
 */
#include "platform/ui/button.h"
#include "platform/ui/message_box.h"
#include "tests/rig/fake_media.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/ui_rig.h"
#include "tests/wave/file_size_limit.h"
#include "wave/recording/resources.h"
#include "wave/recording/wave_format_dialog.h"
#include "wave/recording/wave_recorder.h"
#include "wave/strings.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

constexpr std::size_t kHeaderSize = 46;

// Stands in for the player.
class COwner : public CDialog {
public:
    COwner()
    {
        static constexpr ControlTemplate controls[] = {{1, ControlKind::BlackFrame, "", {0, 0, 1, 1}}};
        Create({"Owner", {0, 0, 50, 50}, controls});
        // The recorder takes over an existing control, so the dialog and its control 1 have to be
        // created first.
        recorder.SubclassDlgItem(1, *this);
    }

    CWaveRecorder recorder;
    std::vector<std::int64_t> progress;
    std::vector<std::int64_t> closed;

private:
    const MessageMap& GetMessageMap() const override
    {
        static const MessageMap map{
            &CDialog::GetMessageMap(),
            {On(PM_RECORDPROGRESS, &COwner::OnProgress), On(PM_RECORDCLOSED, &COwner::OnClosed)}};
        return map;
    }
    void OnProgress(const Message& message) { progress.push_back(message.lParam); }
    void OnClosed(const Message& message) { closed.push_back(message.lParam); }
};

std::string Samples(std::size_t size)
{
    std::string samples(size, 0);
    // 251 is prime and divides none of the buffer sizes, so a lost, repeated or swapped buffer
    // shifts the pattern. Byte 11,025, the first of the second buffer, is 232 and not 0.
    for (std::size_t i = 0; i < size; ++i)
        samples[i] = static_cast<char>(i % 251);
    return samples;
}

class Recorder : public testing::Test {
protected:
    Recorder() { AddWaveStrings(); }

    bool Start(const WaveFormat& format = {})
    {
        // Cleared for each start, as one test records several times with the same owner and
        // expects one closing message per recording.
        owner.progress.clear();
        owner.closed.clear();
        const bool started = owner.recorder.Start(owner, owner, CRiffWriter(path), path, format);
        ui.Settle();
        return started;
    }

    void ExpectFinishedWith(const std::string& samples)
    {
        ui.Settle();
        // Exactly one closing message, with the number of sound bytes and without the header or
        // the padding.
        EXPECT_THAT(owner.closed, ElementsAre(samples.size()));
        EXPECT_FALSE(device.IsCapturing());
        const std::string file = rig::ReadFile(path);
        std::uint32_t dataSize = 0;
        // The size of the data is the last field of the header. Copying it straight into an
        // integer works on little-endian machines, the byte order of RIFF files.
        file.copy(reinterpret_cast<char*>(&dataSize), sizeof dataSize, kHeaderSize - sizeof dataSize);
        EXPECT_EQ(dataSize, samples.size());
        // RIFF chunks are padded to an even length, but the size field leaves the padding out: 101
        // bytes of sound give a size of 101 and 102 bytes after the header. EXPECT_TRUE keeps a
        // failure from printing the whole recording.
        EXPECT_TRUE(file.substr(kHeaderSize) == samples + std::string(samples.size() % 2, '\0'));
    }

    rig::UiRig ui;
    rig::FakeCaptureDriver device;
    COwner owner;
    const std::string path = rig::Sandbox() / "take.wav";
};

TEST_F(Recorder, StopKeepsWhatWasCapturedButNotYetHandled)
{
    // Nothing, part of a buffer, a few buffers, and more than all eight of them hold.
    for (const std::size_t size : {0, 101, 3 * 11025 + 500, 20 * 11025}) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(Start());
        // Nothing settles before Stop, so the recorder has not yet handled any of these buffers.
        device.Capture(Samples(size));
        owner.recorder.Stop();
        // A second Stop while the first is still finishing must not lead to a second closing
        // message.
        owner.recorder.Stop();
        ExpectFinishedWith(Samples(size));
    }
}

TEST_F(Recorder, ReportsEachBufferAndKeepsItInTheRotation)
{
    constexpr std::size_t kBuffer = 65532;
    const std::string samples = Samples(20 * kBuffer);
    ASSERT_TRUE(Start({44100, 16, 2}));
    // Three pieces of 21,844 bytes fill one buffer exactly, so the 60 pieces make 20 full buffers
    // and 20 reports. That is more than the eight buffers there are, so each has to go back to the
    // device after use.
    for (std::size_t at = 0; at < samples.size(); at += kBuffer / 3) {
        device.Capture(samples.substr(at, kBuffer / 3));
        ui.Settle();
    }
    ASSERT_EQ(owner.progress.size(), 20u);
    EXPECT_EQ(owner.progress.front(), kBuffer);
    owner.recorder.FinishNow();
    ExpectFinishedWith(samples);
}

TEST_F(Recorder, AFullDiskFinishesTheFileAndSaysSo)
{
    ASSERT_TRUE(Start({11025, 16, 2}));
    {
        // The limit leaves room for 50,003 bytes, but a frame of 16-bit stereo has 4, so the file
        // is cut back to 50,000 and the size in the header has to agree.
        const FileSizeLimit limit(kHeaderSize + 50'003);
        device.Capture(Samples(100'000));
        ui.Settle();
    }
    ExpectFinishedWith(Samples(50'000));
    ui.ExpectBox("Cannot write recorded data to disk. Please ensure that your disk media is ready.");
    // The recorder finishes the file without a box of its own. The fault is kept until the owner
    // asks for it to be shown.
    owner.recorder.ReportFault();
}

TEST_F(Recorder, ALostDeviceFinishesTheFileAndSaysSo)
{
    ASSERT_TRUE(Start());
    // One full buffer and 3,975 bytes of the next. Both are still unhandled when the device goes,
    // and both must reach the file.
    device.Capture(Samples(15'000));
    device.LoseDevice();
    ExpectFinishedWith(Samples(15'000));
    ui.ExpectBox("The recording device has gone away. The sound recorded until then has been saved.");
    owner.recorder.ReportFault();
}

TEST_F(Recorder, ARefusedStartLeavesAnExistingFileAsItWasAndMakesNoNewOne)
{
    rig::WriteFile(path, "precious");
    const std::string newPath = rig::Sandbox() / "new.wav";
    const auto expectRefusal = [&](const char* text, std::optional<std::string> spacePath = std::nullopt) {
        // Each cause is tried on an existing file, which must keep its content, and on a new name,
        // which must not appear on the disk.
        for (const std::string& file : {path, newPath}) {
            ui.ExpectDialog([&](CDialog& box) {
                EXPECT_THAT(box.GetDlgItem(IDC_MESSAGETEXT).GetWindowText(), testing::HasSubstr(text));
                // Already, as the program may not outlive the box.
                EXPECT_FALSE(std::filesystem::exists(newPath));
                box.SendMessage(WM_COMMAND, IDOK);
            });
            EXPECT_FALSE(owner.recorder.Start(owner, owner, CRiffWriter(file), spacePath.value_or(file), {}));
            ui.Settle();
        }
        EXPECT_EQ(rig::ReadFile(path), "precious") << text;
        EXPECT_FALSE(std::filesystem::exists(newPath)) << text;
        EXPECT_TRUE(owner.closed.empty()) << text;
    };
    // The space is checked on the drive of a separate path. /proc has no free space, so the start
    // is refused although the file itself lies elsewhere.
    expectRefusal("Not enough disk space on drive /proc: for", "/proc/version");
    {
        // Not even the header can be written under this limit, so the start fails at the file and
        // not at the device.
        const FileSizeLimit limit(0);
        expectRefusal("Cannot write recorded data");
    }
    device.openError = wavein::Error::Refused;
    expectRefusal("could not be opened");
    device.openError = wavein::Error::BadFormat;
    expectRefusal("cannot record in this format");
    // The causes above stay in force, so the order of the checks shows as well: this text wins
    // over the open error, and the missing device below wins over both.
    device.supports = [](sound::PcmFormat) { return false; };
    expectRefusal("format is not supported");
    device.hasDevice = false;
    expectRefusal("No recording device found");
}

using FormatDialog = Recorder;

TEST_F(FormatDialog, StaysOpenOnAFormatThatCannotBeRecorded)
{
    // The limit shuts out just one choice: 16-bit stereo at 44,100 Hz needs 4 * 44,100 = 176,400
    // bytes a second, while 8-bit stereo at that rate needs 88,200.
    device.supports = [](sound::PcmFormat format) { return format.GetFrameSize() * format.rate < 176400; };
    CWaveFormatDlg dialog({22050, 8, 1});
    ui.ExpectDialog([&](CDialog&) {
        for (const int id : {IDC_16_BITS, IDC_STEREO, IDC_RATE_44100})
            ui.Click(dialog.GetDlgItem(id), Point{5, 7});
        ui.ExpectBox("Unable to support current selected wave format, please select another format.");
        ui.Click(dialog.GetDlgItem(IDOK));
        // The refused choice shows in the buttons only. The dialog's format changes when OK is
        // accepted.
        EXPECT_EQ(dialog.GetFormat(), (WaveFormat{22050, 8, 1}));
        ui.Click(dialog.GetDlgItem(IDC_RATE_11025), Point{5, 7});
        ui.Click(dialog.GetDlgItem(IDOK));
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // Only the rate was changed after the refusal, so 16 bits and stereo come from the clicks
    // before it.
    EXPECT_EQ(dialog.GetFormat(), (WaveFormat{11025, 16, 2}));
}

TEST_F(FormatDialog, OffersOnlyWhatTheDeviceCanDo)
{
    device.supports = [](sound::PcmFormat format) { return format.channels == 1 || format.rate == 11025; };
    CWaveFormatDlg dialog({22050, 16, 2});
    ui.ExpectDialog([&](CDialog&) {
        // The device cannot do 22,050 Hz in stereo, so the dialog does not open on the format it
        // was given but on 11,025 Hz, 8 bits, mono.
        for (const int id : {IDC_RATE_11025, IDC_8_BITS, IDC_MONO})
            EXPECT_TRUE(dialog.GetDlgItem<CButton>(id).IsChecked()) << id;
        const struct {
            int click, other;
            bool offered;
        } steps[] = {{IDC_STEREO, IDC_RATE_44100, false},
                     {IDC_MONO, IDC_RATE_44100, true},
                     {IDC_RATE_44100, IDC_STEREO, false},
                     {IDC_RATE_11025, IDC_STEREO, true},
                     {IDC_RATE_22050, IDC_STEREO, false}};
        // The steps build on each other: 44,100 Hz comes back once mono is chosen, and choosing it
        // then takes stereo away until the rate is 11,025 again.
        for (const auto& step : steps) {
            ui.Click(dialog.GetDlgItem(step.click), Point{5, 7});
            EXPECT_EQ(dialog.IsControlEnabled(step.other), step.offered) << step.click;
        }
        ui.Click(dialog.GetDlgItem(IDCANCEL));
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

} // namespace
