/*
 * Checks the hint panel and the HintDrawings helpers it paints with, at the editor's default 1464
 * by 76 size and at narrower widths. The first tests call pure functions: which picture and
 * caption a control gets, the layout rectangles, and the keyboard and curve geometry. Later tests
 * check painting in two ways. ComponentImage renders the panel in each theme and its pixels are
 * compared against a bare frame, while recordPanel replays paint into a RecordingGraphics and cuts
 * out the picture's operations between the box outline and the caption. Tests that switch the
 * shared theme with ComponentImage::useTheme set it back to dark at their end.
 */
#include "editor/EditorPalette.h"
#include "editor/HintDrawings.h"
#include "editor/HintPanel.h"

#include "ComponentImage.h"
#include "RecordingGraphics.h"
#include "WcagContrast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using HintDrawings::Picture;

namespace
{
    // The panel at the editor's default size, hints on.
    constexpr int defaultWidth = 1464;
    // Every expected rectangle below assumes this height: the content strip is 60 tall from y 8,
    // leaving 8 rows above it and 8 below.
    constexpr int defaultHeight = 76;

    // The plot and keyboard rectangles of this layout serve the tests that need geometry at the
    // default size without caring which picture is shown.
    HintDrawings::Layout defaultLayout()
    {
        return HintDrawings::layoutFor (defaultWidth, defaultHeight, Picture::level);
    }

    // The plot as floats, because the curve and bar functions take a float rectangle.
    juce::Rectangle<float> defaultPlot()
    {
        return defaultLayout().plot.toFloat();
    }
}

TEST (HintPanel, StartsWithItsStartingHintAndNoPicture)
{
    HintPanel panel;
    EXPECT_EQ (panel.title, "Start with a preset");
    EXPECT_EQ (panel.body, "Hover a control with Hint enabled and Orbelune explains what that part of the sound is doing.");
    EXPECT_EQ (panel.visualType, ControlVisualType::general);
    EXPECT_EQ (panel.value, 0.5f);
    // The general type maps to Picture::none, so the starting hint is text only.
    EXPECT_EQ (HintDrawings::pictureFor (panel.visualType, panel.title), Picture::none);
}

