#include "CrashHandler.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

#include <csignal>
#include <dlfcn.h>
#include <link.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <ucontext.h>
#include <unistd.h>

namespace
{
constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };
constexpr const char* crashSignalNames[] = { "SIGFPE", "SIGILL", "SIGSEGV", "SIGBUS", "SIGABRT", "SIGSYS" };
constexpr auto numCrashSignals = std::size (crashSignals);

/** Each install of ours stands on the handler that was installed at that moment, and another
    handler installed over ours may call ours later as the one it found. So each install uses a
    function of its own: whoever calls it, it knows what it stands on and hands the signal to that.

    An install stays counted while something may still call it, which is for good once another
    handler has covered it: that handler may hold it. So that a long session never runs out, a new
    install that would stand on exactly what a counted install stands on is that install again:
    whoever calls it gets the same handing on. A host that puts its own handler back over ours after
    every plug-in load therefore costs one install, however long the session. Only when every install
    stands on a different handling, each covered, is a signal left to the host's handling, and the
    log says so. */
constexpr size_t numInstalls = 8;

struct Install
{
    struct sigaction standsOn {};
    bool mayBeCalled = false;
    bool wasCovered = false;  // another handler was found over it: it may hold it, so it stays counted
};

// Written under instancesLock before the install's handler goes in; read by the handler.
Install installs[numCrashSignals][numInstalls];

std::mutex instancesLock;
std::atomic<int> numInstances { 0 };
std::atomic<CrashHandler::ReportWriter> reportWriter { nullptr };
CrashHandler::LogWriter logWriter = nullptr;  // under instancesLock

// One report per process: a handler installed over ours may hand the same crash to an older
// install of ours.
std::atomic<bool> reported { false };

