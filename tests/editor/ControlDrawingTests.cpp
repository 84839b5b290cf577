/*
 * Tests ControlDrawings' drawing functions in two ways: by rendering each into a 260×80 image
 * through ComponentImage and probing its pixels, or by recording its drawing calls with
 * RecordingGraphics. Most drawings go into the fixed area (20, 10, 200, 60). Expected positions
 * therefore follow from its edges: x runs from 20 to 220, y from 10 to 70, and the centre line is
 * at y = 40. The anonymous-namespace helpers reduce an image to checkable facts: whether a pixel
 * is inked, whether ink lies near a point, how many pixels are inked, how many peaks touch the
 * top, and whether two images are identical. Pixel tests pass their theme to ComponentImage::draw.
 * The stroke test instead sets the theme with useTheme and resets it to dark afterwards.
 */
#include "editor/ControlDrawings.h"

#include "ComponentImage.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

#include <functional>

using ComponentImage::Theme;

namespace
{
// The image leaves 20 pixels left, 40 right and 10 above and below the area. This margin lets
// tests prove nothing is drawn outside it, for example at x = 18, 19 or 222.
constexpr int imageWidth = 260;
constexpr int imageHeight = 80;
const juce::Rectangle<float> area (20.0f, 10.0f, 200.0f, 60.0f);

template <typename Draw>
juce::Image drawn (Draw&& draw, Theme theme = Theme::dark)
{
    return ComponentImage::draw (imageWidth, imageHeight, theme, std::forward<Draw> (draw));
}

// Ink means alpha above 60 of 255. Coordinates outside the image count as not inked, so probes
// near the edges need no range checks.
bool inked (const juce::Image& image, int x, int y)
{
    return image.getBounds().contains (x, y) && image.getPixelAt (x, y).getAlpha() > 60;
}

/** Ink in column x within `radius` rows of y: where a 1.3-point stroke passing through (x, y) lands. */
::testing::AssertionResult inkNear (const juce::Image& image, float x, float y, int radius = 2)
{
    // Rounds to the nearest pixel, then scans only column px over rows py - radius to py + radius:
    // five rows at the default radius of 2.
    const auto px = juce::roundToInt (x), py = juce::roundToInt (y);
    for (int dy = -radius; dy <= radius; ++dy)
        if (inked (image, px, py + dy))
            return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "no ink near (" << x << ", " << y << ")";
}

int inkCount (const juce::Image& image)
{
    // Counts pixels over the whole image that differ from the transparent background by more than
    // a tolerance of 20.
    return ComponentImage::countPixelsDifferentFrom (image, image.getBounds(), juce::Colours::transparentBlack, 20);
}

/** Runs of neighbouring columns whose topmost ink lies within `band` pixels of the area's top. */
int peaksNearTop (const juce::Image& image, float band)
{
    // Walks the area's columns 20 to 219. A column is high if any row from 0 up to area top + band
    // is inked; with band 8 that is rows 0 to 17. A run is counted only where a high column
    // follows a low one, so each peak counts once however wide it is.
    int runs = 0;
    bool inRun = false;
    for (int x = (int) area.getX(); x < (int) area.getRight(); ++x)
    {
        bool high = false;
        for (int y = 0; y < (int) (area.getY() + band); ++y)
            high = high || inked (image, x, y);

        runs += (high && ! inRun) ? 1 : 0;
        inRun = high;
    }
    return runs;
}

// Overlays each ARGB layer in order onto transparent black. The result is the colour a stack of
// translucent fills leaves on an empty image, such as the track alone or the bar over the track.
juce::Colour composite (std::initializer_list<juce::uint32> layers)
{
    auto colour = juce::Colours::transparentBlack;
    for (auto layer : layers)
        colour = colour.overlaidWith (juce::Colour (layer));
    return colour;
}

// Compares every pixel exactly. It assumes both images have the same size, which holds here
// because every image comes from drawn().
bool sameImage (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
} // namespace

TEST (ControlDrawings, MiniVisualNeedsMoreThanEightBySixPixels)
{
    struct Visual { ControlVisualType type; const char* label; };
    // Every visual type is tried, and pitch is tried with each of its labels, since the label may
    // choose a different drawing.
    const Visual visuals[] = {
        { ControlVisualType::general, "" },       { ControlVisualType::waveform, "" },
        { ControlVisualType::level, "Level" },    { ControlVisualType::pitch, "Octave" },
        { ControlVisualType::pitch, "Semitone" }, { ControlVisualType::pitch, "Fine" },
        { ControlVisualType::filter, "Cutoff" },  { ControlVisualType::envelope, "Attack" },
        { ControlVisualType::lfo, "Rate" },       { ControlVisualType::mode, "" },
    };
    struct Size { float w, h; bool drawn; };
    // The sizes bracket the drawing thresholds: width 8 stays blank but 9 draws, height 6 stays
    // blank but 7 draws, and zero and negative sizes draw nothing.
    const Size sizes[] = { { 8.0f, 30.0f, false }, { 9.0f, 30.0f, true }, { 40.0f, 6.0f, false },
                           { 40.0f, 7.0f, true }, { 0.0f, 0.0f, false }, { -5.0f, 20.0f, false } };

    for (const auto& visual : visuals)
    {
        for (const auto& size : sizes)
        {
            for (auto theme : { Theme::dark, Theme::light })
            {
                SCOPED_TRACE (juce::String ((int) visual.type) + " " + visual.label + " " + juce::String (size.w)
                              + "x" + juce::String (size.h) + " " + ComponentImage::themeName (theme));
                const auto image = drawn ([&] (juce::Graphics& g)
                {
                    ControlDrawings::drawMiniVisual (g, { 20.0f, 10.0f, size.w, size.h }, 0.6f, visual.type, visual.label);
                }, theme);
                // Any pixel over the ink-count tolerance counts as drawn.
                EXPECT_EQ (inkCount (image) > 0, size.drawn);
            }
        }
    }
}

TEST (ControlDrawings, LevelBarFillsItsShareOfTheTrack)
{
    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto track = light ? 0x2e8a7cffu : 0x385dffb7u;
        // Both colours are ARGB literals with alpha in the top byte. The bar is drawn over the
        // track, so a filled pixel has the composite of both.
        const auto bar = light ? 0xb88a7cffu : 0xd15dffb7u;

        const auto empty = drawn ([] (juce::Graphics& g) { ControlDrawings::drawLevelBar (g, area, 0.0f); }, theme);
        EXPECT_TRUE (ComponentImage::pixelNear (empty, 30, 40, composite ({ track }), 4));
        EXPECT_TRUE (ComponentImage::pixelNear (empty, 200, 40, composite ({ track }), 4));

        // At 0.5 the bar covers half of the 200-pixel width and ends at x = 120. Pixel 115 is
        // therefore bar over track and 125 is track only, and x = 19, just left of the area, must
        // stay fully transparent.
        const auto half = drawn ([] (juce::Graphics& g) { ControlDrawings::drawLevelBar (g, area, 0.5f); }, theme);
        EXPECT_TRUE (ComponentImage::pixelNear (half, 30, 40, composite ({ track, bar }), 4));
        EXPECT_TRUE (ComponentImage::pixelNear (half, 115, 40, composite ({ track, bar }), 4));
        EXPECT_TRUE (ComponentImage::pixelNear (half, 125, 40, composite ({ track }), 4));
        EXPECT_TRUE (ComponentImage::pixelNear (half, 19, 40, juce::Colours::transparentBlack, 0));
    }
}

