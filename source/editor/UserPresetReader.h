#pragma once

#include "processor/PresetManager.h"

#include <juce_core/juce_core.h>

/** Reads a user preset file (".orbelunepreset", root "OrbelunePreset") and applies it. Preset files
    are shared between users, so the file is treated as outside input: it is opened without
    blocking, only a regular file is read, its size is bounded and its text is parsed by the
    bounded XML reader. */
namespace UserPresetReader
{
    enum class ReadResult
    {
        read,
        cannotOpen,
        notRegularFile,
        tooLarge,
        readFailed
    };

    struct FileBytes
    {
        ReadResult result = ReadResult::cannotOpen;
        juce::MemoryBlock bytes;
    };

    /** The file's bytes, when it is a regular file (or a link to one) of at most
        PresetManager::maxUserPresetFileBytes. The type and size are those of the file that was
        opened, so a file swapped in between cannot be read in its place; at most one byte more
        than that is read, whatever size the file claims. */
    FileBytes readFile (const juce::File& file);

    /** Applies the file's parameter values through the plain-value writer, then makes it the
        manager's current user preset. Returns false, with nothing changed, when the file cannot be
        read or PresetManager::readUserPresetBytes refuses its bytes; failures are otherwise silent. */
    bool load (PresetManager& manager, const juce::File& file);
}