TEST (HintPanel, PictureAndCaptionFollowTheVisualTypeAndPitchTitle)
{
    struct Case { ControlVisualType type; const char* title; Picture picture; const char* caption; };
    // For the pitch type the title decides the keyboard, and only an exact match picks one:
    // lowercase "octave" and "Semitone " with a trailing space fall back to none, as "Fine" does.
    // A type value outside the enum, 42 here, also yields none. Every none case expects an empty
    // caption.
    const Case cases[] = {
        { ControlVisualType::general,  "On",          Picture::none,     "" },
        { ControlVisualType::mode,     "Destination", Picture::none,     "" },
        { ControlVisualType::waveform, "Waveform",    Picture::waveform, "wave shape" },
        { ControlVisualType::level,    "Master",      Picture::level,    "signal amount" },
        { ControlVisualType::filter,   "Cutoff",      Picture::filter,   "filter response" },
        { ControlVisualType::envelope, "Env Amt",     Picture::envelope, "envelope shape" },
        { ControlVisualType::lfo,      "Division",    Picture::lfo,      "modulation motion" },
        { ControlVisualType::pitch,    "Octave",      Picture::octave,   "wide pitch shift" },
        { ControlVisualType::pitch,    "Semitone",    Picture::semitone, "semitone steps" },
        { ControlVisualType::pitch,    "Fine",        Picture::none,     "" },
        { ControlVisualType::pitch,    "octave",      Picture::none,     "" },
        { ControlVisualType::pitch,    "Semitone ",   Picture::none,     "" },
        { static_cast<ControlVisualType> (42), "Octave", Picture::none,  "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + " type " + juce::String ((int) c.type));
        // The caption is looked up from the chosen picture, not from the type, so a wrong picture
        // also shows up as a wrong caption.
        const auto picture = HintDrawings::pictureFor (c.type, c.title);
        EXPECT_EQ (picture, c.picture);
        EXPECT_EQ (HintDrawings::captionFor (picture), juce::String (c.caption));
    }
}

TEST (HintPanel, LayoutAtTheDefaultSizeAndAsThePanelNarrows)
{
    struct Case { int width; Picture picture; int pictureWidth, textWidth; juce::Rectangle<int> box; };
    // At 1464 the content is 1464 - 32 = 1432 wide. The picture column takes 540 and the text the
    // other 892. The box sits 10 in from each side of its column and 4 in from its top and bottom:
    // x 16 + 892 + 10 = 918, width 520, y 12, height 52. Below 1080 the column is half the panel
    // width (1078 gives 539) but at least 300 (599 gives 300, text 267). The text reaches 0 at
    // 332, after which the column is cut to the content width (331 gives 299). With no picture the
    // text takes the whole content width.
    const Case cases[] = {
        { 1464, Picture::level, 540, 892, { 918, 12, 520, 52 } },
        { 1080, Picture::level, 540, 508, { 534, 12, 520, 52 } },
        { 1078, Picture::level, 539, 507, { 533, 12, 519, 52 } },
        { 600,  Picture::level, 300, 268, { 294, 12, 280, 52 } },
        { 599,  Picture::level, 300, 267, { 293, 12, 280, 52 } },
        { 333,  Picture::level, 300, 1,   { 27, 12, 280, 52 } },
        { 332,  Picture::level, 300, 0,   { 26, 12, 280, 52 } },
        { 331,  Picture::level, 299, 0,   { 26, 12, 279, 52 } },
        { 20,   Picture::level, 0,   0,   { 26, 12, 0, 52 } },
        { 1464, Picture::none,  0,   1432, {} },
        { 500,  Picture::none,  0,   468, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("width " + juce::String (c.width));
        const auto layout = HintDrawings::layoutFor (c.width, defaultHeight, c.picture);
        // The content is the panel less 16 at each side and 8 at top and bottom, clamped to zero
        // width on a panel narrower than 32.
        EXPECT_EQ (layout.content, juce::Rectangle<int> (16, 8, juce::jmax (0, c.width - 32), 60));
        EXPECT_EQ (layout.pictureWidth, c.pictureWidth);
        EXPECT_EQ (layout.textWidth, c.textWidth);
        EXPECT_EQ (layout.picture, c.box);
        // Title and body stack in the text column: a 20-high title from y 8 and a 40-high body
        // from y 28, both textWidth wide, so a textWidth of 0 gives zero-width text areas.
        EXPECT_EQ (layout.titleArea, juce::Rectangle<int> (16, 8, c.textWidth, 20));
        EXPECT_EQ (layout.bodyArea, juce::Rectangle<int> (16, 28, c.textWidth, 40));
    }

    // The picture ends above its caption: the plot by more than its curve's glow (3.5 points),
    // the keyboard by more than the selected octave's halo (1.5 points).
    const auto layout = defaultLayout();
    // At the default size the plot is the box inset 12 across and 6 down (bottom 44), and the
    // keyboard is the box inset 8 across from the same top (bottom 47). The caption is the box's
    // bottom 15 rows from y 49, so 44 + 3.5 = 47.5 and 47 + 1.5 = 48.5 both clear it.
    EXPECT_EQ (layout.plot, juce::Rectangle<int> (930, 18, 496, 26));
    EXPECT_EQ (layout.keyboard, juce::Rectangle<int> (926, 18, 504, 29));
    EXPECT_EQ (layout.captionArea, juce::Rectangle<int> (918, 49, 520, 15));

    // The same clearances are checked for the filter picture with the column at 540, at its 300
    // minimum (580), and cut to the content width (320, where the content is 288). The plot and
    // keyboard must also start at least 4 and 2 below the box top.
    for (const int width : { 1464, 580, 320 })
    {
        SCOPED_TRACE ("width " + juce::String (width));
        const auto narrow = HintDrawings::layoutFor (width, defaultHeight, Picture::filter);
        EXPECT_LE ((float) narrow.plot.getBottom() + 3.5f, (float) narrow.captionArea.getY());
        EXPECT_LE ((float) narrow.keyboard.getBottom() + 1.5f, (float) narrow.captionArea.getY());
        EXPECT_GE (narrow.plot.getY(), narrow.picture.getY() + 4);
        EXPECT_GE (narrow.keyboard.getY(), narrow.picture.getY() + 2);
    }

    // A panel too low for its picture keeps every size at 0 or above.
    const auto flat = HintDrawings::layoutFor (400, 10, Picture::semitone);
    // The content height would be 10 - 16 = -6; the box, plot, keyboard and body heights are each
    // held at 0 instead.
    EXPECT_EQ (flat.picture.getHeight(), 0);
    EXPECT_EQ (flat.plot.getHeight(), 0);
    EXPECT_EQ (flat.keyboard.getHeight(), 0);
    EXPECT_EQ (flat.bodyArea.getHeight(), 0);
}

TEST (HintPanel, KeyboardSelectionLabelsAndMarker)
{
    const auto keyboard = defaultLayout().keyboard;

    // The semitone ruler holds 25 keys, each 504 / 25 = 20.16 wide, and value × 24 picks the key,
    // clamped outside 0..1. The marker lands on the key's centre, rounded: key 0 gives 926 + 10.08
    // → 936, and key 24 gives 926 + 24.5 × 20.16 = 1419.92 → 1420.
    struct Case { float value; int key; int markerX; };
    const Case semitones[] = {
        { 0.0f,  0,  936 },
        { 0.5f,  12, 1178 },  // the middle of the ruler: 926 + 504 / 2
        { 1.0f,  24, 1420 },
        { -0.5f, 0,  936 },
        { 1.5f,  24, 1420 },
    };

    for (const auto& c : semitones)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (HintDrawings::selectedSemitone (c.value), c.key);
        EXPECT_EQ (HintDrawings::semitoneMarkerX (keyboard, c.value), c.markerX);
    }

    // Dividers sit on a key's left edge: key 12 is at 926 + 12 × 20.16 = 1167.92 → 1168, and key
    // 24 at 1409.84 → 1410.
    EXPECT_EQ (HintDrawings::semitoneDividerX (keyboard, 0), 926);
    EXPECT_EQ (HintDrawings::semitoneDividerX (keyboard, 12), 1168);
    EXPECT_EQ (HintDrawings::semitoneDividerX (keyboard, 24), 1410);

    // Five octaves, with value × 4 picking one (0.5 → 2, the middle). signedNumber puts a plus
    // before positive numbers for the key labels.
    EXPECT_EQ (HintDrawings::selectedOctave (0.5f), 2);
    EXPECT_EQ (HintDrawings::selectedOctave (0.0f), 0);
    EXPECT_EQ (HintDrawings::selectedOctave (1.0f), 4);
    EXPECT_EQ (HintDrawings::signedNumber (-2), "-2");
    EXPECT_EQ (HintDrawings::signedNumber (2), "+2");

    // Octave blocks are 100.8 wide, 95.8 of them keys; the middle one starts at 926 + 201.6 + 1.
    const auto halo = HintDrawings::octaveHalo (keyboard, 0.5f);
    // The halo is the selected block grown by 1.5 on every side: x 1128.6 - 1.5 = 1127.1, width
    // 95.8 + 3 = 98.8, y 18 - 1.5 = 16.5, height 29 + 3 = 32.
    EXPECT_NEAR (halo.getX(), 1127.1f, 1.0e-3f);
    EXPECT_NEAR (halo.getY(), 16.5f, 1.0e-6f);
    EXPECT_NEAR (halo.getWidth(), 98.8f, 1.0e-3f);
    EXPECT_NEAR (halo.getHeight(), 32.0f, 1.0e-6f);
}

TEST (HintPanel, WaveformAndLfoCurves)
{
    const auto plot = defaultPlot();
    const auto centreY = plot.getCentreY();

    // The oscillator's triangle (v = 1/3): from -1 up to +1 at the middle and back to -1.
    const auto triangle = HintDrawings::curvePoints (Picture::waveform, "Waveform", 1.0f / 3.0f, plot);
    // The curve is 96 samples from the plot's left edge to its right. With a plot 26 high the
    // triangle swings 0.38 × 26 = 9.88 either side of the centre line at y 31, and a larger y is
    // lower on screen.
    ASSERT_EQ (triangle.size(), 96u);
    EXPECT_NEAR (triangle.front().x, plot.getX(), 1.0e-3f);
    EXPECT_NEAR (triangle.back().x, plot.getRight(), 1.0e-3f);
    EXPECT_NEAR (triangle.front().y, centreY + 0.38f * plot.getHeight(), 1.0e-3f);
    EXPECT_NEAR (triangle.back().y, centreY + 0.38f * plot.getHeight(), 1.0e-3f);
    const auto top = std::min_element (triangle.begin(), triangle.end(), [] (auto a, auto b) { return a.y < b.y; });
    EXPECT_NEAR (top->y, centreY - 0.38f * plot.getHeight(), 0.05f * plot.getHeight());
    EXPECT_NEAR (top->x, plot.getCentreX(), plot.getWidth() / 95.0f);

    // The oscillator's value chooses among its shapes; only these three points on the value range
    // are pinned here.
    EXPECT_EQ (HintDrawings::oscillatorWaveFor (0.0f), HintDrawings::Wave::sine);
    EXPECT_EQ (HintDrawings::oscillatorWaveFor (2.0f / 3.0f), HintDrawings::Wave::saw);
    EXPECT_EQ (HintDrawings::oscillatorWaveFor (1.0f), HintDrawings::Wave::square);

    struct Case { const char* title; float value; float cycles; float depth; HintDrawings::Wave wave; int peaks; };
    // The title decides what the value moves. Division leaves 2 cycles at depth 0.78 at both ends
    // of its range, Rate spreads the cycles from 1 to 6, Amount sets the depth from 0.12 to 0.9,
    // and Wave changes the shape. A peaks count of -1 skips the peak check.
    const Case lfoCases[] = {
        { "Division", 0.0f, 2.0f, 0.78f, HintDrawings::Wave::sine,     2 },
        { "Division", 1.0f, 2.0f, 0.78f, HintDrawings::Wave::sine,     2 },
        { "Rate",     1.0f, 6.0f, 0.78f, HintDrawings::Wave::sine,     6 },
        { "Rate",     0.0f, 1.0f, 0.78f, HintDrawings::Wave::sine,     1 },
        { "Amount",   0.0f, 2.0f, 0.12f, HintDrawings::Wave::sine,     2 },
        { "Amount",   0.9f, 2.0f, 0.9f,  HintDrawings::Wave::sine,     2 },
        { "Wave",     0.5f, 2.0f, 0.78f, HintDrawings::Wave::triangle, 2 },
        { "Wave",     1.0f, 2.0f, 0.78f, HintDrawings::Wave::square,   -1 },
    };

    for (const auto& c : lfoCases)
    {
        SCOPED_TRACE (juce::String (c.title) + " " + juce::String (c.value));
        const auto motion = HintDrawings::lfoMotionFor (c.title, c.value);
        EXPECT_NEAR (motion.cycles, c.cycles, 1.0e-5f);
        EXPECT_NEAR (motion.depth, c.depth, 1.0e-5f);
        EXPECT_EQ (motion.wave, c.wave);

        const auto points = HintDrawings::curvePoints (Picture::lfo, c.title, c.value, plot);
        ASSERT_EQ (points.size(), 96u);
        // The expected height above the centre is depth × 0.42 × plot height, for example 0.78 ×
        // 0.42 × 26 ≈ 8.52 at the default depth.
        const auto swing = c.depth * 0.42f * plot.getHeight();
        float highest = 0.0f;
        int peaks = 0;
        // A peak is a sample above 90% of the swing that rises from its left neighbour and is not
        // below its right one. Samples past either end count as -swing, so an end point can be a
        // peak. Because of the strict rise test, a flat run of equal highs counts once, at its
        // first sample.
        for (size_t i = 0; i < points.size(); ++i)
        {
            const auto up = centreY - points[i].y;
            highest = std::max (highest, up);
            const auto prev = i > 0 ? centreY - points[i - 1].y : -swing;
            const auto next = i + 1 < points.size() ? centreY - points[i + 1].y : -swing;
            if (up > 0.9f * swing && up > prev && up >= next)
                ++peaks;
        }
        EXPECT_NEAR (highest, swing, 0.03f * swing + 1.0e-3f);  // never a flat line
        if (c.peaks > 0)
        {
            EXPECT_EQ (peaks, c.peaks);
        }
    }

    // The square LFO only ever sits at its two levels.
    for (auto p : HintDrawings::curvePoints (Picture::lfo, "Wave", 1.0f, plot))
        EXPECT_NEAR (std::abs (p.y - centreY), 0.78f * 0.42f * plot.getHeight(), 1.0e-3f);
}

TEST (HintPanel, FilterEnvelopeAndLevelPictures)
{
    const auto plot = defaultPlot();

    // filterCorner clamps the cutoff to 0.04..0.96, so 0 and 1 come back as the limits while 0.3
    // passes unchanged.
    EXPECT_EQ (HintDrawings::filterCorner (0.0f), 0.04f);
    EXPECT_EQ (HintDrawings::filterCorner (1.0f), 0.96f);
    EXPECT_EQ (HintDrawings::filterCorner (0.3f), 0.3f);
    EXPECT_NEAR (HintDrawings::filterLevel (0.5f, 0.5f), 0.72f, 1.0e-5f);  // half way down plus the bump
    EXPECT_NEAR (HintDrawings::filterLevel (0.0f, 0.96f), 1.0f, 1.0e-6f);  // limited to 1

    // Each cutoff gives 80 samples from the plot's left edge to its right, all within its height.
    // A smaller y at the left end than at the right means the curve starts higher than it ends.
    for (float v : { 0.0f, 0.5f, 1.0f })
    {
        const auto points = HintDrawings::curvePoints (Picture::filter, "Cutoff", v, plot);
        ASSERT_EQ (points.size(), 80u);
        EXPECT_NEAR (points.front().x, plot.getX(), 1.0e-3f);
        EXPECT_NEAR (points.back().x, plot.getRight(), 1.0e-3f);
        for (auto p : points)
        {
            EXPECT_GE (p.y, plot.getY() - 1.0e-3f);
            EXPECT_LE (p.y, plot.getBottom() + 1.0e-3f);
        }
        // A low-pass: the left end stands higher than the right end.
        EXPECT_LT (points.front().y, points.back().y);
    }

    // At Attack 0.5 the envelope is four corners. It starts at the plot's bottom-left (930, 44)
    // and rises to the top at 0.19 of the width (1024.24, 18). It then drops to 0.525 of the
    // height at 0.55 of the width (1202.8, 30.35) and ends on the right edge at y 31.
    const auto corners = HintDrawings::curvePoints (Picture::envelope, "Attack", 0.5f, plot);
    const juce::Point<float> expectedCorners[] = {
        { 930.0f, 44.0f }, { 930.0f + 0.19f * 496.0f, 18.0f },
        { 930.0f + 0.55f * 496.0f, 44.0f - 0.525f * 26.0f }, { 1426.0f, 31.0f } };
    ASSERT_EQ (corners.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (corners[i].x, expectedCorners[i].x, 1.0e-3f) << i;
        EXPECT_NEAR (corners[i].y, expectedCorners[i].y, 1.0e-3f) << i;
    }

    // The level picture has no curve; it is checked through its bar and fill below.
    EXPECT_TRUE (HintDrawings::curvePoints (Picture::level, "Master", 0.5f, plot).empty());

    // The bar spans the plot's full width and 0.42 of its height (10.92), centred on y 31. The
    // fill grows from zero width at 0 to the whole bar at 1.
    const auto bar = HintDrawings::levelBar (plot);
    EXPECT_NEAR (bar.getHeight(), 0.42f * 26.0f, 1.0e-4f);
    EXPECT_NEAR (bar.getCentreY(), plot.getCentreY(), 1.0e-4f);
    EXPECT_EQ (bar.getX(), plot.getX());
    EXPECT_EQ (bar.getWidth(), plot.getWidth());
    EXPECT_EQ (HintDrawings::levelFill (plot, 0.0f).getWidth(), 0.0f);
    EXPECT_EQ (HintDrawings::levelFill (plot, 1.0f), bar);
}

TEST (HintPanel, PaintsTextAndPictureWhereTheLayoutPutsThem)
{
    HintPanel panel;
    panel.setSize (defaultWidth, defaultHeight);
    const auto layout = defaultLayout();
    // The picture box at the default size, the same rectangle as the first layout case.
    const juce::Rectangle<int> pictureColumn (918, 12, 520, 52);

    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));

        // Blank text gives the bare frame to compare against.
        panel.title = {};
        // With the general type and no text, the render is the bare frame that every later image
        // in this theme is compared against.
        panel.body = {};
        panel.visualType = ControlVisualType::general;
        const auto bare = ComponentImage::render (panel, theme);

        // Counts the pixels in area whose channel distance from the bare frame is over 40, so only
        // clear changes count.
        const auto differsFromBare = [&bare] (const juce::Image& image, juce::Rectangle<int> area)
        {
            int count = 0;
            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    count += ComponentImage::channelDistance (image.getPixelAt (x, y), bare.getPixelAt (x, y)) > 40 ? 1 : 0;
            return count;
        };

        // Semitone at the middle: picture, title, body; the pink marker runs down the ruler's centre.
        panel.title = "Semitone";
        // The thresholds below only ask that ink appears: over 20 changed pixels in each text area
        // and over 300 in the picture column.
        panel.body = "Moves the oscillator by musical semitones for intervals.";
        panel.visualType = ControlVisualType::pitch;
        panel.value = 0.5f;
        const auto semitone = ComponentImage::render (panel, theme);
        EXPECT_GT (differsFromBare (semitone, layout.titleArea), 20);
        EXPECT_GT (differsFromBare (semitone, layout.bodyArea), 20);
        EXPECT_GT (differsFromBare (semitone, pictureColumn), 300);
        // Value 0.5 selects key 12, whose marker is at x 1178 as in the keyboard test. Row 30 lies
        // inside the keyboard's 18..47 span, and the colour may differ by up to 2.
        EXPECT_TRUE (ComponentImage::pixelNear (semitone, 1178, 30, themeColour (0xffff4fd8, 0xff9c8cff), 2));

        // "Fine" has no picture: the body may run over the whole width, the picture column stays bare.
        panel.title = "Fine";
        panel.body = juce::String::repeatedString ("Tiny cent tuning creates chorus-like beating when two oscillators play together. ", 3);
        const auto fine = ComponentImage::render (panel, theme);
        // The wrapped body spreads into rows 28..48 of the picture column. The top 16 rows of that
        // column must match the bare frame exactly, so no box or picture is drawn.
        EXPECT_GT (differsFromBare (fine, { 918, 28, 520, 20 }), 20);
        EXPECT_EQ (differsFromBare (fine, { 918, 12, 520, 16 }), 0);

        // Every plotted picture draws inside its box, caption included.
        for (auto type : { ControlVisualType::waveform, ControlVisualType::level, ControlVisualType::filter,
                           ControlVisualType::envelope, ControlVisualType::lfo })
        {
            // The same title is kept for every type. Each type must change over 300 pixels in the
            // plot and over 30 in the caption strip.
            panel.title = "Amount";
            panel.body = {};
            panel.visualType = type;
            panel.value = 0.6f;
            const auto image = ComponentImage::render (panel, theme);
            EXPECT_GT (differsFromBare (image, layout.plot), 300) << (int) type;
            EXPECT_GT (differsFromBare (image, layout.captionArea), 30) << (int) type;
        }
    }
}

