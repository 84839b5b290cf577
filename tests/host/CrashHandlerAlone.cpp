// A module that holds nothing but the crash handler, with a report that only notes it was written.
// It is built without GNU unique symbols, which would keep it loaded for ever and hide whether the
// handler keeps its own module loaded.

#include "processor/CrashHandler.h"

#include <unistd.h>

namespace
{
int reportNoteFile = -1;

void noteTheReport()
{
    [[maybe_unused]] const auto written = ::write (reportNoteFile, "report, ", 8);
}
} // namespace

extern "C" __attribute__ ((visibility ("default"))) void* crashHandlerAloneCreate (int noteFile)
{
    reportNoteFile = noteFile;
    return new CrashHandler::Instance (noteTheReport, nullptr);
}

extern "C" __attribute__ ((visibility ("default"))) void crashHandlerAloneRelease (void* instance)
{
    delete static_cast<CrashHandler::Instance*> (instance);
}
