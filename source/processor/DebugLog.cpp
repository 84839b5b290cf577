#include "DebugLog.h"

juce::File DebugLog::getLogFile() { return {}; } // stub
void DebugLog::initialise() {}
void DebugLog::write (const juce::String&) {}
void DebugLog::writeCrashReport (void*) {}
