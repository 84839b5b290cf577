/*
 * Checks that a state saved from one instance, loaded into a second prepared instance, brings back
 * every one of our parameters' displayed values and the current program. This holds even when a
 * factory program was edited after being chosen. Values are compared as displayed text, gathered
 * per instance into maps keyed by parameter ID.
 */
#include "HostedPlugin.h"
#include "OurParameters.h"

#include <map>

using namespace hosttest;

namespace
{
// Fills an empty block with the instance's full state as the host would store it.
juce::MemoryBlock saveState (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}
} // namespace

class HostStateTest : public HostedPluginTest
{
protected:
    // Maps each of our parameter IDs to its displayed text, so a single map comparison checks
    // every parameter at once.
    static std::map<juce::String, juce::String> displayedValues (juce::AudioPluginInstance& instance)
    {
        std::map<juce::String, juce::String> values;
        for (const auto& expected : ourParameters)
            values[expected.id] = parameterText (instance, expected.id);

        return values;
    }

    // Finds the program parameter by its host ID and returns its text, or an empty string if no
    // parameter matches, which makes the comparison fail.
    static juce::String displayedProgram (juce::AudioPluginInstance& instance)
    {
        for (auto* candidate : instance.getParameters())
            if (auto* withId = dynamic_cast<juce::HostedAudioProcessorParameter*> (candidate))
                if (withId->getParameterID() == juce::String (0x70727374u))  // 'prst'
                    return candidate->getCurrentValueAsText();

        return {};
    }
};

TEST_F (HostStateTest, FreshInstanceTakesBackEveryParameterAndTheProgram)
{
    plugin->setCurrentProgram (7);
    render (1);

    auto fresh = createPreparedInstance();
    ASSERT_NE (fresh, nullptr);

    // Every parameter away from where a fresh instance has it, so nothing can pass by chance.
    for (const auto& expected : ourParameters)
    {
        auto* freshParameter = findParameter (*fresh, expected.id);
        ASSERT_NE (freshParameter, nullptr) << expected.id;
        // A fresh value of 0.3 gets 0.9 and a fresh value of 0.7 gets 0.1, so each edit lands at
        // least 0.4 away.
        setParameter (expected.id, freshParameter->getValue() <= 0.5f ? 0.9f : 0.1f);
    }
    render (1);

    const auto edited = displayedValues (*plugin);
    const auto untouched = displayedValues (*fresh);
    for (const auto& expected : ourParameters)
        ASSERT_NE (edited.at (expected.id), untouched.at (expected.id)) << expected.id;

    const auto state = saveState (*plugin);
    // The fresh instance is rendered after loading so its values are read in the same way as the
    // edited ones.
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    render (*fresh, 1);

    const auto restored = displayedValues (*fresh);
    for (const auto& expected : ourParameters)
        EXPECT_EQ (restored.at (expected.id), edited.at (expected.id)) << expected.id;

    EXPECT_EQ (fresh->getCurrentProgram(), 7);
    EXPECT_EQ (displayedProgram (*fresh), "Waterline Arp");
}

TEST_F (HostStateTest, EditedFactorySoundComesBackEditedUnderThePresetName)
{
    plugin->setCurrentProgram (5);
    render (1);
    ASSERT_EQ (parameterText ("filter.cutoff"), "720.00");

    // A normalised 0.5 moves the cutoff off 720.00, and 0.0 selects the first choices, Poly and
    // Sine.
    setParameter ("filter.cutoff", 0.5f);
    setParameter ("voice.mode", 0.0f);
    setParameter ("osc1.wave", 0.0f);
    render (1);
    const auto edited = displayedValues (*plugin);
    ASSERT_NE (edited.at ("filter.cutoff"), "720.00");
    ASSERT_EQ (edited.at ("voice.mode"), "Poly");
    ASSERT_EQ (edited.at ("osc1.wave"), "Sine");

    const auto state = saveState (*plugin);
    auto fresh = createPreparedInstance();
    ASSERT_NE (fresh, nullptr);
    fresh->setStateInformation (state.getData(), (int) state.getSize());
    render (*fresh, 1);

    // The preset's name comes back, but its values are not applied over the edits.
    EXPECT_EQ (fresh->getCurrentProgram(), 5);
    EXPECT_EQ (displayedProgram (*fresh), "Gravity Bass");
    EXPECT_EQ (displayedValues (*fresh), edited);
}
