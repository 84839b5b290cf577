// A host lets go of a module whose crash handler another plug-in has put back after the module's
// last processor went. The handler alone is built into a small module that, unlike one built with
// GNU unique symbols, the loader really unloads.

#include "CrashingHost.h"

#include <dlfcn.h>

using namespace CrashingHost;

namespace
{
using Create = void* (*) (int);
using Release = void (*) (void*);

bool isLoaded (const char* path)
{
    return ::dlopen (path, RTLD_NOW | RTLD_NOLOAD) != nullptr;
}

int runHostThatUnloadsTheHandlersModule()
{
    constexpr const char* path = ORBELUNE_CRASH_HANDLER_ALONE;

    if (! openNoteFile())
        return 1;

    installPlainHandler();

    // Without a processor the module is let go like any other, so what follows would unmap it.
    if (auto* handle = ::dlopen (path, RTLD_NOW | RTLD_LOCAL); handle != nullptr)
        ::dlclose (handle);

    if (isLoaded (path))
        return 2;

    auto* handle = ::dlopen (path, RTLD_NOW | RTLD_LOCAL);
    const auto create = reinterpret_cast<Create> (handle != nullptr ? ::dlsym (handle, "crashHandlerAloneCreate") : nullptr);
    const auto release = reinterpret_cast<Release> (handle != nullptr ? ::dlsym (handle, "crashHandlerAloneRelease") : nullptr);
    if (create == nullptr || release == nullptr)
        return 1;

    auto* instance = create (noteFile);
    OtherReporter::install();
    release (instance);
    OtherReporter::remove();  // puts the plug-in's handler back, with no processor left
    ::dlclose (handle);

    writeToAnUnmappedAddress();
    return 3;
}

class CrashHandlerUnloadTest : public CrashingHost::Test
{
};
} // namespace

// The handler put back must still be there to hand the host's crash to the host's own handler,
// with no report; unmapped, the kernel would end the host without running its handler.
TEST_F (CrashHandlerUnloadTest, AHandlerPutBackAfterItsModuleWasReleasedStillHandsTheCrashOn)
{
    const auto home = makeChildHome();

    const auto status = runHost (home, [] { return runHostThatUnloadsTheHandlersModule(); });
    EXPECT_TRUE (ChildProcess::killedBy (status, SIGSEGV))
        << ChildProcess::describe (status) << " (2: the module stays loaded even without a processor)";
    EXPECT_EQ (notesIn (home), "SIGSEGV");
}
