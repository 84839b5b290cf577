#pragma once

#include "PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's state as a host keeps it in its project: written when the host saves, read back
    from whatever block the host hands over when it restores. The block is outside input, so it is
    read by the bounded XML reader, and only what the plug-in knows of it is kept. */
class SavedState
{
public:
    /** treeLock guards the parameter-state tree against a host saving or restoring on another
        thread; whoever else touches that tree takes it too. */
    SavedState (juce::AudioProcessorValueTreeState& apvts, PresetManager& presetManager, juce::CriticalSection& treeLock);

    /** The saved state: a tree of stateType with these three properties, holding a copy of the
        parameter state (a tree of MoraventAudioProcessor::parameterStateType) as its child. Hosts'
        projects hold them, so they never change. */
    static constexpr const char* stateType = "OrbeluneState";
    static constexpr const char* stateVersionProperty = "version";
    static constexpr const char* stateFactoryPresetIndexProperty = "factoryPresetIndex";
    static constexpr const char* statePresetNameProperty = "presetName";
    static constexpr const char* stateVersion = "1.0.0";

    /** Replaces destData with the state, in juce::AudioProcessor::copyXmlToBinary's form. */
    void write (juce::MemoryBlock& destData);

    /** Takes the parameters and the current factory preset back from a block of that form, or a
        bare parameter-state tree in it; anything else changes nothing. */
    void restore (const void* data, int sizeInBytes);

    /** A restored state may hold the launch count as any number or text: it is read wide and
        limited, so that counting the next opening can never overflow. */
    static int readLaunchCount (const juce::var& stored);

private:
    juce::ValueTree cleanParameterState (const juce::ValueTree& restored) const;
    void replaceParameterState (const juce::ValueTree& restored);

    juce::AudioProcessorValueTreeState& apvts;
    PresetManager& presetManager;
    juce::CriticalSection& treeLock;

    JUCE_DECLARE_NON_COPYABLE (SavedState)
};
