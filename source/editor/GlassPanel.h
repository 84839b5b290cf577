#pragma once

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
