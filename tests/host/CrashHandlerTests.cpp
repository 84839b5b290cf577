// The crash handler seen from the host's side: each case is a host in a child process of its own,
// with crash handling of its own, that loads the built module, creates processors through the
// factory and crashes in its own code or in the plug-in's, or is sent a crash signal.

#include "CrashingHost.h"
#include "RawHostModule.h"

#include <sys/resource.h>

using namespace Steinberg;
using namespace CrashingHost;

namespace
{
volatile int endlessRecursion = -1;
constexpr int queuedValue = 42;

void hostSiginfoHandler (int signal, siginfo_t* info, void*)
{
    // The signal's own information (the fault's address, a queued value) must reach the host.
    if (signal == SIGSEGV && info->si_code == SEGV_MAPERR && info->si_addr == static_cast<void*> (unmappedAddress))
        writeNote ("fault address, ");

    if (info->si_code == SI_QUEUE && info->si_value.sival_int == queuedValue)
        writeNote ("queued value, ");

    noteAndRestoreTheDefault (signal);
}

/** A host whose crash handling ends in abort, as many do once they have written their report. */
void hostHandlerThatAborts (int signal)
{
    writeNote (signal == SIGSEGV ? "SIGSEGV, " : "other signal, ");
    std::abort();
}

void installHandlerThatAbortsOnAFault()
{
    installPlainHandler();

    struct sigaction action {};
    action.sa_handler = hostHandlerThatAborts;
    ::sigaction (SIGSEGV, &action, nullptr);
}

void installSiginfoHandler()
{
    struct sigaction action {};
    action.sa_sigaction = hostSiginfoHandler;
    action.sa_flags = SA_SIGINFO;
    installForEveryCrashSignal (action);
}

void installDefaultAction()
{
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    installForEveryCrashSignal (action);
}

void installIgnore()
{
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    installForEveryCrashSignal (action);
}

/** A host that handles stack overflows runs its handler on a stack of its own. */
void installSiginfoHandlerOnAlternateStack()
{
    static char alternateStack[1 << 16];
    stack_t stack {};
    stack.ss_sp = alternateStack;
    stack.ss_size = sizeof (alternateStack);
    ::sigaltstack (&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = hostSiginfoHandler;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    installForEveryCrashSignal (action);
}

/** What a smashed frame followed by "leave; ret" gives: a stack pointer that points nowhere, and a
    fault at the next use of the stack. Nothing can run on that stack, not even a signal frame. */
[[noreturn]] void faultWithABrokenStackPointer()
{
#if defined(__x86_64__)
    asm volatile ("movq $64, %%rsp\n\tpushq $0" ::: "memory");
#elif defined(__aarch64__)
    asm volatile ("mov x9, #64\n\tmov sp, x9\n\tstr xzr, [sp, #-16]!" ::: "memory", "x9");
#else
#error "a broken stack pointer is written for x86-64 and AArch64 only"
#endif
    __builtin_unreachable();
}

/** A signal sent to the process with a value attached, as a watchdog might send one. */
void queueAbortSignal()
{
    sigval value {};
    value.sival_int = queuedValue;
    ::sigqueue (::getpid(), SIGABRT, value);
}

/** The processor the host made, through which it crashes the plug-in. */
FUnknown* liveComponent = nullptr;

void crashThePlugIn()
{
    RawHostModule::crashInsideThePlugIn (liveComponent, unmappedAddress);
}

/** The host ignores crash signals; one sent to it with kill must not take the plug-in's handling
    away, so a crash of the plug-in after it is still reported. */
void sendAnIgnoredSignalThenCrashThePlugIn()
{
    ::kill (::getpid(), SIGSEGV);

    if (installedHandler (SIGSEGV) == SIG_IGN)
        std::_Exit (6);

    crashThePlugIn();
}

[[gnu::noinline]] int recurse (int depth)
{
    volatile char frame[512] {};
    frame[0] = (char) depth;

    if (depth == endlessRecursion)
        return 0;

    return recurse (depth + 1) + frame[0];
}

void overflowTheStack()
{
    // A small limit, so the overflow comes quickly whatever limit the machine has.
    rlimit stackLimit {};
    ::getrlimit (RLIMIT_STACK, &stackLimit);
    stackLimit.rlim_cur = 1 << 20;
    ::setrlimit (RLIMIT_STACK, &stackLimit);
    recurse (0);
}

struct CrashCase
{
    const char* name;
    void (*installHostHandling)();
    void (*crash)();
    int endingSignal;
    const char* hostNote;  // what the host's handler writes; empty when it has none
    size_t numReports;     // only a crash of the plug-in's own code is its to report
};

const CrashCase crashCases[] = {
    // The plug-in's code faults: reported, then the host's handling runs as it would have.
    { "plain handler, crash of the plug-in",     installPlainHandler,   crashThePlugIn, SIGSEGV, "SIGSEGV", 1 },
    { "siginfo handler, crash of the plug-in",   installSiginfoHandler, crashThePlugIn, SIGSEGV, "fault address, SIGSEGV", 1 },
    { "handler that aborts, crash of the plug-in", installHandlerThatAbortsOnAFault, crashThePlugIn, SIGABRT, "SIGSEGV, SIGABRT", 1 },
    { "default action, crash of the plug-in",    installDefaultAction,  crashThePlugIn, SIGSEGV, "", 1 },
    { "ignored, crash of the plug-in",           installIgnore,         crashThePlugIn, SIGSEGV, "", 1 },
    { "handler on its own stack, crash of the plug-in", installSiginfoHandlerOnAlternateStack, crashThePlugIn, SIGSEGV, "fault address, SIGSEGV", 1 },
    { "ignored, signal sent with kill, then a crash of the plug-in", installIgnore, sendAnIgnoredSignalThenCrashThePlugIn, SIGSEGV, "", 1 },

    // The host's own code faults while a processor lives: none of the plug-in's, so no report.
    { "plain handler, memory fault",          installPlainHandler,   writeToAnUnmappedAddress, SIGSEGV, "SIGSEGV", 0 },
    { "siginfo handler, memory fault",        installSiginfoHandler, writeToAnUnmappedAddress, SIGSEGV, "fault address, SIGSEGV", 0 },
    { "plain handler, abort",                 installPlainHandler,   [] { std::abort(); },     SIGABRT, "SIGABRT", 0 },
    { "handler that aborts, memory fault",    installHandlerThatAbortsOnAFault, writeToAnUnmappedAddress, SIGABRT, "SIGSEGV, SIGABRT", 0 },
    { "default action, memory fault",         installDefaultAction,  writeToAnUnmappedAddress, SIGSEGV, "", 0 },
    { "default action, abort",                installDefaultAction,  [] { std::abort(); },     SIGABRT, "", 0 },
    { "ignored, memory fault",                installIgnore,         writeToAnUnmappedAddress, SIGSEGV, "", 0 },
    { "handler on its own stack, overflow",   installSiginfoHandlerOnAlternateStack, overflowTheStack, SIGSEGV, "SIGSEGV", 0 },
    // Deciding whose crash it is reads the stack: on that stack pointer it must not fault.
    { "handler on its own stack, broken stack pointer", installSiginfoHandlerOnAlternateStack, faultWithABrokenStackPointer, SIGSEGV, "SIGSEGV", 0 },

    // Signals sent to the process are no crash at all.
    { "siginfo handler, queued signal",       installSiginfoHandler, queueAbortSignal,         SIGABRT, "queued value, SIGABRT", 0 },
    { "plain handler, raised signal",         installPlainHandler,   [] { std::raise (SIGSEGV); }, SIGSEGV, "SIGSEGV", 0 },
    { "default action, signal sent with kill", installDefaultAction, [] { ::kill (::getpid(), SIGBUS); }, SIGBUS, "", 0 },
};

/** The host's part of a crashing child: its handling, the module with a live processor, the crash.
    Only returns when the process survived the crash. */
int runCrashingHost (const CrashCase& crashCase)
{
    if (! openNoteFile())
        return 1;

    crashCase.installHostHandling();

    RawHostModule module;
    liveComponent = module.open() ? module.createAudioComponent() : nullptr;
    if (liveComponent == nullptr)
        return 1;

    crashCase.crash();

    for (int i = 0; i < 100; ++i)
        ::usleep (10000);  // a signal that is only pending yet ends the process within this time

    return 4;
}

//------------------------------------------------------------------------------
void handlerAfterThePlugIn (int) {}

/** A host creates two processors and releases them, with the module still loaded; then the host's
    own handling must be back where nothing replaced the plug-in's, and a fault must reach it with no
    report. Returns the step that went wrong, or crashes. */
int runHostThatReleasesItsProcessors (void (*installHostHandling)())
{
    if (! openNoteFile())
        return 1;

    installHostHandling();
    const auto hostHandler = installedHandler (SIGSEGV);

    RawHostModule module;
    if (! module.open())
        return 1;

    const auto hostHandlerEverywhere = [hostHandler]
    {
        for (auto signal : crashSignals)
            if (installedHandler (signal) != hostHandler)
                return false;

        return true;
    };

    if (! hostHandlerEverywhere())
        return 2;  // loading the module alone must install nothing

    auto* first = module.createAudioComponent();
    auto* second = module.createAudioComponent();
    if (first == nullptr || second == nullptr)
        return 1;

    for (auto signal : crashSignals)
        if (installedHandler (signal) == hostHandler)
            return 3;  // the plug-in's handler should be installed now

    first->release();

    for (auto signal : crashSignals)
        if (installedHandler (signal) == hostHandler)
            return 4;  // still one processor: the plug-in's handler stays

    ::signal (SIGBUS, handlerAfterThePlugIn);
    second->release();

    const auto hostHandlingEverywhere = [hostHandler]
    {
        for (auto signal : crashSignals)
            if (installedHandler (signal) != (signal == SIGBUS ? handlerAfterThePlugIn : hostHandler))
                return false;

        return true;
    };

    if (! hostHandlingEverywhere())
        return 5;

    // A new processor installs over every handler, the one installed after the plug-in's included,
    // and puts each back as it goes.
    auto* third = module.createAudioComponent();
    if (third == nullptr)
        return 1;

    for (auto signal : crashSignals)
        if (installedHandler (signal) == handlerAfterThePlugIn || installedHandler (signal) == hostHandler)
            return 6;

    third->release();

    if (! hostHandlingEverywhere())
        return 5;

    writeToAnUnmappedAddress();
    return 7;
}

class CrashHandlerTest : public CrashingHost::Test
{
};
} // namespace

TEST_F (CrashHandlerTest, TheHostsHandlingIsBackOnceItsLastProcessorIsReleased)
{
    const struct { const char* name; void (*install)(); const char* hostNote; } hosts[] {
        { "own handler", installPlainHandler, "SIGSEGV" },
        { "default action", installDefaultAction, "" },
    };

    for (const auto& host : hosts)
    {
        SCOPED_TRACE (host.name);
        const auto home = makeChildHome();

        const auto status = runHost (home, [&host] { return runHostThatReleasesItsProcessors (host.install); });
        EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV))
            << ChildProcess::describe (status) << " (2: installed on loading; 3: not installed with a processor; "
            << "4: gone with the first of two; 5: not put back with the last; 6: a later processor did not install "
            << "over every handler)";
        EXPECT_EQ (notesIn (home), host.hostNote);

