// Whose crash it is, told by the code on the crashing thread's stack: a crash that ends outside the
// plug-in's code but was called from it is the plug-in's; the same crash called from the host's code
// is not. The handler alone is built into a small module with a little code of its own to call.

#include "CrashingHost.h"

#include <dlfcn.h>

using namespace CrashingHost;

namespace
{
void* moduleHandle = nullptr;

template <typename Function>
Function moduleFunction (const char* name)
{
    return reinterpret_cast<Function> (::dlsym (moduleHandle, name));
}

int hostFunctionThatFaults()
{
    writeToAnUnmappedAddress();
    return 0;
}

/** Reads through the C library where nothing is mapped, from the host's code. */
volatile size_t lengthRead = 0;

void hostReadsNowhere()
{
    lengthRead = std::strlen (reinterpret_cast<const char*> (unmappedAddress));
}

struct CallerCase
{
    const char* name;
    void (*crash)();
    int endingSignal;
    const char* notes;  // the module's report note, then the host handler's
};

const CallerCase callerCases[] {
    { "abort called by the module's code",
      [] { moduleFunction<void (*)()> ("crashHandlerAloneAbort")(); },
      SIGABRT, "report, SIGABRT" },
    { "a fault in the C library, called by the module's code",
      [] { moduleFunction<size_t (*) (const char*)> ("crashHandlerAloneLengthOf") (reinterpret_cast<const char*> (unmappedAddress)); },
      SIGSEGV, "report, SIGSEGV" },
    { "a fault in a host function that the module's code called",
      [] { moduleFunction<int (*) (int (*)())> ("crashHandlerAloneCall") (hostFunctionThatFaults); },
      SIGSEGV, "report, SIGSEGV" },
    { "abort called by the host's code", [] { std::abort(); }, SIGABRT, "SIGABRT" },
    { "a fault in the C library, called by the host's code", hostReadsNowhere, SIGSEGV, "SIGSEGV" },
};

int runHostThatCrashesThroughTheModule (const CallerCase& callerCase)
{
    if (! openNoteFile())
        return 1;

    installPlainHandler();

    moduleHandle = ::dlopen (ORBELUNE_CRASH_HANDLER_ALONE, RTLD_NOW | RTLD_LOCAL);
    const auto create = moduleHandle != nullptr ? moduleFunction<void* (*) (int)> ("crashHandlerAloneCreate") : nullptr;
    if (create == nullptr || create (noteFile) == nullptr)
        return 1;

    callerCase.crash();
    return 3;
}

class CrashHandlerCallerTest : public CrashingHost::Test
{
};
} // namespace

TEST_F (CrashHandlerCallerTest, ACrashCalledFromThePlugInsCodeIsItsOwn)
{
    for (const auto& callerCase : callerCases)
    {
        SCOPED_TRACE (callerCase.name);
        const auto home = makeChildHome();

        const auto status = runHost (home, [&callerCase] { return runHostThatCrashesThroughTheModule (callerCase); });
        EXPECT_TRUE (ChildProcess::killedBy (status, callerCase.endingSignal)) << ChildProcess::describe (status);
        EXPECT_EQ (notesIn (home), callerCase.notes);
    }
}
