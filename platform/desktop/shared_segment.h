#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace desktop {

// The user's private folder (mode 0700) for what running processes share; empty when none can be had.
std::string GetRuntimeFolder();

// Names a process that takes part in the desktop. Never 0, and not reused as a process id is.
using ProcessToken = std::uint32_t;
ProcessToken ThisProcess();
bool IsAlive(ProcessToken process);

// Memory that all of a user's processes see, zeroed whenever nobody has it mapped. When it cannot
// be shared the process gets a private one, and so works alone.
class SharedSegment {
public:
    SharedSegment(std::string_view name, std::size_t size);
    ~SharedSegment();

    void* Data() const;

    // BasicLockable, and not recursive. A holder that dies gives the lock up, and one that keeps it
    // for seconds counts as frozen and loses it. Never wait on another process under it.
    void lock();
    void unlock();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace desktop
