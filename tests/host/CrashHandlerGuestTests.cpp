// The crash handler among other handlers: a DAW's own, another plug-in's crash reporter that comes
// and goes, handlers written with unusual flags and signal stacks too small for a report. Each case
// is a host in a child process of its own that loads the built module.

#include "CrashingHost.h"
#include "RawHostModule.h"

#include <sys/mman.h>

#include <algorithm>

using namespace CrashingHost;

namespace
{
/** The steps of a sequence, between the host installing its own handler and its fault; returns 0,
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
          return module.createAudioComponent() != nullptr && pluginHandlerEverywhere() ? 0 : 2;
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
          return module.createAudioComponent() != nullptr && pluginHandlerEverywhere() ? 0 : 2;
      },
      "other, SIGSEGV", 1 },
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

int runHostWithASignalStackOf (size_t stackBytes)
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
    if (::sigaltstack (&signalStack, nullptr) != 0)
        return 1;

    struct sigaction action {};
    action.sa_handler = hostHandlerThatChecksTheCanary;
    action.sa_flags = SA_ONSTACK;
    installForEveryCrashSignal (action);

    RawHostModule module;
    if (! module.open() || module.createAudioComponent() == nullptr)
        return 1;

    writeToAnUnmappedAddress();
    return 3;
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
// not write past its end: it writes no report there and hands the signal over at once.
TEST_F (CrashHandlerGuestTest, ASmallSignalStackIsNeverOverrun)
{
    for (size_t kib : { 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u, 16u, 20u, 64u })
    {
        SCOPED_TRACE (testing::Message() << kib << " KiB");
        const auto home = makeChildHome();

        const auto status = runHost (home, [kib] { return runHostWithASignalStackOf (kib * 1024); });
        EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV)) << ChildProcess::describe (status);
        EXPECT_EQ (notesIn (home), "canary intact, SIGSEGV");

        // Between the two ends, where the room is enough depends on the size of the kernel's
        // signal frame, which varies with the processor.
        const auto numReports = countCrashLines (logIn (home));
        if (kib == 6)
        {
            EXPECT_EQ (numReports, 0u);
        }
        else if (kib == 64)
        {
            EXPECT_EQ (numReports, 1u);
        }
    }
}
