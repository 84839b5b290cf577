#pragma once

// What the tests of the parameter controls share: a processor whose parameters they bind, a
// recorder of the hints the controls report, and small helpers for mouse events and colours.

#include "editor/BasicLookAndFeel.h"
#include "editor/ParameterCombo.h"
#include "editor/ParameterSlider.h"
#include "editor/ParameterToggle.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include "ComponentImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace ParameterControlSupport
{
using ComponentImage::Theme;

struct HintCall
{
    juce::String title, text;
    ControlVisualType type;
    float value;
};

/** Counts the change gestures a host would see for one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

inline juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                                    juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                                    int clicks = 1, juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &component, &component, now, downPosition, now, clicks, false);
}

/** A processor whose parameters the controls bind, and the hints they report, in order. */
class ParameterControls : public ::testing::Test
{
protected:
    HintCallback recorder()
    {
        return [this] (const juce::String& title, const juce::String& text, ControlVisualType type, float value)
        {
            calls.push_back ({ title, text, type, value });
        };
    }

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }
    void setPlain (const char* id, float value) { Parameters::setParameterPlainValue (processor.apvts, id, value); }
    float plain (const char* id) { return Parameters::getParameterPlainValue (processor.apvts, id); }

    MoraventAudioProcessor processor;
    std::vector<HintCall> calls;
};

/** The master knob's editable text box: JUCE makes it a label child of the slider. */
inline juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

inline juce::Colour over (juce::Colour background, juce::uint32 argb)
{
    return background.overlaidWith (juce::Colour (argb));
}

inline const juce::Colour backdrop (0xff404850);
}
