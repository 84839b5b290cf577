#pragma once

#include <juce_core/juce_core.h>

/** The signal handlers that write the crash report (SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT,
    SIGSYS). They are a guest in the host's process: installed only while a processor exists, and
    on a crash they put the host's own handling back before anything that can fault, write the
    report, then hand the signal on to it. A signal sent to the process (by kill, raise or sigqueue)
    is no fault of the plug-in's code: it goes straight on to the host's handling, with no report,
    and the handlers stay. The exception is abort, the way a failed assertion or an exception that
    nothing caught ends a process: it is reported. */
class CrashHandler
{
public:
    /** Held by every processor: the first one installs the handlers, the last one puts back what
        was installed before them (only where ours is still the one installed). */
    class Instance
    {
    public:
        Instance();
        ~Instance();

        JUCE_DECLARE_NON_COPYABLE (Instance)
    };
};
