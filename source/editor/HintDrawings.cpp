/*
 * Works out and paints the picture of the hint panel for one control. pictureFor picks a Picture
 * from the control's visual type and title, layoutFor splits the panel into a text column and a
 * picture box, and drawPicture dispatches to the keyboard, level-bar or curve painter. The
 * geometry functions (curvePoints, levelBar, octaveHalo, the keyboard positions) only return
 * values, and the painters call them so that what is drawn and what is computed agree. Every
 * colour reads activeLightTheme at the moment it is asked for, so the theme must be set before
 * painting. Each picture reads its value as a fraction from 0 to 1, clamped or rounded where
 * noted.
 */
#include "HintDrawings.h"

#include "EditorPalette.h"
#include "GlassPanel.h"

#include <cmath>

namespace HintDrawings
{
namespace
{
    juce::Colour textColour()       { return EditorPalette::text.forTheme (activeLightTheme); }
    // A drawing colour for lines, not EditorPalette's mutedText; the two light values differ.
    juce::Colour mutedColour()      { return themeColour (0xff91a7c2, 0xff8b928f); }
    juce::Colour accentColour()     { return EditorPalette::accent.forTheme (activeLightTheme); }
    // The envelope curve's colour; the highlight text colour in EditorPalette is a separate value.
    juce::Colour highlightColour()  { return themeColour (0xff5dffb7, 0xff8a7cff); }
    juce::Colour pinkColour()       { return EditorPalette::markerPink.forTheme (activeLightTheme); }

    // Replaces the colour's alpha outright with the byte given.
    juce::Colour withAlpha (juce::Colour colour, juce::uint8 alpha)
    {
        return colour.withAlpha (alpha);
    }

    juce::uint8 themeAlpha (juce::uint8 dark, juce::uint8 light)
    {
        return activeLightTheme ? light : dark;
    }

    juce::Rectangle<int> roundedToInt (juce::Rectangle<float> area)
    {
        return { juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                 juce::roundToInt (area.getWidth()), juce::roundToInt (area.getHeight()) };
    }

    // The label strip is 12 points high, or the whole keyboard when that is shorter.
    float labelHeight (juce::Rectangle<int> keyboard)
    {
        return (float) juce::jmin (keyboard.getHeight(), 12);
    }

    void drawWhiteKey (juce::Graphics& g, juce::Rectangle<float> key, bool selected)
    {
        using namespace EditorPalette;
        const auto top = (selected ? selectedWhiteKeyTop : whiteKeyTop).forTheme (activeLightTheme);
        const auto bottom = (selected ? selectedWhiteKeyBottom : whiteKeyBottom).forTheme (activeLightTheme);

        g.setGradientFill (juce::ColourGradient (top, key.getX(), key.getY(), bottom, key.getX(), key.getBottom(), false));
        g.fillRoundedRectangle (key, 3.0f);

        g.setColour (selected ? juce::Colour (0xff57f6ff) : themeColour (0x552fc7ff, 0x668a96a6));
        g.drawRoundedRectangle (key, 3.0f, selected ? 1.2f : 0.8f);
    }

    juce::Colour blackKeyColour (bool selected)
    {
        return (selected ? EditorPalette::selectedBlackKey : EditorPalette::blackKey).forTheme (activeLightTheme);
    }

    void drawKeyLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour)
    {
        g.setColour (colour);
        g.setFont (juce::FontOptions (9.0f, juce::Font::bold));
        g.drawFittedText (text, roundedToInt (area), juce::Justification::centred, 1);
    }

