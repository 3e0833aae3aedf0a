// Measures the players beside mpv on the whole-program rig. A benchmark, not a test.

#include "platform/desktop/messaging.h"
#include "platform/desktop/window_table.h"
#include "platform/media/sequencer/sound_font.h"
#include "protocol/player_control.h"
#include "protocol/player_messages.h"
#include "tests/rig/cd_image.h"
#include "tests/rig/program_rig.h"
#include "tests/rig/sandbox.h"
#include "tests/rig/sound_server.h"
#include "tests/sequencer/midi_file.h"
#include "tests/sequencer/sound_fonts.h"

#include <csignal>
#include <fstream>

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Odd, so that Median finds a true middle value.
constexpr int kRounds = 5;
constexpr auto kWatch = 3s;
constexpr int kNameWidth = 24;

// className is what Call finds the player's window by. Subjects that are only compared for cost
// are never called and leave it null.
struct Subject {
    const char* name;
    rig::Arguments command;
    const char* className = nullptr;
    // The one that QVMIDI plays with.
    const char* soundFont = sound_fonts::kTimGm6mb;
};

// Takes a copy to sort, and needs at least one value. Of five it returns the third smallest.
double Median(std::vector<double> values)
{
    std::ranges::sort(values);
    return values[values.size() / 2];
}