namespace
{
    /** The panel's drawing, recorded, with the picture's own operations picked out: those after
        the picture box's outline and before the caption. */
    struct RecordedPanel
    {
        // Receives every drawing call made through the juce::Graphics that recordPanel builds on
        // it.
        RecordingGraphics recorder;
        // Operations drawn after the picture box's outline, up to but not including the caption.
        std::vector<RecordingGraphics::Op> picture;
        // Holds the caption's glyph run when one is found, otherwise stays empty.
        std::vector<RecordingGraphics::Op> caption;
    };

    // Paints a fresh panel of the given width into a recorder and splits its operations using the
    // layout the panel would use. The outline is the first drawRoundedRectangle whose area equals
    // the picture box exactly, so a box drawn any other way leaves picture empty. The caption is
    // the first glyph run at font height 10 after it, and the scan stops there. No theme is set
    // here; callers pick one first with ComponentImage::useTheme.
    std::unique_ptr<RecordedPanel> recordPanel (int width, const juce::String& title, ControlVisualType type, float value)
    {
        auto recorded = std::make_unique<RecordedPanel>();
        HintPanel panel;
        panel.setSize (width, defaultHeight);
        panel.title = title;
        panel.body = "Body";
        panel.visualType = type;
        panel.value = value;

        // The Graphics has to wrap the recorder and paint has to run before ops is read below.
        juce::Graphics g (recorded->recorder);
        panel.paint (g);

        // The box comes from the same picture choice the panel makes from type and title, so a
        // title with no picture gives an empty box.
        const auto box = HintDrawings::layoutFor (width, defaultHeight, HintDrawings::pictureFor (type, title)).picture.toFloat();
        bool inPicture = false;
        for (const auto& op : recorded->recorder.ops)
        {
            if (! inPicture)
            {
                inPicture = op.kind == RecordingGraphics::Kind::drawRoundedRectangle && op.area == box;
                continue;
            }

            // Key labels are 9 high, so matching height 10 keeps them in picture and ends the scan
            // only at the caption.
            if (op.kind == RecordingGraphics::Kind::drawGlyphs && juce::approximatelyEqual (op.font.getHeight(), 10.0f))
            {
                recorded->caption.push_back (op);
                break;
            }

            recorded->picture.push_back (op);
        }
        return recorded;
    }

