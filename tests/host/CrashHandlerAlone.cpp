// A module that holds nothing but the crash handler, with a report that only notes it was written,
// and a little code of its own that crashes elsewhere. It is built without GNU unique symbols, which
// would keep it loaded for ever and hide whether the handler keeps its own module loaded.

#include "processor/CrashHandler.h"

#include <cstdlib>
#include <cstring>

#include <unistd.h>

#define CRASH_HANDLER_ALONE_EXPORT extern "C" __attribute__ ((visibility ("default")))

namespace
{
int reportNoteFile = -1;

void noteTheReport()
{
    [[maybe_unused]] const auto written = ::write (reportNoteFile, "report, ", 8);
}
} // namespace

CRASH_HANDLER_ALONE_EXPORT void* crashHandlerAloneCreate (int noteFile)
{
    reportNoteFile = noteFile;
    return new CrashHandler::Instance (noteTheReport, nullptr);
}

CRASH_HANDLER_ALONE_EXPORT void crashHandlerAloneRelease (void* instance)
{
    delete static_cast<CrashHandler::Instance*> (instance);
}

// The module's own code, ending in a call that crashes outside it: abort (as a failed assertion
// ends), the C library reading where the module points it, a function the host handed it. None is
// a tail call, so the module's return address stays on the stack.
CRASH_HANDLER_ALONE_EXPORT void crashHandlerAloneAbort()
{
    std::abort();
}

CRASH_HANDLER_ALONE_EXPORT size_t crashHandlerAloneLengthOf (const char* text)
{
    return std::strlen (text) + 1;
}

CRASH_HANDLER_ALONE_EXPORT int crashHandlerAloneCall (int (*function)())
{
    return function() + 1;
}
