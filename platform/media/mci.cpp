/*
 * Routes each media command from a device id to the driver's device behind it, and settles which
 * outcome a play's notice reports. Opening picks a driver, has it make a device and files that in
 * a table of slots under a new id; later commands find the slot through WithSlot and forward to
 * its device. The table and the id counter are plain globals without a lock, so the commands rely
 * on being called from one thread.
 */
#include "platform/media/mci.h"

#include "platform/base/path.h"
#include "platform/base/text.h"
#include "platform/media/mci_driver_list.h"
#include "platform/media/mci_notice.h"
#include "platform/profile/profile.h"

#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace mci {
namespace {

struct Slot {
    std::unique_ptr<Device> device;
    // That of the latest play.
    std::shared_ptr<Notice> notice;

    // Has no effect when the latest play has already ended, since a notice posts only its first
    // outcome.
    void AbortPlay() const
    {
        if (notice)
            notice->Post(MCI_NOTIFY_ABORTED);
    }
};

std::map<MciDeviceId, Slot> slots;
MciDeviceId lastId = 0;

Answer Open(const std::string& driver, const std::string& element)
{
    Opened opened = OpenWithDriver(driver, element);
    if (opened.error != 0)
        return {opened.error};
    // The 16-bit counter wraps from 65535 to 0, which means no device, so 0 is skipped, as are ids
    // still open.
    do
        ++lastId;
    while (lastId == 0 || slots.contains(lastId));
    slots[lastId].device = std::move(opened.device);
    return {0, lastId};
}

template <class Command>
auto WithSlot(MciDeviceId id, Command command)
{
    using Result = decltype(command(std::declval<Slot&>()));
    const auto found = slots.find(id);
    // The braces fit both result types: an MciError becomes the code itself, an Answer takes it as
    // its error and keeps value 0.
    return found == slots.end() ? Result{MCIERR_INVALID_DEVICE_ID} : command(found->second);
}

const char* FindFileDriver(const std::string& path)
{
    const std::string extension = ToUpper(GetFileExtension(path));
    if (extension == "WAV")
        return WaveAudioDriver;
    return extension == "MID" || extension == "RMI" ? SequencerDriver : nullptr;
}

MciError CheckFile(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return MCIERR_FILE_NOT_FOUND;
    // Opening a FIFO or a device could wait for ever.
    if (!S_ISREG(status.st_mode))
        return MCIERR_INVALID_FILE;
    return access(path.c_str(), R_OK) == 0 ? 0 : MCIERR_FILE_READ;
}

} // namespace

Answer OpenFile(const std::string& path)
{
    const char* driver = FindFileDriver(path);
    if (!driver)
        return {MCIERR_EXTENSION_NOT_FOUND};
    if (const MciError error = CheckFile(path))
        return {error};
    return Open(driver, path);
}

Answer OpenCdAudio(int ordinal)
{
    const std::string key = ordinal == 0 ? "cdaudio" : "cdaudio" + std::to_string(ordinal);
    const std::string value = CProfile("system.ini").GetString("mci", key, ordinal == 0 ? CdAudioDriver : "");
    const std::string_view entry = Trim(value);
    if (entry.empty())
        return {MCIERR_INVALID_DEVICE_NAME};
    // For "mcicda.drv  1" this gives "mcicda.drv", and the rest trims to "1"; an entry without
    // blanks leaves an empty element.
    const std::string_view driver = entry.substr(0, entry.find_first_of(" \t"));
    return Open(std::string(driver), std::string(Trim(entry.substr(driver.size()))));
}

MciError Close(MciDeviceId device)
{
    return WithSlot(device, [&](Slot& slot) {
        slot.AbortPlay();
        // Destroys the device and the very slot this lambda was given, so nothing may use it
        // afterwards.
        slots.erase(device);
        return MciError{0};
    });
}

MciError SetTimeFormat(MciDeviceId device, MciTimeFormat format)
{
    return WithSlot(device, [&](Slot& slot) { return slot.device->SetTimeFormat(format); });
}

MciError SetDoor(MciDeviceId device, bool open)
{
    return WithSlot(device, [&](Slot& slot) {
        const MciError error = slot.device->SetDoor(open);
        if (error == 0 && open)
            slot.AbortPlay();
        return error;
    });
}

MciError Play(MciDeviceId device, const PlayRequest& request)
{
    return WithSlot(device, [&](Slot& slot) {
        // Linked to the previous notice but not stored yet: if the play is refused, the slot keeps
        // the old one, which can still report its own play.
        const auto notice = std::make_shared<Notice>(request.notify, device, slot.notice);
        const MciError error = slot.device->Play(request, [notice](bool successful) {
            notice->Post(successful ? MCI_NOTIFY_SUCCESSFUL : MCI_NOTIFY_FAILURE);
        });
        if (error == 0) {
            // Tells the earlier play's window now, instead of when the new play ends.
            notice->SupersedeReplaced();
            slot.notice = notice;
        }
        return error;
    });
}

MciError Pause(MciDeviceId device)
{
    return WithSlot(device, [](Slot& slot) { return slot.device->Pause(); });
}

MciError Seek(MciDeviceId device, std::uint32_t to)
{
    return WithSlot(device, [&](Slot& slot) {
        const MciError error = slot.device->Seek(to);
        if (error == 0)
            slot.AbortPlay();
        return error;
    });
}

MciError Stop(MciDeviceId device)
{
    return WithSlot(device, [](Slot& slot) {
        slot.AbortPlay();
        return slot.device->Stop();
    });
}

Answer Status(MciDeviceId device, MciStatusItem item, int track)
{
    return WithSlot(device, [&](Slot& slot) { return slot.device->Status(item, track); });
}

} // namespace mci