    /** How far down an operation puts ink: strokes and outlines reach half their width beyond their
        shape. Glyph areas are baselines; the key labels' digits and signs have no descenders. */
    float inkBottom (const RecordingGraphics::Op& op)
    {
        // Half the line thickness is added because a stroke's ink reaches that far below its
        // shape's edge.
        return op.area.getBottom() + op.lineThickness / 2.0f;
    }
}

TEST (HintPanel, EveryPictureEndsAboveItsCaption)
{
    struct Case { const char* title; ControlVisualType type; float value; };
    const Case cases[] = {
        { "Waveform", ControlVisualType::waveform, 1.0f },  // square: reaches its lowest level
        { "Master",   ControlVisualType::level,    1.0f },
        { "Cutoff",   ControlVisualType::filter,   0.0f },  // the curve lies on the plot's floor
        { "Attack",   ControlVisualType::envelope, 0.0f },
        { "Amount",   ControlVisualType::lfo,      1.0f },
        { "Octave",   ControlVisualType::pitch,    0.5f },  // the "0" label and the halo, mid-picture
        { "Semitone", ControlVisualType::pitch,    0.75f }, // "+6" under the caption's old place
    };

    // Every case runs in both themes and at two widths: the default, and 580, where the picture
    // column is at its 300 minimum.
    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        ComponentImage::useTheme (theme);
        for (const int width : { defaultWidth, 580 })
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE (juce::String (c.title) + " width " + juce::String (width) + " " + ComponentImage::themeName (theme));
                const auto recorded = recordPanel (width, c.title, c.type, c.value);
                const auto layout = HintDrawings::layoutFor (width, defaultHeight, HintDrawings::pictureFor (c.type, c.title));
                // Everything the picture draws must finish on or above this y, which is 49 at the
                // default size.
                const auto captionTop = (float) layout.captionArea.getY();

                // More than three operations shows the outline was found and the picture drew
                // after it, so the loop below has something to check.
                ASSERT_GT (recorded->picture.size(), 3u);
                for (const auto& op : recorded->picture)
                    EXPECT_LE (inkBottom (op), captionTop) << "kind " << (int) op.kind << " at " << op.area.toString();

                // The caption's baseline sits in its strip, below the picture.
                ASSERT_EQ (recorded->caption.size(), 1u);
                EXPECT_GT (recorded->caption[0].area.getY(), captionTop + 6.0f);
                EXPECT_LE (recorded->caption[0].area.getBottom(), (float) layout.captionArea.getBottom());
            }
        }
    }
    // Puts the shared theme back so the tests that follow don't start in light.
    ComponentImage::useTheme (ComponentImage::Theme::dark);
}

