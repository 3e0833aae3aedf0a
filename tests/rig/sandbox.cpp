/*
 * Gives a test process a private folder, points its environment there, and reads and writes files
 * below it. The path helpers go through Sandbox(), which makes the folder on first use.
 * EnterSandbox has to run before a program is started, since a child inherits the environment as
 * it stands then.
 */
#include "tests/rig/sandbox.h"

#include "platform/profile/profile_file.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace rig {
namespace {

void PointAtNewFolder(const char* variable, const char* name)
{
    const fs::path folder = Sandbox() / name;
    fs::create_directories(folder);
    // New folders take their mode from the umask, while the XDG rules want the runtime folder open
    // to its owner alone.
    fs::permissions(folder, fs::perms::owner_all);
    setenv(variable, folder.c_str(), 1);
}

} // namespace

const fs::path& Sandbox()
{
    static const fs::path folder = [] {
        char name[] = "/tmp/trivane-test-XXXXXX";
        if (!mkdtemp(name))
            throw std::runtime_error("cannot make the test's folder");
        return fs::path(name);
    }();
    return folder;
}

void EnterSandbox()
{
    PointAtNewFolder("HOME", "home");
    PointAtNewFolder("XDG_CONFIG_HOME", "config");
    PointAtNewFolder("XDG_RUNTIME_DIR", "run");
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "SESSION_MANAGER", "XDG_STATE_HOME",
                                 "XDG_CACHE_HOME", "XDG_DATA_HOME", "QT_SCALE_FACTOR"})
        unsetenv(variable);
    // With the variable unset, libdbus would look for a session bus by itself.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    setenv("PULSE_SERVER", ("unix:" + (Sandbox() / "run/sound").string()).c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
}

void LeaveSandbox()
{
    std::error_code ignored;
    fs::remove_all(Sandbox(), ignored);
}

std::string WriteFile(const fs::path& name, std::string_view contents)
{
    const fs::path path = Sandbox() / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path;
}

std::string ReadFile(const fs::path& name)
{
    std::ostringstream contents;
    // A file that cannot be opened adds nothing, so the result is then empty and nothing is
    // thrown.
    contents << std::ifstream(Sandbox() / name, std::ios::binary).rdbuf();
    return contents.str();
}

fs::path SettingsFile(std::string_view name)
{
    return Sandbox() / "config/trivane" / name;
}

void WriteSettings(std::string_view name, std::string_view contents)
{
    const fs::path path = SettingsFile(name);
    fs::create_directories(path.parent_path());
    if (!ini::WriteLock(path).Replace(contents))
        throw std::runtime_error("cannot write " + path.string());
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the clock, so it gets one try even with a limit of zero.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool AskUntil(const std::function<void()>& ask, const std::function<bool()>& condition, int tries,
              std::chrono::milliseconds each)
{
    // Each try may wait the full time: 3 tries of 200 ms can take some 600 ms.
    for (int attempt = 0; attempt < tries; ++attempt) {
        ask();
        if (WaitUntil(condition, each))
            return true;
    }
    return false;
}

} // namespace rig
