/*
 * Paints the editor's glass cards and the header's brand title. drawCard is the general painter:
 * it takes a CardStyle and a theme flag, and fills the shadow, the diagonal body gradient and two
 * rims in that order. drawGlassPanel builds the one glass style from EditorPalette colours and
 * reads the shared activeLightTheme flag, so the editor must write that flag before its paint
 * pass. BrandTitleComponent splits its height into a word-mark strip and a tag-line strip below
 * it, drawing the embedded image when it decodes and a typeset gradient fallback when it does not.
 */
#include "GlassPanel.h"

#include "EditorPalette.h"

#include <BinaryData.h>

// Starts as the dark theme until the editor writes it before its first paint.
bool activeLightTheme = false;

void drawCard (juce::Graphics& g, juce::Rectangle<float> area, const CardStyle& style, bool lightTheme)
{
    g.setColour (style.shadow.forTheme (lightTheme));
    // Drawn first, so the body covers all of it but the strip that shadowDrop pushes out below the
    // card.
    g.fillRoundedRectangle (area.translated (0.0f, style.shadowDrop), style.cornerRadius);

    juce::ColourGradient body;
    body.point1 = area.getTopLeft();
    body.point2 = area.getBottomRight();
    // Each stop's position is a 0-to-1 fraction along the diagonal from the top-left corner to the
    // bottom-right one.
    for (const auto& stop : style.body)
        body.addColour (stop.position, stop.colour.forTheme (lightTheme));
    g.setGradientFill (body);
    g.fillRoundedRectangle (area, style.cornerRadius);

    for (const auto& rim : { style.outerRim, style.innerRim })
    {
        g.setColour (rim.colour.forTheme (lightTheme));
        g.drawRoundedRectangle (area.reduced (rim.inset), rim.cornerRadius, rim.thickness);
    }
}

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    // The outer rim follows the card's own corner radius 0.5 points in; the inner rim sits 3
    // points in with a fixed radius of 5.
    const CardStyle glass { cornerRadius, 3.0f, { 0xaa000000, 0x2a4b5260 }, EditorPalette::glassBody,
                            { 0.5f, cornerRadius, 1.0f, EditorPalette::cardRim },
                            { 3.0f, 5.0f, 1.0f, { 0x7035455d, 0x9ec5ccd7 } } };
    drawCard (g, area, glass, activeLightTheme);
}

//==============================================================================
BrandTitleComponent::~BrandTitleComponent() = default;

float BrandTitleComponent::stripHeight (float height) noexcept
{
    // 62 % of the height, at least 44, never more than the whole height: h = 100 gives 62, h = 60
    // gives 44, h = 30 gives 30 and leaves the tag line nothing.
    return juce::jmin (height, juce::jmax (44.0f, 0.62f * height));
}

const juce::Image& BrandTitleComponent::decodedWordMark()
{
    // Decoded once per process whatever the outcome: a failed decode is not retried.
    static const juce::Image logo = juce::ImageFileFormat::loadFrom (BinaryData::orbelune_logo_png,
                                                                    (size_t) BinaryData::orbelune_logo_pngSize);
    return logo;
}

void BrandTitleComponent::paint (juce::Graphics& g)
{
    drawTitle (g, getWidth(), getHeight(), decodedWordMark());
}

void BrandTitleComponent::drawTitle (juce::Graphics& g, int width, int height, const juce::Image& wordMark)
{
    const auto w = (float) width;
    const auto h = (float) height;
    const auto strip = stripHeight (h);
    const auto W = juce::roundToInt (w);
    const auto Lr = juce::roundToInt (strip);
    // The tag line's height: whatever the strip leaves below it.
    const auto T = juce::roundToInt (h - strip);

    if (wordMark.isValid())
    {
        // Scales the image to the strip keeping its proportions, anchored left and centred
        // vertically.
        g.drawImage (wordMark, juce::Rectangle<int> (0, 0, width, (int) strip).toFloat(),
                     juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yMid, false);
    }
    else
    {
        // "Avenir Next" may be missing: JUCE then falls back to another typeface, still readable.
        g.setFont (juce::FontOptions ("Avenir Next", "Bold", 48.0f));
        // A dark or pale copy of the word, 2 points right and 3 down, shows as a shadow under the
        // gradient text.
        g.setColour (themeColour (0x99000000, 0x55ffffff));
        g.drawFittedText ("Orbelune", { 2, 3, W, Lr }, juce::Justification::centredLeft, 1);

        // The gradient runs from the strip's top-left to its bottom-right, with a third stop at
        // 0.45.
        juce::ColourGradient gradient (EditorPalette::accent.forTheme (activeLightTheme), 0.0f, 0.0f,
                                       themeColour (0xff7864ff, 0xffd8ff8a), w, strip, false);
        gradient.addColour (0.45, themeColour (0xffffffff, 0xff4b5360));
        g.setGradientFill (gradient);
        g.drawFittedText ("Orbelune", { 0, 0, W, Lr }, juce::Justification::centredLeft, 1);
    }

    g.setFont (juce::FontOptions (11.5f, juce::Font::bold));
    g.setColour (EditorPalette::tagLine.forTheme (activeLightTheme));
    g.drawFittedText ("visual subtractive synth lab", { 0, Lr, W, T }, juce::Justification::centredLeft, 1);
}
