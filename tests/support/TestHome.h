#pragma once

#include <cstdlib>
#include <string>

#include <unistd.h>

/** Points HOME (and the XDG folders) at a fresh temporary folder for this process, so tests never
    touch a real user's presets or log. Must run before anything asks JUCE for a special location. */
inline std::string useTemporaryHome()
{
    char pattern[] = "/tmp/orbelune-test-home-XXXXXX";
    const char* dir = ::mkdtemp (pattern);
    if (dir == nullptr)
        std::abort();

    ::setenv ("HOME", dir, 1);
    ::unsetenv ("XDG_CONFIG_HOME");
    ::unsetenv ("XDG_DATA_HOME");
    return dir;
}
