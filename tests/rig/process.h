#pragma once

#include "platform/base/unique_fd.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace rig {

using Arguments = std::vector<std::string>;

// The path of one of the suite's built programs, such as "qvwav".
std::string ProgramPath(std::string_view name);

// A child in a process group of its own, which ends with this object. The child also dies with the
// thread that started it, so a crashed test leaves nothing running.
class Process {
public:
    enum class Output {
        Shown,
        Hidden,
        // Standard output goes to a pipe, standard error nowhere.
        Piped
    };

    explicit Process(const Arguments& arguments, Output output = Output::Shown);
    Process(const Process&) = delete;
    ~Process();

    int Id() const { return m_id; }
    bool IsRunning();
    void Signal(int signal);
    // The exit status, 128 + N after signal N, or nothing when it still runs after the limit.
    std::optional<int> Wait(std::chrono::milliseconds limit = std::chrono::seconds(15));
    // Asks it to end, and waits.
    std::optional<int> Terminate();

    // Waits for piped output. Empty at its end.
    std::string Read();

private:
    int m_id = 0;
    UniqueFd m_output;
    std::optional<int> m_status;
};

// Runs a command to its end and returns its standard output.
std::string Run(const Arguments& arguments);

} // namespace rig