TEST (ControlDrawings, KeyboardHasThePianoPatternAndAMarkerAtTheValue)
{
    struct Case { int whiteKeys; int blackKeys; };
    // Ten white keys give 7 black keys and fourteen give 10, matching the piano pattern.
    for (const auto& c : { Case { 10, 7 }, Case { 14, 10 } })
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.whiteKeys) + " keys, " + ComponentImage::themeName (theme));
            const bool light = theme == Theme::light;
            const juce::Colour marker (light ? 0xff9c8cff : 0xffff4fd8);
            const juce::Colour black (light ? 0xff8893a2 : 0xff05070d);
            // The keys are inset one pixel at top and bottom, so top = 11 and kh = 58.
            const auto top = area.getY() + 1.0f;
            const auto kh = area.getHeight() - 2.0f;

            const auto atLeft = drawn ([&] (juce::Graphics& g) { ControlDrawings::drawKeyboard (g, area, 0.0f, c.whiteKeys); }, theme);
            const auto atRight = drawn ([&] (juce::Graphics& g) { ControlDrawings::drawKeyboard (g, area, 1.0f, c.whiteKeys); }, theme);
            const auto beyond = drawn ([&] (juce::Graphics& g) { ControlDrawings::drawKeyboard (g, area, 1.7f, c.whiteKeys); }, theme);

            // Black keys: count the runs of black along a row through their upper half.
            int runs = 0;
            bool inRun = false;
            // Row (int)(11 + 0.2 × 58) = 22 crosses the black keys' upper half.
            const auto row = (int) (top + 0.2f * kh);
            for (int x = 0; x < imageWidth; ++x)
            {
                // A channel distance of 12 or less from the black-key colour counts as black. Runs
                // are counted the same way as in peaksNearTop.
                const bool isBlack = ComponentImage::channelDistance (atRight.getPixelAt (x, row), black) <= 12;
                runs += (isBlack && ! inRun) ? 1 : 0;
                inRun = isBlack;
            }
            EXPECT_EQ (runs, c.blackKeys);

            // The marker on the left edge at the lowest value, on the right edge (x + w) at the highest.
            EXPECT_TRUE (ComponentImage::pixelNear (atLeft, 20, (int) (top + 0.8f * kh), marker, 4));
            // The marker row is (int)(11 + 0.8 × 58) = 57. Value 1 puts the marker on x = 220, the
            // area's right edge.
            EXPECT_TRUE (ComponentImage::pixelNear (atRight, 220, (int) (top + 0.8f * kh), marker, 4));
            EXPECT_TRUE (sameImage (atRight, beyond)); // values past the end stay at the edge

            // The highlight is cut at the keyboard's edges.
            EXPECT_FALSE (inked (atLeft, 18, (int) (top + 0.8f * kh)));
            EXPECT_FALSE (inked (atRight, 222, (int) (top + 0.8f * kh)));
            EXPECT_FALSE (inked (atLeft, 100, (int) area.getY()));    // one pixel free at the top
        }
    }
}

