/*
 * Draws the small vector visuals inside the parameter cards. drawMiniVisual and drawComboIcon
 * choose one of the single drawings by the control's visual type, and for pitch or LFO controls by
 * its label or parameter id. Every drawing picks its colours from activeLightTheme at the moment
 * it is called. Curves go through strokeCurve, which samples a lambda at evenly spaced positions
 * and strokes the resulting polyline. Keyboards are built from rounded rectangles or pixel-aligned
 * ones. Apart from the static stroke type, nothing is kept from one call to the next.
 */
#include "ControlDrawings.h"

#include "EditorPalette.h"
#include "GlassPanel.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace
{
constexpr float twoPi = juce::MathConstants<float>::twoPi;

// Built once, on first use, and shared by every curve and by the envelope drawing.
const juce::PathStrokeType& sharedStroke()
{
    static const juce::PathStrokeType stroke (1.3f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    return stroke;
}

/** Strokes the polyline through pointAt (t) for t = i / (points - 1), i = 0 .. points - 1. */
template <typename PointAt>
void strokeCurve (juce::Graphics& g, int points, PointAt&& pointAt)
{
    juce::Path path;
    path.preallocateSpace (3 * points + 3);

    for (int i = 0; i < points; ++i)
    {
        // t runs from exactly 0 at the first point to exactly 1 at the last, so each curve spans
        // the full width of its area.
        const auto t = (float) i / (float) (points - 1);
        const auto p = pointAt (t);

        // The first sample starts the path; each later sample joins the previous one with a
        // straight line.
        if (i == 0)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
    }

    g.strokePath (path, sharedStroke());
}

void useVisualStrokeColour (juce::Graphics& g)
{
    g.setColour (themeColour (0xd12fc7ff, 0xd132b9ff));
}

void useIconStrokeColour (juce::Graphics& g)
{
    g.setColour (themeColour (0xdb2fc7ff, 0xdb32b9ff));
}

/** The boundaries between white keys that carry a black key: the piano's groups of two and three. */
constexpr int blackKeyBoundaries[] { 1, 2, 4, 5, 6, 8, 9, 11, 12, 13 };
} // namespace

namespace ControlDrawings
{
void drawMiniVisual (juce::Graphics& g, juce::Rectangle<float> area, float value,
                     ControlVisualType type, const juce::String& label)
{
    // Areas this small get no drawing at all.
    if (area.getWidth() <= 8.0f || area.getHeight() <= 6.0f)
        return;

    switch (type)
    {
        case ControlVisualType::level:    drawLevelBar (g, area, value); break;
        case ControlVisualType::filter:   drawFilterCurve (g, area, value); break;
        case ControlVisualType::envelope: drawEnvelopeShape (g, area, value); break;
        case ControlVisualType::lfo:      drawLfoCycles (g, area, value); break;

        case ControlVisualType::pitch:
            // Pitch controls are told apart by label: "Octave" draws 10 white keys, "Semitone" 14,
            // and any other label the fine-tune marker.
            if (label == "Octave")
                drawKeyboard (g, area, value, 10);
            else if (label == "Semitone")
                drawKeyboard (g, area, value, 14);
            else
                drawFineTuneMarker (g, area, value);
            break;

        case ControlVisualType::general:
        case ControlVisualType::waveform:
        case ControlVisualType::mode:
        default:
            // General, waveform and mode controls share a single sine whose height follows the
            // value.
            drawSingleSine (g, area, value);
            break;
    }
}

void drawComboIcon (juce::Graphics& g, juce::Rectangle<float> area, ControlVisualType type,
                    const juce::String& parameterId, int choiceIndex)
{
    switch (type)
    {
        case ControlVisualType::waveform:
            drawWaveShape (g, area, choiceIndex);
            break;

        case ControlVisualType::lfo:
            if (parameterId == ID::lfoWave)
            {
                // Sine, Triangle, Square: the square is the fourth oscillator shape.
                drawWaveShape (g, area, choiceIndex == 2 ? 3 : (choiceIndex == 0 || choiceIndex == 1 ? choiceIndex : -1));
            }
            else
            {
                // The note values: "1 bar" sine, "1/2" triangle, "1/4" ramp, "1/8" square, shorter ones flat.
                drawWaveShape (g, area, choiceIndex);
            }
            break;

        case ControlVisualType::filter:
            drawFilterSlope (g, area, choiceIndex);
            break;

        case ControlVisualType::general:
        case ControlVisualType::level:
        case ControlVisualType::pitch:
        case ControlVisualType::envelope:
        case ControlVisualType::mode:
        default:
            drawChoicePill (g, area, choiceIndex);
            break;
    }
}

// A track over the whole area, then a fill whose width is value x width. A negative value leaves
// no fill.
void drawLevelBar (juce::Graphics& g, juce::Rectangle<float> area, float value)
{
    g.setColour (themeColour (0x385dffb7, 0x2e8a7cff));
    g.fillRoundedRectangle (area, 2.0f);

    g.setColour (themeColour (0xd15dffb7, 0xb88a7cff));
    g.fillRoundedRectangle (area.withWidth (juce::jmax (0.0f, value * area.getWidth())), 2.0f);
}

// With whiteKeys = 10 only boundaries below 10 qualify: 1, 2, 4, 5, 6, 8 and 9, seven black keys.
// With 14 keys all ten boundaries get one. For example, 100 pixels and 10 keys give keys 10 wide,
// with black keys 5.2 wide centred on their boundaries.
void drawKeyboard (juce::Graphics& g, juce::Rectangle<float> area, float value, int whiteKeys)
{
    const auto x = area.getX();
    const auto w = area.getWidth();
    const auto top = area.getY() + 1.0f;
    const auto kh = juce::jmax (0.0f, area.getHeight() - 2.0f);
    const auto kw = w / (float) whiteKeys;
    const juce::Rectangle<float> keys (x, top, w, kh);

    g.setColour (EditorPalette::miniKeyBed.forTheme (activeLightTheme));
    g.fillRoundedRectangle (keys, 2.0f);

    const auto blackWidth = 0.52f * kw;
    const auto blackHeight = 0.56f * kh;
    // The keys are drawn twice: once in their plain colours, and once more in the marked colours,
    // clipped to the highlight.
    const auto drawKeys = [&] (const ThemedColour& white, const ThemedColour& black)
    {
        g.setColour (white.forTheme (activeLightTheme));
        for (int i = 0; i < whiteKeys; ++i)
            g.fillRoundedRectangle (x + (float) i * kw + 0.5f, top, juce::jmax (0.0f, kw - 2.0f), kh, 1.5f);

        g.setColour (black.forTheme (activeLightTheme));
        for (auto boundary : blackKeyBoundaries)
            if (boundary < whiteKeys)
                g.fillRoundedRectangle (x + (float) boundary * kw - 0.5f * blackWidth, top + 0.3f * kh - 0.28f * kh,
                                        blackWidth, blackHeight, 1.2f);
    };

    drawKeys (EditorPalette::miniWhiteKey, EditorPalette::miniBlackKey);

    // The marker position is clamped to the keyboard, even for values outside 0..1.
    const auto px = x + juce::jlimit (0.0f, 1.0f, value) * w;

    const auto highlightWidth = 0.88f * kw;
    // The highlight is 0.88 of a key wide and centred on the marker. It is cut to the keyboard, so
    // it does not spill past either end.
    const auto highlight = juce::Rectangle<float> (px - 0.5f * highlightWidth, top, highlightWidth, kh).getIntersection (keys);
    juce::Path highlightShape;
    highlightShape.addRoundedRectangle (highlight, 2.0f);
    g.setColour (EditorPalette::miniKeyHighlight.forTheme (activeLightTheme));
    g.fillPath (highlightShape);

    {
        // A tint over the keys reads in the dark theme but all but vanishes on the light theme's
        // white keys, and no one tint reads on both a key and its black neighbour: the keys under
        // the highlight are drawn again in colours of their own, white and black apart, each 3:1 or
        // more from the plain keys of its kind in both themes.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (highlightShape);
        drawKeys (EditorPalette::keyStripMarkedKey, EditorPalette::miniMarkedBlackKey);
    }

    // With no key height there is no line to draw.
    if (kh > 0.0f)
    {
        g.setColour (EditorPalette::markerPink.forTheme (activeLightTheme));
        g.drawVerticalLine (juce::roundToInt (px), top, top + kh);
    }
}

void drawKeyStrip (juce::Graphics& g, juce::Rectangle<float> area, float value, const juce::String& label)
{
    if (area.getWidth() <= 8.0f || area.getHeight() <= 6.0f)
        return;

    // The ranges of the two parameters: -2 to +2 octaves, -12 to +12 semitones.
    if (label == "Octave")
        drawKeyRow (g, area, value, 5, 7);
    else if (label == "Semitone")
        drawKeyRow (g, area, value, 25, 1);
}

void drawKeyRow (juce::Graphics& g, juce::Rectangle<float> area, float value, int steps, int keysPerStep)
{
    // With no steps or no keys per step there is nothing to lay out.
    if (steps < 1 || keysPerStep < 1)
        return;

    // The bed shows 1 pixel around the keys and between them: those are the dark gaps that make a
    // row of keys of it, at any height the strip gets.
    g.setColour (EditorPalette::keyStripGap.forTheme (activeLightTheme));
    g.fillRoundedRectangle (area, 2.0f);

    // The inner area is 1 pixel in on every side, so the bed shows as a rim around the keys.
    const auto inner = area.reduced (1.0f);
    const auto top = juce::roundToInt (inner.getY());
    const auto height = juce::roundToInt (inner.getBottom()) - top;

    // For example, "Octave" has 35 keys; in 90 pixels that is about 2.6 pixels a key, so each
    // octave becomes one wide key.
    if (inner.getWidth() / (float) (steps * keysPerStep) < 3.0f)
        keysPerStep = 1;

    // Steps of several keys (the octaves) are told apart by a gap 1 pixel wider.
    const auto stepGap = keysPerStep > 1 ? 1 : 0;
    const auto keys = steps * keysPerStep;
    // The step gaps come out of the width first. For example, 200 pixels and 5 steps of 7 keys:
    // (200 - 4) / 35 = 5.6 pixels a key.
    const auto keyWidth = (inner.getWidth() - (float) (stepGap * (steps - 1))) / (float) keys;
    // The marked step is the value rounded to a whole step. With 25 steps a value of 0.5 marks
    // step 12, the middle key; with 5 steps it marks step 2.
    const auto marked = juce::roundToInt (juce::jlimit (0.0f, 1.0f, value) * (float) (steps - 1));
    // Key edges are rounded to whole pixels, so neighbouring keys meet on the same pixel column.
    const auto edge = [&] (int key) { return juce::roundToInt (inner.getX() + (float) key * keyWidth); };

    // Whole pixels, so every gap is one crisp dark line rather than a blur that comes and goes.
    for (int key = 0; key < keys; ++key)
    {
        // Each completed step pushes the keys after it one pixel further right.
        const auto shift = stepGap * (key / keysPerStep);
        const auto left = edge (key) + shift;
        // Each key stops 1 pixel short of the next one, leaving a 1-pixel gap inside a step and a
        // 2-pixel gap across steps. The last key runs to the inner right edge. jmax keeps every
        // key at least 1 pixel wide.
        const auto right = key + 1 < keys ? edge (key + 1) + shift - 1 : juce::roundToInt (inner.getRight());
        const auto colour = key / keysPerStep == marked ? EditorPalette::keyStripMarkedKey : EditorPalette::keyStripKey;
        g.setColour (colour.forTheme (activeLightTheme));
        g.fillRect (left, top, juce::jmax (1, right - left), height);
    }
}

void drawFineTuneMarker (juce::Graphics& g, juce::Rectangle<float> area, float value)
{
    g.setColour (themeColour (0x55ffffff, 0x442d3340));
    g.drawHorizontalLine (juce::roundToInt (area.getCentreY()), area.getX(), area.getRight());

    g.setColour (EditorPalette::markerPink.forTheme (activeLightTheme));
    // The marker is not clamped: the value is taken to lie within 0..1.
    g.drawVerticalLine (juce::roundToInt (area.getX() + value * area.getWidth()), area.getY(), area.getBottom());
}

// The curve falls off smoothly around t = value and has a narrow bump just at value. At t = value
// the response is 0.5 + 0.24 = 0.74; far below value it nears 1, far above it nears 0.
void drawFilterCurve (juce::Graphics& g, juce::Rectangle<float> area, float value)
{
    useVisualStrokeColour (g);
    strokeCurve (g, 40, [&] (float t)
    {
        const auto d = t - value;
        const auto bump = 10.0f * d;
        const auto r = juce::jlimit (0.0f, 1.0f, 1.0f / (1.0f + std::exp (14.0f * d)) + 0.24f * std::exp (-(bump * bump)));
        return juce::Point<float> (area.getX() + t * area.getWidth(), area.getBottom() - r * area.getHeight());
    });
}

void drawEnvelopeShape (juce::Graphics& g, juce::Rectangle<float> area, float value)
{
    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    juce::Path path;
    path.preallocateSpace (12);
    path.startNewSubPath (x, area.getBottom());
    // The peak moves right as the value grows, from 0.12 to 0.34 of the width. The middle point
    // sits higher for larger values, and the end sits at value x height above the bottom.
    path.lineTo (x + (0.12f + 0.22f * value) * w, y);
    path.lineTo (x + 0.58f * w, y + (0.2f + 0.55f * (1.0f - value)) * h);
    path.lineTo (x + w, area.getBottom() - value * h);

    useVisualStrokeColour (g);
    g.strokePath (path, sharedStroke());
}

void drawLfoCycles (juce::Graphics& g, juce::Rectangle<float> area, float value)
{
    // From 1 cycle at value 0 to 4 at value 1; a value of 0.5 shows 2.5 cycles.
    const auto cycles = 1.0f + 3.0f * value;
    useVisualStrokeColour (g);
    strokeCurve (g, 44, [&] (float t)
    {
        return juce::Point<float> (area.getX() + t * area.getWidth(),
                                   area.getCentreY() - 0.42f * area.getHeight() * std::sin (twoPi * cycles * t));
    });
}

void drawSingleSine (juce::Graphics& g, juce::Rectangle<float> area, float value)
{
    useVisualStrokeColour (g);
    strokeCurve (g, 44, [&] (float t)
    {
        // The amplitude is 0.32 x height x (value + 0.25), so even a value of 0 shows a small
        // wave, 0.08 of the height.
        return juce::Point<float> (area.getX() + t * area.getWidth(),
                                   area.getCentreY() - 0.32f * area.getHeight() * (value + 0.25f) * std::sin (twoPi * t));
    });
}

void drawWaveShape (juce::Graphics& g, juce::Rectangle<float> area, int shape)
{
    useIconStrokeColour (g);
    strokeCurve (g, 48, [&] (float t)
    {
        float s = 0.0f;

        switch (shape)
        {
            // These are the same four formulas as BuildWaveform::shape, over the full width as one
            // cycle.
            case 0: s = std::sin (twoPi * t); break;
            case 1: s = 1.0f - 4.0f * std::abs (t - 0.5f); break;
            case 2: s = 2.0f * t - 1.0f; break;
            case 3: s = t < 0.5f ? 1.0f : -1.0f; break;
            default: break;
        }

        return juce::Point<float> (area.getX() + t * area.getWidth(), area.getCentreY() - 0.4f * area.getHeight() * s);
    });
}

void drawFilterSlope (juce::Graphics& g, juce::Rectangle<float> area, int choiceIndex)
{
    useIconStrokeColour (g);
    strokeCurve (g, 44, [&] (float t)
    {
        // Choice 1 and any index not handled below keep this falling line.
        float rise = 1.0f - t;                       // low-pass 12 dB and anything unknown

        if (choiceIndex == 0)
            rise = (1.0f - t) * (1.0f - t);          // low-pass 24 dB: the steeper curve
        else if (choiceIndex == 2)
            rise = t;                                // high-pass 12 dB

        return juce::Point<float> (area.getX() + t * area.getWidth(), area.getBottom() - rise * area.getHeight());
    });
}

void drawChoicePill (juce::Graphics& g, juce::Rectangle<float> area, int choiceIndex)
{
    g.setColour (choiceIndex == 0 ? themeColour (0xb25dffb7, 0x8c8a7cff)
                                  : themeColour (0xa6ff4fd8, 0x7a9c8cff));
    g.fillRoundedRectangle (area.reduced (2.0f), 2.0f);
}
} // namespace ControlDrawings
