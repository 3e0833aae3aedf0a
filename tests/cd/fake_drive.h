#pragma once

#include "platform/media/cd_time.h"
#include "platform/media/mci_driver.h"

#include <set>
#include <vector>

namespace rig {

// Nothing happens in it by itself: the test moves the position and ends the play.
class FakeDrive {
public:
    // Track lengths in seconds.
    void Insert(std::vector<int> lengths, std::set<int> dataTracks = {});
    void Remove();
    // As a drive whose notice has not arrived yet.
    void FallSilent() { playing = false; }
    // Moves into the next audio track of the play, or else ends it.
    void FinishTrack();
    void EndPlay(bool successful = true);
    std::string GetDiscId() const;

    bool playing = false;
    bool trayOpen = false;
    bool isOpen = false;
    bool measurable = true;
    // A drive that is not ready keeps its disc, and plays nothing, unless a play finds it back.
    bool ready = true;
    bool backOnPlay = false;
    Tmsf position{1};
    MciError openError = 0;
    // What an empty drive tells, as a broken image does.
    MciError fault = 0;
    MciError playError = 0;
    // Every play asked for, as "3@0:31-6@0:00": track and time, and no end for the end of the disc.
    std::vector<std::string> plays;
    // Where the last of them was asked to begin, to the frame.
    Tmsf playedFrom;

private:
    friend class FakeDrives;
    class Device;

    Msf GetLength(int track) const;

    std::string m_name;
    std::vector<int> m_lengths;
    std::set<int> m_dataTracks;
    int m_lastTrack = 0;
    mci::PlayEnded m_ended;
};

// The machine's drives, behind the real MCI and the real drive list, for as long as this lives.
class FakeDrives {
public:
    explicit FakeDrives(int count);
    ~FakeDrives();

    FakeDrive& operator[](int drive) { return m_drives.at(drive); }

private:
    std::vector<FakeDrive> m_drives;
};

} // namespace rig
