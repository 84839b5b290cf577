#pragma once

#include <juce_core/juce_core.h>

/** The process-wide debug log ("VelkoSynth.log") and its crash report. Message thread and
    host state threads only: the audio thread never logs. */
class DebugLog
{
public:
    static juce::File getLogFile();
    static void initialise();
    static void write (const juce::String& message);
    /** Appends the crash line and backtrace; called by the crash handler, which then hands the
        signal on to the handler found before it. Ignores its argument. */
    static void writeCrashReport (void*);
};
