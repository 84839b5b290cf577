// The crash handler among other handlers: a DAW's own, another plug-in's crash reporter that comes
// and goes, a DAW that chains to ours or mends its own faults, handlers written with unusual flags
// or masks, and signal stacks too small for a report. Each case
// is a host in a child process of its own that loads the built module.

#include "CrashingHost.h"
#include "RawHostModule.h"

#include <sys/auxv.h>
#include <sys/mman.h>

#include <algorithm>

using namespace CrashingHost;

namespace
{
/** The processor a sequence leaves alive, through which the host crashes the plug-in; with none
    left, the host crashes in its own code. */
Steinberg::FUnknown* liveComponent = nullptr;

bool makeProcessor (RawHostModule& module)
{
    liveComponent = module.createAudioComponent();
    return liveComponent != nullptr;
}

/** The steps of a sequence, between the host installing its own handler and its crash; returns 0,
    or the step that went wrong. */
using Sequence = int (*) (RawHostModule&);

bool pluginHandlerEverywhere()
{
    for (auto signal : crashSignals)
    {
        struct sigaction current {};
        ::sigaction (signal, nullptr, &current);

        if (current.sa_handler == hostPlainHandler || current.sa_sigaction == OtherReporter::handle)
            return false;
    }

    return true;
}

struct SequenceCase
{
    const char* name;
    Sequence steps;
    const char* notes;   // what the host's and the other plug-in's handlers note, in order
    size_t numReports;
};

constexpr int longSession = 20;

const SequenceCase sequenceCases[] {
    // The other plug-in puts the DAW's handler back over ours; a processor made afterwards must
    // install again, or crashes go unreported for the rest of the session.
    { "other first, ours added, other removed, ours removed and added again",
      [] (RawHostModule& module)
      {
          OtherReporter::install();
          auto* first = module.createAudioComponent();
          OtherReporter::remove();
          first->release();
          return makeProcessor (module) && pluginHandlerEverywhere() ? 0 : 2;
      },
      "SIGSEGV", 1 },

    // The same while the first processor lives: the second must install all the same.
    { "other first, ours added, other removed, a second of ours added",
      [] (RawHostModule& module)
      {
          OtherReporter::install();
          auto* first = module.createAudioComponent();
          OtherReporter::remove();
          return first != nullptr && makeProcessor (module) && pluginHandlerEverywhere() ? 0 : 2;
      },
      "SIGSEGV", 1 },

    // The other plug-in puts ours back after our last processor has gone: the host's crash is none
    // of ours, so ours stands aside.
    { "ours first, other added, ours removed, other removed",
      [] (RawHostModule& module)
      {
          auto* first = module.createAudioComponent();
          OtherReporter::install();
          first->release();
          OtherReporter::remove();
          return 0;
      },
      "SIGSEGV", 0 },

    // The other plug-in's handler covers ours and calls it as the one it found, with no processor
    // left: ours hands the crash on to the DAW's as if it were not there.
    { "ours first, other added, ours removed",
      [] (RawHostModule& module)
      {
          auto* first = module.createAudioComponent();
          OtherReporter::install();
          first->release();
          return 0;
      },
      "other, SIGSEGV", 0 },

    // A new processor installs over the other plug-in's handler, which covers an older install of
    // ours: the crash is reported once, and goes through every handler once, the DAW's last.
    { "ours first, other added, ours removed and added again",
      [] (RawHostModule& module)
      {
          auto* first = module.createAudioComponent();
          OtherReporter::install();
          first->release();
          return makeProcessor (module) && pluginHandlerEverywhere() ? 0 : 2;
      },
      "other, SIGSEGV", 1 },

    // A DAW that puts its own handler back over ours after every plug-in load, all session long:
    // each processor made afterwards must still install.
    { "the DAW's handler put back over ours after each of many loads",
      [] (RawHostModule& module)
      {
          for (int round = 0; round < longSession; ++round)
          {
              auto* processor = module.createAudioComponent();
              installPlainHandler();
              processor->release();
          }

          return makeProcessor (module) && pluginHandlerEverywhere() ? 0 : 2;
      },
      "SIGSEGV", 1 },

    { "many processors made and released",
      [] (RawHostModule& module)
      {
          for (int round = 0; round < longSession; ++round)
              if (auto* processor = module.createAudioComponent(); processor != nullptr)
                  processor->release();

          return makeProcessor (module) && pluginHandlerEverywhere() ? 0 : 2;
      },
      "SIGSEGV", 1 },

    // The same with the DAW's handling changed between them (its handler, with a mask of its own):
    // each processor stands on a different one, so what a released one used must be free again.
    { "many processors made and released, the DAW's handling changed between them",
      [] (RawHostModule& module)
      {
          for (int round = 0; round < longSession; ++round)
          {
              struct sigaction action {};
              action.sa_handler = hostPlainHandler;
              ::sigemptyset (&action.sa_mask);
              ::sigaddset (&action.sa_mask, SIGRTMIN + round);
              installForEveryCrashSignal (action);

              if (auto* processor = module.createAudioComponent(); processor != nullptr)
                  processor->release();
          }

          return makeProcessor (module) && pluginHandlerEverywhere() ? 0 : 2;
      },
      "SIGSEGV", 1 },
};

int runHostWithAnotherPlugIn (Sequence steps)
{
    if (! openNoteFile())
        return 1;

    installPlainHandler();

    RawHostModule module;
    if (! module.open())
        return 1;

    if (const auto failedStep = steps (module); failedStep != 0)
        return failedStep;

    if (liveComponent != nullptr)
        RawHostModule::crashInsideThePlugIn (liveComponent, unmappedAddress);
    else
        writeToAnUnmappedAddress();

    return 3;
}

//------------------------------------------------------------------------------
/** A handler's field set to SIG_IGN or SIG_DFL, with SA_SIGINFO among its flags. */
void installWithSiginfoFlag (int signal, SignalHandler disposition)
{
    struct sigaction action {};
    action.sa_handler = disposition;
    action.sa_flags = SA_SIGINFO;
    ::sigaction (signal, &action, nullptr);
}

int runHostThatIsSentSigbus (SignalHandler disposition)
{
    installWithSiginfoFlag (SIGBUS, disposition);

    RawHostModule module;
    if (! module.open() || module.createAudioComponent() == nullptr)
        return 1;

    ::kill (::getpid(), SIGBUS);
    return 0;
}

//------------------------------------------------------------------------------
// A signal stack with a canary region right below it: the handlers run on it, and whatever runs
// past its end lands in the canary.
constexpr size_t canaryBytes = 16 * 1024;

// The kernel's flag for a signal stack that is disarmed while a handler runs on it; the C library's
// headers give it no name.
constexpr int autoDisarm = (int) (1U << 31);
constexpr unsigned char canaryValue = 0xa5;
unsigned char* canary = nullptr;

bool canaryIntact()
{
    for (size_t i = 0; i < canaryBytes; ++i)
        if (canary[i] != canaryValue)
            return false;

    return true;
}

void hostHandlerThatChecksTheCanary (int signal)
{
    writeNote (canaryIntact() ? "canary intact, " : "canary overwritten, ");
    noteAndRestoreTheDefault (signal);
}

int runHostWithASignalStackOf (size_t stackBytes, int flags)
{
    if (! openNoteFile())
        return 1;

    auto* region = static_cast<unsigned char*> (::mmap (nullptr, canaryBytes + stackBytes, PROT_READ | PROT_WRITE,
                                                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    if (region == MAP_FAILED)
        return 1;

    canary = region;
    std::fill (canary, canary + canaryBytes, canaryValue);

    stack_t signalStack {};
    signalStack.ss_sp = region + canaryBytes;
    signalStack.ss_size = stackBytes;
    signalStack.ss_flags = flags;
    if (::sigaltstack (&signalStack, nullptr) != 0)
        return 1;

    struct sigaction action {};
    action.sa_handler = hostHandlerThatChecksTheCanary;
    action.sa_flags = SA_ONSTACK;
    installForEveryCrashSignal (action);

    RawHostModule module;
    auto* component = module.open() ? module.createAudioComponent() : nullptr;
    if (component == nullptr)
        return 1;

    RawHostModule::crashInsideThePlugIn (component, unmappedAddress);
    return 3;
}

//------------------------------------------------------------------------------
/** A host that installs its crash handler again after loading a plug-in, chaining to the handler it
    found (by then the plug-in's), and whose handler saves the user's work after that call. */
namespace ChainingHost
{
    struct sigaction found {};

    void handle (int signal, siginfo_t* info, void* context)
    {
        writeNote ("host, ");

        if ((found.sa_flags & SA_SIGINFO) != 0)
            found.sa_sigaction (signal, info, context);
        else if (found.sa_handler != SIG_DFL && found.sa_handler != SIG_IGN)
            found.sa_handler (signal);

        writeNote ("saved, ");
        noteAndRestoreTheDefault (signal);
    }

    void install()
    {
        struct sigaction action {};
        action.sa_sigaction = handle;
        action.sa_flags = SA_SIGINFO;

        for (auto signal : crashSignals)
            ::sigaction (signal, &action, signal == SIGSEGV ? &found : nullptr);
    }
}

int runHostThatInstallsItsChainingHandlerAgain()
{
    if (! openNoteFile())
        return 1;

    ChainingHost::install();

    RawHostModule module;
    auto* component = module.open() ? module.createAudioComponent() : nullptr;
    if (component == nullptr)
        return 1;

    ChainingHost::install();
    RawHostModule::crashInsideThePlugIn (component, unmappedAddress);
    return 3;
}

//------------------------------------------------------------------------------
/** A host (or a runtime inside it) that uses faults on purpose: touching a page of its guard region
    faults, and its handler opens the page and returns, so the touch runs again and succeeds. */
namespace MendingHost
{
    constexpr size_t numPages = 3;
    char* guardRegion = nullptr;
    size_t pageBytes = 0;

    void handle (int signal, siginfo_t* info, void*)
    {
        const auto* address = static_cast<const char*> (info->si_addr);

        if (signal == SIGSEGV && address >= guardRegion && address < guardRegion + numPages * pageBytes)
        {
            writeNote ("mended, ");
            ::mprotect (guardRegion + (size_t) (address - guardRegion) / pageBytes * pageBytes, pageBytes, PROT_READ | PROT_WRITE);
            return;
        }

        noteAndRestoreTheDefault (signal);
    }

    bool install()
    {
        pageBytes = (size_t) ::sysconf (_SC_PAGESIZE);
        void* region = ::mmap (nullptr, numPages * pageBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (region == MAP_FAILED)
            return false;

        guardRegion = static_cast<char*> (region);

        struct sigaction action {};
        action.sa_sigaction = handle;
        action.sa_flags = SA_SIGINFO;
        installForEveryCrashSignal (action);
        return true;
    }
}

int runHostThatMendsItsOwnFaults()
{
    if (! openNoteFile() || ! MendingHost::install())
        return 1;

    RawHostModule module;
    auto* component = module.open() ? module.createAudioComponent() : nullptr;
    if (component == nullptr)
        return 1;

    for (size_t page = 0; page < MendingHost::numPages; ++page)
    {
        volatile char* touch = MendingHost::guardRegion + page * MendingHost::pageBytes;
        *touch = 1;

        if (*touch != 1)
            return 2;
    }

    struct sigaction current {};
    ::sigaction (SIGSEGV, nullptr, &current);
    if (current.sa_sigaction == MendingHost::handle)
        return 4;  // the plug-in's handler must stay on top

    RawHostModule::crashInsideThePlugIn (component, unmappedAddress);
    return 3;
}

//------------------------------------------------------------------------------
/** A host handler that asks for SIGUSR1 to be blocked while it runs, and notes whether it is. */
void hostHandlerThatChecksItsMask (int signal)
{
    sigset_t blocked;
    ::pthread_sigmask (SIG_BLOCK, nullptr, &blocked);
    writeNote (::sigismember (&blocked, SIGUSR1) == 1 ? "mask kept, " : "mask lost, ");
    noteAndRestoreTheDefault (signal);
}

int runHostWithAMaskedHandler (bool crashThePlugIn)
{
    if (! openNoteFile())
        return 1;

    struct sigaction action {};
    action.sa_handler = hostHandlerThatChecksItsMask;
    ::sigemptyset (&action.sa_mask);
    ::sigaddset (&action.sa_mask, SIGUSR1);
    installForEveryCrashSignal (action);

    RawHostModule module;
    auto* component = module.open() ? module.createAudioComponent() : nullptr;
    if (component == nullptr)
        return 1;

    if (crashThePlugIn)
        RawHostModule::crashInsideThePlugIn (component, unmappedAddress);
    else
        writeToAnUnmappedAddress();

    return 3;
}

//------------------------------------------------------------------------------
/** Each processor made over a handling that no install of ours stood on before (the host's handler,
    each time with a mask of its own, put back over ours), all kept alive: each takes an install. */
int runHostThatCoversOursWithNewHandlings (int numProcessors)
{
    RawHostModule module;
    if (! module.open())
        return 1;

    for (int i = 0; i < numProcessors; ++i)
    {
        struct sigaction action {};
        action.sa_handler = hostPlainHandler;
        ::sigemptyset (&action.sa_mask);
        ::sigaddset (&action.sa_mask, SIGRTMIN + i);
        installForEveryCrashSignal (action);

        if (module.createAudioComponent() == nullptr)
            return 1;
    }

    return 0;
}

class CrashHandlerGuestTest : public CrashingHost::Test
{
};
} // namespace

TEST_F (CrashHandlerGuestTest, CrashesAreReportedWhileAProcessorLivesWhateverOtherHandlersDid)
{
    for (const auto& sequence : sequenceCases)
    {
        SCOPED_TRACE (sequence.name);
        const auto home = makeChildHome();

        const auto status = runHost (home, [&sequence] { return runHostWithAnotherPlugIn (sequence.steps); });
        EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV))
            << ChildProcess::describe (status) << " (2: a new processor did not install its handlers)";
        EXPECT_EQ (notesIn (home), sequence.notes);
        EXPECT_EQ (countCrashLines (logIn (home)), sequence.numReports);
    }
}

TEST_F (CrashHandlerGuestTest, IgnoredAndDefaultHandlingMeanWhatTheySayWhateverTheirFlags)
{
    const struct { const char* name; SignalHandler disposition; bool survives; } cases[] {
        { "ignored", SIG_IGN, true },
        { "default action", SIG_DFL, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto home = makeChildHome();

        const auto status = runHost (home, [&c] { return runHostThatIsSentSigbus (c.disposition); });

        if (c.survives)
            EXPECT_TRUE (ChildProcess::exitedWith (status, 0)) << ChildProcess::describe (status);
        else
            EXPECT_TRUE (ChildProcess::killedBy (status, SIGBUS)) << ChildProcess::describe (status);

        EXPECT_EQ (countCrashLines (logIn (home)), 0u);
    }
}

// The handler runs first on whatever signal stack the host gave the thread. On a small one it must
// not write past its end: it writes no report there and hands the signal over at once. A stack set up
// with SS_AUTODISARM reads as none while the handler runs; its size must count all the same.
TEST_F (CrashHandlerGuestTest, ASmallSignalStackIsNeverOverrun)
{
    // Where the report fits depends on the size of the kernel's signal frame, which varies with the
    // processor: 8 KiB leaves room for it beside a frame of up to 3.3 KiB (AVX-512).
    const auto roomAtEightKiB = ::getauxval (AT_MINSIGSTKSZ) <= 3376;

    for (const auto flags : { 0, autoDisarm })
    {
        for (size_t kib : { 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 20u, 64u })
        {
            SCOPED_TRACE (testing::Message() << kib << " KiB" << (flags != 0 ? ", SS_AUTODISARM" : ""));
            const auto home = makeChildHome();

            const auto status = runHost (home, [kib, flags] { return runHostWithASignalStackOf (kib * 1024, flags); });
            EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV)) << ChildProcess::describe (status);
            EXPECT_EQ (notesIn (home), "canary intact, SIGSEGV");

            const auto numReports = countCrashLines (logIn (home));
            if (kib == 6)
            {
                EXPECT_EQ (numReports, 0u);
            }
            else if (kib >= 8 && (roomAtEightKiB || kib >= 16))
            {
                EXPECT_EQ (numReports, 1u);
            }
        }
    }
}