    // Five octave blocks labelled -2 to +2, each one fifth of the width less a 5-point gap and
    // split into 7 white keys. A width of 250 gives blocks every 50 points, 45 wide, with white
    // keys about 6.43 apart.
    void drawOctaveKeyboard (juce::Graphics& g, juce::Rectangle<int> keyboard, float value)
    {
        const auto selectedIndex = selectedOctave (value);
        const auto kx = (float) keyboard.getX();
        const auto keyTop = (float) keyboard.getY();
        const auto kh = (float) keyboard.getHeight();
        const auto lh = labelHeight (keyboard);
        const auto octaveWidth = (float) keyboard.getWidth() / 5.0f;
        const auto block = juce::jmax (0.0f, octaveWidth - 5.0f);
        const auto whitePitch = block / 7.0f;

        for (int i = 0; i < 5; ++i)
        {
            const auto x = kx + (float) i * octaveWidth + 1.0f;
            const auto selected = i == selectedIndex;

            // The halo goes down before the keys, so it shows only in their gaps; octaveHalo
            // computes the same block start as x below.
            if (selected)
            {
                g.setColour (EditorPalette::selectedOctaveHalo.forTheme (activeLightTheme));
                g.fillRoundedRectangle (octaveHalo (keyboard, value), 5.0f);
            }

            for (int j = 0; j < 7; ++j)
                drawWhiteKey (g, { x + (float) j * whitePitch + 0.35f, keyTop, juce::jmax (0.0f, whitePitch - 1.9f), kh },
                              selected);

            // Each black key is centred on the line between white keys j - 1 and j, which gives
            // the usual group of two and then three.
            for (int j : { 1, 2, 4, 5, 6 })
            {
                const auto blackKey = juce::Rectangle<float> (0.56f * whitePitch, 0.58f * kh)
                                          .withCentre ({ x + (float) j * whitePitch, keyTop + 0.3f * kh });
                g.setColour (blackKeyColour (selected));
                g.fillRoundedRectangle (blackKey, 2.4f);
                g.setColour (withAlpha (accentColour(), selected ? (juce::uint8) 0xa8 : themeAlpha (0x6b, 0x47)));
                g.drawRoundedRectangle (blackKey, 2.4f, 0.8f);
            }

            // The label sits in the block's bottom strip: index 0 reads "-2" and index 4 reads
            // "+2".
            drawKeyLabel (g, signedNumber (i - 2), { x, keyTop + kh - lh, block, lh },
                          (selected ? EditorPalette::selectedKeyLabel : EditorPalette::keyLabel).forTheme (activeLightTheme));
        }
    }

    // The black positions of a twelve-key octave counted from C; the keyboard below repeats this
    // pattern across its 25 keys.
    bool isBlackSemitoneKey (int key) noexcept
    {
        switch (key % 12)
        {
            case 1: case 3: case 6: case 8: case 10: return true;
            default: return false;
        }
    }

    // Twenty-five keys of equal width span -12 to +12 semitones; black keys are simply shorter, at
    // 62 % of the height, and never overlap white ones.
    void drawSemitoneKeyboard (juce::Graphics& g, juce::Rectangle<int> keyboard, float value)
    {
        const auto selectedKey = selectedSemitone (value);
        const auto kx = (float) keyboard.getX();
        const auto keyTop = (float) keyboard.getY();
        const auto kh = (float) keyboard.getHeight();
        const auto lh = labelHeight (keyboard);
        const auto keyPitch = (float) keyboard.getWidth() / 25.0f;
        const auto keyWidth = juce::jmax (0.0f, keyPitch - 1.4f);

        for (int i = 0; i < 25; ++i)
        {
            const auto x = kx + (float) i * keyPitch + 0.2f;
            const auto black = isBlackSemitoneKey (i);
            const auto key = black ? juce::Rectangle<float> (x, keyTop + 0.02f * kh, keyWidth, juce::jmax (0.0f, 0.62f * kh))
                                   : juce::Rectangle<float> (x, keyTop, keyWidth, kh);

            // The glow is drawn before the key, 1.5 points wider on each side, so it rims the key
            // rather than covering it.
            if (i == selectedKey)
            {
                g.setColour (withAlpha (accentColour(), themeAlpha (0xb2, 0x8a)));
                g.fillRoundedRectangle (key.expanded (1.5f), 3.0f);
            }

            if (black)
            {
                // Edged as the octave picture's black keys are: the dark theme's fill alone is
                // nearly the picture box's own colour.
                g.setColour (blackKeyColour (i == selectedKey));
                g.fillRoundedRectangle (key, 2.0f);
                g.setColour (withAlpha (accentColour(), i == selectedKey ? (juce::uint8) 0xa8 : themeAlpha (0x6b, 0x47)));
                g.drawRoundedRectangle (key, 2.0f, 0.8f);
            }
            else
            {
                drawWhiteKey (g, key, i == selectedKey);
            }

            // Dividers at both ends and in the middle, with the middle one in the marker colour; a
            // zero-height keyboard skips them.
            if ((i == 0 || i == 12 || i == 24) && kh > 0.0f)
            {
                g.setColour (i == 12 ? pinkColour() : withAlpha (mutedColour(), 0x8c));
                g.drawVerticalLine (semitoneDividerX (keyboard, i), keyTop, keyTop + kh);
            }
        }

        if (kh > 0.0f)
        {
            g.setColour (pinkColour());
            // The marker stands at the centre of the selected key, so it moves in whole-key steps
            // and not smoothly.
            g.drawVerticalLine (semitoneMarkerX (keyboard, value), keyTop, keyTop + kh);
        }

        // The label stands over the middle key, in the selected keys' label colour when that key
        // is the one selected.
        g.setColour (selectedKey == 12 ? EditorPalette::selectedKeyLabel.forTheme (activeLightTheme) : textColour());
        g.setFont (juce::FontOptions (9.0f, juce::Font::bold));
        // Shows the selected offset: a value of 0.75 gives key 18, drawn as "+6".
        g.drawFittedText (signedNumber (selectedKey - 12),
                          roundedToInt ({ kx, keyTop + kh - lh, (float) keyboard.getWidth(), lh }),
                          juce::Justification::centred, 1);
    }