TEST (ControlDrawings, FineTuneMarkerCrossesTheCentreLineAtTheValue)
{
    // The marker stands at x + v w: the left edge, the middle, and x + w just past the centre line's end.
    struct Case { float value; int markerX; int ink; };
    // The centre line fills 200 pixels of row 40 and the marker fills 60 pixels of its column.
    // Where they cross, one pixel is shared: 200 + 60 - 1. At value 1 the marker stands at x =
    // 220, past the line's last pixel at 219, so all 260 are separate.
    const Case cases[] = { { 0.0f, 20, 200 + 60 - 1 }, { 0.5f, 120, 200 + 60 - 1 }, { 1.0f, 220, 200 + 60 } };

    for (const auto& c : cases)
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.value) + " " + ComponentImage::themeName (theme));
            const bool light = theme == Theme::light;
            const auto image = drawn ([&] (juce::Graphics& g) { ControlDrawings::drawFineTuneMarker (g, area, c.value); }, theme);
            EXPECT_TRUE (ComponentImage::pixelNear (image, c.markerX, 15, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 4));
            // (40, 40) lies on the centre line, away from every marker position, so it holds the
            // line's colour.
            EXPECT_TRUE (ComponentImage::pixelNear (image, 40, 40, juce::Colour (light ? 0x442d3340 : 0x55ffffff), 4));
            EXPECT_EQ (inkCount (image), c.ink);   // one row and one column of the area
        }
    }
}

