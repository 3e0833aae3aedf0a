#pragma once

#include "platform/base/unique_fd.h"
#include "platform/media/mci.h"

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

// What a look into a drive finds. A device that is slow to answer counts as empty until it has answered.
struct DiscTest {
    bool holdsDisc = false;
    bool isImage = false;
    // What keeps an image from being a disc; 0 when its sheet is simply not there.
    MciError fault = 0;
};
DiscTest TestDisc(int drive);
bool IsDiscInDrive(int drive);

bool IsImage(const std::string& path);
// The one place of an image's data, whatever its sheet says: the .bin file of the sheet's own name
// beside it, or .BIN beside a .CUE.
std::string GetImageDataFile(const std::string& path);
// 0 when the sheet and its data are files that may be read, MCIERR_CANNOT_LOAD_DRIVER when there is
// no sheet, which is an empty drive, and else what is wrong. Of what the sheet says, only that it
// names several files is told here, before its data is looked for: what else it may say is found by
// the drive that reads it.
MciError CheckImage(const std::string& path);
// Opens a file of an image for reading without waiting for a pipe or a device that has taken its
// place; nothing when it is no regular file.
UniqueFd OpenImageFile(const std::string& path);
// Whether an error of the system says that there is no file by the name.
bool IsMissingFile(int error);
// Whether the drive holds a disc, however long it takes to say.
bool HoldsDisc(const std::string& path);

} // namespace cdrom