TEST (HintPanel, OctaveKeyboardDrawsFiveOctavesHaloesTheSelectedOneAndLabelsEach)
{
    using Kind = RecordingGraphics::Kind;
    // The keyboard is 504 wide: each octave is 100.8, with a 95.8 block after a 5-point gap, so
    // the white key pitch is 95.8 / 7 ≈ 13.69.
    const auto layout = HintDrawings::layoutFor (defaultWidth, defaultHeight, Picture::octave);
    const auto keyboard = layout.keyboard.toFloat();
    const auto octaveWidth = keyboard.getWidth() / 5.0f;
    const auto block = octaveWidth - 5.0f;
    const auto whitePitch = block / 7.0f;

    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        ComponentImage::useTheme (theme);
        const auto light = theme == ComponentImage::Theme::light;
        const auto accent = juce::Colour (light ? 0xff32b9ffu : 0xff2fc7ffu);

        for (const auto& [value, selected] : { std::pair { 0.0f, 0 }, std::pair { 0.5f, 2 }, std::pair { 1.0f, 4 } })
        {
            SCOPED_TRACE (juce::String (value) + " " + ComponentImage::themeName (theme));
            const auto recorded = recordPanel (defaultWidth, "Octave", ControlVisualType::pitch, value);

            std::vector<RecordingGraphics::Op> whiteKeys, blackKeys, haloes, labels;
            // Operations are sorted by fill. Gradient rounded fills are white keys, and a
            // non-gradient one taller than the keyboard is the halo. Other non-gradient ones are
            // black keys, and glyph runs are labels. Anything else, outlines included, is ignored.
            for (const auto& op : recorded->picture)
            {
                if (op.kind == Kind::fillRoundedRectangle && op.fill.isGradient())
                    whiteKeys.push_back (op);
                else if (op.kind == Kind::fillRoundedRectangle && op.area.getHeight() > (float) layout.keyboard.getHeight())
                    haloes.push_back (op);
                else if (op.kind == Kind::fillRoundedRectangle)
                    blackKeys.push_back (op);
                else if (op.kind == Kind::drawGlyphs)
                    labels.push_back (op);
            }

            // Five octaves give 35 white keys, 25 black keys and one label each. The indexing
            // below assumes the keys are drawn octave by octave, left to right.
            ASSERT_EQ (whiteKeys.size(), 35u);
            ASSERT_EQ (blackKeys.size(), 25u);
            ASSERT_EQ (labels.size(), 5u);

            // One halo, taller than the keys, around the selected octave's block only.
            ASSERT_EQ (haloes.size(), 1u);
            EXPECT_EQ (haloes[0].fill.colour, EditorPalette::selectedOctaveHalo.forTheme (light));
            EXPECT_EQ (haloes[0].area, HintDrawings::octaveHalo (layout.keyboard, value));

            for (int i = 0; i < 5; ++i)
            {
                SCOPED_TRACE ("octave " + juce::String (i));
                // Each block starts 1 after its octave's left edge; for octave 2 that is 926 +
                // 201.6 + 1 = 1128.6.
                const auto x = keyboard.getX() + (float) i * octaveWidth + 1.0f;
                const juce::Rectangle<float> octaveBlock (x, keyboard.getY(), block, keyboard.getHeight());
                const auto isSelected = i == selected;
                EXPECT_EQ (haloes[0].area.contains (octaveBlock), isSelected);

                // Seven white keys across the block, in the selected or the plain gradient.
                for (int j = 0; j < 7; ++j)
                {
                    const auto& key = whiteKeys[(size_t) (i * 7 + j)];
                    // Each white key sits 0.35 into its slot and is 1.9 narrower than the pitch,
                    // which leaves a gap between keys. The gradient's first colour tells the
                    // selected octave from the others.
                    EXPECT_NEAR (key.area.getX(), x + (float) j * whitePitch + 0.35f, 1.0e-3f) << j;
                    EXPECT_EQ (key.area.getY(), keyboard.getY());
                    EXPECT_NEAR (key.area.getWidth(), whitePitch - 1.9f, 1.0e-3f);
                    EXPECT_EQ (key.area.getHeight(), keyboard.getHeight());
                    const auto top = (isSelected ? EditorPalette::selectedWhiteKeyTop : EditorPalette::whiteKeyTop).forTheme (light).getARGB();
                    EXPECT_EQ (key.fill.gradient->getColour (0).getARGB(), top) << j;
                }

                // Five black keys in the top of the block, on the lines between white keys
                // 1|2, 2|3, 4|5, 5|6 and 6|7, each in its fill.
                const int blackKeyLines[] { 1, 2, 4, 5, 6 };
                for (int j = 0; j < 5; ++j)
                {
                    const auto& key = blackKeys[(size_t) (i * 5 + j)];
                    EXPECT_TRUE (octaveBlock.contains (key.area)) << key.area.toString();
                    // Black key centres fall on white key boundaries, and each black key ends
                    // within the top 60% of the keyboard's height.
                    EXPECT_NEAR (key.area.getCentreX(), x + (float) blackKeyLines[j] * whitePitch, 1.0e-3f) << j;
                    EXPECT_LE (key.area.getBottom(), keyboard.getY() + 0.6f * keyboard.getHeight());
                    const auto fill = (isSelected ? EditorPalette::selectedBlackKey : EditorPalette::blackKey).forTheme (light).getARGB();
                    EXPECT_EQ (key.fill.colour.getARGB(), fill) << j;
                }

                // The offset label, centred in the block's bottom 12 points, in its own colour on the selected keys.
                const auto& label = labels[(size_t) i];
                EXPECT_GE (label.area.getX(), x);
                EXPECT_LE (label.area.getRight(), x + block);
                EXPECT_NEAR (label.area.getCentreX(), x + block / 2.0f, 8.0f);
                EXPECT_GT (label.area.getY(), keyboard.getBottom() - 12.0f);
                EXPECT_LE (label.area.getBottom(), keyboard.getBottom());
                EXPECT_FLOAT_EQ (label.font.getHeight(), 9.0f);
                EXPECT_EQ (label.fill.colour, (isSelected ? EditorPalette::selectedKeyLabel : EditorPalette::keyLabel).forTheme (light));
            }
        }
    }
    ComponentImage::useTheme (ComponentImage::Theme::dark);
}