double Milliseconds(Clock::duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

// A subject that is running, with the drive process that it may have started.
class Running {
public:
    Running(const Subject& subject, rig::SoundServer& speaker) : m_subject(subject), m_speaker(speaker)
    {
        // Settings left by an earlier run would change what is measured, so both files go before
        // the program starts.
        fs::remove(rig::SettingsFile("qvwav.ini"));
        fs::remove(rig::SettingsFile("qvmidi.ini"));
        sequencer::ChooseSoundFont(subject.soundFont);
        // Marked before the launch, so that no early sound is missed.
        const std::size_t mark = speaker.Mark();
        const auto start = Clock::now();
        m_process.emplace(subject.command, rig::Process::Output::Hidden);
        // value() throws if no sound came, which ends the benchmark rather than recording a false
        // figure.
        firstSound = Milliseconds(speaker.ArrivalTime(speaker.WaitForSound(mark).value()) - start);
        // A second of playing passes first, so later figures are less affected by starting up.
        speaker.Listen(speaker.Mark(), 1s);
    }

    ~Running()
    {
        m_process->Terminate();
        // The drives are processes of their own, so ending the player isn't relied on to end them.
        // The silence awaited next keeps the tail of this sound from being taken for the next
        // subject's first.
        for (const int drive : rig::FindDriveProcesses())
            kill(drive, SIGKILL);
        m_speaker.WaitForSilence(m_speaker.Mark());
    }

    double Megabytes() const
    {
        double pages = 0;
        // Field 1 of statm is the resident size in pages: 5120 pages of 4096 bytes make 20 MB.
        // Pages that the player and a drive share count in both.
        for (const fs::path& process : Processes())
            pages += Field(process / "statm", 1);
        return pages * static_cast<double>(getpagesize()) / (1 << 20);
    }

    // The first figure in schedstat is processor time in nanoseconds: 30,000,000 over 3 s is 1 %
    // of a core.
    double PercentOfCore() const { return Watch(0) / 1e9 / kWatch.count() * 100; }
    // The third figure in schedstat counts the time slices a thread has run.
    double WakeUps() const { return Watch(2); }
    // Only the player's own descriptors, without those of a drive.
    long Descriptors() const { return std::distance(fs::directory_iterator(Processes()[0] / "fd"), {}); }

    // The slot and its argument travel in wParam and lParam, as OnControlCall expects them.
    void Call(ControlSlot slot, int argument = 0) const
    {
        desktop::SendMessage(
            {desktop::FindWindow(m_subject.className), PM_CONTROLCALL, static_cast<int>(slot), argument}, 5s);
    }

    // From a command to the first frame after which the sound is as `heard` wants it.
    double TimeUntil(ControlSlot slot, const std::function<std::size_t(std::size_t)>& heard) const
    {
        // The mark precedes the command, so `heard` looks only at what follows it. The time ends
        // at the arrival of the frame found, not at the end of the search.
        const std::size_t mark = m_speaker.Mark();
        const auto start = Clock::now();
        Call(slot);
        return Milliseconds(m_speaker.ArrivalTime(heard(mark)) - start);
    }

    double firstSound;

private:
    // Reads index + 1 numbers and keeps the last. A file that is gone, such as that of a thread
    // that has ended, gives 0.
    static double Field(const fs::path& file, int index)
    {
        std::ifstream fields(file);
        double value = 0;
        while (index-- >= 0)
            fields >> value;
        return value;
    }

    std::vector<fs::path> Processes() const
    {
        // The player comes first, which Descriptors relies on. Drives are looked up at each call,
        // as one may start later.
        std::vector<fs::path> processes{"/proc/" + std::to_string(m_process->Id())};
        for (const int drive : rig::FindDriveProcesses())
            processes.push_back("/proc/" + std::to_string(drive));
        return processes;
    }

    // How much a scheduler figure of all threads grows while they are watched.
    double Watch(int field) const
    {
        // Threads are listed afresh for each reading, so one that starts in between counts with
        // its whole figure.
        const auto read = [&] {
            double sum = 0;
            for (const fs::path& process : Processes())
                for (const auto& thread : fs::directory_iterator(process / "task"))
                    sum += Field(thread.path() / "schedstat", field);
            return sum;
        };
        const double before = read();
        std::this_thread::sleep_for(kWatch);
        return read() - before;
    }

    // Both are held by reference and must outlive this object, whose destructor still uses the
    // speaker.
    const Subject& m_subject;
    rig::SoundServer& m_speaker;
    std::optional<rig::Process> m_process;
};

void CompareCosts(const std::vector<Subject>& subjects, rig::SoundServer& speaker)
{
    // By subject, then by quantity in the order of the printed columns: first sound, memory,
    // processor.
    std::vector<std::array<std::vector<double>, 3>> figures(subjects.size());
    for (int round = 0; round < kRounds; ++round) {
        // Each round runs every subject once, so a slow change in the machine's load falls on all
        // of them rather than on one.
        for (std::size_t index = 0; index < subjects.size(); ++index) {
            const Running running(subjects[index], speaker);
            figures[index][0].push_back(running.firstSound);
            // Watching the processor takes kWatch, so memory is read after that much more playing.
            figures[index][2].push_back(running.PercentOfCore());
            figures[index][1].push_back(running.Megabytes());
        }
    }
    std::printf("Medians of %d, and ratios to mpv\n%-*s%-20s%-20s%s\n", kRounds, kNameWidth, "",
                "first sound", "resident memory", "processor");
    for (std::size_t index = 0; index < subjects.size(); ++index) {
        std::printf("%-*s", kNameWidth, subjects[index].name);
        int column = 0;
        for (const char* format : {"%5.0f ms (%.2f)     ", "%5.1f MB (%.2f)     ", "%5.2f %% (%.2f)\n"}) {
            const double median = Median(figures[index][column]);
            // The first subject is the yardstick and gets a ratio of 1.00; 300 ms against its 200
            // ms prints 1.50.
            std::printf(format, median, median / Median(figures[0][column]));
            ++column;
        }
    }
}

void MeasureResponse(const Subject& subject, rig::SoundServer& speaker)
{
    const Running running(subject, speaker);
    const auto silence = [&](std::size_t mark) { return speaker.WaitForSilence(mark).value(); };
    std::printf("%-*s", kNameWidth, subject.name);
    for (const ControlSlot slot : {ControlSlot::Pause, ControlSlot::Stop}) {
        std::vector<double> times;
        for (int round = 0; round < kRounds; ++round) {
            running.Call(ControlSlot::Play);
            // Another half second of sound makes sure that the command meets steady playing.
            speaker.Listen(speaker.WaitForSound(speaker.Mark()).value(), 500ms);
            times.push_back(running.TimeUntil(slot, silence));
        }
        std::printf("%s heard after %.0f ms; ", slot == ControlSlot::Pause ? "Pause" : "Stop", Median(times));
    }
    // Stop was the last command tried, so the wake-ups are those of an idle player, counted once
    // it has had a second to settle.
    speaker.Listen(speaker.Mark(), 1s);
    std::printf("stopped: %.0f wake-ups in %ld s\n", running.WakeUps(), kWatch.count());
}

void MeasureSeek(const Subject& subject, const rig::Sound& sound, rig::SoundServer& speaker)
{
    const Running running(subject, speaker);
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        // Stopping first makes each round play from the start, and 400 ms of playing then gives
        // Rewind some way to go back.
        running.Call(ControlSlot::Stop);
        running.Call(ControlSlot::Play);
        speaker.Listen(speaker.Mark(), 400ms);
        // Rewind goes back to the start of the sound.
        times.push_back(running.TimeUntil(ControlSlot::Rewind, [&](std::size_t mark) {
            return speaker.WaitForSamples(mark, rig::Slice(sound, 0ms, 2ms)).value();
        }));
    }
    std::printf("%-*sa seek heard after %.0f ms\n", kNameWidth, subject.name, Median(times));
}