// The host's handler found ours and calls it; ours stands on the host's handler. The crash reaches
// the host's handler, which calls ours, which calls it again once; there ours returns at once, so the
// host's handler runs to its end (saving the user's work) and the process ends by the crash.
TEST_F (CrashHandlerGuestTest, AHostThatChainsToOursOverOursRunsItsHandlerToItsEnd)
{
    const auto home = makeChildHome();

    const auto status = runHost (home, [] { return runHostThatInstallsItsChainingHandlerAgain(); });
    EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV)) << ChildProcess::describe (status);

    const auto notes = notesIn (home);
    EXPECT_GE (countOf (notes, "host, "), 1u) << notes;
    EXPECT_LE (countOf (notes, "host, "), 2u) << notes;
    EXPECT_GE (countOf (notes, "saved, "), 1u) << notes;
    EXPECT_EQ (countCrashLines (logIn (home)), 1u);
}

// Faults the host mends are none of the plug-in's: no report, and its handler stays on top, so the
// plug-in's own crash after them is reported.
TEST_F (CrashHandlerGuestTest, FaultsTheHostMendsLetItRunOnAndTheHandlerStays)
{
    const auto home = makeChildHome();

    const auto status = runHost (home, [] { return runHostThatMendsItsOwnFaults(); });
    EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV))
        << ChildProcess::describe (status) << " (2: a mended fault did not run on; 4: the plug-in's handler was taken off)";
    EXPECT_EQ (notesIn (home), "mended, mended, mended, SIGSEGV");
    EXPECT_EQ (countCrashLines (logIn (home)), 1u);
}

