#pragma once

#include "ControlVisualType.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The small vector drawings inside the parameter cards: the slider's mini visual and the choice
    control's icon. Colours follow `activeLightTheme` at each call. They build at most one path and a
    few rectangles per call and keep nothing between calls. */
namespace ControlDrawings
{
    /** The slider's mini visual for its visual type (and, for pitch, its label: "Octave" and
        "Semitone" draw a keyboard, any other label the fine-tune marker). `value` is the
        parameter's normalised value. Draws nothing when the area is 8 wide or less or 6 high or less. */
    void drawMiniVisual (juce::Graphics& g, juce::Rectangle<float> area, float value,
                         ControlVisualType type, const juce::String& label);

    /** The choice control's icon for its visual type and choice index. `parameterId` tells the LFO
        wave (ID::lfoWave, whose third choice is the square) from the other LFO choices. */
    void drawComboIcon (juce::Graphics& g, juce::Rectangle<float> area, ControlVisualType type,
                        const juce::String& parameterId, int choiceIndex);

    // The single drawings, for the two functions above and for tests.
    void drawLevelBar (juce::Graphics& g, juce::Rectangle<float> area, float value);
    void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, float value, int whiteKeys);

    /** What a keyboard card ("Octave" or "Semitone") draws below its text, as the cards beside it
        draw theirs, when its keys have no room behind its text: a one-row keyboard. "Semitone"
        shows one key per semitone step (25, from -12 to +12), "Octave" five octaves of seven white
        keys each, and the keys of the step the value is on are marked. Draws nothing in an area 8
        wide or less or 6 high or less, nor for any other label. */
    void drawKeyStrip (juce::Graphics& g, juce::Rectangle<float> area, float value, const juce::String& label);

    /** The one-row keyboard itself: `steps` settings of `keysPerStep` white keys each, separated by
        dark gaps (a pixel wider between steps), the keys of step round (value x (steps - 1))
        marked. Where the keys would stand less than 3 pixels apart, each step is one key. */
    void drawKeyRow (juce::Graphics& g, juce::Rectangle<float> area, float value, int steps, int keysPerStep);
    void drawFineTuneMarker (juce::Graphics& g, juce::Rectangle<float> area, float value);
    void drawFilterCurve (juce::Graphics& g, juce::Rectangle<float> area, float value);
    void drawEnvelopeShape (juce::Graphics& g, juce::Rectangle<float> area, float value);
    void drawLfoCycles (juce::Graphics& g, juce::Rectangle<float> area, float value);
    void drawSingleSine (juce::Graphics& g, juce::Rectangle<float> area, float value);

    /** Shape 0 sine, 1 triangle, 2 rising ramp, 3 square, anything else a flat line. */
    void drawWaveShape (juce::Graphics& g, juce::Rectangle<float> area, int shape);
    /** 0 the steep low-pass curve, 2 the rising high-pass line, anything else the falling line. */
    void drawFilterSlope (juce::Graphics& g, juce::Rectangle<float> area, int choiceIndex);
    /** First choice in green, every other in pink. */
    void drawChoicePill (juce::Graphics& g, juce::Rectangle<float> area, int choiceIndex);
}
