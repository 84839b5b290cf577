#pragma once

#include "ProcessorFixture.h"

#include <string>
#include <vector>

/** Preset files written by hand, in the layout of the plug-in's own writer. */
inline std::string presetText (const std::string& rootAttributes, const std::string& parameters)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrbelunePreset plugin=\"Velko Orbelune\" "
           + rootAttributes + ">\r\n  <Parameters>\r\n" + parameters + "  </Parameters>\r\n</OrbelunePreset>\r\n";
}

inline std::string parameterLine (const std::string& id, const std::string& value)
{
    return "    <Parameter id=\"" + id + "\" value=\"" + value + "\"/>\r\n";
}

inline bool sameCurrentPreset (const CurrentPreset& a, const CurrentPreset& b)
{
    return a.currentFactoryIndex == b.currentFactoryIndex && a.currentPresetName == b.currentPresetName
        && a.currentCategory == b.currentCategory && a.currentDescription == b.currentDescription
        && a.userPresetFile == b.userPresetFile && a.isFactoryPreset == b.isFactoryPreset;
}

/** A prepared processor with an empty user preset folder, emptied again at the end. Public, so that
    a table of cases can make its files through it. */
class PresetFileFixture : public ProcessorFixture
{
public:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        presetFolder().deleteRecursively();
    }

    void TearDown() override { presetFolder().deleteRecursively(); }

    juce::File presetFolder() const { return processor.presetManager.getUserPresetDirectory(); }

    juce::File writePreset (const juce::String& fileName, const std::string& text)
    {
        presetFolder().createDirectory();
        const auto file = presetFolder().getChildFile (fileName);
        // replaceWithData deletes the file when given no data.
        EXPECT_TRUE (text.empty() ? file.create().wasOk() : file.replaceWithData (text.data(), text.size()));
        return file;
    }

    CurrentPreset current() const { return processor.presetManager.getCurrentPreset(); }

    std::vector<float> soundValues()
    {
        std::vector<float> values;
        for (const auto* id : soundParameterIds)
            values.push_back (parameter (id));
        return values;
    }
};