        const auto log = logIn (home);
        EXPECT_NE (log.find ("AudioProcessor constructor end"), std::string::npos) << "the plug-in never ran";
        EXPECT_EQ (countCrashLines (log), 0u) << log;
    }
}

// A crash of the plug-in is reported, then the signal goes on to what the host had installed before
// the plug-in: the host's own handler runs, and the process ends by the signal that crashed it. A
// crash of the host's own code, or a signal sent to the process, goes on to the host's handling with
// no report.
TEST_F (CrashHandlerTest, ACrashSeesTheHostsHandlingAndOnlyThePlugInsOwnIsReported)
{
    for (const auto& crashCase : crashCases)
    {
        SCOPED_TRACE (crashCase.name);
        const auto home = makeChildHome();

        const auto status = runHost (home, [&crashCase] { return runCrashingHost (crashCase); });
        EXPECT_TRUE (ChildProcess::killedBy (status, crashCase.endingSignal)) << ChildProcess::describe (status);
        EXPECT_EQ (notesIn (home), crashCase.hostNote);

        const auto log = logIn (home);
        EXPECT_NE (log.find ("AudioProcessor constructor end"), std::string::npos) << "the plug-in never ran";
        EXPECT_EQ (countCrashLines (log), crashCase.numReports) << log;
    }
}
