#pragma once

#include "tests/rig/sound.h"

#include <string>
#include <vector>

// Generated BIN/CUE disc images.
namespace rig {

struct ImageTrack {
    // A multiple of 0.04, which is three sectors.
    double seconds = 0;
    bool isAudio = true;
};

struct CdImage {
    std::string cuePath;
    std::string binPath;
    // Each track is a noise of its own.
    std::vector<Sound> tracks;
};

// Writes NAME.bin and then NAME.cue into the sandbox.
CdImage WriteCdImage(const std::string& name, const std::vector<ImageTrack>& tracks);
// Makes the images NAME.cue, which need not exist yet, the drives of system.ini.
void NameCdDrives(const std::vector<std::string>& names);

// The ids of the drive processes that serve images in the sandbox.
std::vector<int> FindDriveProcesses();

} // namespace rig
