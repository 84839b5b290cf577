#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** True while the light ("Studio Light") theme is shown, false for the dark ("Plasma Dark") one.
    One flag for the whole process: the editor writes it from its own "ui.theme" before each of its
    paint passes, and every custom paint of the editor's parts reads it. Message thread only. */
extern bool activeLightTheme;

/** The colour of a dark/light pair that the current theme shows. */
inline juce::Colour themeColour (juce::uint32 dark, juce::uint32 light) noexcept
{
    return juce::Colour (activeLightTheme ? light : dark);
}

/** The shadowed, gradient-filled rounded card under the section panels, the preset browser and the
    hint panel. Leaves the context's fill set to what it drew last. */
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);
