#pragma once

#include "PresetManager.h"

#include <vector>

/** A factory preset as it is written: the sound parameters it changes from their defaults, in the
    order given. PresetManager::factoryPresets() fills in every other value from the layout. */
struct FactoryPresetDefinition
{
    juce::String name;
    juce::String category;
    juce::String description;
    juce::StringArray tags;
    std::vector<PresetValue> overrides;
};

/** The factory presets as written, in index order. */
const std::vector<FactoryPresetDefinition>& factoryPresetDefinitions();
