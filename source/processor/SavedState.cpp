#include "SavedState.h"

#include "PluginProcessor.h"
#include "XmlReader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
/** A block's text larger than this is refused unread. Every state the plug-in saves stays well
    within it, or a project would lose its sound on its next opening: a restore keeps only the
    parameters and the first-launch record (cleanParameterState), a few kilobytes whatever the
    restored tree held, and the one field that can grow, the current preset's name, comes from a
    user preset file of at most PresetManager::maxUserPresetFileBytes (64 KiB). JUCE's writer gives
    one character of it at most 6 bytes (a '"', which a single-quoted attribute holds raw, is
    written "&quot;"), so the name takes at most 6 x 64 KiB = 384 KiB. */
constexpr size_t maxStateTextBytes = 1024 * 1024;

/** The names juce::AudioProcessorValueTreeState gives each parameter's child in its tree. */
constexpr const char* parameterChildType = "PARAM";
constexpr const char* parameterIdProperty = "id";
constexpr const char* parameterValueProperty = "value";

/** juce::AudioProcessor::getXmlFromBinary's block layout (the magic number, the text's length, the
    text), with the text read by the bounded reader instead of JUCE's recursive parser: a host's
    state block is outside input. An invalid tree when the block holds no document the reader takes. */
juce::ValueTree treeFromBinary (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;

    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto stringLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (stringLength <= 0)
        return {};

    return XmlReader::parseTree (static_cast<const char*> (data) + 8, (size_t) std::min (sizeInBytes - 8, stringLength),
                                 maxStateTextBytes);
}
} // namespace

SavedState::SavedState (juce::AudioProcessorValueTreeState& state, PresetManager& presets, juce::CriticalSection& lock)
    : apvts (state), presetManager (presets), treeLock (lock)
{
}

int SavedState::readLaunchCount (const juce::var& stored)
{
    return (int) juce::jlimit<juce::int64> (std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 1,
                                            static_cast<juce::int64> (stored));
}

void SavedState::write (juce::MemoryBlock& destData)
{
    const auto current = presetManager.getCurrentPreset();
    juce::ValueTree state (stateType);
    state.setProperty (stateVersionProperty, stateVersion, nullptr);
    state.setProperty (stateFactoryPresetIndexProperty, current.currentFactoryIndex, nullptr);
    state.setProperty (statePresetNameProperty, current.currentPresetName, nullptr);

    {
        const juce::ScopedLock lock (treeLock);
        state.appendChild (apvts.copyState(), nullptr);
    }

    if (const auto xml = state.createXml())
        juce::AudioProcessor::copyXmlToBinary (*xml, destData);
}

/*  JUCE's replaceState keeps the tree it is given, and the next save writes it out again: anything
    else a restored tree held (unknown attributes, children, text escaped to several times its
    length) would then come back larger than the reader takes, and the project would lose its
    sound. So only what the plug-in knows is kept, as JUCE would read it:

    - JUCE sets a parameter from every child carrying its "id", whatever the child's type, one after
      the other, and stays bound to the last: that child alone decides, and becomes a clean one.
    - A value that is not a finite number ("nan", "inf") would become a NaN parameter and reach the
      audio: such a parameter keeps its current value. A missing value stays missing, so JUCE sets
      the parameter's default as before.
    - The first-launch properties, when present, are kept as they are read. */
juce::ValueTree SavedState::cleanParameterState (const juce::ValueTree& restored) const
{
    juce::ValueTree clean (MoraventAudioProcessor::parameterStateType);

    for (int i = 0; i < restored.getNumProperties(); ++i)
    {
        const auto name = restored.getPropertyName (i).toString();
        const auto& stored = restored.getProperty (name);

        if (name == MoraventAudioProcessor::tourSeenProperty || name == MoraventAudioProcessor::donateAskedProperty)
            clean.setProperty (name, (bool) stored, nullptr);
        else if (name == MoraventAudioProcessor::launchCountProperty)
            clean.setProperty (name, readLaunchCount (stored), nullptr);
    }

    for (const auto& child : restored)
    {
        const auto id = child.getProperty (parameterIdProperty).toString();

        if (apvts.getParameter (id) == nullptr)
            continue;

        // A later child with the same id replaces the earlier one, as it would in JUCE's reading.
        clean.removeChild (clean.getChildWithProperty (parameterIdProperty, id), nullptr);

        juce::ValueTree parameter (parameterChildType);
        parameter.setProperty (parameterIdProperty, id, nullptr);

        if (child.hasProperty (parameterValueProperty))
        {
            const auto value = (double) child.getProperty (parameterValueProperty);
            parameter.setProperty (parameterValueProperty,
                                   std::isfinite (value) ? value : (double) Parameters::getParameterPlainValue (apvts, id),
                                   nullptr);
        }

        clean.appendChild (parameter, nullptr);
    }

    return clean;
}

void SavedState::replaceParameterState (const juce::ValueTree& restored)
{
    const auto clean = cleanParameterState (restored);

    const juce::ScopedLock lock (treeLock);
    apvts.replaceState (clean);
}

void SavedState::restore (const void* data, int sizeInBytes)
{
    const auto tree = treeFromBinary (data, sizeInBytes);
    if (! tree.isValid())
        return;

    if (tree.hasType (MoraventAudioProcessor::parameterStateType))
    {
        replaceParameterState (tree);
        return;
    }

    if (! tree.hasType (stateType))
        return;

    const auto& presets = PresetManager::factoryPresets();
    if (! presets.empty())
    {
        const int index = tree.getProperty (stateFactoryPresetIndexProperty, 0);
        const auto clamped = index < 0 ? 0 : std::min (index, (int) presets.size() - 1);
        const auto& preset = presets[(size_t) clamped];

        CurrentPreset current;
        current.currentFactoryIndex = clamped;
        current.currentPresetName = preset.name;
        current.currentCategory = preset.category;
        current.currentDescription = preset.description;
        presetManager.setCurrentPreset (current);
    }

    const auto parameterState = tree.getChildWithName (MoraventAudioProcessor::parameterStateType);
    if (parameterState.isValid())
        replaceParameterState (parameterState);
}
