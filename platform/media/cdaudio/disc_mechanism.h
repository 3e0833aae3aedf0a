#pragma once

#include "platform/base/unique_fd.h"
#include "platform/media/cdaudio/mechanism.h"

#include <span>
#include <string>

namespace cdaudio {

// Where a track begins, as a disc or a sheet tells it.
struct TrackStart {
    Sector start = 0;
    bool isAudio = true;
};

// The contents of a disc whose tracks begin at `starts`, the first numbered `firstNumber`, and whose
// data ends at `dataEnd`. `lastSession` is where the disc's last session begins, 0 for a disc of one.
Contents LayOutTracks(int firstNumber, std::span<const TrackStart> starts, Sector dataEnd,
                      Sector lastSession = 0);

// A signal only says that something may have changed, so what it holds is dropped unread.
void DrainSignal(const UniqueFd& signal);

// The looks of devices and images alike: a disc is read when it has come or changed, and forgotten
// when it has gone.
class DiscMechanism : public Mechanism {
public:
    explicit DiscMechanism(std::string path) : m_path(std::move(path)) {}

    Contents Look() override;

protected:
    virtual bool IsTrayOpen() = 0;
    // 0 when there may be a disc to read, MCIERR_CANNOT_LOAD_DRIVER when there is none, or what is
    // wrong with it.
    virtual MciError Examine() = 0;
    // Whether another disc may have come since the last call.
    virtual bool HasChanged() = 0;
    // Opens the disc that was examined, and tells what is on it.
    virtual Contents OpenDisc() = 0;
    virtual void CloseDisc() = 0;
    // Only an image tells why it is no disc.
    virtual MciError Explain(MciError fault) { return fault; }

    void Unload(MciError fault = 0);

    const std::string m_path;

private:
    void Load();

    Contents m_contents;
    // Also true of a disc that could not be read, which is not tried again until it changes.
    bool m_loaded = false;
};

// A .cue sheet and the .bin file of its name beside it.
std::unique_ptr<Mechanism> OpenImageMechanism(const std::string& path);

} // namespace cdaudio
