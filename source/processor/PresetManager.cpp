#include "PresetManager.h"

// stub
PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state) : apvts (state) {}
const std::vector<Preset>& PresetManager::factoryPresets() { static const std::vector<Preset> presets; return presets; }
void PresetManager::loadFactoryPreset (int) {}
juce::File PresetManager::getUserPresetDirectory() const { return {}; }
juce::Array<juce::File> PresetManager::getUserPresetFiles() const { return {}; }
void PresetManager::saveCurrentAsUserPreset() {}
void PresetManager::deleteCurrentUserPreset() {}
CurrentPreset PresetManager::getCurrentPreset() const { const juce::ScopedLock sl (currentLock); return current; }
void PresetManager::setCurrentPreset (const CurrentPreset& c) { const juce::ScopedLock sl (currentLock); current = c; }
