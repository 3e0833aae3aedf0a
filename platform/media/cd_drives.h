#pragma once

#include <string>
#include <vector>

// The CD-ROM drives: those that system.ini [cdrom] names as drive1, drive2 and so on, each a device
// or a .cue image, or else the machine's own. Drives are numbered from 0.
namespace cdrom {

constexpr int kMaxDrives = 26;

// The path of each drive.
std::vector<std::string> ListDrives();
bool IsCdRomDrive(int drive);
int CountDrives();
// A device that is slow to answer counts as empty until it has answered.
bool IsDiscInDrive(int drive);

bool IsImage(const std::string& path);
// The .bin file that belongs to a .cue file.
std::string GetImageDataFile(const std::string& path);
// Whether the drive holds a disc, however long it takes to say.
bool HoldsDisc(const std::string& path);

} // namespace cdrom
