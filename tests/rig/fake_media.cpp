/*
 * Implements the fake drivers for files, volumes and capture. FakeFileDriver makes a Device for
 * each successful open and keeps plain pointers to the live ones, while each Device points back at
 * the driver; both destructors cut these links, so either side may go first. The last device to
 * play is the one that the test's calls act on, and FinishPlay and LoseServer report its end
 * through the callback given to Play. FakeCaptureDriver holds one receiver, from Start until the
 * device is destroyed or lost.
 */
#include "tests/rig/fake_media.h"

#include "tests/rig/sandbox.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace rig {

class FakeFileDriver::Device : public mci::Device {
public:
    Device(FakeFileDriver& driver, std::string file) : path(std::move(file)), m_driver(&driver)
    {
        driver.m_devices.push_back(this);
    }

    ~Device() override
    {
        if (!m_driver)
            return;
        std::erase(m_driver->m_devices, this);
        if (m_driver->m_current == this)
            m_driver->m_current = nullptr;
    }

    MciError SetTimeFormat(MciTimeFormat format) override
    {
        const MciTimeFormat known = File().framesOnly ? MCI_FORMAT_FRAMES : MCI_FORMAT_MILLISECONDS;
        return format == known ? 0 : MCIERR_BAD_TIME_FORMAT;
    }

    MciError Play(const mci::PlayRequest& request, mci::PlayEnded ended) override
    {
        // A refused play returns before anything changes: the position, the list of plays and the
        // current device stay as they were.
        if (const MciError error = m_driver->serverRunning ? File().playError : MCIERR_NO_SOUND_SERVER)
            return error;
        // Without a start the play goes on from where Pause or Stop left it.
        position = request.from.value_or(position);
        m_driver->plays.push_back({path, position});
        m_driver->m_current = this;
        m_ended = std::move(ended);
        playing = true;
        // A play from the very end, such as from 60,000 of 60,000, is accepted and ends at once,
        // so its callback runs before Play returns. End needs the callback and the flag set above.
        if (position >= File().length)
            End(true);
        return 0;
    }

    MciError Pause() override { return Stop(); }

    MciError Seek(std::uint32_t to) override
    {
        position = std::min(to, File().length);
        return Stop();
    }

    // The position is kept and the callback is not called; only End reports.
    MciError Stop() override
    {
        playing = false;
        return 0;
    }

    mci::Answer Status(MciStatusItem item, int) override
    {
        if (item == MCI_STATUS_LENGTH)
            return {File().lengthError, File().lengthError ? 0 : File().length};
        return item == MCI_STATUS_POSITION ? mci::Answer{0, position}
                                           : mci::Answer{MCIERR_UNSUPPORTED_FUNCTION};
    }

    void End(bool successful)
    {
        // Clearing the flag first means that a play ends once at most, and the callback finds the
        // device stopped at its final position.
        if (!std::exchange(playing, false))
            return;
        if (successful)
            position = File().length;
        m_ended(successful);
    }

    void Orphan() { m_driver = nullptr; }

    const std::string path;
    std::uint32_t position = 0;
    bool playing = false;

private:
    // Looked up on each use, so changes to `files` reach devices already open. An orphaned device
    // falls back to the defaults.
    FakeFile File() const { return m_driver ? m_driver->files[path] : FakeFile{}; }

    FakeFileDriver* m_driver;
    mci::PlayEnded m_ended;
};

FakeFileDriver::FakeFileDriver()
{
    const auto open = [this](const std::string& path, mci::Opened& result) {
        // Noted before the error is looked up, so failed opens are listed too.
        opened.push_back(path);
        result.error = files[path].openError;
        if (result.error == 0)
            result.device = std::make_unique<Device>(*this, path);
    };
    mci::InstallDriver(mci::WaveAudioDriver, open);
    mci::InstallDriver(mci::SequencerDriver, open);
}

FakeFileDriver::~FakeFileDriver()
{
    // Uninstalling comes first, so no new device can appear; those still open then forget the
    // driver and do not touch it when they are destroyed.
    mci::InstallDriver(mci::WaveAudioDriver, nullptr);
    mci::InstallDriver(mci::SequencerDriver, nullptr);
    for (Device* device : m_devices)
        device->Orphan();
}

std::string FakeFileDriver::AddFile(const std::string& name, FakeFile file)
{
    std::string path = WriteFile(name, "");
    files[path] = file;
    return path;
}

std::string FakeFileDriver::GetSounding() const
{
    const auto found = std::ranges::find(m_devices, true, &Device::playing);
    return found == m_devices.end() ? "" : (*found)->path;
}

std::uint32_t FakeFileDriver::GetPosition() const
{
    return m_current ? m_current->position : 0;
}

void FakeFileDriver::SetPosition(std::uint32_t position)
{
    // This only moves the number: a position past the length does not end the play.
    if (m_current)
        m_current->position = position;
}

void FakeFileDriver::FinishPlay()
{
    if (m_current)
        m_current->End(true);
}

void FakeFileDriver::LoseServer()
{
    // Cleared before the play ends, so a play attempted from the callback already fails.
    serverRunning = false;
    if (m_current)
        m_current->End(false);
}

FakeAuxDriver::Device& FakeAuxDriver::Find(auxiliary::Technology technology)
{
    for (Device& device : devices) {
        if (device.capabilities.technology == technology)
            return device;
    }
    throw std::out_of_range("no such auxiliary device");
}

std::optional<auxiliary::Capabilities> FakeAuxDriver::GetCapabilities(int device)
{
    return devices.at(device).capabilities;
}

std::optional<auxiliary::Volume> FakeAuxDriver::GetVolume(int device)
{
    return devices.at(device).refuses ? std::nullopt : std::optional(devices.at(device).volume);
}

bool FakeAuxDriver::SetVolume(int device, auxiliary::Volume volume)
{
    if (devices.at(device).refuses)
        return false;
    devices.at(device).volume = volume;
    return true;
}

class FakeCaptureDriver::Device : public wavein::Capture {
public:
    explicit Device(FakeCaptureDriver& driver) : m_driver(driver) {}
    ~Device() override { m_driver.m_receiver = nullptr; }

    void Start(wavein::Receiver& receiver) override { m_driver.m_receiver = &receiver; }

private:
    FakeCaptureDriver& m_driver;
};

void FakeCaptureDriver::Capture(std::string_view samples)
{
    if (m_receiver)
        m_receiver->OnCaptured(std::as_bytes(std::span(samples)));
}

void FakeCaptureDriver::LoseDevice()
{
    // The receiver is let go before it is told, so IsCapturing is already false inside OnLost.
    if (wavein::Receiver* receiver = std::exchange(m_receiver, nullptr))
        receiver->OnLost();
}

wavein::Driver::Opened FakeCaptureDriver::Open(sound::PcmFormat format)
{
    if (openError != wavein::Error::None)
        return {openError};
    openedFormat = format;
    return {wavein::Error::None, std::make_unique<Device>(*this)};
}

} // namespace rig
