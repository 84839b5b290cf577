#include "CrashHandler.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <utility>

#include <csignal>
#include <dlfcn.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr auto numCrashSignals = std::size (crashSignals);

/** Each install of ours stands on the handler that was installed at that moment, and another
    handler installed over ours may call ours later as the one it found. So each install uses a
    function of its own: whoever calls it, it knows what it stands on and hands the signal to that.
    An install stays counted while something may still call it; a signal whose installs are all
    counted is left to the host's handling. */
constexpr size_t numInstalls = 8;

struct Install
{
    struct sigaction standsOn {};
    bool mayBeCalled = false;
};

// Written under instancesLock before the install's handler goes in; read by the handler.
Install installs[numCrashSignals][numInstalls];

std::mutex instancesLock;
std::atomic<int> numInstances { 0 };
std::atomic<CrashHandler::ReportWriter> reportWriter { nullptr };

// One report per process: a handler installed over ours may hand the same crash to an older
// install of ours.
std::atomic<bool> reported { false };

static_assert (std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free
                   && std::atomic<CrashHandler::ReportWriter>::is_always_lock_free,
               "read inside a signal handler");

int indexOf (int signal) noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
        if (crashSignals[i] == signal)
            return (int) i;

    return -1;
}

// A handler's field holds SIG_DFL or SIG_IGN whatever its flags say: the kernel reads it so.
bool isDefaultAction (const struct sigaction& action) noexcept { return action.sa_handler == SIG_DFL; }
bool isIgnored (const struct sigaction& action) noexcept { return action.sa_handler == SIG_IGN; }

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
    runs and reaches the handling now installed as ours returns, as it would have without us. A
    fault that nothing mends then happens again when the instruction runs again, and the kernel
    delivers that one too. */
void sendAgain (int signal, const siginfo_t* info) noexcept
{
    const auto threadId = (pid_t) ::syscall (SYS_gettid);

    if (info == nullptr || ::syscall (SYS_rt_tgsigqueueinfo, ::getpid(), threadId, signal, info) != 0)
        ::raise (signal);
}

bool hasRoomForReport() noexcept
{
    stack_t signalStack {};

    // On the thread's own stack there is no bound to read here; it grows as it needs to.
    if (::sigaltstack (nullptr, &signalStack) != 0 || (signalStack.ss_flags & SS_ONSTACK) == 0)
        return true;

    const auto here = reinterpret_cast<std::uintptr_t> (__builtin_frame_address (0));
    const auto bottom = reinterpret_cast<std::uintptr_t> (signalStack.ss_sp);
    return here > bottom && here - bottom >= CrashHandler::reportStackBytes;
}

void handleCrashSignal (size_t install, int signal, siginfo_t* info, void* context) noexcept;

template <size_t install>
void handlerOfInstall (int signal, siginfo_t* info, void* context)
{
    handleCrashSignal (install, signal, info, context);
}

using SignalAction = void (*) (int, siginfo_t*, void*);

template <size_t... install>
constexpr std::array<SignalAction, sizeof...(install)> makeHandlers (std::index_sequence<install...>)
{
    return { handlerOfInstall<install>... };
}

constexpr auto handlers = makeHandlers (std::make_index_sequence<numInstalls>());

/** Which install of ours a handler is, or -1 when it is not ours. */
int installOf (const struct sigaction& action) noexcept
{
    if ((action.sa_flags & SA_SIGINFO) == 0)
        return -1;

    for (size_t i = 0; i < numInstalls; ++i)
        if (action.sa_sigaction == handlers[i])
            return (int) i;

    return -1;
}

int installOnTop (int signal) noexcept
{
    struct sigaction current {};
    return ::sigaction (signal, nullptr, &current) == 0 ? installOf (current) : -1;
}

/** Wherever one of ours is the handler installed, what it stands on goes back. */
void putBackWhatOursStandOn() noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
        if (const auto install = installOnTop (crashSignals[i]); install >= 0)
            ::sigaction (crashSignals[i], &installs[i][(size_t) install].standsOn, nullptr);
}

/** Gives the signal to the handling an install of ours stands on, as if ours were not there.
    onTop: ours is the installed handler, so the kernel's own delivery can be used; otherwise a
    handler installed over ours called it, as the one it found. */