// The host's handler runs with the signals it asked to have blocked, whether the kernel or ours
// delivers to it.
TEST_F (CrashHandlerGuestTest, TheHostsHandlerRunsWithTheMaskItAskedFor)
{
    const struct { const char* name; bool crashThePlugIn; size_t numReports; } cases[] {
        { "fault in the host's code", false, 0 },
        { "crash of the plug-in", true, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto home = makeChildHome();

        const auto status = runHost (home, [&c] { return runHostWithAMaskedHandler (c.crashThePlugIn); });
        EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV)) << ChildProcess::describe (status);
        EXPECT_EQ (notesIn (home), "mask kept, SIGSEGV");
        EXPECT_EQ (countCrashLines (logIn (home)), c.numReports);
    }
}

// Installs run out only when each stands on a different handling, every one covered; then the log
// says so, once, when the processor that found none is made.
TEST_F (CrashHandlerGuestTest, RunningOutOfInstallsIsLogged)
{
    constexpr auto line = " | Crash handler: every install slot is taken, so crashes are not reported for "
                          "SIGFPE SIGILL SIGSEGV SIGBUS SIGABRT SIGSYS\r\n";

    const struct { int numProcessors; size_t numLines; } cases[] {
        { 8, 0 },  // as many as there are installs
        { 9, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.numProcessors << " processors");
        const auto home = makeChildHome();

        const auto status = runHost (home, [&c] { return runHostThatCoversOursWithNewHandlings (c.numProcessors); });
        EXPECT_TRUE (ChildProcess::exitedWith (status, 0)) << ChildProcess::describe (status);
        EXPECT_EQ (countOf (logIn (home), line), c.numLines);
    }
}
