#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

// Each test runs in a process of its own, with a private home, settings folder and runtime folder,
// and with no way to the user's display or sound server.
namespace rig {

// The test's private folder, removed when it ends.
const std::filesystem::path& Sandbox();
void EnterSandbox();
void LeaveSandbox();

// Writes a file, making its folders. A relative name is taken from the sandbox. Returns the path.
std::string WriteFile(const std::filesystem::path& name, std::string_view contents);
std::string ReadFile(const std::filesystem::path& name);
// The path of a profile such as "qvwav.ini".
std::filesystem::path SettingsFile(std::string_view name);
// Replaces a profile as the programs do, under their lock: a program that writes its defaults at the
// same time then keeps these, and one that reads sees the old file or the new one.
void WriteSettings(std::string_view name, std::string_view contents);

// Polls in real time; false when the condition did not come true in time.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(15));
// Asks, and waits a while for the condition; a busy program or window manager that dropped or undid
// the request is asked again, up to `tries` times. False when the condition never came true.
bool AskUntil(const std::function<void()>& ask, const std::function<bool()>& condition, int tries,
              std::chrono::milliseconds each);

} // namespace rig