TEST (HintPanel, SemitoneBlackKeysAreEdgedAsTheOctavesAre)
{
    using Kind = RecordingGraphics::Kind;

    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        ComponentImage::useTheme (theme);
        const auto light = theme == ComponentImage::Theme::light;
        const auto accent = juce::Colour (light ? 0xff32b9ffu : 0xff2fc7ffu);

        // Key 13 (+1) is selected: a black key.
        const auto recorded = recordPanel (defaultWidth, "Semitone", ControlVisualType::pitch, 13.0f / 24.0f);
        const auto& ops = recorded->picture;

        // An opaque solid-colour rounded fill is taken as a black key; gradients and fills with
        // any transparency are passed over. The operation straight after each key must be its
        // outline.
        int edged = 0;
        for (size_t i = 0; i + 1 < ops.size(); ++i)
        {
            const auto& key = ops[i];
            if (key.kind != Kind::fillRoundedRectangle || ! key.fill.isColour() || key.fill.colour.getAlpha() != 0xff)
                continue;

            const auto selected = key.fill.colour == EditorPalette::selectedBlackKey.forTheme (light);
            ASSERT_TRUE (selected || key.fill.colour == EditorPalette::blackKey.forTheme (light)) << i;

            const auto& edge = ops[i + 1];
            EXPECT_EQ (edge.kind, Kind::drawRoundedRectangle) << i;
            EXPECT_EQ (edge.area, key.area) << i;
            EXPECT_FLOAT_EQ (edge.lineThickness, 0.8f);
            // The outline is the accent at alpha 0xa8 on the selected key, and at a fainter alpha
            // on the others that depends on the theme.
            EXPECT_EQ (edge.fill.colour, accent.withAlpha ((juce::uint8) (selected ? 0xa8 : (light ? 0x47 : 0x6b)))) << i;
            ++edged;
        }
        // Two octaves' worth of black keys: every black key must carry its own outline.
        EXPECT_EQ (edged, 10);  // two octaves of five black keys
    }
    ComponentImage::useTheme (ComponentImage::Theme::dark);
}