static_assert (std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free
                   && std::atomic<CrashHandler::ReportWriter>::is_always_lock_free
                   && std::atomic<std::uint64_t>::is_always_lock_free && std::atomic<pid_t>::is_always_lock_free
                   && std::atomic<size_t>::is_always_lock_free,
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

bool isSameHandling (const struct sigaction& a, const struct sigaction& b) noexcept
{
    if (a.sa_handler != b.sa_handler || a.sa_flags != b.sa_flags)
        return false;

    for (int signal = 1; signal < NSIG; ++signal)
        if (::sigismember (&a.sa_mask, signal) != ::sigismember (&b.sa_mask, signal))
            return false;

    return true;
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

/** Copies memory that may not be mapped: the kernel answers an unmapped address with an error
    instead of a fault. */
bool readMemory (std::uintptr_t address, void* into, size_t numBytes) noexcept
{
    iovec local { into, numBytes };
    iovec remote { reinterpret_cast<void*> (address), numBytes };
    return ::syscall (SYS_process_vm_readv, ::getpid(), &local, 1UL, &remote, 1UL, 0UL) == (long) numBytes;
}

//------------------------------------------------------------------------------
/** The plug-in's own code: the executable segments of the module that holds this file. They are
    found when installing, since the loader's list of modules cannot be walked inside a signal
    handler (it takes the loader's lock). */
struct CodeRange
{
    std::uintptr_t begin = 0, end = 0;
    bool readable = false;
};

constexpr size_t maxCodeRanges = 8;
CodeRange codeRanges[maxCodeRanges];
std::atomic<size_t> numCodeRanges { 0 };

int noteCodeRangesOfModuleHolding (dl_phdr_info* module, size_t, void* address)
{
    const auto ours = reinterpret_cast<std::uintptr_t> (address);
    bool holdsIt = false;

    for (size_t i = 0; i < module->dlpi_phnum; ++i)
    {
        const auto& segment = module->dlpi_phdr[i];
        const auto begin = module->dlpi_addr + segment.p_vaddr;
        holdsIt = holdsIt || (segment.p_type == PT_LOAD && ours >= begin && ours - begin < segment.p_memsz);
    }

    if (! holdsIt)
        return 0;

    size_t numRanges = 0;

    for (size_t i = 0; i < module->dlpi_phnum && numRanges < maxCodeRanges; ++i)
    {
        const auto& segment = module->dlpi_phdr[i];

        if (segment.p_type == PT_LOAD && (segment.p_flags & PF_X) != 0)
        {
            const auto begin = module->dlpi_addr + segment.p_vaddr;
            codeRanges[numRanges++] = { begin, begin + segment.p_memsz, (segment.p_flags & PF_R) != 0 };
        }
    }

    numCodeRanges.store (numRanges);
    return 1;
}

const CodeRange* codeRangeHolding (std::uintptr_t address) noexcept
{
    const auto numRanges = numCodeRanges.load();

    for (size_t i = 0; i < numRanges; ++i)
        if (address >= codeRanges[i].begin && address < codeRanges[i].end)
            return &codeRanges[i];

    return nullptr;
}

/** Whether a word read from the stack can be a return address into our code: it points into it,
    right after a call instruction, and not at a function's entry (the mark that builds with
    control-flow protection put there): a function pointer, such as one a host got with dlsym, is
    no caller. A stale word left in an unused slot of a live frame can still pass; the window below
    is kept short for that reason. */
bool isReturnAddressIntoOurCode (std::uintptr_t address) noexcept
{
#if defined(__aarch64__)
    address &= (std::uintptr_t (1) << 48) - 1;  // a return address signed with pointer authentication
#endif

    const auto* range = codeRangeHolding (address);

    if (range == nullptr)
        return false;

    if (! range->readable)
        return true;

    const auto* code = reinterpret_cast<const unsigned char*> (address);
    const auto room = address - range->begin;

#if defined(__x86_64__)
    if (range->end - address >= 4 && code[0] == 0xf3 && code[1] == 0x0f && code[2] == 0x1e && code[3] == 0xfa)
        return false;  // endbr64

    if (room >= 5 && code[-5] == 0xe8)
        return true;  // call rel32

    // An indirect call (FF /2) whose length, as its ModRM and SIB bytes give it, ends right here.
    constexpr size_t indirectCallLengths[] = { 2, 3, 4, 6, 7 };

    for (const auto length : indirectCallLengths)
    {
        if (room < length || code[-(std::ptrdiff_t) length] != 0xff)
            continue;

        const auto* call = code - length;
        const auto modrm = call[1];
        const auto mod = modrm >> 6, rm = modrm & 7;

        if (((modrm >> 3) & 7) != 2)
            continue;

        size_t expected = 2;

        if (mod != 3 && rm == 4)
        {
            if (length < 3)
                continue;

            expected += 1 + (mod == 0 && (call[2] & 7) == 5 ? 4 : 0);
        }

        expected += mod == 1 ? 1 : mod == 2 ? 4 : (mod == 0 && rm == 5) ? 4 : 0;

        if (expected == length)
            return true;
    }

    return false;
#elif defined(__aarch64__)
    if (room < 4 || (address & 3) != 0)
        return false;

    std::uint32_t instruction = 0;
    std::memcpy (&instruction, code - 4, sizeof (instruction));

    return (instruction & 0xfc000000) == 0x94000000      // BL
        || (instruction & 0xfffffc1f) == 0xd63f0000      // BLR
        || (instruction & 0xfefff800) == 0xd63f0800;     // BLRAA, BLRAB, BLRAAZ, BLRABZ
#else
    return true;
#endif
}

/** How far above the faulting stack pointer a caller of ours is looked for. A crash of ours that
    does not fault in our own code is a call from it that ends badly: into the C library (a copy from
    a bad pointer, an abort from a failed assertion or a heap check, the runtime ending on an
    exception that nothing caught) or into a host callback. Between the fault and our caller lie only
    those few frames; measured on x86-64: a fault in the copy 0 bytes, abort 264, a failed assertion
    392, an exception nothing caught 376, one leaving a noexcept function 920, a heap check 712. The
    window is twice the largest. Looking further would reach the host's own frames above its call
    into us, whose unused slots can hold stale return addresses into our code from earlier calls,
    and would take a host's crash for ours. */
constexpr size_t stackWindowBytes = 2 * 1024;

/** Read in small pieces, so the check takes little of a small signal stack. */
bool callerOnStackIsOurs (std::uintptr_t stackPointer) noexcept
{
    std::uintptr_t words[16];

    for (size_t offset = 0; offset < stackWindowBytes; offset += sizeof (words))
    {
        if (stackPointer + offset < stackPointer || ! readMemory (stackPointer + offset, words, sizeof (words)))
            return false;  // a broken stack pointer, or the top of the stack

        for (const auto word : words)
            if (isReturnAddressIntoOurCode (word))
                return true;
    }

    return false;
}

/** The faulting instruction, or a caller on the faulting thread's stack, is ours. Reads nothing that
    can fault: the context is the kernel's, the stack is read through the kernel, and our code is
    mapped for as long as the process lives. */
bool isCrashOfOurs (const void* context) noexcept
{
    if (context == nullptr)
        return false;

    const auto& machine = static_cast<const ucontext_t*> (context)->uc_mcontext;

#if defined(__x86_64__)
    const auto instruction = (std::uintptr_t) machine.gregs[REG_RIP];
    const auto stackPointer = (std::uintptr_t) machine.gregs[REG_RSP];

    return codeRangeHolding (instruction) != nullptr || callerOnStackIsOurs (stackPointer);
#elif defined(__aarch64__)
    // A function that calls nothing keeps its return address in the link register.
    return codeRangeHolding ((std::uintptr_t) machine.pc) != nullptr
        || isReturnAddressIntoOurCode ((std::uintptr_t) machine.regs[30])
        || callerOnStackIsOurs ((std::uintptr_t) machine.sp);
#else
    // No way to read the fault's place here: every crash counts as ours.
    (void) machine;
    return true;
#endif
}

//------------------------------------------------------------------------------
/** The handlers of ours running on each thread, so that one called back while it is still handing a
    signal on can tell. Kept in a table keyed by thread id, not in thread-local storage: in a module
    that a host loads late, a thread's first use of such storage allocates, which a signal handler
    cannot do, and reserving it at load time can make loading fail in a host short of that room.

    An entry counts only while the mark it names, a word in that handler's frame, still holds the
    value it wrote, above the frame of the handler that looks. A handler that a host handler jumps
    out of never frees its entry: its thread frees it once that frame has been written over, and a
    full table frees the entries of threads that have ended. */
struct Handling
{
    std::atomic<pid_t> thread { 0 };  // 0: free
    std::atomic<bool> ready { false }; // the fields below are set
    std::atomic<int> signalIndex { -1 };
    std::atomic<size_t> install { 0 };
    std::atomic<std::uintptr_t> mark { 0 };
    std::atomic<std::uint64_t> markValue { 0 };
};

// Room for as many threads handling a crash signal at once; beyond that, a handler runs unrecorded
// and only loses the guard against being called back.
constexpr size_t numHandlings = 32;
Handling handlings[numHandlings];
std::atomic<std::uint64_t> lastMarkValue { 0 };

struct Running
{
    bool sameInstall = false;  // this install, for this signal, is running on this thread
    bool any = false;          // some install of ours is running on this thread
};

Running runningOnThisThread (pid_t thread, int signalIndex, size_t install, std::uintptr_t ownMark) noexcept
{
    Running running;

    for (auto& handling : handlings)
    {
        if (handling.thread.load() != thread || ! handling.ready.load())
            continue;

        const auto mark = handling.mark.load();
        std::uint64_t value = 0;

        if (! readMemory (mark, &value, sizeof (value)) || value != handling.markValue.load())
        {
            // Its frame has been written over: a handler that never returned.
            handling.ready.store (false);
            handling.thread.store (0);
        }
        else if (mark > ownMark)
        {
            // Further up this thread's stack, with its mark intact: it is still running.
            running.any = true;
            running.sameInstall = running.sameInstall
                               || (handling.signalIndex.load() == signalIndex && handling.install.load() == install);
        }
        // Otherwise its mark lies below this frame, where a handler that never returned left it, or on
        // another stack: it is left alone and not counted.
    }

    return running;
}

bool threadHasEnded (pid_t thread) noexcept
{
    return ::syscall (SYS_tgkill, ::getpid(), thread, 0) != 0 && errno == ESRCH;
}

Handling* claimHandling (pid_t thread) noexcept
{
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        for (auto& handling : handlings)
            if (pid_t free = 0; handling.thread.compare_exchange_strong (free, thread))
                return &handling;

        // Entries left by threads that jumped out of a handler and have ended since are freed.
        for (auto& handling : handlings)
            if (auto owner = handling.thread.load(); owner != 0 && threadHasEnded (owner))
                handling.thread.compare_exchange_strong (owner, 0);
    }

    return nullptr;
}

/** Marks this thread as running an install of ours for as long as the handler runs. */
class RunningHandler
{
public:
    RunningHandler (pid_t thread, int signalIndex, size_t install, const volatile std::uint64_t& mark) noexcept
        : handling (claimHandling (thread)), owner (thread), value (mark)
    {
        if (handling == nullptr)
            return;

        handling->ready.store (false);
        handling->signalIndex.store (signalIndex);
        handling->install.store (install);
        handling->mark.store (reinterpret_cast<std::uintptr_t> (&mark));
        handling->markValue.store (value);
        handling->ready.store (true);
    }

    ~RunningHandler()
    {
        // Freed only while it is still this handler's (nothing else frees an entry whose thread is
        // alive and whose mark is intact, so it stays so until freed here).
        if (handling == nullptr || handling->thread.load() != owner || handling->markValue.load() != value)
            return;

        handling->ready.store (false);
        handling->thread.store (0);
    }

    RunningHandler (const RunningHandler&) = delete;
    RunningHandler& operator= (const RunningHandler&) = delete;

private:
    Handling* handling;
    pid_t owner;
    std::uint64_t value;
};

/** A signal handler must leave errno as it found it: the code it interrupts may be about to read it,
    and a fault that the host mends lets that code run on. */
class ErrnoKept
{
public:
    ErrnoKept() noexcept : saved (errno) {}
    ~ErrnoKept() { errno = saved; }

    ErrnoKept (const ErrnoKept&) = delete;
    ErrnoKept& operator= (const ErrnoKept&) = delete;

private:
    int saved;
};

//------------------------------------------------------------------------------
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

/** The alternate signal stack in force when the signal came is in the context: while the handler
    runs, sigaltstack reports none for one set up with SS_AUTODISARM. Without a context (a handler
    that called ours passed none), the thread's current setting is the best there is. */
bool hasRoomForReport (const void* context) noexcept
{
    stack_t signalStack {};

    if (context != nullptr)
        signalStack = static_cast<const ucontext_t*> (context)->uc_stack;
    else if (::sigaltstack (nullptr, &signalStack) != 0)
        return true;

    const auto here = reinterpret_cast<std::uintptr_t> (__builtin_frame_address (0));
    const auto bottom = reinterpret_cast<std::uintptr_t> (signalStack.ss_sp);

    // On the thread's own stack there is no bound that can be read here. Only the main thread's
    // stack grows as it needs to, up to its limit; another thread's has the fixed size it was made
    // with, and the report takes its chance there. An overflow of either never reaches this handler
    // (the kernel finds no room for its signal frame and ends the process), so what is left short
    // is a fault that came within a few KiB of a thread stack's end without reaching it.
    if (here < bottom || here - bottom >= signalStack.ss_size)
        return true;

    return here - bottom >= CrashHandler::reportStackBytes;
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
    {
        // An ignored fault is not ignored by the kernel: when the instruction runs again, it ends
        // the process, as it would have without us.
        if (onTop && info != nullptr && info->si_code > 0)
            ::sigaction (signal, &standsOn, nullptr);

        return;
    }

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

    if (writer == nullptr || reported.exchange (true))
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
    const ErrnoKept errnoKept;
    const auto index = indexOf (signal);

    if (index < 0)
        return;

    const auto& standsOn = installs[index][install].standsOn;
    const auto onTop = installOnTop (signal) == (int) install;
    const auto thread = (pid_t) ::syscall (SYS_gettid);

    const volatile std::uint64_t mark = lastMarkValue.fetch_add (1) + 1;
    const auto running = runningOnThisThread (thread, index, install, reinterpret_cast<std::uintptr_t> (&mark));

    // Called back by the handler this install is handing the signal to (a host that chains to the
    // handler it found, and installed itself over ours again): that handler runs on to its end.
    if (running.sameInstall && ! onTop)
        return;

    const RunningHandler runningHandler (thread, index, install, mark);

    // A signal that comes while ours is handing another on, on this thread, comes from the handling
    // it called, and was no crash of ours: the first signal was the one to decide about.
    if (info == nullptr || ! isCrash (signal, *info) || running.any || numInstances.load() == 0
        || ! isCrashOfOurs (context))
        return handOn (signal, info, context, standsOn, onTop);

    // The host's handling goes back before the report walks the stack: with a broken stack pointer
    // that walk can fault again.
    putBackWhatOursStandOn();

    if (hasRoomForReport (context))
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

/** Picks the install that will stand on the handling now on top of a signal: one that already
    stands on exactly it, else a free one. -1 when there is none. */
int installFor (size_t signalIndex, const struct sigaction& current) noexcept
{
    for (size_t n = 0; n < numInstalls; ++n)
        if (installs[signalIndex][n].mayBeCalled && isSameHandling (installs[signalIndex][n].standsOn, current))
            return (int) n;

    for (size_t n = 0; n < numInstalls; ++n)
        if (! installs[signalIndex][n].mayBeCalled)
            return (int) n;

    return -1;
}

/** Installs ours wherever it is not on top. Returns false when a signal found no install free. */
bool install (bool (&leftOut)[numCrashSignals]) noexcept
{
    if (numCodeRanges.load() == 0)
        ::dl_iterate_phdr (noteCodeRangesOfModuleHolding, static_cast<void*> (&installs));

    struct sigaction action {};
    ::sigemptyset (&action.sa_mask);
    // No SA_RESTART: a system call the signal interrupts is not restarted. SA_ONSTACK: where the
    // host gave the thread an alternate signal stack, a stack overflow or a broken stack pointer
    // still reaches the report and, through it, the host's own handler.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    bool allInstalled = true;

    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        struct sigaction current {};

        if (::sigaction (crashSignals[i], nullptr, &current) != 0 || installOf (current) >= 0)
            continue;

        // Whatever is on top now may hold any install of ours that is counted.
        for (auto& counted : installs[i])
            counted.wasCovered = counted.wasCovered || counted.mayBeCalled;

        const auto n = installFor (i, current);

        if (n < 0)
        {
            leftOut[i] = true;
            allInstalled = false;
            continue;
        }

        auto& slot = installs[i][(size_t) n];
        slot.standsOn = current;
        slot.mayBeCalled = true;
        action.sa_sigaction = handlers[(size_t) n];
        ::sigaction (crashSignals[i], &action, nullptr);
    }

    keepThisModuleLoaded();
    return allInstalled;
}

/** An install of ours still on top comes off. Unless another handler was ever found over it, nothing
    can call it any more, and it is free again. */
void uninstall() noexcept
{
    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        if (const auto onTop = installOnTop (crashSignals[i]); onTop >= 0)
        {
            auto& install = installs[i][(size_t) onTop];
            ::sigaction (crashSignals[i], &install.standsOn, nullptr);
            install.mayBeCalled = install.wasCovered;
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

CrashHandler::Instance::Instance (ReportWriter writeReport, LogWriter writeLogLine)
{
    bool leftOut[numCrashSignals] {};
    LogWriter writeLine = nullptr;

    {
        const std::lock_guard lock (instancesLock);

        if (reportWriter.load() == nullptr)
        {
            reportWriter.store (writeReport);
            logWriter = writeLogLine;
        }

        numInstances.fetch_add (1);

        if (install (leftOut))
            return;

        writeLine = logWriter;
    }

    if (writeLine == nullptr)
        return;

    // Said when installing, where logging is safe; the handlers themselves never log.
    char line[160] = "Crash handler: every install slot is taken, so crashes are not reported for";
    for (size_t i = 0; i < numCrashSignals; ++i)
    {
        if (leftOut[i])
        {
            std::strcat (line, " ");
            std::strcat (line, crashSignalNames[i]);
        }
    }

    writeLine (line);
}

CrashHandler::Instance::~Instance()
{
    const std::lock_guard lock (instancesLock);

    if (numInstances.fetch_sub (1) == 1)
        uninstall();
}
