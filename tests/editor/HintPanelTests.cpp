#include "editor/HintDrawings.h"
#include "editor/HintPanel.h"

#include "ComponentImage.h"

#include <gtest/gtest.h>

#include <algorithm>

using HintDrawings::Picture;

namespace
{
    // The panel at the editor's default size, hints on.
    constexpr int defaultWidth = 1464;
    constexpr int defaultHeight = 76;

    HintDrawings::Layout defaultLayout()
    {
        return HintDrawings::layoutFor (defaultWidth, defaultHeight, Picture::level);
    }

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
    EXPECT_EQ (HintDrawings::pictureFor (panel.visualType, panel.title), Picture::none);
}

TEST (HintPanel, PictureAndCaptionFollowTheVisualTypeAndPitchTitle)
{
    struct Case { ControlVisualType type; const char* title; Picture picture; const char* caption; };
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
        const auto picture = HintDrawings::pictureFor (c.type, c.title);
        EXPECT_EQ (picture, c.picture);
        EXPECT_EQ (HintDrawings::captionFor (picture), juce::String (c.caption));
    }
}

TEST (HintPanel, LayoutAtTheDefaultSizeAndAsThePanelNarrows)
{
    struct Case { int width; Picture picture; int pictureWidth, textWidth; juce::Rectangle<int> box; };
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
        EXPECT_EQ (layout.content, juce::Rectangle<int> (16, 8, juce::jmax (0, c.width - 32), 60));
        EXPECT_EQ (layout.pictureWidth, c.pictureWidth);
        EXPECT_EQ (layout.textWidth, c.textWidth);
        EXPECT_EQ (layout.picture, c.box);
        EXPECT_EQ (layout.titleArea, juce::Rectangle<int> (16, 8, c.textWidth, 20));
        EXPECT_EQ (layout.bodyArea, juce::Rectangle<int> (16, 28, c.textWidth, 40));
    }

    const auto layout = defaultLayout();
    EXPECT_EQ (layout.plot, juce::Rectangle<int> (930, 22, 496, 32));
    EXPECT_EQ (layout.keyboard, juce::Rectangle<int> (926, 20, 504, 36));
    EXPECT_EQ (layout.captionArea, juce::Rectangle<int> (918, 49, 520, 15));

    // A panel too low for its picture keeps every size at 0 or above.
    const auto flat = HintDrawings::layoutFor (400, 10, Picture::semitone);
    EXPECT_EQ (flat.picture.getHeight(), 0);
    EXPECT_EQ (flat.plot.getHeight(), 0);
    EXPECT_EQ (flat.keyboard.getHeight(), 0);
    EXPECT_EQ (flat.bodyArea.getHeight(), 0);
}

TEST (HintPanel, KeyboardSelectionLabelsAndMarker)
{
    const auto keyboard = defaultLayout().keyboard;

    struct Case { float value; int key; const char* label; int markerX; };
    const Case semitones[] = {
        { 0.0f,  0,  "-12", 936 },
        { 0.5f,  12, "0",   1178 },  // the middle of the ruler: 926 + 504 / 2
        { 1.0f,  24, "+12", 1420 },
        { -0.5f, 0,  "-12", 936 },
        { 1.5f,  24, "+12", 1420 },
    };

    for (const auto& c : semitones)
    {
        SCOPED_TRACE (c.value);
        EXPECT_EQ (HintDrawings::selectedSemitone (c.value), c.key);
        EXPECT_EQ (HintDrawings::signedNumber (HintDrawings::selectedSemitone (c.value) - 12), c.label);
        EXPECT_EQ (HintDrawings::semitoneMarkerX (keyboard, c.value), c.markerX);
    }

    EXPECT_EQ (HintDrawings::semitoneDividerX (keyboard, 0), 926);
    EXPECT_EQ (HintDrawings::semitoneDividerX (keyboard, 12), 1168);
    EXPECT_EQ (HintDrawings::semitoneDividerX (keyboard, 24), 1410);

    EXPECT_EQ (HintDrawings::selectedOctave (0.5f), 2);
    EXPECT_EQ (HintDrawings::signedNumber (HintDrawings::selectedOctave (0.5f) - 2), "0");
    EXPECT_EQ (HintDrawings::selectedOctave (0.0f), 0);
    EXPECT_EQ (HintDrawings::selectedOctave (1.0f), 4);
    EXPECT_EQ (HintDrawings::signedNumber (-2), "-2");
    EXPECT_EQ (HintDrawings::signedNumber (2), "+2");

    // Octave blocks are 100.8 wide, 95.8 of them keys; the middle one starts at 926 + 201.6 + 1.
    const auto halo = HintDrawings::octaveHalo (keyboard, 0.5f);
    EXPECT_NEAR (halo.getX(), 1127.1f, 1.0e-3f);
    EXPECT_NEAR (halo.getY(), 18.5f, 1.0e-6f);
    EXPECT_NEAR (halo.getWidth(), 98.8f, 1.0e-3f);
    EXPECT_NEAR (halo.getHeight(), 39.0f, 1.0e-6f);
}

