#pragma once

#include "platform/media/mci.h"

#include <functional>
#include <memory>
#include <string>

// What a driver implements. Device ids and completion notices are the business of MCI itself.
namespace mci {

// Says that a play has ended by itself: with its last sample heard, or with the sound lost. It may be
// called on any thread, inside Play too, and does nothing once the play has been interrupted.
using PlayEnded = std::function<void(bool successful)>;

// One open device, called on the program's own thread. Destroying it closes it.
class Device {
public:
    virtual ~Device() = default;

    virtual MciError SetTimeFormat(MciTimeFormat format) = 0;
    virtual MciError SetDoor(bool /*open*/) { return MCIERR_UNSUPPORTED_FUNCTION; }
    // A refused play never calls `ended`. If it has also cut the running play short, it ends that
    // one as a failure.
    virtual MciError Play(const PlayRequest& request, PlayEnded ended) = 0;
    virtual MciError Pause() = 0;
    virtual MciError Seek(std::uint32_t to) = 0;
    virtual MciError Stop() = 0;
    virtual Answer Status(MciStatusItem item, int track) = 0;
};

struct Opened {
    MciError error = 0;
    std::unique_ptr<Device> device;
};

// A driver is a module in the suite's library folder: "mciwave.drv" is libmciwave.so. It is loaded
// on first use and stays. Its one export is
//     extern "C" void OPENDEVICE(const std::string& element, mci::Opened& result);
// For a file driver the element is the path of a regular file. For a CD drive it is whatever follows
// the driver's name in system.ini [mci], trimmed: "1" of "cdaudio1=mcicda.drv  1".
using OpenDevice = void(const std::string& element, Opened& result);
// A driver may also export
//     extern "C" void PRELOAD();
// which begins, without waiting, what its first device will need.
using Preload = void();

constexpr char WaveAudioDriver[] = "mciwave.drv";
constexpr char SequencerDriver[] = "mciseq.drv";
// Also serves the first drive when [mci] has no cdaudio key.
constexpr char CdAudioDriver[] = "mcicda.drv";

// Puts a driver in the place of the module of that name; an empty one gives the place back.
void InstallDriver(const std::string& name, std::function<OpenDevice> driver);

} // namespace mci
