#pragma once

#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <utility>

namespace rig {

// A forked copy of the test that does some work and ends. Start it before the test has a window or
// a message queue, or the two would share them.
class Child {
public:
    explicit Child(const std::function<void()>& work) : m_id(fork())
    {
        if (m_id < 0)
            std::abort();
        if (m_id > 0)
            return;
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        work();
        std::fflush(stdout);
        _exit(testing::Test::HasFailure());
    }
    Child(const Child&) = delete;
    ~Child() { Kill(); }

    // For the child: it stands frozen until the test resumes it.
    static void Freeze() { raise(SIGSTOP); }
    void AwaitFrozen() const { waitpid(m_id, nullptr, WUNTRACED); }
    void Resume() const { kill(m_id, SIGCONT); }

    // Waits for its end; false when it crashed or an expectation failed in it.
    bool Succeeds()
    {
        int status = -1;
        waitpid(std::exchange(m_id, 0), &status, 0);
        return status == 0;
    }

    void Kill()
    {
        if (m_id > 0 && kill(m_id, SIGKILL) == 0)
            Succeeds();
    }

private:
    pid_t m_id;
};

} // namespace rig
