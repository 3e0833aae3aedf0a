/*
 * Finds the code behind a driver name and has it open a device. A driver registered through
 * InstallDriver comes before the module of the same name, which is then not even loaded; otherwise
 * the module is loaded on first use and kept in a map for later calls.
 */
#include "platform/media/mci_driver_list.h"

#include "platform/base/path.h"
#include "platform/desktop/library.h"

#include <map>
#include <unistd.h>

namespace mci {
namespace {

std::map<std::string, std::function<OpenDevice>> installedDrivers;

const desktop::Library& LoadDriver(const std::string& name)
{
    // Never unloaded: a device that is still open when the program ends runs its driver's code.
    static auto& modules = *new std::map<std::string, desktop::Library>;
    // Creates an empty entry for a new name. A load that fails leaves it empty, so the next call
    // tries again.
    desktop::Library& module = modules[name];
    if (!module)
        module = desktop::Library(GetFileStem(name) + ".dll");
    return module;
}

} // namespace

void InstallDriver(const std::string& name, std::function<OpenDevice> driver)
{
    if (driver)
        installedDrivers[name] = std::move(driver);
    else
        installedDrivers.erase(name);
}

Opened OpenWithDriver(const std::string& name, const std::string& element)
{
    Opened result;
    // The driver reports through result, its error included; only a missing entry point is turned
    // into an error here.
    if (const auto installed = installedDrivers.find(name); installed != installedDrivers.end())
        installed->second(element, result);
    else if (OpenDevice* open = LoadDriver(name).Find<OpenDevice>("OpenDevice"))
        open(element, result);
    else
        result.error = MCIERR_CANNOT_LOAD_DRIVER;
    return result;
}

bool IsSequencerInstalled()
{
    const std::string module =
        JoinPath(desktop::GetLibraryFolder(), "lib" + GetFileStem(SequencerDriver) + ".so");
    return installedDrivers.contains(SequencerDriver) || access(module.c_str(), R_OK) == 0;
}

void PreloadSequencer()
{
    // A driver put in the module's place has nothing to make ready.
    if (installedDrivers.contains(SequencerDriver))
        return;
    if (Preload* preload = LoadDriver(SequencerDriver).Find<Preload>("Preload"))
        preload();
}

} // namespace mci
