#include "platform/desktop/launch.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace desktop {
namespace {

// The program inherits none of our signal settings and files but the error output, and has a
// session of its own: Ctrl+C on a player must not end an editor with unsaved work.
class CleanStart {
public:
    explicit CleanStart(const UniqueFd& input)
    {
        sigset_t signals;
        posix_spawnattr_init(&m_attributes);
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&m_attributes, &signals);
        sigfillset(&signals);
        posix_spawnattr_setsigdefault(&m_attributes, &signals);
        posix_spawnattr_setflags(&m_attributes,
                                 POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

        posix_spawn_file_actions_init(&m_files);
        if (input)
            posix_spawn_file_actions_adddup2(&m_files, input.Get(), STDIN_FILENO);
        else
            posix_spawn_file_actions_addopen(&m_files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&m_files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addclosefrom_np(&m_files, STDERR_FILENO + 1);
    }
    CleanStart(const CleanStart&) = delete;
    ~CleanStart()
    {
        posix_spawn_file_actions_destroy(&m_files);
        posix_spawnattr_destroy(&m_attributes);
    }

    // The new process, or 0.
    pid_t Spawn(std::vector<std::string> arguments) const
    {
        std::vector<char*> vector;
        vector.reserve(arguments.size() + 1);
        for (std::string& argument : arguments)
            vector.push_back(argument.data());
        vector.push_back(nullptr);
        pid_t child = 0;
        return posix_spawnp(&child, vector[0], &m_files, &m_attributes, vector.data(), environ) == 0 ? child
                                                                                                     : 0;
    }

private:
    posix_spawnattr_t m_attributes;
    posix_spawn_file_actions_t m_files;
};

} // namespace

bool Launch(const std::vector<std::string>& arguments, const UniqueFd& input)
{
    const pid_t child = arguments.empty() ? 0 : CleanStart(input).Spawn(arguments);
    if (child == 0)
        return false;
    // Only so that it leaves no zombie.
    std::thread([child] { TEMP_FAILURE_RETRY(waitpid(child, nullptr, 0)); }).detach();
    return true;
}

std::vector<std::string> SplitCommand(std::string_view command)
{
    if (const std::string whole(command); access(whole.c_str(), F_OK) == 0)
        return {whole};

    std::vector<std::string> words;
    bool quoted = false;
    bool inWord = false;
    for (const char c : command) {
        if (!quoted && (c == ' ' || c == '\t')) {
            inWord = false;
            continue;
        }
        if (!std::exchange(inWord, true))
            words.emplace_back();
        if (c == '"')
            quoted = !quoted;
        else
            words.back() += c;
    }
    return words;
}

} // namespace desktop
