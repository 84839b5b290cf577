/*
 * Checks the factory preset table against an expected list. The list covers each preset's name,
 * category, description and tags, and one value per sound parameter in the parameter order. The
 * test also checks that every override in the preset definitions names a real sound parameter,
 * because a wrong id would otherwise be dropped without any sign in the loaded sound.
 */
#include "ExpectedFactoryPresets.h"
#include "processor/FactoryPresets.h"
#include "processor/ParameterLayout.h"
#include "processor/PresetManager.h"

#include <gtest/gtest.h>

#include <string>

TEST (FactoryPresets, TableHoldsTheListedPresetsWithEverySoundParameterInOrder)
{
    const auto& presets = PresetManager::factoryPresets();
    // Equal addresses on two calls show the table is one shared object, not rebuilt on each call.
    EXPECT_EQ (&presets, &PresetManager::factoryPresets());
    ASSERT_EQ (presets.size(), expectedPresets().size());

    juce::StringArray categoriesInOrder;

    for (size_t i = 0; i < presets.size(); ++i)
    {
        SCOPED_TRACE ("preset " + std::to_string (i));
        const auto& preset = presets[i];
        const auto& expected = expectedPresets()[i];

        EXPECT_EQ (preset.name, juce::String (expected.name));
        EXPECT_EQ (preset.category, juce::String (expected.category));
        EXPECT_EQ (preset.description, juce::String (expected.description));
        EXPECT_EQ (preset.tags, juce::StringArray (expected.tags.data(), (int) expected.tags.size()));

        // Both sizes are asserted first, so the loop below cannot index past either list.
        ASSERT_EQ (expected.values.size(), soundParameterIds.size());
        ASSERT_EQ (preset.values.size(), soundParameterIds.size());

        for (size_t v = 0; v < soundParameterIds.size(); ++v)
        {
            EXPECT_EQ (preset.values[v].parameterId, juce::String (soundParameterIds[v]));
            // The comparison is exact, not approximate, because the preset must hold the listed
            // value as a float.
            EXPECT_EQ (preset.values[v].plainValue, (float) expected.values[v]) << soundParameterIds[v];
        }

        // Each category is recorded only the first time it appears, so the joined string checks
        // the order in which categories first show up, not how often.
        categoriesInOrder.addIfNotAlreadyThere (preset.category);
    }

    EXPECT_EQ (categoriesInOrder.joinIntoString (","), "Starter,Pluck,Pad,Bass,Lead,Motion,FX,Keys");
}

TEST (FactoryPresets, EveryWrittenValueNamesASoundParameter)
{
    // Building a preset drops a value that names no sound parameter without a word, and a value
    // equal to the default leaves no trace in the loaded sound either, so the entries are read here.
    const juce::StringArray soundIds (soundParameterIds.data(), (int) soundParameterIds.size());
    // The definitions must match the expected presets in number, so the loop below covers every
    // preset.
    ASSERT_EQ (factoryPresetDefinitions().size(), expectedPresets().size());

    for (const auto& definition : factoryPresetDefinitions())
        for (const auto& value : definition.overrides)
            EXPECT_TRUE (soundIds.contains (value.parameterId)) << definition.name << ": " << value.parameterId;
}
