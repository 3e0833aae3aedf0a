#pragma once

#include "platform/media/mci.h"

#include <string>

// One open MCI device, closed with its object. Its number is only the tag that its notices carry
// in lParam, since a notice is a message.
class MediaDevice {
public:
    struct Opened;

    // The file's extension chooses the driver; no stream is opened.
    static Opened OpenFile(const std::string& path);
    // The drive that system.ini [mci] names cdaudio (0), cdaudio1 (1) and so on.
    static Opened OpenCdAudio(int ordinal);

    MediaDevice() = default;
    MediaDevice(MediaDevice&& other) noexcept;
    MediaDevice& operator=(MediaDevice&& other) noexcept;
    ~MediaDevice() { Close(); }

    explicit operator bool() const { return m_id != 0; }
    MciDeviceId GetNoticeTag() const { return m_id; }
    MciError Close();

    MciError SetTimeFormat(MciTimeFormat format) const { return mci::SetTimeFormat(m_id, format); }
    MciError SetDoor(bool open) const { return mci::SetDoor(m_id, open); }
    MciError Play(const mci::PlayRequest& request) const { return mci::Play(m_id, request); }
    MciError Pause() const { return mci::Pause(m_id); }
    MciError Seek(std::uint32_t to) const { return mci::Seek(m_id, to); }
    MciError Stop() const { return mci::Stop(m_id); }

    // What the device answers, or the error that it gives instead.
    template <class Value>
    struct Reading {
        MciError error = 0;
        Value value{};

        Value Or(Value fallback) const { return error ? fallback : value; }
    };
    // In the device's time format. A track of 0 is the whole medium.
    Reading<std::uint32_t> GetLength(int track = 0) const
    {
        return Ask<std::uint32_t>(MCI_STATUS_LENGTH, track);
    }
    Reading<std::uint32_t> GetPosition() const { return Ask<std::uint32_t>(MCI_STATUS_POSITION); }
    Reading<MciMode> GetMode() const { return Ask<MciMode>(MCI_STATUS_MODE); }
    Reading<int> GetTrackCount() const { return Ask<int>(MCI_STATUS_NUMBER_OF_TRACKS); }
    // The error tells what keeps the medium from being there, where the device knows.
    Reading<bool> IsMediaPresent() const { return Ask<bool>(MCI_STATUS_MEDIA_PRESENT); }

private:
    explicit MediaDevice(MciDeviceId id) : m_id(id) {}
    static Opened Adopt(const mci::Answer& opened);
    template <class Value>
    Reading<Value> Ask(MciStatusItem item, int track = 0) const
    {
        const mci::Answer answer = mci::Status(m_id, item, track);
        return {answer.error, answer.error ? Value{} : static_cast<Value>(answer.value)};
    }

    MciDeviceId m_id = 0;
};

struct MediaDevice::Opened {
    MciError error = 0;
    MediaDevice device;
};
