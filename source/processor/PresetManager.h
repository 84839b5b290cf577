#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

/** One parameter value of a preset, in the parameter's own units. */
struct PresetValue
{
    juce::String parameterId;
    float plainValue = 0.0f;
};

/** One factory preset: its 33 values follow the order of soundParameterIds. */
struct Preset
{
    juce::String name;
    juce::String category;
    juce::String description;
    juce::StringArray tags;
    std::vector<PresetValue> values;
};

/** Which preset is current. While isFactoryPreset is true, userPresetFile is empty. */
struct CurrentPreset
{
    int currentFactoryIndex = 0;
    juce::String currentPresetName { "Init Patch" };
    juce::String currentCategory { "Starter" };
    juce::String currentDescription { "A clean saw oscillator with a wide-open filter." };
    juce::File userPresetFile;
    bool isFactoryPreset = true;
};

/** Applies factory presets and keeps the user's presets as ".orbelunepreset" files.
    No operation throws or reports a failure to its caller; only a save refused because the
    preset reader would not take its file back says why, in the debug log. */
class PresetManager
{
public:
    explicit PresetManager (juce::AudioProcessorValueTreeState& apvts);

    static const std::vector<Preset>& factoryPresets();

    void loadFactoryPreset (int index);
    juce::File getUserPresetDirectory() const;
    juce::Array<juce::File> getUserPresetFiles() const;

    /** A user preset file's element and attribute names, written by saveCurrentAsUserPreset and
        read by the preset browser: users' files rely on them, so they never change. */
    static constexpr const char* presetFileRoot = "OrbelunePreset";
    static constexpr const char* presetFilePlugin = "plugin";
    static constexpr const char* presetFileVersion = "version";
    static constexpr const char* presetFileName = "presetName";
    static constexpr const char* presetFileCategory = "category";
    static constexpr const char* presetFileAuthor = "author";
    static constexpr const char* presetFileDescription = "description";
    static constexpr const char* presetFileParameters = "Parameters";
    static constexpr const char* presetFileParameter = "Parameter";
    static constexpr const char* presetFileParameterId = "id";
    static constexpr const char* presetFileParameterValue = "value";

    /** A user preset file larger than this is refused unread, and never written: a preset of 33
        parameters is a few kilobytes, but JUCE's writer spells each non-ASCII character of a name
        as "&#NNNNN;" and each '"' as "&quot;". */
    static constexpr int maxUserPresetFileBytes = 64 * 1024;

    /** A user preset file's bytes as the preset browser reads them: the file's tree, or an invalid
        tree when the bytes are more than maxUserPresetFileBytes, are no document the bounded XML
        reader takes, or have another root. A save checks its own bytes with it first, so the
        plug-in never writes a preset file it would refuse to load. */
    static juce::ValueTree readUserPresetBytes (const void* data, size_t numBytes);

    void saveCurrentAsUserPreset();
    void deleteCurrentUserPreset();

    /** A consistent copy of the current-preset fields. The host may ask for the saved state on a
        thread other than the message thread, so every read and write of them goes through here. */
    CurrentPreset getCurrentPreset() const;
    void setCurrentPreset (const CurrentPreset& newCurrent);

    /** Makes a user preset current once its file has been saved or applied: sets the name, category,
        description and file and clears isFactoryPreset in one step, so a file can never be set
        while a factory preset is current. currentFactoryIndex keeps its value. */
    void markUserPresetLoaded (const juce::String& name, const juce::String& category,
                               const juce::String& description, const juce::File& file);

    juce::AudioProcessorValueTreeState& apvts;

private:
    mutable juce::CriticalSection currentLock;
    CurrentPreset current;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