TEST (HintPanel, WaveformAndLfoCurves)
{
    const auto plot = defaultPlot();
    const auto centreY = plot.getCentreY();

    // The oscillator's triangle (v = 1/3): from -1 up to +1 at the middle and back to -1.
    const auto triangle = HintDrawings::curvePoints (Picture::waveform, "Waveform", 1.0f / 3.0f, plot);
    ASSERT_EQ (triangle.size(), 96u);
    EXPECT_NEAR (triangle.front().x, plot.getX(), 1.0e-3f);
    EXPECT_NEAR (triangle.back().x, plot.getRight(), 1.0e-3f);
    EXPECT_NEAR (triangle.front().y, centreY + 0.38f * plot.getHeight(), 1.0e-3f);
    EXPECT_NEAR (triangle.back().y, centreY + 0.38f * plot.getHeight(), 1.0e-3f);
    const auto top = std::min_element (triangle.begin(), triangle.end(), [] (auto a, auto b) { return a.y < b.y; });
    EXPECT_NEAR (top->y, centreY - 0.38f * plot.getHeight(), 0.05f * plot.getHeight());
    EXPECT_NEAR (top->x, plot.getCentreX(), plot.getWidth() / 95.0f);

    EXPECT_EQ (HintDrawings::oscillatorWaveFor (0.0f), HintDrawings::Wave::sine);
    EXPECT_EQ (HintDrawings::oscillatorWaveFor (2.0f / 3.0f), HintDrawings::Wave::saw);
    EXPECT_EQ (HintDrawings::oscillatorWaveFor (1.0f), HintDrawings::Wave::square);

    struct Case { const char* title; float value; float cycles; float depth; HintDrawings::Wave wave; int peaks; };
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
        const auto swing = c.depth * 0.42f * plot.getHeight();
        float highest = 0.0f;
        int peaks = 0;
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

    EXPECT_EQ (HintDrawings::filterCorner (0.0f), 0.04f);
    EXPECT_EQ (HintDrawings::filterCorner (1.0f), 0.96f);
    EXPECT_EQ (HintDrawings::filterCorner (0.3f), 0.3f);
    EXPECT_NEAR (HintDrawings::filterLevel (0.5f, 0.5f), 0.72f, 1.0e-5f);  // half way down plus the bump
    EXPECT_NEAR (HintDrawings::filterLevel (0.0f, 0.96f), 1.0f, 1.0e-6f);  // limited to 1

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

    const auto corners = HintDrawings::curvePoints (Picture::envelope, "Attack", 0.5f, plot);
    const juce::Point<float> expectedCorners[] = {
        { 930.0f, 54.0f }, { 930.0f + 0.19f * 496.0f, 22.0f },
        { 930.0f + 0.55f * 496.0f, 54.0f - 0.525f * 32.0f }, { 1426.0f, 38.0f } };
    ASSERT_EQ (corners.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_NEAR (corners[i].x, expectedCorners[i].x, 1.0e-3f) << i;
        EXPECT_NEAR (corners[i].y, expectedCorners[i].y, 1.0e-3f) << i;
    }

    EXPECT_TRUE (HintDrawings::curvePoints (Picture::level, "Master", 0.5f, plot).empty());

    const auto bar = HintDrawings::levelBar (plot);
    EXPECT_NEAR (bar.getHeight(), 0.42f * 32.0f, 1.0e-4f);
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
    const juce::Rectangle<int> pictureColumn (918, 12, 520, 52);

    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));

        // Blank text gives the bare frame to compare against.
        panel.title = {};
        panel.body = {};
        panel.visualType = ControlVisualType::general;
        const auto bare = ComponentImage::render (panel, theme);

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
        panel.body = "Moves the oscillator by musical semitones for intervals.";
        panel.visualType = ControlVisualType::pitch;
        panel.value = 0.5f;
        const auto semitone = ComponentImage::render (panel, theme);
        EXPECT_GT (differsFromBare (semitone, layout.titleArea), 20);
        EXPECT_GT (differsFromBare (semitone, layout.bodyArea), 20);
        EXPECT_GT (differsFromBare (semitone, pictureColumn), 300);
        EXPECT_TRUE (ComponentImage::pixelNear (semitone, 1178, 30, themeColour (0xffff4fd8, 0xff9c8cff), 2));

        // "Fine" has no picture: the body may run over the whole width, the picture column stays bare.
        panel.title = "Fine";
        panel.body = juce::String::repeatedString ("Tiny cent tuning creates chorus-like beating when two oscillators play together. ", 3);
        const auto fine = ComponentImage::render (panel, theme);
        EXPECT_GT (differsFromBare (fine, { 918, 28, 520, 20 }), 20);
        EXPECT_EQ (differsFromBare (fine, { 918, 12, 520, 16 }), 0);

        // Every plotted picture draws inside its box, caption included.
        for (auto type : { ControlVisualType::waveform, ControlVisualType::level, ControlVisualType::filter,
                           ControlVisualType::envelope, ControlVisualType::lfo })
        {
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
