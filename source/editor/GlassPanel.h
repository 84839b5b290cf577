#pragma once

#include "EditorPalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** True while the light ("Studio Light") theme is shown, false for the dark ("Plasma Dark") one.
    One flag for the whole process: the editor writes it from its own ID::uiTheme before each of its
    paint passes, and every custom paint of the editor's parts reads it. Message thread only. */
extern bool activeLightTheme;

/** The colour of a dark/light pair that the current theme shows. */
inline juce::Colour themeColour (juce::uint32 dark, juce::uint32 light) noexcept
{
    return juce::Colour (activeLightTheme ? light : dark);
}

/** A line drawn round a card, inside its edge. */
struct CardRim
{
    float inset;            // from the card's edge to the middle of the line
    float cornerRadius;
    float thickness;
    ThemedColour colour;
};

/** What sets one kind of card apart (the glass panel below, the visual lab's panel): its corners,
    how far its shadow drops, the stops of its body's diagonal gradient (from the top-left corner to
    the bottom-right one) and its two rims. */
struct CardStyle
{
    float cornerRadius;
    float shadowDrop;       // the shadow is the card's own shape moved this far down
    ThemedColour shadow;
    juce::Span<const EditorPalette::GradientStop> body;
    CardRim outerRim, innerRim;
};

/** Paints a card over `area`, in this order: shadow, body, outer rim, inner rim. Rims keep sizes at 0
    or more, so a tiny card draws no inverted outlines. Allocates nothing but the gradient's colour
    list, and leaves the context's colour set to the inner rim's. */
void drawCard (juce::Graphics& g, juce::Rectangle<float> area, const CardStyle& style, bool lightTheme);

/** The shadowed, gradient-filled rounded card under the section panels, the preset browser and the
    hint panel. Every caller passes its whole local bounds and a corner radius of 7; the shadow's
    bottom 3 points fall outside that area. Leaves the context's colour set to what it drew last. */
void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius);

/** The header's product word mark (the embedded image, or a typeset "Orbelune" when the image
    cannot be decoded) above the tag line "visual subtractive synth lab". No state, no mouse. */
class BrandTitleComponent : public juce::Component
{
public:
    BrandTitleComponent() = default;
    ~BrandTitleComponent() override;

    void paint (juce::Graphics& g) override;

    /** Draws the title into (0, 0, width, height) with the given word-mark image; an invalid image
        gives the typeset word mark. paint() passes the decoded embedded image. */
    static void drawTitle (juce::Graphics& g, int width, int height, const juce::Image& wordMark);

    /** Height of the word-mark strip at the top of a title of the given height; the tag line gets
        the rest. */
    static float stripHeight (float height) noexcept;

    /** The embedded word mark, decoded on first use and kept, valid or not, until the process ends. */
    static const juce::Image& decodedWordMark();

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrandTitleComponent)
};
