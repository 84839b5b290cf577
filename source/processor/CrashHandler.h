#pragma once

#include <cstddef>

/** The signal handlers that write the crash report (SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT,
    SIGSYS). They are a guest in the host's process:

    - installed while a processor exists, over whatever is installed then; every new processor
      installs again wherever another handler has taken their place since;
    - only a crash of the plug-in's own code is theirs: the faulting instruction, or a caller on the
      faulting thread's stack, lies in the plug-in's module (so an abort that the plug-in's code
      called counts). On such a crash they put the host's own handling back before anything that
      can fault, write the report (once, and only while a processor exists and the stack they run
      on has room for it), then hand the signal on to the handling they found;
    - every other fault, and every signal sent to the process (by kill, raise or sigqueue), goes on
      to the handling they found exactly as if they were not there: no report, nothing put back, and
      a handler that mends the fault and returns lets the program run on;
    - a handler of theirs that another handler calls back while it is itself handing that signal on,
      on the same thread, returns at once, so a host that chains to them never loops;
    - a handler of theirs that runs while no processor exists passes the signal on as if it were
      not there;
    - once installed, they keep the module that holds them loaded for the rest of the process, since
      another handler may still call them after the host has let the module go.

    Uses system calls only; the report and the log line are the caller's. */
namespace CrashHandler
{
    /** Appends the crash report. It runs inside a signal handler: system calls and stack buffers
        only, everything else prepared before the first processor is made. */
    using ReportWriter = void (*)();

    /** Writes one line to the plug-in's log. Called while a processor is made, never inside a
        signal handler. */
    using LogWriter = void (*) (const char* line);

    /** The room, below the handler's own frame, that writing the report may take on a signal stack
        the host gave the thread: about 3.5 KiB measured (the stack walk and the symbol lookup take
        most of it), with a margin. With less room left, no report is written and the signal goes on
        at once. So the report fits on a classic 8 KiB signal stack beside the kernel's frame, about
        2.9 KiB on a processor with AVX-512. */
    constexpr std::size_t reportStackBytes = 4608;

    /** Held by every processor: each one installs the handlers wherever theirs is not the one on
        top; the last one puts back what was installed before them wherever theirs is still the one
        on top. */
    class Instance
    {
    public:
        /** The writers of the first instance of the process are the ones used. */
        Instance (ReportWriter writeReport, LogWriter writeLogLine);
        ~Instance();

        Instance (const Instance&) = delete;
        Instance& operator= (const Instance&) = delete;
    };
}