void handOn (int signal, siginfo_t* info, void* context, const struct sigaction& standsOn, bool onTop) noexcept
{
    if (isIgnored (standsOn))
        return;

    // The default action ends the process; a one-shot handler asked to be taken away as the kernel
    // delivers to it. Either is reached by putting it in place and sending the signal again.
    if (isDefaultAction (standsOn) || (onTop && ((unsigned int) standsOn.sa_flags & SA_RESETHAND) != 0))
    {
        ::sigaction (signal, &standsOn, nullptr);
        sendAgain (signal, info);
        return;
    }

    // The handler runs with the signals it asked to have blocked while it runs.
    sigset_t blocked = standsOn.sa_mask, entryMask;

    if ((standsOn.sa_flags & SA_NODEFER) == 0)
        ::sigaddset (&blocked, signal);

    ::pthread_sigmask (SIG_BLOCK, &blocked, &entryMask);

    if ((standsOn.sa_flags & SA_SIGINFO) != 0)
        standsOn.sa_sigaction (signal, info, context);
    else
        standsOn.sa_handler (signal);

    ::pthread_sigmask (SIG_SETMASK, &entryMask, nullptr);
}

/** The signal is unblocked for as long as the report takes, so a second fault inside it (a stack
    walk on a broken stack pointer) reaches the host's handler, put back before, instead of the
    kernel, which would end the process without it. */
void writeReport (int signal) noexcept
{
    const auto writer = reportWriter.load();

    if (writer == nullptr || numInstances.load() == 0 || reported.exchange (true))
        return;

    sigset_t thisSignal, entryMask;
    ::sigemptyset (&thisSignal);
    ::sigaddset (&thisSignal, signal);
    ::pthread_sigmask (SIG_UNBLOCK, &thisSignal, &entryMask);

    writer();

    ::pthread_sigmask (SIG_SETMASK, &entryMask, nullptr);
}

void handleCrashSignal (size_t install, int signal, siginfo_t* info, void* context) noexcept
{
    const auto index = indexOf (signal);

    if (index < 0)
        return;

    const auto& standsOn = installs[index][install].standsOn;
    const auto onTop = installOnTop (signal) == (int) install;

    if (info != nullptr && ! isCrash (signal, *info))
        return handOn (signal, info, context, standsOn, onTop);

    // The host's handling goes back before the report walks the stack: with a broken stack pointer
    // that walk can fault again.
    putBackWhatOursStandOn();

    if (hasRoomForReport())
        writeReport (signal);

    // Sent again, the signal reaches the handling put back with the context of the fault itself.
    if (onTop)
        sendAgain (signal, info);
    else
        handOn (signal, info, context, standsOn, false);
}

/** Handlers of ours may be called as long as the process lives (another handler may hold one as
    the one it found), so the module that holds them is never unloaded once they are installed. */
void keepThisModuleLoaded() noexcept
{
    static bool tried = false;

    if (std::exchange (tried, true))
        return;

    // Opening a module that is loaded already only marks it; built into an executable, this finds
    // nothing to mark, and nothing needs it.
    Dl_info module {};
    if (::dladdr (static_cast<const void*> (&installs), &module) != 0 && module.dli_fname != nullptr)
        ::dlopen (module.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

void install() noexcept
{
    struct sigaction action {};
    ::sigemptyset (&action.sa_mask);
    // No SA_RESTART: a system call the signal interrupts is not restarted. SA_ONSTACK: where the
    // host gave the thread an alternate signal stack, a stack overflow or a broken stack pointer
    // still reaches the report and, through it, the host's own handler.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;

    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current {};

        if (::sigaction (crashSignals[i], nullptr, &current) != 0 || installOf (current) >= 0)
            continue;

        for (size_t n = 0; n < numInstalls; ++n)
        {
            auto& slot = installs[i][n];

            if (slot.mayBeCalled)
                continue;

            slot.standsOn = current;
            slot.mayBeCalled = true;
            action.sa_sigaction = handlers[n];
            ::sigaction (crashSignals[i], &action, nullptr);
            break;
        }
    }

    keepThisModuleLoaded();
}

/** An install of ours still on top comes off, and nothing can call it any more. One that another
    handler covers stays counted: that handler may call it. */
void uninstall() noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        if (const auto onTop = installOnTop (crashSignals[i]); onTop >= 0)
        {
            auto& install = installs[i][(size_t) onTop];
            ::sigaction (crashSignals[i], &install.standsOn, nullptr);
            install.mayBeCalled = false;
        }
    }
}

// At exit, with a processor still alive, the host's handling goes back for whatever runs last.
struct PutBackAtExit
{
    ~PutBackAtExit()
    {
        const std::lock_guard lock (instancesLock);

        if (numInstances.load() > 0)
            putBackWhatOursStandOn();
    }
};

PutBackAtExit putBackAtExit;
} // namespace

CrashHandler::Instance::Instance (ReportWriter writeReport)
{
    const std::lock_guard lock (instancesLock);

    if (reportWriter.load() == nullptr)
        reportWriter.store (writeReport);

    if (numInstances.fetch_add (1) == 0)
        install();
}

CrashHandler::Instance::~Instance()
{
    const std::lock_guard lock (instancesLock);

    if (numInstances.fetch_sub (1) == 1)
        uninstall();
}
