#include "UserPresetReader.h"

#include "processor/ParameterLayout.h"

#if ! JUCE_WINDOWS
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace UserPresetReader
{
namespace
{
constexpr auto maxFileBytes = PresetManager::maxUserPresetFileBytes;
}

#if JUCE_WINDOWS
FileBytes readFile (const juce::File& file)
{
    // A named pipe or a device cannot lie in the preset folder here, so JUCE's stream will do.
    if (! file.existsAsFile())
        return { ReadResult::cannotOpen, {} };

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return { ReadResult::cannotOpen, {} };

    FileBytes result { ReadResult::read, {} };
    in.readIntoMemoryBlock (result.bytes, maxFileBytes + 1);

    if (result.bytes.getSize() > (size_t) maxFileBytes)
        return { ReadResult::tooLarge, {} };

    return result;
}
#else
FileBytes readFile (const juce::File& file)
{
    // Opening a named pipe blocks until something writes to it, unless it is opened without
    // blocking; a terminal opened without O_NOCTTY could become the host's controlling terminal.
    const auto descriptor = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);

    if (descriptor < 0)
        return { ReadResult::cannotOpen, {} };

    const juce::ScopeGuard closeOnReturn { [descriptor] { ::close (descriptor); } };

    struct stat status {};

    if (::fstat (descriptor, &status) != 0)
        return { ReadResult::readFailed, {} };

    // A device may never end and a pipe may never be written to: only a regular file is read.
    if (! S_ISREG (status.st_mode))
        return { ReadResult::notRegularFile, {} };

    if (status.st_size > maxFileBytes)
        return { ReadResult::tooLarge, {} };

    // The size reported is not trusted (the file may grow): one byte past the cap tells.
    FileBytes result { ReadResult::read, juce::MemoryBlock ((size_t) maxFileBytes + 1) };
    size_t total = 0;

    while (total < result.bytes.getSize())
    {
        const auto count = ::read (descriptor, static_cast<char*> (result.bytes.getData()) + total, result.bytes.getSize() - total);

        if (count == 0)
            break;

        if (count < 0)
        {
            if (errno == EINTR)
                continue;

            return { ReadResult::readFailed, {} };
        }

        total += (size_t) count;
    }

    if (total > (size_t) maxFileBytes)
        return { ReadResult::tooLarge, {} };

    result.bytes.setSize (total);
    return result;
}
#endif

bool load (PresetManager& manager, const juce::File& file)
{
    const auto contents = readFile (file);

    if (contents.result != ReadResult::read)
        return false;

    const auto tree = PresetManager::readUserPresetBytes (contents.bytes.getData(), contents.bytes.getSize());

    if (! tree.isValid())
        return false;

    // Only the first "Parameters" counts. A value that is no number reads as 0, as juce::var reads
    // text. The writer clamps to the parameter's range, so an infinite value ("inf", "-inf", or a
    // number too large for a float such as "1e999") means that end of the range; it refuses NaN,
    // which leaves its parameter as it was.
    for (const auto& entry : tree.getChildWithName (PresetManager::presetFileParameters))
        Parameters::setParameterPlainValue (manager.apvts, entry.getProperty (PresetManager::presetFileParameterId).toString(),
                                            (float) static_cast<double> (entry.getProperty (PresetManager::presetFileParameterValue)));

    const auto textOr = [&tree] (const juce::Identifier& name, const juce::String& fallback)
    {
        // An attribute that is present but empty gives an empty string; only a missing one falls back.
        return tree.hasProperty (name) ? tree.getProperty (name).toString() : fallback;
    };

    manager.markUserPresetLoaded (textOr (PresetManager::presetFileName, file.getFileNameWithoutExtension()),
                                  textOr (PresetManager::presetFileCategory, "User"),
                                  textOr (PresetManager::presetFileDescription, "User preset loaded from disk."),
                                  file);
    return true;
}
}