TEST (ControlDrawings, StrokedVisualsFollowTheValue)
{
    const auto bottom = area.getBottom();
    const auto right = area.getRight();
    using Draw = void (*) (juce::Graphics&, juce::Rectangle<float>, float);
    struct Point { float x, y; };
    struct Case { const char* name; Draw draw; float value; std::vector<Point> on; std::vector<Point> off; };
    const Case cases[] = {
        { "envelope 1", ControlDrawings::drawEnvelopeShape, 1.0f,
          { { 20, bottom }, { 20 + 0.34f * 200, 10 }, { right - 1, 10 } }, { { right - 1, bottom - 2 } } },
        { "envelope 0", ControlDrawings::drawEnvelopeShape, 0.0f,
          { { 20, bottom }, { 20 + 0.12f * 200, 10 }, { 20 + 0.58f * 200, 10 + 0.75f * 60 }, { right - 1, bottom } },
          { { right - 1, 12 } } },
        { "filter 0.5", ControlDrawings::drawFilterCurve, 0.5f,
          { { 21, 10 }, { 120, bottom - 0.74f * 60 }, { right - 1, bottom } }, { { right - 1, 12 } } },
        { "sine", ControlDrawings::drawSingleSine, 1.0f,
          { { 70, 40 - 0.4f * 60 }, { 170, 40 + 0.4f * 60 } }, { { 70, 40 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto image = drawn ([&] (juce::Graphics& g) { c.draw (g, area, c.value); });
        for (const auto& p : c.on)
            EXPECT_TRUE (inkNear (image, p.x, p.y));
        for (const auto& p : c.off)
            EXPECT_FALSE (inkNear (image, p.x, p.y, 1));
    }

    // LFO cycles: one at the lowest value, four at the highest.
    for (const auto& [value, cycles] : { std::pair { 0.0f, 1 }, std::pair { 1.0f, 4 } })
    {
        const auto image = drawn ([v = value] (juce::Graphics& g) { ControlDrawings::drawLfoCycles (g, area, v); });
        EXPECT_EQ (peaksNearTop (image, 8.0f), cycles) << "value " << value;
    }
}

TEST (ControlDrawings, WaveShapesFollowTheChoiceIndex)
{
    const auto cy = area.getCentreY();
    const auto amp = 0.4f * area.getHeight();
    struct Level { float t, s; };
    struct Case { int shape; std::vector<Level> on; Level off; };
    // Each level is a time t across the width and a height s from -1 to 1, placed at cy - 24 s. On
    // points use width - 1, so t = 1 lands at x = 219. Indices 4 and -1 fall outside the known
    // shapes and must draw a flat line at the centre.
    const Case cases[] = {
        { 0, { { 0.25f, 1 }, { 0.75f, -1 }, { 0.0f, 0 } },     { 0.25f, -1 } },  // sine
        { 1, { { 0.0f, -1 }, { 0.5f, 1 }, { 1.0f, -1 } },     { 0.5f, -1 } },   // triangle
        { 2, { { 0.0f, -1 }, { 0.5f, 0 }, { 1.0f, 1 } },      { 0.0f, 1 } },    // rising ramp
        { 3, { { 0.25f, 1 }, { 0.75f, -1 } },                 { 0.25f, -1 } },  // square
        { 4, { { 0.25f, 0 }, { 0.75f, 0 } },                  { 0.25f, 1 } },   // anything else: flat
        { -1, { { 0.5f, 0 } },                                { 0.5f, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("shape " + juce::String (c.shape));
        const auto image = drawn ([&] (juce::Graphics& g) { ControlDrawings::drawWaveShape (g, area, c.shape); });
        for (const auto& level : c.on)
            EXPECT_TRUE (inkNear (image, area.getX() + level.t * (area.getWidth() - 1), cy - amp * level.s));
        // The off probe uses the full width, so at t = 0.25 it checks x = 70, where the wave is
        // known not to be.
        EXPECT_FALSE (inkNear (image, area.getX() + c.off.t * area.getWidth(), cy - amp * c.off.s));
    }
}

TEST (ControlDrawings, ComboIconsPickTheirDrawingByTypeAndChoice)
{
    using ControlDrawings::drawComboIcon;
    struct Case { ControlVisualType type; const char* id; int choice; int waveShape; };
    // Icons for waveform and LFO choices must match drawWaveShape pixel for pixel. The choice maps
    // to a shape index, and lfo.wave choice 2 maps to index 3.
    const Case cases[] = {
        { ControlVisualType::waveform, "osc1.wave",    0, 0 },
        { ControlVisualType::waveform, "osc2.wave",    3, 3 },
        { ControlVisualType::lfo,      "lfo.wave",     0, 0 },
        { ControlVisualType::lfo,      "lfo.wave",     1, 1 },
        { ControlVisualType::lfo,      "lfo.wave",     2, 3 },  // "Square"
        { ControlVisualType::lfo,      "lfo.division", 2, 2 },
        { ControlVisualType::lfo,      "lfo.division", 5, 5 },  // "1/8T": flat
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.choice));
        const auto icon = drawn ([&] (juce::Graphics& g) { drawComboIcon (g, area, c.type, c.id, c.choice); });
        const auto shape = drawn ([&] (juce::Graphics& g) { ControlDrawings::drawWaveShape (g, area, c.waveShape); });
        EXPECT_TRUE (sameImage (icon, shape));
    }

    // Filter types: 24 dB falls as a curve, 12 dB low-pass falls straight, high-pass rises.
    const auto bottom = area.getBottom();
    const auto slope = [&] (int choice)
    {
        return drawn ([&] (juce::Graphics& g) { drawComboIcon (g, area, ControlVisualType::filter, "filter.type", choice); });
    };
    // The 24 dB low-pass sits at a quarter of the height at x = 120, where the 12 dB one sits at
    // half. Only the low-pass curves start near the top-left corner (22, 12); the high-pass
    // reaches 0.9 of the height at x = 200.
    const auto lp24 = slope (0), lp12 = slope (1), hp12 = slope (2);
    EXPECT_TRUE (inkNear (lp24, 120, bottom - 0.25f * 60));
    EXPECT_FALSE (inkNear (lp24, 120, bottom - 0.5f * 60));
    EXPECT_TRUE (inkNear (lp12, 120, bottom - 0.5f * 60));
    EXPECT_TRUE (inkNear (lp12, 22, 12));
    EXPECT_TRUE (inkNear (hp12, 200, bottom - 0.9f * 60));
    EXPECT_FALSE (inkNear (hp12, 22, 12));

    // Mode choices: a pill, the first choice in its own colour, inset by 2 on every side.
    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        for (int choice : { 0, 1, 2 })
        {
            const auto pill = drawn ([&] (juce::Graphics& g) { drawComboIcon (g, area, ControlVisualType::mode, "voice.mode", choice); }, theme);
            // Choice 0 has one fill colour and every other choice shares a second one, each
            // different per theme.
            const auto expected = choice == 0 ? (light ? 0x8c8a7cffu : 0xb25dffb7u) : (light ? 0x7a9c8cffu : 0xa6ff4fd8u);
            EXPECT_TRUE (ComponentImage::pixelNear (pill, 120, 40, juce::Colour (expected), 4)) << choice;
            // With a 2-pixel inset from x = 20, column 21 stays empty and column 23 is filled.
            EXPECT_FALSE (inked (pill, 21, 40));
            EXPECT_TRUE (inked (pill, 23, 40));
        }
    }
}

TEST (ControlDrawings, StrokesShareTheirWidthAndTakeTheirThemeColour)
{
    using Draw = std::function<void (juce::Graphics&)>;
    struct Case { const char* name; Draw draw; juce::uint32 dark, light; };
    const Case cases[] = {
        { "filter curve", [] (auto& g) { ControlDrawings::drawFilterCurve (g, area, 0.5f); },   0xd12fc7ff, 0xd132b9ff },
        { "envelope",     [] (auto& g) { ControlDrawings::drawEnvelopeShape (g, area, 0.5f); }, 0xd12fc7ff, 0xd132b9ff },
        { "LFO cycles",   [] (auto& g) { ControlDrawings::drawLfoCycles (g, area, 0.5f); },     0xd12fc7ff, 0xd132b9ff },
        { "sine",         [] (auto& g) { ControlDrawings::drawSingleSine (g, area, 0.5f); },    0xd12fc7ff, 0xd132b9ff },
        { "wave shape",   [] (auto& g) { ControlDrawings::drawWaveShape (g, area, 1); },        0xdb2fc7ff, 0xdb32b9ff },
        { "filter slope", [] (auto& g) { ControlDrawings::drawFilterSlope (g, area, 0); },      0xdb2fc7ff, 0xdb32b9ff },
    };

    for (const auto& c : cases)
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.name) + " " + ComponentImage::themeName (theme));
            // Drawing into the recorder does not go through ComponentImage::draw, so the theme is
            // set here instead.
            ComponentImage::useTheme (theme);
            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            c.draw (g);

            // Each drawing must issue exactly one operation, a path stroke with a solid colour.
            // The pixel tests therefore depend on only one stroke per drawing.
            ASSERT_EQ (recorder.ops.size(), 1u);
            const auto& stroke = recorder.ops[0];
            EXPECT_EQ (stroke.kind, RecordingGraphics::Kind::strokePath);
            ASSERT_TRUE (stroke.fill.isColour());
            EXPECT_EQ (stroke.fill.colour.getARGB(), theme == Theme::light ? c.light : c.dark);
            EXPECT_FLOAT_EQ (stroke.lineThickness, 1.3f);
            EXPECT_EQ (stroke.stroke.getJointStyle(), juce::PathStrokeType::curved);
            EXPECT_EQ (stroke.stroke.getEndStyle(), juce::PathStrokeType::rounded);
        }
    }

    // Resets the theme to dark so later tests do not start in whichever theme this loop left set.
    ComponentImage::useTheme (Theme::dark);
}