TEST (HintPanel, KeyboardsLabelTheirOffsetsAsSignedNumbers)
{
    // These signed offsets from -24 to +24 are the candidate strings passed to textOf to name each
    // recorded glyph run.
    juce::StringArray offsets;
    for (int n = -24; n <= 24; ++n)
        offsets.add ((n > 0 ? "+" : "") + juce::String (n));

    struct Case { const char* title; float value; juce::StringArray labels; };
    // The octave keyboard labels all five offsets. The semitone ruler labels only the selected
    // key, as key - 12: 11/24 selects key 11, drawn as -1.
    const Case cases[] = {
        { "Octave",   0.0f,          { "-2", "-1", "0", "+1", "+2" } },  // every octave is labelled,
        { "Octave",   1.0f,          { "-2", "-1", "0", "+1", "+2" } },  // whichever is selected
        { "Semitone", 0.0f,          { "-12" } },
        { "Semitone", 11.0f / 24.0f, { "-1" } },
        { "Semitone", 0.5f,          { "0" } },
        { "Semitone", 13.0f / 24.0f, { "+1" } },
        { "Semitone", 1.0f,          { "+12" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + " at " + juce::String (c.value));
        const auto recorded = recordPanel (defaultWidth, c.title, ControlVisualType::pitch, c.value);

        juce::StringArray drawn;
        for (const auto& op : recorded->picture)
            if (op.kind == RecordingGraphics::Kind::drawGlyphs)
                drawn.add (RecordingGraphics::textOf (op, offsets));

        EXPECT_EQ (drawn.joinIntoString (" "), c.labels.joinIntoString (" "));
    }
}

TEST (HintPanel, SelectedKeysStandApartFromTheOthersOfTheirKind)
{
    // The keyboards as drawn at the panel's default size: a selected key stands 3:1 (WCAG 2) or
    // more from a key of its kind not selected, at the same height (the keys are gradients), near
    // its top, in its middle and near its bottom, in both themes. Each is compared with the key
    // of its kind next but one (octaves: the same key of the neighbouring octave), off the marker
    // and the labels.
    struct Case { const char* title; float value; int selected, other; bool black; };
    // selected and other are key indices (octave indices on the octave keyboard). On the semitone
    // ruler the other key is two keys away; on the octave keyboard it is a neighbouring octave.
    const Case cases[] = {
        { "Octave", 0.0f, 0, 1, false },   { "Octave", 0.5f, 2, 1, false },  { "Octave", 1.0f, 4, 3, false },
        { "Octave", 0.5f, 2, 3, true },
        { "Semitone", 0.0f, 0, 2, false }, { "Semitone", 19.0f / 24.0f, 19, 17, false },
        { "Semitone", 13.0f / 24.0f, 13, 15, true },
    };

    HintPanel panel;
    panel.setSize (defaultWidth, defaultHeight);
    panel.visualType = ControlVisualType::pitch;

    for (const auto& c : cases)
    {
        panel.title = c.title;
        panel.value = c.value;
        const auto octave = juce::String (c.title) == "Octave";
        const auto keyboard = HintDrawings::layoutFor (defaultWidth, defaultHeight, octave ? Picture::octave : Picture::semitone)
                                  .keyboard.toFloat();

        // A column inside the key, clear of black keys, dividers and the marker: octaves sample
        // their first white key (left of its black neighbour) or their first black key.
        const auto column = [&] (int index)
        {
            if (octave)
            {
                const auto octaveWidth = keyboard.getWidth() / 5.0f;
                const auto whitePitch = (octaveWidth - 5.0f) / 7.0f;
                const auto x = keyboard.getX() + (float) index * octaveWidth + 1.0f;
                // For octave 2 at the default size, x = 1128.6. A black key samples x + 13.69 →
                // 1142 after truncation, and a white key samples 1128.6 + 0.35 + 4.11 → 1133.
                return (int) (c.black ? x + whitePitch : x + 0.35f + 0.3f * whitePitch);
            }

            const auto keyPitch = keyboard.getWidth() / 25.0f;
            // The semitone ruler samples 30% into the key: key 13 gives 926 + 13.3 × 20.16 =
            // 1194.1, truncated to 1194.
            return (int) (keyboard.getX() + ((float) index + 0.3f) * keyPitch);
        };
        // Black keys end within the top 60% of the keyboard, so they are sampled at 15 to 45% of
        // its height. White keys are sampled from near the top to near the bottom because their
        // gradient changes down the key.
        const auto rows = c.black ? std::vector<float> { 0.15f, 0.3f, 0.45f } : std::vector<float> { 0.1f, 0.7f, 0.95f };

        for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
        {
            SCOPED_TRACE (testing::Message() << c.title << " " << c.value << (c.black ? " black key, " : " white key, ")
                                             << ComponentImage::themeName (theme));
            const auto image = ComponentImage::render (panel, theme);

            for (auto row : rows)
            {
                // On the default keyboard (y 18, height 29), row 0.95 gives 18 + 27.55 → 45, still
                // above the keyboard's bottom at 47.
                const auto y = (int) (keyboard.getY() + row * keyboard.getHeight());
                const auto selected = image.getPixelAt (column (c.selected), y);
                const auto other = image.getPixelAt (column (c.other), y);
                EXPECT_GE (WcagContrast::ratio (selected, other), 3.0)
                    << "row " << row << ": " << selected.toDisplayString (false) << " against " << other.toDisplayString (false);
            }
        }
    }
    // Puts the shared theme back to dark for the tests that follow.
    ComponentImage::useTheme (ComponentImage::Theme::dark);
}
