#pragma once

#include <juce_core/juce_core.h>

/** The process-wide debug log ("VelkoSynth.log") and the text of its crash report, which
    CrashHandler writes on a crash. Message thread and host state threads only: the audio thread
    never logs. */
class DebugLog
{
public:
    static juce::File getLogFile();
    static void initialise();
    static void write (const juce::String& message);
    /** Appends the crash line and the backtrace of the calling thread, with system calls only: it
        runs inside the crash handler's signal handler. Writes nothing before the log was opened. */
    static void writeCrashReport();
};
