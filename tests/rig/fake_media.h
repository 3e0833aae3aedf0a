#pragma once

#include "platform/media/aux_driver.h"
#include "platform/media/mci_driver.h"
#include "platform/media/wave_input_driver.h"

#include <map>
#include <string_view>
#include <vector>

// Stand-ins for the media drivers, each installed for as long as it lives. Nothing happens by
// itself: the test moves the position, ends the play and supplies the captured sound.
namespace rig {

struct FakeFile {
    std::uint32_t length = 60'000;
    MciError openError = 0;
    MciError lengthError = 0;
    MciError playError = 0;
    bool framesOnly = false;
};

// Serves .wav, .mid and .rmi files, behind the real MCI.
class FakeFileDriver {
public:
    struct Play {
        std::string path;
        std::uint32_t from = 0;

        bool operator==(const Play&) const = default;
    };

    FakeFileDriver();
    ~FakeFileDriver();

    // Makes the file in the sandbox and returns its path. Any other file behaves as FakeFile{}.
    std::string AddFile(const std::string& name, FakeFile file = {});

    int CountOpenDevices() const { return static_cast<int>(m_devices.size()); }
    // The file that sounds; empty when none does.
    std::string GetSounding() const;
    // These act on the device that was told to play last.
    std::uint32_t GetPosition() const;
    void SetPosition(std::uint32_t position);
    void FinishPlay();
    void LoseServer();

    // By path; may be changed at any time.
    std::map<std::string, FakeFile> files;
    // While false, every play fails with MCIERR_NO_SOUND_SERVER. LoseServer clears it.
    bool serverRunning = true;
    // Every open that was asked for, and every play that was accepted.
    std::vector<std::string> opened;
    std::vector<Play> plays;

private:
    class Device;

    std::vector<Device*> m_devices;
    Device* m_current = nullptr;
};

class FakeAuxDriver : public auxiliary::Driver {
public:
    struct Device {
        auxiliary::Capabilities capabilities;
        auxiliary::Volume volume{65535, 65535};
        bool refuses = false;
    };

    FakeAuxDriver() { auxiliary::InstallDriver(this); }
    ~FakeAuxDriver() override { auxiliary::InstallDriver(nullptr); }

    // The first of that technology.
    Device& Find(auxiliary::Technology technology);

    std::vector<Device> devices{{{auxiliary::Technology::Wave, 3}},
                                {{auxiliary::Technology::Midi, 3}},
                                {{auxiliary::Technology::CdAudio, 3}},
                                {{auxiliary::Technology::Mixer, 3}}};

private:
    int GetDeviceCount() override { return static_cast<int>(devices.size()); }
    std::optional<auxiliary::Capabilities> GetCapabilities(int device) override;
    std::optional<auxiliary::Volume> GetVolume(int device) override;
    bool SetVolume(int device, auxiliary::Volume volume) override;
};

// Behind the real wave input.
class FakeCaptureDriver : public wavein::Driver {
public:
    FakeCaptureDriver() { wavein::InstallDriver(this); }
    ~FakeCaptureDriver() override { wavein::InstallDriver(nullptr); }

    bool IsCapturing() const { return m_receiver != nullptr; }
    void Capture(std::string_view samples);
    void LoseDevice();

    bool hasDevice = true;
    std::function<bool(sound::PcmFormat)> supports = [](sound::PcmFormat) { return true; };
    wavein::Error openError = wavein::Error::None;
    sound::PcmFormat openedFormat;

private:
    class Device;

    bool HasDevice() override { return hasDevice; }
    bool Supports(sound::PcmFormat format) override { return supports(format); }
    Opened Open(sound::PcmFormat format) override;

    wavein::Receiver* m_receiver = nullptr;
};

} // namespace rig
