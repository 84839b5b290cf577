#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <thread>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

/** Work that must run in a process of its own: anything that opens the once-per-process log, or
    that crashes on purpose. */
namespace ChildProcess
{
/** Runs work in a forked child, which exits with what work returns (and leaves no core file when it
    dies by a signal). Returns the child's wait status, or -1 when it could not be started or did
    not end within ten seconds: a handler chain that loops is killed instead of hanging the test. */
inline int run (const std::function<int()>& work)
{
    const auto pid = ::fork();

    if (pid < 0)
        return -1;

    if (pid == 0)
    {
        const rlimit noCoreFile {};
        ::setrlimit (RLIMIT_CORE, &noCoreFile);
        ::_exit (work());
    }

    for (int waited = 0; waited < 1000; ++waited)
    {
        int status = 0;

        if (::waitpid (pid, &status, WNOHANG) == pid)
            return status;

        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }

    ::kill (pid, SIGKILL);
    ::waitpid (pid, nullptr, 0);
    return -1;
}

inline bool exitedWith (int status, int code)
{
    return status != -1 && WIFEXITED (status) && WEXITSTATUS (status) == code;
}

inline bool killedBy (int status, int signal)
{
    return status != -1 && WIFSIGNALED (status) && WTERMSIG (status) == signal;
}

inline std::string describe (int status)
{
    if (status == -1)
        return "did not start or did not end";
    if (WIFSIGNALED (status))
        return "killed by signal " + std::to_string (WTERMSIG (status));
    if (WIFEXITED (status))
        return "exited with " + std::to_string (WEXITSTATUS (status));
    return "wait status " + std::to_string (status);
}
} // namespace ChildProcess
