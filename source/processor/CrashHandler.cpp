#include "CrashHandler.h"

#include "DebugLog.h"

#include <iterator>
#include <mutex>

#include <csignal>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr auto numCrashSignals = std::size (crashSignals);

// Written under instancesLock before our handlers go in; only read by the handler.
struct sigaction previous[numCrashSignals] {};
struct sigaction ours[numCrashSignals] {};

// Where someone installed a handler over ours, ours could not be taken away and may still be
// called by that handler as the one it found before it. A later install leaves such a signal as it
// is: installing ours over that handler would make each the other's previous, and a crash would
// pass between them for ever.
bool leftInPlace[numCrashSignals] {};

std::mutex instancesLock;
int numInstances = 0;

int indexOf (int signal) noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
        if (crashSignals[i] == signal)
            return (int) i;

    return -1;
}

bool sameHandler (const struct sigaction& a, const struct sigaction& b) noexcept
{
    const auto siginfo = (a.sa_flags & SA_SIGINFO) != 0;

    if (siginfo != ((b.sa_flags & SA_SIGINFO) != 0))
        return false;

    return siginfo ? a.sa_sigaction == b.sa_sigaction : a.sa_handler == b.sa_handler;
}

/** Where ours is still the one installed (a host or another plug-in may have installed its own
    since), the handler found before it goes back. */
void putBackPrevious() noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current {};

        if (::sigaction (crashSignals[i], nullptr, &current) == 0 && sameHandler (current, ours[i]))
            ::sigaction (crashSignals[i], &previous[i], nullptr);
    }
}

/** The kernel gives a fault a positive code; kill, raise and sigqueue give one of 0 or less. The
    exception is abort (a failed assertion, an exception nothing caught): it raises SIGABRT on the
    thread that calls it, and a crash of the plug-in's code often ends that way. */
bool isCrash (int signal, const siginfo_t& info) noexcept
{
    if (info.si_code > 0)
        return true;

    return signal == SIGABRT && info.si_code == SI_TKILL && info.si_pid == ::getpid();
}

/** Sends the signal once more, with its original information. It stays pending while our handler
    runs and reaches the handler put back (or the default action) as ours returns, as it would have
    without us. A fault that nothing mends then happens again when the instruction runs again, and
    the kernel delivers that one too. */
void sendAgain (int signal, const siginfo_t* info) noexcept
{
    const auto threadId = (pid_t) ::syscall (SYS_gettid);

    if (info == nullptr || ::syscall (SYS_rt_tgsigqueueinfo, ::getpid(), threadId, signal, info) != 0)
        ::raise (signal);
}

/** A signal that is no crash goes where it would have gone without us, and our handlers stay. */
void passOn (int signal, siginfo_t* info, void* context, const struct sigaction& before) noexcept
{
    const auto siginfo = (before.sa_flags & SA_SIGINFO) != 0;

    if (! siginfo && before.sa_handler == SIG_IGN)
        return;

    // The default action ends the process; a one-shot handler asked to be taken away as it runs.
    if ((! siginfo && before.sa_handler == SIG_DFL) || ((unsigned int) before.sa_flags & SA_RESETHAND) != 0)
    {
        putBackPrevious();
        sendAgain (signal, info);
        return;
    }

    // The host's handler runs with the signals it asked to have blocked while it runs.
    sigset_t blocked = before.sa_mask, entryMask;

    if ((before.sa_flags & SA_NODEFER) == 0)
        ::sigaddset (&blocked, signal);

    ::pthread_sigmask (SIG_BLOCK, &blocked, &entryMask);

    if (siginfo)
        before.sa_sigaction (signal, info, context);
    else
        before.sa_handler (signal);

    ::pthread_sigmask (SIG_SETMASK, &entryMask, nullptr);
}

void handleCrashSignal (int signal, siginfo_t* info, void* context)
{
    const auto index = indexOf (signal);

    if (index < 0)
        return;

    if (info != nullptr && ! isCrash (signal, *info))
        return passOn (signal, info, context, previous[index]);

    // The host's handling goes back before the report walks the stack: with a broken stack pointer
    // that walk can fault again. The signal is unblocked for as long as the report takes, so such a
    // second fault reaches the host's handler instead of the kernel, which would end the process
    // without it.
    putBackPrevious();

    sigset_t thisSignal, entryMask;
    ::sigemptyset (&thisSignal);
    ::sigaddset (&thisSignal, signal);
    ::pthread_sigmask (SIG_UNBLOCK, &thisSignal, &entryMask);

    DebugLog::writeCrashReport();

    // Blocked again, so the signal sent on waits for our handler to return and reaches the host's
    // with the context of the fault itself.
    ::pthread_sigmask (SIG_SETMASK, &entryMask, nullptr);
    sendAgain (signal, info);
}

void install()
{
    // The report goes to the log's file, which must be known before a crash can happen.
    DebugLog::initialise();

    struct sigaction action {};
    action.sa_sigaction = handleCrashSignal;
    ::sigemptyset (&action.sa_mask);
    // No SA_RESTART: a system call the signal interrupts is not restarted. SA_ONSTACK: where the
    // host gave the thread an alternate signal stack, a stack overflow or a broken stack pointer
    // still reaches the report and, through it, the host's own handler.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;

    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        if (leftInPlace[i])
            continue;

        ::sigaction (crashSignals[i], nullptr, &previous[i]);
        ::sigaction (crashSignals[i], &action, nullptr);
        ::sigaction (crashSignals[i], nullptr, &ours[i]);
    }
}

void uninstall() noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current {};
        leftInPlace[i] = ::sigaction (crashSignals[i], nullptr, &current) != 0 || ! sameHandler (current, ours[i]);
    }

    putBackPrevious();
}

// A host that unloads the module with a processor still alive would otherwise leave our handlers
// pointing into code that may no longer be mapped.
struct PutBackAtUnload
{
    ~PutBackAtUnload()
    {
        const std::lock_guard lock (instancesLock);

        if (numInstances > 0)
            putBackPrevious();
    }
};

PutBackAtUnload putBackAtUnload;
} // namespace

CrashHandler::Instance::Instance()
{
    const std::lock_guard lock (instancesLock);

    if (numInstances++ == 0)
        install();
}

CrashHandler::Instance::~Instance()
{
    const std::lock_guard lock (instancesLock);

    if (--numInstances == 0)
        uninstall();
}
