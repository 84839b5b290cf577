#pragma once

#include <cstddef>

/** The signal handlers that write the crash report (SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT,
    SIGSYS). They are a guest in the host's process:

    - installed while a processor exists, over whatever is installed then, and installed again by a
      later processor wherever another handler has taken their place since;
    - on a crash they put the host's own handling back before anything that can fault, write the
      report (once, and only while a processor exists and the stack they run on has room for it),
      then hand the signal on to the handling they found;
    - a signal sent to the process (by kill, raise or sigqueue) is no fault of the plug-in's code:
      it goes straight on, with no report, and the handlers stay. The exception is abort, the way a
      failed assertion or an exception that nothing caught ends a process: it is reported;
    - a handler of theirs that runs while no processor exists, or that another handler calls as the
      one it found, passes the signal on exactly as if it were not there;
    - once installed, they keep the module that holds them loaded for the rest of the process, since
      another handler may still call them after the host has let the module go.

    Uses system calls only; the report itself is the caller's. */
namespace CrashHandler
{
    /** Appends the crash report. It runs inside a signal handler: system calls and stack buffers
        only, everything else prepared before the first processor is made. */
    using ReportWriter = void (*)();

    /** The room, below the handler's own frame, that writing the report may take on a signal stack
        the host gave the thread: about 3.2 KiB measured (the stack walk and the symbol lookup take
        most of it), with a margin. With less room left, no report is written and the signal goes on
        at once. So the report fits on a classic 8 KiB signal stack beside the kernel's frame. */
    constexpr std::size_t reportStackBytes = 5 * 1024;

    /** Held by every processor: the first one installs the handlers, the last one puts back what was
        installed before them wherever theirs is still the one installed. */
    class Instance
    {
    public:
        /** The writer of the first instance of the process is the one used. */
        explicit Instance (ReportWriter writeReport);
        ~Instance();

        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;
    };
}