void MeasureTrackChanges(const Subject& subject, rig::SoundServer& speaker)
{
    const Running running(subject, speaker);
    std::printf("%-*s", kNameWidth, subject.name);
    // Both counts run in the same process, the second on top of the first, so memory or
    // descriptors that are never released show as growth between the two figures.
    for (const int changes : {50, 1000}) {
        for (int change = 0; change < changes; ++change) {
            running.Call(ControlSlot::GoToTrack, 1);
            running.Call(ControlSlot::GetDisplayIcon);
        }
        speaker.Listen(speaker.Mark(), 500ms);
        std::printf("after %d track changes: %.1f MB, %ld descriptors; ", changes, running.Megabytes(),
                    running.Descriptors());
    }
    std::printf("\n");
}

// Silent, and taking no room on the disk, after its first seconds.
std::string WriteHugeWave(const rig::Sound& start)
{
    constexpr std::uint32_t dataSize = 2u << 30;
    const std::string path = rig::WriteWave("huge.wav", start);
    // What the file holds besides the samples is its header. With one of 44 bytes, offset 4 gets
    // dataSize + 36, the RIFF size that leaves out the first 8 bytes, and offset 40 gets dataSize.
    const auto header = static_cast<std::uint32_t>(fs::file_size(path) - rig::ToBytes(start).size());
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    for (const auto& [offset, size] : {std::pair{4u, dataSize + header - 8}, {header - 4, dataSize}})
        file.seekp(offset).write(reinterpret_cast<const char*>(&size), sizeof size);
    // Closed before resizing, so that the new sizes have been written out. The part added by
    // resizing reads as zeros, which is silence.
    file.close();
    fs::resize_file(path, std::uintmax_t{header} + dataSize);
    return path;
}

void RunAll()
{
    // The screen and the sound server are declared first and so destroyed last, after every
    // program that uses them.
    const rig::Desktop screen;
    rig::SoundServer speaker;
    const rig::Sound noise = rig::Noise(1, 30s);
    const std::string wave = rig::WriteWave("noise.wav", noise);
    using namespace midi_file;
    const std::string midi =
        rig::WriteFile("note.mid", File({Program(kOrgan) + Note(kA440, 30'000) + End()}));
    const rig::CdImage disc = rig::WriteCdImage("disc", {{30}});
    rig::NameCdDrives({"disc"});

    const Subject qvwav{"QVWAV", {rig::ProgramPath("qvwav"), wave}, kWavePlayerClass};
    const Subject qvcd{"QVCD and its drive", {rig::ProgramPath("qvcd")}, kCdPlayerClass};
    const Subject qvmidi{"QVMIDI, TimGM6mb", {rig::ProgramPath("qvmidi"), midi}, kMidiPlayerClass};
    // Differs from qvmidi only in its sound font.
    const Subject qvmidiFull{"QVMIDI, FluidR3_GM", qvmidi.command, kMidiPlayerClass, sound_fonts::kFluidR3Gm};
    // mpv has to stay first, as the ratios are taken to the first subject.
    CompareCosts({{"mpv", {"mpv", "--no-video", "--ao=pulse", wave}},
                  qvwav,
                  qvcd,
                  qvmidi,
                  qvmidiFull,
                  {"QVWAV, 2 GB", {rig::ProgramPath("qvwav"), WriteHugeWave(noise)}}},
                 speaker);
    for (const Subject& subject : {qvwav, qvcd, qvmidi, qvmidiFull})
        MeasureResponse(subject, speaker);
    MeasureSeek(qvwav, noise, speaker);
    MeasureSeek(qvcd, disc.tracks[0], speaker);
    for (const Subject& subject : {qvwav, qvcd, qvmidi, qvmidiFull})
        MeasureTrackChanges(subject, speaker);
}

} // namespace

int main()
{
    // Line buffering shows each result as soon as its line is complete, even when the output goes
    // to a pipe or file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    rig::EnterSandbox();
    // A function of its own, so that its server, screen and files' owners are destroyed before the
    // sandbox is left.
    RunAll();
    rig::LeaveSandbox();
}
