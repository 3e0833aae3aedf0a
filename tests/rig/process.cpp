/*
 * Runs other programs for the tests and makes sure that they end. A Process forks its child into a
 * group of its own, and Wait and Terminate learn of its end through IsRunning, which keeps the
 * status. The destructor kills the whole group and then reaps the child. Run empties the pipe
 * before it waits, as a child with much output would otherwise block on a full pipe.
 */
#include "tests/rig/process.h"

#include "tests/rig/sandbox.h"

#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>

namespace rig {
namespace {

constexpr int kCannotStart = 127;
constexpr int kSignalled = 128;

[[noreturn]] void BecomeChild(char* const* argv, int parent, int output, int errors)
{
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal would come, so a changed parent
    // id ends the child here.
    if (getppid() == parent) {
        dup2(output, STDOUT_FILENO);
        dup2(errors, STDERR_FILENO);
        execvp(argv[0], argv);
    }
    _exit(kCannotStart);
}

} // namespace

std::string ProgramPath(std::string_view name)
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / name;
}

Process::Process(const Arguments& arguments, Output output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const UniqueFd nowhere(open("/dev/null", O_WRONLY | O_CLOEXEC));
    const int errors = output == Output::Shown ? STDERR_FILENO : nowhere.Get();
    // The parent's copy closes with the constructor; left open, it would keep Read from ever
    // seeing the end.
    UniqueFd pipeInput;
    if (int ends[2]; output == Output::Piped && pipe2(ends, O_CLOEXEC) == 0) {
        m_output.Reset(ends[0]);
        pipeInput.Reset(ends[1]);
    }

    const int parent = getpid();
    m_id = fork();
    if (m_id < 0)
        throw std::runtime_error("cannot start " + arguments.front());
    if (m_id == 0)
        BecomeChild(argv.data(), parent, pipeInput ? pipeInput.Get() : errors, errors);
    // Both sides set the group, so it exists whichever runs first.
    setpgid(m_id, m_id);
}

Process::~Process()
{
    kill(-m_id, SIGKILL);
    waitpid(m_id, nullptr, 0);
}

// The child is not reaped here: its id, which is also the group's, stays ours until the destructor.
bool Process::IsRunning()
{
    siginfo_t info{};
    // si_pid stays 0 while the child runs. An exit with 3 gives 3, and signal 9 gives 137.
    if (!m_status && waitid(P_PID, m_id, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0)
        m_status = info.si_status + (info.si_code == CLD_EXITED ? 0 : kSignalled);
    return !m_status;
}

void Process::Signal(int signal)
{
    kill(m_id, signal);
}

std::optional<int> Process::Wait(std::chrono::milliseconds limit)
{
    WaitUntil([this] { return !IsRunning(); }, limit);
    return m_status;
}

std::optional<int> Process::Terminate()
{
    Signal(SIGTERM);
    return Wait();
}

std::string Process::Read()
{
    char buffer[16384];
    const ssize_t size = TEMP_FAILURE_RETRY(read(m_output.Get(), buffer, sizeof buffer));
    return size > 0 ? std::string(buffer, size) : std::string();
}

std::string Run(const Arguments& arguments)
{
    Process process(arguments, Process::Output::Piped);
    std::string output;
    for (std::string piece; !(piece = process.Read()).empty();)
        output += piece;
    process.Wait();
    return output;
}

} // namespace rig
