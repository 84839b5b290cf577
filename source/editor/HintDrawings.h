#pragma once

#include "ControlVisualType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The hint panel's geometry and its small pictures (plots and keyboards), kept apart from the
    component so the key points can be computed and checked on their own. */
namespace HintDrawings
{
    enum class Picture
    {
        none,
        waveform,
        level,
        filter,
        envelope,
        lfo,
        octave,
        semitone
    };

    /** Which picture a hint shows: the plotted types always, a pitch hint only for "Octave" and
        "Semitone", everything else none. */
    Picture pictureFor (ControlVisualType type, const juce::String& title) noexcept;

    /** The caption under a picture; empty for none. */
    juce::String captionFor (Picture picture);

    /** Where everything goes in a panel of w by h points. */
    struct Layout
    {
        juce::Rectangle<int> content;   // C
        int pictureWidth = 0;           // pw, 0 without a picture
        int textWidth = 0;              // tw
        juce::Rectangle<int> picture;   // P, empty without a picture
        juce::Rectangle<int> plot;      // Q
        juce::Rectangle<int> keyboard;  // K
        juce::Rectangle<int> titleArea;
        juce::Rectangle<int> bodyArea;
        juce::Rectangle<int> captionArea;
    };

    Layout layoutFor (int width, int height, Picture picture) noexcept;

    //==============================================================================
    /** The oscillator and LFO wave shapes, signed, for x in 0..1. */
    enum class Wave { sine, triangle, saw, square };
    float waveSample (Wave wave, float x) noexcept;

    /** The oscillator wave a normalised "Waveform" value selects (sine, triangle, saw, square). */
    Wave oscillatorWaveFor (float value) noexcept;

    /** The filter picture's corner: the value limited to 0.04..0.96. */
    float filterCorner (float value) noexcept;
    /** The filter picture's level (0..1) at x for a corner c. */
    float filterLevel (float x, float corner) noexcept;

    /** The envelope picture's four corners as (fx, level). */
    std::array<juce::Point<float>, 4> envelopeCorners (float value) noexcept;

    struct LfoMotion
    {
        float cycles;
        float depth;
        Wave wave;
    };
    /** Cycles, depth and shape of the LFO picture for a control with the given label. */
    LfoMotion lfoMotionFor (const juce::String& title, float value) noexcept;

    /** The points of one curve, held in place: a paint builds one without allocating. */
    class CurvePoints
    {
    public:
        static constexpr size_t capacity = 96;

        void push_back (juce::Point<float> point) noexcept
        {
            jassert (count < capacity);
            if (count < capacity)
                points[count++] = point;
        }

        size_t size() const noexcept                                    { return count; }
        bool empty() const noexcept                                     { return count == 0; }
        const juce::Point<float>* begin() const noexcept                { return points.data(); }
        const juce::Point<float>* end() const noexcept                  { return points.data() + count; }
        const juce::Point<float>& front() const noexcept                { return points[0]; }
        const juce::Point<float>& back() const noexcept                 { return points[count - 1]; }
        const juce::Point<float>& operator[] (size_t index) const noexcept { return points[index]; }

    private:
        std::array<juce::Point<float>, capacity> points {};
        size_t count = 0;
    };

    /** The curve of a plotted picture in the plot area; empty for the level bar and the keyboards. */
    CurvePoints curvePoints (Picture picture, const juce::String& title, float value, juce::Rectangle<float> plot);

    /** The level picture's bar within the plot area, and the filled part of it. */
    juce::Rectangle<float> levelBar (juce::Rectangle<float> plot) noexcept;
    juce::Rectangle<float> levelFill (juce::Rectangle<float> plot, float value) noexcept;

    //==============================================================================
    /** The selected octave (0..4, offset −2..+2 after subtracting 2). */
    int selectedOctave (float value) noexcept;
    /** The selected semitone key (0..24, offset −12..+12 after subtracting 12). */
    int selectedSemitone (float value) noexcept;
    /** The x of the pink marker on the selected semitone key's centre. */
    int semitoneMarkerX (juce::Rectangle<int> keyboard, float value) noexcept;
    /** The x of the divider lines after keys 0, 12 and 24. */
    int semitoneDividerX (juce::Rectangle<int> keyboard, int key) noexcept;
    /** The halo around the selected octave's block. */
    juce::Rectangle<float> octaveHalo (juce::Rectangle<int> keyboard, float value) noexcept;
    /** "+n", "-n" or "0". */
    juce::String signedNumber (int number);

    //==============================================================================
    /** Draws the picture (grid, curve or bar, or keyboard) for the given layout; not the frame or caption. */
    void drawPicture (juce::Graphics& g, const Layout& layout, Picture picture, const juce::String& title, float value);
}