    // Three lines, at a quarter, a half and three quarters of the plot's height; an empty plot
    // draws none.
    void drawGrid (juce::Graphics& g, juce::Rectangle<int> plot)
    {
        if (plot.getWidth() <= 0)
            return;

        g.setColour (themeColour (0x1857f6ff, 0x224f6174));

        for (int j = 1; j <= 3; ++j)
            g.drawHorizontalLine (juce::roundToInt ((float) plot.getY() + (float) plot.getHeight() * (float) j / 4.0f),
                                  (float) plot.getX(), (float) plot.getRight());
    }

    // The pale track first, then the stronger fill from its left edge, then the outline over both.
    void drawLevelBar (juce::Graphics& g, juce::Rectangle<float> plot, float value)
    {
        const auto bar = levelBar (plot);

        g.setColour (themeColour (0x385dffb7, 0x298a7cff));
        g.fillRoundedRectangle (bar, 6.0f);
        g.setColour (themeColour (0xc75dffb7, 0x9e8a7cff));
        g.fillRoundedRectangle (levelFill (plot, value), 6.0f);
        g.setColour (withAlpha (accentColour(), 0x59));
        g.drawRoundedRectangle (bar, 6.0f, 1.0f);
    }

    void drawCurve (juce::Graphics& g, const CurvePoints& points, Picture picture)
    {
        if (points.empty())
            return;

        juce::Path path;
        // Room for each point's line-to plus the opening move, so building the path does not grow
        // it.
        path.preallocateSpace ((int) points.size() * 3 + 1);
        path.startNewSubPath (points.front());

        for (size_t i = 1; i < points.size(); ++i)
            path.lineTo (points[i]);

        g.setColour (withAlpha (accentColour(), themeAlpha (0x52, 0x33)));
        // A wide translucent stroke under the 2-point line, which makes the glow that layoutFor
        // keeps clear of the caption.
        g.strokePath (path, juce::PathStrokeType (7.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

        g.setColour (picture == Picture::envelope ? highlightColour() : accentColour());
        g.strokePath (path, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }
}

//==============================================================================
Picture pictureFor (ControlVisualType type, const juce::String& title) noexcept
{
    switch (type)
    {
        case ControlVisualType::waveform:   return Picture::waveform;
        case ControlVisualType::level:      return Picture::level;
        case ControlVisualType::filter:     return Picture::filter;
        case ControlVisualType::envelope:   return Picture::envelope;
        case ControlVisualType::lfo:        return Picture::lfo;
        // A pitch control gets a keyboard only when its title is "Octave" or "Semitone"; any other
        // pitch title gets no picture.
        case ControlVisualType::pitch:
            if (title == "Octave")   return Picture::octave;
            if (title == "Semitone") return Picture::semitone;
            return Picture::none;
        case ControlVisualType::general:
        case ControlVisualType::mode:
        default:                            return Picture::none;
    }
}

juce::String captionFor (Picture picture)
{
    switch (picture)
    {
        case Picture::waveform: return "wave shape";
        case Picture::level:    return "signal amount";
        case Picture::filter:   return "filter response";
        case Picture::envelope: return "envelope shape";
        case Picture::lfo:      return "modulation motion";
        case Picture::octave:   return "wide pitch shift";
        case Picture::semitone: return "semitone steps";
        case Picture::none:
        default:                return {};
    }
}

// Margins are 16 points at the sides and 8 above and below. The picture is 300 wide below a width
// of 600, otherwise half the width up to 540, and never wider than the content. At 800 by 200 the
// text column is 368 wide and the picture box is (394, 12, 380, 176), with its caption from y 173.
// That leaves the plot (406, 18, 356, 150) ending 5 points above the caption and the keyboard
// (402, 18, 364, 153) ending 2 points above it.
Layout layoutFor (int width, int height, Picture picture) noexcept
{
    Layout layout;
    const auto contentWidth = juce::jmax (0, width - 32);
    const auto contentHeight = juce::jmax (0, height - 16);
    layout.content = { 16, 8, contentWidth, contentHeight };
    layout.textWidth = contentWidth;

    if (picture != Picture::none)
    {
        layout.pictureWidth = juce::jmin (width >= 600 ? juce::jmin (width / 2, 540) : 300, contentWidth);
        layout.textWidth = contentWidth - layout.pictureWidth;
        layout.picture = { 16 + layout.textWidth + 10, 12,
                           juce::jmax (0, layout.pictureWidth - 20), juce::jmax (0, contentHeight - 8) };
        layout.captionArea = layout.picture.withTop (layout.picture.getBottom() - juce::jmin (layout.picture.getHeight(), 15));

        // The picture ends above its caption: the plot stays clear of it by more than the curve's
        // glow (3.5 points), the keyboard by more than the selected octave's halo (1.5 points).
        const auto above = layout.picture.withBottom (layout.captionArea.getY());
        layout.plot = { above.getX() + 12, above.getY() + 6,
                        juce::jmax (0, above.getWidth() - 24), juce::jmax (0, above.getHeight() - 11) };
        layout.keyboard = { above.getX() + 8, above.getY() + 6,
                            juce::jmax (0, above.getWidth() - 16), juce::jmax (0, above.getHeight() - 8) };
    }

    // The title takes up to 20 points and the body takes the rest of the text column.
    const auto titleHeight = juce::jmin (contentHeight, 20);
    layout.titleArea = { 16, 8, layout.textWidth, titleHeight };
    layout.bodyArea = { 16, 8 + titleHeight, layout.textWidth, contentHeight - titleHeight };
    return layout;
}

//==============================================================================
float waveSample (Wave wave, float x) noexcept
{
    switch (wave)
    {
        // x is one cycle's phase from 0 up to 1. The triangle is -1 at both ends and +1 at 0.5,
        // the saw rises from -1, and the square is high for the first half.
        case Wave::triangle: return 1.0f - 4.0f * std::abs (x - 0.5f);
        case Wave::saw:      return 2.0f * x - 1.0f;
        case Wave::square:   return x < 0.5f ? 1.0f : -1.0f;
        case Wave::sine:
        default:             return std::sin (juce::MathConstants<float>::twoPi * x);
    }
}

Wave oscillatorWaveFor (float value) noexcept
{
    // Four choices at 0, 1/3, 2/3 and 1: a value of 0.4 gives 1.2, which rounds to 1 and picks
    // triangle.
    switch (juce::roundToInt (3.0f * value))
    {
        case 1:  return Wave::triangle;
        case 2:  return Wave::saw;
        case 3:  return Wave::square;
        default: return Wave::sine;
    }
}

float filterCorner (float value) noexcept
{
    // Keeps the corner off the plot's edges, so the slope and the peak always show.
    return juce::jlimit (0.04f, 0.96f, value);
}

float filterLevel (float x, float corner) noexcept
{
    const auto d = x - corner;
    // A logistic step that falls through 0.5 at the corner, plus a bump of 0.22 centred there: at
    // the corner itself the level is 0.72. The sum is clamped, so the bump never lifts the flat
    // part above the top.
    const auto level = 1.0f / (1.0f + std::exp (15.0f * d)) + 0.22f * std::exp (-(13.0f * d) * (13.0f * d));
    return juce::jlimit (0.0f, 1.0f, level);
}

std::array<juce::Point<float>, 4> envelopeCorners (float value) noexcept
{
    // As the value grows, the peak moves right from 0.1 to 0.28, the decay point rises from 0.25
    // to 0.8 and the end level equals the value.
    return { juce::Point<float> (0.0f, 0.0f),
             juce::Point<float> (0.1f + 0.18f * value, 1.0f),
             juce::Point<float> (0.55f, 0.25f + 0.55f * value),
             juce::Point<float> (1.0f, value) };
}

LfoMotion lfoMotionFor (const juce::String& title, float value) noexcept
{
    // Defaults for every LFO picture; only the control whose title matches changes its own field.
    LfoMotion motion { 2.0f, 0.78f, Wave::sine };

    // From 1 cycle at 0 up to 6 at 1.
    if (title == "Rate")
        motion.cycles = 1.0f + 5.0f * value;

    // At least 0.12, so a zero amount still shows a faint wave.
    if (title == "Amount")
        motion.depth = juce::jmax (value, 0.12f);

    if (title == "Wave")
    {
        // The three choices of the LFO wave parameter, in their order.
        switch (juce::roundToInt (2.0f * value))
        {
            case 1:  motion.wave = Wave::triangle; break;
            case 2:  motion.wave = Wave::square; break;
            default: motion.wave = Wave::sine; break;
        }
    }

    return motion;
}

CurvePoints curvePoints (Picture picture, const juce::String& title, float value, juce::Rectangle<float> plot)
{
    CurvePoints points;

    const auto atLevel = [plot] (float fx, float level)
    {
        // Level 0 is the plot's bottom and 1 its top.
        return juce::Point<float> (plot.getX() + fx * plot.getWidth(), plot.getBottom() - level * plot.getHeight());
    };

    const auto atSample = [plot] (float fx, float sample, float k)
    {
        // A sample of 0 sits on the centre line; k scales the swing, so 0.38 keeps ±1 within the
        // middle 76 % of the height.
        return juce::Point<float> (plot.getX() + fx * plot.getWidth(),
                                   plot.getY() + plot.getHeight() / 2.0f - k * plot.getHeight() * sample);
    };

    switch (picture)
    {
        case Picture::waveform:
        {
            const auto wave = oscillatorWaveFor (value);
            // Ninety-six points from x = 0 to x = 1 inclusive, dividing by 95.
            for (int i = 0; i < 96; ++i)
            {
                const auto x = (float) i / 95.0f;
                points.push_back (atSample (x, waveSample (wave, x), 0.38f));
            }
            break;
        }

        case Picture::filter:
        {
            const auto corner = filterCorner (value);
            for (int i = 0; i < 80; ++i)
            {
                const auto x = (float) i / 79.0f;
                points.push_back (atLevel (x, filterLevel (x, corner)));
            }
            break;
        }

        case Picture::envelope:
            for (auto corner : envelopeCorners (value))
                points.push_back (atLevel (corner.x, corner.y));
            break;

        case Picture::lfo:
        {
            const auto motion = lfoMotionFor (title, value);
            for (int i = 0; i < 96; ++i)
            {
                const auto x = (float) i / 95.0f;
                const auto phase = motion.cycles * x;
                // The phase is wrapped into 0 to 1, so waveSample sees each cycle the same way;
                // the depth shrinks the swing.
                points.push_back (atSample (x, motion.depth * waveSample (motion.wave, phase - std::floor (phase)), 0.42f));
            }
            break;
        }

        // These pictures are not curves and return no points, and drawCurve draws nothing for an
        // empty list.
        case Picture::none:
        case Picture::level:
        case Picture::octave:
        case Picture::semitone:
        default:
            break;
    }

    return points;
}

juce::Rectangle<float> levelBar (juce::Rectangle<float> plot) noexcept
{
    // A band 42 % of the plot's height, centred vertically, across its full width.
    const auto barHeight = juce::jmax (0.0f, 0.42f * plot.getHeight());
    return { plot.getX(), plot.getCentreY() - barHeight / 2.0f, plot.getWidth(), barHeight };
}

juce::Rectangle<float> levelFill (juce::Rectangle<float> plot, float value) noexcept
{
    // Left-aligned and proportional to the value; a negative value gives an empty fill.
    return levelBar (plot).withWidth (juce::jmax (0.0f, plot.getWidth() * value));
}

//==============================================================================
int selectedOctave (float value) noexcept
{
    // A value of 0.5 gives index 2, which is labelled "0".
    return juce::jlimit (0, 4, juce::roundToInt (4.0f * value));
}

int selectedSemitone (float value) noexcept
{
    return juce::jlimit (0, 24, juce::roundToInt (24.0f * value));
}

int semitoneMarkerX (juce::Rectangle<int> keyboard, float value) noexcept
{
    const auto keyPitch = (float) keyboard.getWidth() / 25.0f;
    // The extra half key puts the marker on the key's centre and not on its left edge.
    return juce::roundToInt ((float) keyboard.getX() + ((float) selectedSemitone (value) + 0.5f) * keyPitch);
}

int semitoneDividerX (juce::Rectangle<int> keyboard, int key) noexcept
{
    const auto keyPitch = (float) keyboard.getWidth() / 25.0f;
    // The 0.2 matches the key offset in drawSemitoneKeyboard, so a divider lands on that key's
    // left edge.
    return juce::roundToInt ((float) keyboard.getX() + (float) key * keyPitch + 0.2f);
}

juce::Rectangle<float> octaveHalo (juce::Rectangle<int> keyboard, float value) noexcept
{
    const auto octaveWidth = (float) keyboard.getWidth() / 5.0f;
    const auto block = juce::jmax (0.0f, octaveWidth - 5.0f);
    const auto x = (float) keyboard.getX() + (float) selectedOctave (value) * octaveWidth + 1.0f;
    // The halo reaches 1.5 points past the octave block on every side, starting from the same x
    // that drawOctaveKeyboard uses.
    return { x - 1.5f, (float) keyboard.getY() - 1.5f, block + 3.0f, (float) keyboard.getHeight() + 3.0f };
}

juce::String signedNumber (int number)
{
    // Only positive numbers gain a "+"; zero stays "0" and negatives keep their own sign.
    return number > 0 ? "+" + juce::String (number) : juce::String (number);
}

//==============================================================================
void drawPicture (juce::Graphics& g, const Layout& layout, Picture picture, const juce::String& title, float value)
{
    // The keyboards use layout.keyboard and every other picture uses layout.plot; Picture::none
    // draws nothing.
    switch (picture)
    {
        case Picture::octave:
            drawOctaveKeyboard (g, layout.keyboard, value);
            return;

        case Picture::semitone:
            drawSemitoneKeyboard (g, layout.keyboard, value);
            return;

        case Picture::level:
            drawGrid (g, layout.plot);
            drawLevelBar (g, layout.plot.toFloat(), value);
            return;

        case Picture::waveform:
        case Picture::filter:
        case Picture::envelope:
        case Picture::lfo:
            drawGrid (g, layout.plot);
            drawCurve (g, curvePoints (picture, title, value, layout.plot.toFloat()), picture);
            return;

        case Picture::none:
        default:
            return;
    }
}
}
