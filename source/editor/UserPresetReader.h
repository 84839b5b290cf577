#pragma once

#include "processor/PresetManager.h"

#include <juce_core/juce_core.h>

#include <optional>

/** Reads a user preset file (".orbelunepreset", root "OrbelunePreset") and applies it. Preset files
    are shared between users, so the file is treated as outside input: its size is bounded, it is
    parsed from text in memory and its nesting is bounded before JUCE's recursive parser sees it. */
namespace UserPresetReader
{
    /** A preset of 33 parameters is a few kilobytes; anything larger than this is refused. */
    constexpr int maxFileBytes = 64 * 1024;

    /** The file's text, or nothing when it is not a regular file, cannot be read or holds more than
        maxFileBytes. Reads at most maxFileBytes + 1 bytes whatever size the file claims. */
    std::optional<juce::String> readText (const juce::File& file);

    /** Applies the file's parameter values through the plain-value writer, then makes it the
        manager's current user preset. Returns false, with nothing changed, when the file cannot be
        read or is no preset; failures are otherwise silent. */
    bool load (PresetManager& manager, const juce::File& file);
}
