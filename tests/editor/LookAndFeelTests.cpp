/*
 * Tests for BasicLookAndFeel's theme colours and for its drawing of buttons, toggle switches,
 * combo boxes, linear sliders and rotary knobs. Most drawing tests run a draw call through a
 * juce::Graphics that writes into a RecordingGraphics, then pick the recorded operations by kind
 * and check each one's area, fill, corner size, line thickness or path against the expected
 * numbers. A few tests rasterise with ComponentImage instead and count pixels, to check what a
 * viewer would see. Each test owns its BasicLookAndFeel, and every case calls setLightTheme before
 * drawing. Components handed the look and feel are detached again with setLookAndFeel (nullptr)
 * before the test ends.
 */
#include "editor/BasicLookAndFeel.h"

#include "ComponentImage.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

using Kind = RecordingGraphics::Kind;

namespace
{
    // Packs a colour into one 32-bit ARGB integer, so it compares directly against the hex
    // literals in the tables.
    juce::uint32 argb (juce::Colour c) { return c.getARGB(); }

    // Uses EXPECT rather than ASSERT because gtest allows ASSERT only in functions returning void;
    // a non-solid fill is reported but the test goes on, reading whatever colour field the fill
    // holds.
    juce::uint32 solidColour (const juce::FillType& fill)
    {
        EXPECT_TRUE (fill.isColour());
        return fill.colour.getARGB();
    }

    // When the fill carries no gradient, this returns a static empty gradient, so the failed
    // expectation is reported and the caller does not dereference null; the static lives for the
    // whole run, so the reference stays valid.
    const juce::ColourGradient& gradientOf (const RecordingGraphics::Op& op)
    {
        EXPECT_TRUE (op.fill.isGradient());
        static const juce::ColourGradient none;
        return op.fill.gradient != nullptr ? *op.fill.gradient : none;
    }

    // Checks each of the four components separately, within the tolerance, and prints the actual
    // rectangle on failure; the default 0.001 absorbs float rounding in derived values such as
    // 0.52 * 28.
    void expectRect (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance = 0.001f)
    {
        EXPECT_NEAR (actual.getX(), expected.getX(), tolerance) << actual.toString();
        EXPECT_NEAR (actual.getY(), expected.getY(), tolerance) << actual.toString();
        EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance) << actual.toString();
        EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance) << actual.toString();
    }

    // The theme palette as the tests use it: accent for an on knob, the toggle rim, the combo
    // arrow and the start of value gradients; secondAccent for the end of value gradients; muted
    // for an idle off knob; top and bottom for the end stops of body gradients.
    struct Accents { juce::uint32 accent, secondAccent, muted, top, bottom; };
    const Accents darkColours { 0xff2fc7ff, 0xff7864ff, 0xff91a7c2, 0xff242d48, 0xff070a11 };
    const Accents lightColours { 0xff34b8ff, 0xffb7ff5a, 0xff8a92a0, 0xfffbfcff, 0xffd4dae4 };
    // Picks the palette for the theme under test, so a single expectation covers both themes.
    const Accents& coloursFor (bool light) { return light ? lightColours : darkColours; }
}

// Checks every listed colour id against its per-theme value, and checks that ids the look and feel
// does not set still return what a stock LookAndFeel_V4 returns.
TEST (LookAndFeel, ColourIdsFollowTheThemeAndLeaveOthersAsTheBaseSetThem)
{
    // The expected ARGB of one colour id, for each theme.
    struct Entry { int id; juce::uint32 dark, light; };
    const Entry table[] = {
        { juce::ResizableWindow::backgroundColourId, 0xff070a10, 0xffeef1f5 },
        { juce::Label::textColourId, 0xfff2fbff, 0xff3e4654 },
        { juce::ComboBox::backgroundColourId, 0xff070a10, 0xffeceff3 },
        { juce::ComboBox::textColourId, 0xfff2fbff, 0xff3e4654 },
        { juce::ComboBox::outlineColourId, 0x802fc7ff, 0x6b34b8ff },
        { juce::TextButton::buttonColourId, 0xff070a10, 0xffeceff3 },
        { juce::TextButton::textColourOffId, 0xfff2fbff, 0xff363d49 },
        { juce::TextButton::textColourOnId, 0xfff2fbff, 0xff363d49 },
        { juce::ToggleButton::textColourId, 0xfff2fbff, 0xff3e4654 },
        { juce::Slider::thumbColourId, 0xff2fc7ff, 0xff34b8ff },
        { juce::Slider::trackColourId, 0xad2fc7ff, 0xad34b8ff },
        { juce::Slider::backgroundColourId, 0xff111827, 0xffccd3de },
        { juce::Slider::textBoxTextColourId, 0xfff2fbff, 0xff3e4654 },
        { juce::Slider::textBoxBackgroundColourId, 0xcc05080f, 0x88ffffff },
        { juce::Slider::textBoxOutlineColourId, 0x592fc7ff, 0x5934b8ff },
        { juce::Slider::textBoxHighlightColourId, 0x402fc7ff, 0x4034b8ff },
    };

    // Ids absent from the table; they must match the base look and feel in both themes.
    const int untouched[] = { juce::TextEditor::backgroundColourId, juce::ListBox::backgroundColourId,
                              juce::Slider::rotarySliderFillColourId, juce::ToggleButton::tickColourId,
                              juce::ComboBox::arrowColourId, juce::Label::backgroundColourId };

    BasicLookAndFeel laf;
    // A stock LookAndFeel_V4 with its default scheme, used as the reference for the untouched ids.
    juce::LookAndFeel_V4 base;

    // Dark from construction, then light, then dark again: switching back restores every entry.
    int step = 0;
    // Three passes. The first is checked straight after construction, and the last shows that
    // returning to dark rewrites every entry the light pass changed.
    for (bool light : { false, true, false })
    {
        // False only on the first pass, which skips setLightTheme so that the constructor's own
        // state is checked.
        if (step++ > 0)
            laf.setLightTheme (light);

        for (const auto& entry : table)
            EXPECT_EQ (argb (laf.findColour (entry.id)), light ? entry.light : entry.dark)
                << "colour id 0x" << juce::String::toHexString (entry.id) << (light ? " light" : " dark");

        for (int id : untouched)
            EXPECT_EQ (argb (laf.findColour (id)), argb (base.findColour (id))) << juce::String::toHexString (id);
    }

    // A second, unused instance, so that the dark default is shown to come from construction and
    // not from laf's earlier switches.
    BasicLookAndFeel fresh;
    EXPECT_EQ (argb (fresh.findColour (juce::ResizableWindow::backgroundColourId)), 0xff070a10u);
}

// Runs drawButtonBackground over all sixteen combinations of theme, toggle state, hover and press,
// and checks the shadow, the body gradient and the outline each one draws.
TEST (LookAndFeel, ButtonBackgroundFollowsTheStateTable)
{
    // One row of the state table: the inputs, then the body gradient's first and last colours and
    // the outline colour.
    struct Case
    {
        bool light, on, hovered, down;
        juce::uint32 start, end, outline;
    };

    // Across the table, when on is true the down flag changes no column; when off, down without
    // hover gives a gradient whose start equals its end.
    const Case cases[] = {
        { false, false, false, false, 0xff242d48, 0xff070a11, 0x6191a7c2 },
        { false, false, true,  false, 0xff3b435b, 0xff070a11, 0x6191a7c2 },
        { false, false, false, true,  0xff070a11, 0xff070a11, 0x6191a7c2 },
        { false, false, true,  true,  0xff21242a, 0xff070a11, 0x6191a7c2 },
        { false, true,  false, false, 0xd7254666, 0xd214142d, 0xd92fc7ff },
        { false, true,  false, true,  0xd7254666, 0xd214142d, 0xd92fc7ff },
        { false, true,  true,  false, 0xd73c5976, 0xd214142d, 0xd92fc7ff },
        { false, true,  true,  true,  0xd73c5976, 0xd214142d, 0xd92fc7ff },
        { true,  false, false, false, 0xfffbfcff, 0xffd4dae4, 0x618a92a0 },
        { true,  false, true,  false, 0xfffbfcff, 0xffd4dae4, 0x618a92a0 },
        { true,  false, false, true,  0xffd4dae4, 0xffd4dae4, 0x618a92a0 },
        { true,  false, true,  true,  0xffd5dbe5, 0xffd4dae4, 0x618a92a0 },
        { true,  true,  false, false, 0xcde2f3ff, 0xcbd1ddd7, 0xff0071ad },
        { true,  true,  false, true,  0xcde2f3ff, 0xcbd1ddd7, 0xff0071ad },
        { true,  true,  true,  false, 0xcde3f3ff, 0xcbd1ddd7, 0xff0071ad },
        { true,  true,  true,  true,  0xcde3f3ff, 0xcbd1ddd7, 0xff0071ad },
    };

    // One look and feel and one button are reused for every case, so each case sets both the theme
    // and the toggle state.
    BasicLookAndFeel laf;
    juce::TextButton button ("Init");
    button.setSize (80, 30);
    // The 80 x 30 button inset by 0.75 on each side: 0.75 + 78.5 + 0.75 = 80 wide and 0.75 + 28.5
    // + 0.75 = 30 high.
    const juce::Rectangle<float> body (0.75f, 0.75f, 78.5f, 28.5f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << (c.light ? "light" : "dark") << " on=" << c.on
                                         << " hovered=" << c.hovered << " down=" << c.down);
        laf.setLightTheme (c.light);
        // The drawing reads the toggle state, so it is set without notifying listeners.
        button.setToggleState (c.on, juce::dontSendNotification);

        RecordingGraphics recorder;
        // A Graphics that draws into the recorder, so each call can be read back as an operation.
        juce::Graphics g (recorder);
        // The colour passed in plays no part.
        laf.drawButtonBackground (g, button, juce::Colours::red, c.hovered, c.down);

        const auto fills = recorder.opsOfKind (Kind::fillRoundedRectangle);
        const auto outlines = recorder.opsOfKind (Kind::drawRoundedRectangle);
        // ASSERT stops the case here, before the indexing below can read past the end of a short
        // list.
        ASSERT_EQ (fills.size(), 2u);
        ASSERT_EQ (outlines.size(), 1u);

        // The first fill is the shadow: translucent black, 3 points below the body.
        EXPECT_EQ (solidColour (fills[0].fill), c.light ? 0x29000000u : 0x75000000u);
        expectRect (fills[0].area, body.translated (0.0f, 3.0f));

        // The body gradient runs vertically, from the body's top-left to its bottom-left.
        const auto& gradient = gradientOf (fills[1]);
        EXPECT_EQ (argb (gradient.getColour (0)), c.start);
        // Reads the last stop through getNumColours, so the check does not depend on how many
        // stops lie between.
        EXPECT_EQ (argb (gradient.getColour (gradient.getNumColours() - 1)), c.end);
        EXPECT_FALSE (gradient.isRadial);
        EXPECT_EQ (gradient.point1, body.getTopLeft());
        EXPECT_EQ (gradient.point2, body.getBottomLeft());
        expectRect (fills[1].area, body);

        EXPECT_EQ (solidColour (outlines[0].fill), c.outline);
        // An on button gets a heavier outline, 1.6 against 1.0.
        EXPECT_FLOAT_EQ (outlines[0].lineThickness, c.on ? 1.6f : 1.0f);
        // Shadow, body and outline all share the 7-point corner.
        for (const auto& op : { fills[0], fills[1], outlines[0] })
            EXPECT_FLOAT_EQ (op.cornerSize, 7.0f);

        // The button's text is JUCE's, in the theme's button text colour whatever the toggle state.
        button.setLookAndFeel (&laf);
        // With the look and feel attached, findColour on the button resolves through laf's theme
        // colours.
        EXPECT_EQ (argb (button.findColour (c.on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)),
                   c.light ? 0xff363d49u : 0xfff2fbffu);
        button.setLookAndFeel (nullptr);
    }
}

// Runs drawToggleButton over sizes and states in both themes, checking the track, rim, knob and
// text, then renders two widths to check whether the text shows.
TEST (LookAndFeel, ToggleSwitchGeometryAndColours)
{
    struct Case
    {
        int width, height;
        bool on, hovered, down;
        juce::Rectangle<float> track, knob;
        bool roomForText;
    };

    // In the 120 x 28 rows the track is 28 - 16 = 12 high at y (28 - 12) / 2 = 8. The knob is 12 -
    // 4 = 8 wide and inset by 2, so off it sits at x 7 and on at 5 + 36 - 2 - 8 = 31. In the 6 x
    // 10 row the same rule gives an on knob at 5 + 0 - 2 - 0 = 3.
    const Case cases[] = {
        // A wide toggle: 42-point switch, the text to its right.
        { 120, 28, false, false, false, { 5, 8, 36, 12 }, { 7, 10, 8, 8 }, true },
        { 120, 28, true,  false, false, { 5, 8, 36, 12 }, { 31, 10, 8, 8 }, true },
        // Off and hovered or pressed: the knob lightens; on, it keeps the accent.
        { 120, 28, false, true,  false, { 5, 8, 36, 12 }, { 7, 10, 8, 8 }, true },
        { 120, 28, false, false, true,  { 5, 8, 36, 12 }, { 7, 10, 8, 8 }, true },
        { 120, 28, true,  true,  true,  { 5, 8, 36, 12 }, { 31, 10, 8, 8 }, true },
        // 46 points or narrower: the switch takes the whole area.
        { 46, 24, true, false, false, { 5, 8, 36, 8 }, { 35, 10, 4, 4 }, false },
        { 30, 24, true, false, false, { 5, 8, 20, 8 }, { 19, 10, 4, 4 }, false },
        // A header toggle is as tall as a switch gets; a taller cell centres the same switch.
        { 76, 36, true, false, false, { 5, 8, 36, 20 }, { 23, 10, 16, 16 }, true },
        { 120, 82, true, false, false, { 5, 31, 36, 20 }, { 23, 33, 16, 16 }, true },
        // Too small for a track: sizes stay at 0, never negative.
        { 6, 10, true, false, false, { 5, 8, 0, 0 }, { 3, 10, 0, 0 }, false },
    };

    BasicLookAndFeel laf;
    juce::ToggleButton toggle ("Sync");

    // Every size and state is run in both themes; the palette supplies the colours that depend on
    // the theme.
    for (bool light : { false, true })
    {
        laf.setLightTheme (light);
        const auto& colours = coloursFor (light);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (light ? "light " : "dark ") << c.width << "x" << c.height
                                             << " on=" << c.on << " hovered=" << c.hovered << " down=" << c.down);
            // The same toggle is resized for each case, because the geometry is derived from its
            // bounds.
            toggle.setSize (c.width, c.height);
            toggle.setToggleState (c.on, juce::dontSendNotification);

            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            laf.drawToggleButton (g, toggle, c.hovered, c.down);

            const auto track = recorder.opsOfKind (Kind::fillRoundedRectangle);
            const auto rim = recorder.opsOfKind (Kind::drawRoundedRectangle);
            const auto knob = recorder.opsOfKind (Kind::fillEllipse);
            ASSERT_EQ (track.size(), 1u);
            ASSERT_EQ (rim.size(), 1u);
            ASSERT_EQ (knob.size(), 1u);

            expectRect (track[0].area, c.track);
            // A corner of half the track's height gives the track fully rounded ends.
            EXPECT_FLOAT_EQ (track[0].cornerSize, c.track.getHeight() / 2.0f);
            EXPECT_EQ (solidColour (track[0].fill), light ? 0xffd3d9e2u : 0xff05080eu);
            // Keeps the accent's RGB and forces the alpha to 0x6b: dark 0xff2fc7ff becomes
            // 0x6b2fc7ff.
            EXPECT_EQ (solidColour (rim[0].fill), (colours.accent & 0x00ffffffu) | 0x6b000000u);
            EXPECT_FLOAT_EQ (rim[0].lineThickness, 1.0f);

            expectRect (knob[0].area, c.knob);
            // On, the knob takes the accent. Off, it is a translucent white when hovered or
            // pressed, and muted otherwise.
            const auto knobColour = c.on ? colours.accent
                                         : (c.hovered || c.down) ? (light ? 0xddffffffu : 0x55ffffffu) : colours.muted;
            EXPECT_EQ (solidColour (knob[0].fill), knobColour);

            const auto text = recorder.opsOfKind (Kind::drawGlyphs);
            // Text is checked only where the case expects room for it; that narrow switches draw
            // no text is shown by the rendered images below.
            if (c.roomForText)
            {
                ASSERT_FALSE (text.empty());
                // Off, the light theme's ink is darker, so that the softened text still reads.
                const auto textColour = c.on ? (light ? 0xf53e4654u : 0xf5f2fbffu) : (light ? 0xb8161a20u : 0xb8f2fbffu);
                EXPECT_EQ (solidColour (text[0].fill), textColour);
                EXPECT_FLOAT_EQ (text[0].font.getHeight(), 13.0f);
                EXPECT_TRUE (text[0].font.isBold());
                // The text starts at x 44 or later, past the track's right end at 5 + 36 = 41.
                EXPECT_GE (text[0].area.getX(), 44.0f);
            }
        }
    }

    // What a person sees: the text shows beside a wide switch and not at all beside a narrow one.
    toggle.setLookAndFeel (&laf);
    // A wide toggle and one exactly at the 46-point limit, both 24 high.
    for (int width : { 120, 46 })
    {
        toggle.setSize (width, 24);
        const auto image = ComponentImage::render (toggle, ComponentImage::Theme::dark);
        const auto textPixels = ComponentImage::countPixelsDifferentFrom (image, { 46, 0, width, 24 },
                                                                          juce::Colours::transparentBlack);
        // At width 46 the two columns at x 44 and 45 lie past the track's end at 41, so any pixel
        // there could only be text.
        if (width > 46)
            EXPECT_GT (textPixels, 20);
        else
            EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (image, { 44, 0, 2, 24 }, juce::Colours::transparentBlack), 0);
    }
    // Detached before the test ends.
    toggle.setLookAndFeel (nullptr);
}

// Runs drawComboBox over theme, pressed state and whether the box has its own outline colour:
// eight cases on one box.
TEST (LookAndFeel, ComboBoxBodyOutlineAndArrow)
{
    BasicLookAndFeel laf;
    juce::ComboBox box;
    // With laf attached, a box that has no colour of its own resolves outlineColourId through
    // laf's theme.
    box.setLookAndFeel (&laf);

    for (bool light : { false, true })
    {
        laf.setLightTheme (light);
        const auto& colours = coloursFor (light);

        for (bool down : { false, true })
        {
            for (bool ownOutline : { false, true })
            {
                SCOPED_TRACE (testing::Message() << (light ? "light" : "dark") << " down=" << down
                                                 << " ownOutline=" << ownOutline);
                // Each case sets or removes the override, so no case inherits the previous case's
                // colour.
                if (ownOutline)
                    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xffff0000));
                else
                    box.removeColour (juce::ComboBox::outlineColourId);

                RecordingGraphics recorder;
                juce::Graphics g (recorder);
                // The button rectangle passed in plays no part.
                laf.drawComboBox (g, 160, 28, down, 1, 2, 3, 4, box);

                const auto body = recorder.opsOfKind (Kind::fillRoundedRectangle);
                const auto rim = recorder.opsOfKind (Kind::drawRoundedRectangle);
                const auto arrow = recorder.opsOfKind (Kind::fillPath);
                ASSERT_EQ (body.size(), 1u);
                ASSERT_EQ (rim.size(), 1u);
                ASSERT_EQ (arrow.size(), 1u);

                // The body is inset by half a point from the 160 x 28 area: 159 = 160 - 1 and 27 =
                // 28 - 1.
                expectRect (body[0].area, { 0.5f, 0.5f, 159.0f, 27.0f });
                EXPECT_FLOAT_EQ (body[0].cornerSize, 7.0f);
                const auto& gradient = gradientOf (body[0]);
                // Pressed, the gradient starts at the bottom colour; otherwise it runs from top to
                // bottom. It spans the full height, 0 to 28, not the inset body.
                EXPECT_EQ (argb (gradient.getColour (0)), down ? colours.bottom : colours.top);
                EXPECT_EQ (argb (gradient.getColour (1)), colours.bottom);
                EXPECT_EQ (gradient.point1, juce::Point<float> (0.0f, 0.0f));
                EXPECT_EQ (gradient.point2, juce::Point<float> (0.0f, 28.0f));

                expectRect (rim[0].area, { 0.5f, 0.5f, 159.0f, 27.0f });
                EXPECT_FLOAT_EQ (rim[0].lineThickness, 1.1f);
                // An outline colour set on the box wins; otherwise the theme's outline colour from
                // the first test's table is used.
                EXPECT_EQ (solidColour (rim[0].fill), ownOutline ? 0xffff0000u : (light ? 0x6b34b8ffu : 0x802fc7ffu));

                // A downward triangle: corners (w - 23, 0.52 h - 2.5), (w - 13, same), tip (w - 18, 0.52 h + 4.5).
                expectRect (arrow[0].area, { 137.0f, 0.52f * 28.0f - 2.5f, 10.0f, 7.0f });
                // One point above the tip the triangle is 10 * 1/7 ≈ 1.43 wide, spanning about x
                // 141.3 to 142.7, so 142 lies inside and 138 outside.
                EXPECT_TRUE (arrow[0].path.contains (142.0f, 0.52f * 28.0f + 3.5f));
                EXPECT_FALSE (arrow[0].path.contains (138.0f, 0.52f * 28.0f + 3.5f));
                EXPECT_EQ (solidColour (arrow[0].fill), colours.accent);
            }
        }
    }

    box.setLookAndFeel (nullptr);
}

// Runs drawLinearSlider on a horizontal slider across heights and positions, checking the groove,
// the value fill and the thumb.
TEST (LookAndFeel, HorizontalSliderTrackAndThumb)
{
    // The expected thumb centre is sliderPos clamped to the track. The thumb size fits height - 4,
    // capped at 14 and never below 0: 16 gives 12, 18 gives 14, 3 gives 0.
    struct Case
    {
        int height;
        float sliderPos;
        float thumbCentreX;
        float thumbSize;
    };

    // Track from x 6 to 94 in a 100-point-wide slider.
    const Case cases[] = {
        { 16, 50.0f, 50.0f, 12.0f },
        { 18, 50.0f, 50.0f, 14.0f },
        { 40, 50.0f, 50.0f, 14.0f },
        { 16, 6.0f, 6.0f, 12.0f },     // minimum: the thumb's centre on the track's left edge
        { 16, 94.0f, 94.0f, 12.0f },   // maximum: on its right edge
        { 16, -30.0f, 6.0f, 12.0f },   // outside the track: drawn at its end
        { 16, 250.0f, 94.0f, 12.0f },
        { 3, 50.0f, 50.0f, 0.0f },     // too low for a thumb: size 0, never negative
    };

    BasicLookAndFeel laf;
    juce::Slider slider (juce::Slider::LinearHorizontal, juce::Slider::NoTextBox);

    for (bool light : { false, true })
    {
        laf.setLightTheme (light);
        const auto& colours = coloursFor (light);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (light ? "light" : "dark") << " height " << c.height << " pos " << c.sliderPos);
            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            // The minimum and maximum positions passed in play no part.
            laf.drawLinearSlider (g, 0, 0, 100, c.height, c.sliderPos, 20.0f, 30.0f, juce::Slider::LinearHorizontal, slider);

            // A 7-point groove centred vertically; for height 16 its y is (16 - 7) / 2 = 4.5.
            const juce::Rectangle<float> track (6.0f, ((float) c.height - 7.0f) / 2.0f, 88.0f, 7.0f);
            const auto fills = recorder.opsOfKind (Kind::fillRoundedRectangle);
            const auto rims = recorder.opsOfKind (Kind::drawRoundedRectangle);
            const auto ellipses = recorder.opsOfKind (Kind::fillEllipse);
            const auto thumbRims = recorder.opsOfKind (Kind::drawEllipse);
            // Three fills (shadow, groove, value), one groove rim, two ellipses (thumb shadow and
            // thumb) and one thumb rim.
            ASSERT_EQ (fills.size(), 3u);
            ASSERT_EQ (rims.size(), 1u);
            ASSERT_EQ (ellipses.size(), 2u);
            ASSERT_EQ (thumbRims.size(), 1u);

            // The groove shadow sits 1.2 points below the groove.
            expectRect (fills[0].area, track.translated (0.0f, 1.2f));
            EXPECT_EQ (solidColour (fills[0].fill), light ? 0x1f000000u : 0x57000000u);
            expectRect (fills[1].area, track);
            EXPECT_EQ (argb (gradientOf (fills[1]).getColour (0)), light ? 0xffe6ebf1u : 0xff04080eu);
            EXPECT_EQ (argb (gradientOf (fills[1]).getColour (1)), light ? 0xffcfd6dfu : 0xff171d2du);

            // The value fill runs from the track's left edge to the thumb centre. At the minimum,
            // or at -30 clamped to 6, it is 0 wide; at the maximum it is 88 wide.
            const auto value = track.withWidth (c.thumbCentreX - 6.0f);
            expectRect (fills[2].area, value);
            EXPECT_EQ (argb (gradientOf (fills[2]).getColour (0)), colours.accent);
            EXPECT_EQ (argb (gradientOf (fills[2]).getColour (1)), colours.secondAccent);
            // The value gradient ends at the fill's bottom-right, so it stretches with the value.
            EXPECT_EQ (gradientOf (fills[2]).point2, value.getBottomRight());
            for (const auto& op : { fills[0], fills[1], fills[2], rims[0] })
                EXPECT_FLOAT_EQ (op.cornerSize, 3.5f);

            // The groove rim is inset by half a point inside the groove.
            expectRect (rims[0].area, track.reduced (0.5f));
            EXPECT_EQ (solidColour (rims[0].fill), light ? 0xd1ffffffu : 0x47ffffffu);

            // A square of the thumb size, centred on the expected x and the groove's centre line.
            const auto thumb = juce::Rectangle<float> (c.thumbSize, c.thumbSize).withCentre ({ c.thumbCentreX, track.getCentreY() });
            // The thumb shadow sits 1.4 points below the thumb.
            expectRect (ellipses[0].area, thumb.translated (0.0f, 1.4f));
            EXPECT_EQ (solidColour (ellipses[0].fill), light ? 0x2e000000u : 0x85000000u);
            expectRect (ellipses[1].area, thumb);
            EXPECT_EQ (argb (gradientOf (ellipses[1]).getColour (0)), light ? 0xffffffffu : 0xff78f5ffu);
            EXPECT_EQ (argb (gradientOf (ellipses[1]).getColour (1)), light ? 0xff42bfffu : 0xff2b5cffu);
            expectRect (thumbRims[0].area, thumb.reduced (0.5f));
            EXPECT_EQ (solidColour (thumbRims[0].fill), light ? 0x88000000u : 0xccdffcffu);
        }
    }
}

// For vertical, bar and two-value styles, laf's drawLinearSlider must produce exactly the pixels
// of LookAndFeel_V4's version.
TEST (LookAndFeel, OtherSliderStylesAreTheBaseDrawing)
{
    BasicLookAndFeel laf;

    for (auto style : { juce::Slider::LinearVertical, juce::Slider::LinearBar, juce::Slider::TwoValueHorizontal })
    {
        juce::Slider slider (style, juce::Slider::NoTextBox);
        // Attaching laf makes any colour the drawing looks up on the slider come from laf in both
        // images, so a difference can come only from the drawing.
        slider.setLookAndFeel (&laf);
        slider.setBounds (0, 0, 60, 120);

        const auto draw = [&] (bool base)
        {
            return ComponentImage::draw (60, 120, ComponentImage::Theme::dark, [&] (juce::Graphics& g)
            {
                // The qualified call binds statically to LookAndFeel_V4's drawLinearSlider,
                // bypassing BasicLookAndFeel's override.
                if (base)
                    laf.juce::LookAndFeel_V4::drawLinearSlider (g, 0, 0, 60, 120, 50.0f, 30.0f, 70.0f, style, slider);
                else
                    laf.drawLinearSlider (g, 0, 0, 60, 120, 50.0f, 30.0f, 70.0f, style, slider);
            });
        };

        const auto ours = draw (false);
        const auto base = draw (true);
        int differing = 0;
        // Counts the pixels that differ between the two images over the full 60 x 120 area.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 60; ++x)
                differing += ours.getPixelAt (x, y) != base.getPixelAt (x, y) ? 1 : 0;

        EXPECT_EQ (differing, 0) << "style " << (int) style;
        // Guards against a vacuous pass: two blank images would also be equal.
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (ours, { 0, 0, 60, 120 }, juce::Colours::transparentBlack), 0);
        slider.setLookAndFeel (nullptr);
    }
}

// Runs drawRotarySlider over areas and proportions in both themes, checking the shadow, body,
// arcs, cap, rings, pointer and centre dot.
TEST (LookAndFeel, RotaryKnobGeometry)
{
    // The start and end angles in radians, symmetric about twelve o'clock.
    const float start = -2.4f, end = 2.4f;

    struct Case
    {
        juce::Rectangle<int> area;
        float proportion;
        juce::Rectangle<float> knob;
    };

    // The knob side is the smaller dimension minus 12. For 80 x 60 that is 48, at x (80 - 48) / 2
    // = 16 and y 6. For the 10 x 10 area the side is 0, at (6, 6).
    const Case cases[] = {
        // Wider than high: the knob is the square of the height, centred.
        { { 0, 0, 80, 60 }, 0.5f, { 16.0f, 6.0f, 48.0f, 48.0f } },
        { { 10, 20, 60, 90 }, 0.0f, { 16.0f, 41.0f, 48.0f, 48.0f } },
        { { 0, 0, 60, 60 }, 1.0f, { 6.0f, 6.0f, 48.0f, 48.0f } },
        // Too small for a knob: side 0, never negative.
        { { 0, 0, 10, 10 }, 0.5f, { 6.0f, 6.0f, 0.0f, 0.0f } },
    };

    BasicLookAndFeel laf;
    juce::Slider slider (juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox);

    for (bool light : { false, true })
    {
        laf.setLightTheme (light);
        const auto& colours = coloursFor (light);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << (light ? "light " : "dark ") << c.area.toString() << " at " << c.proportion);
            RecordingGraphics recorder;
            juce::Graphics g (recorder);
            laf.drawRotarySlider (g, c.area.getX(), c.area.getY(), c.area.getWidth(), c.area.getHeight(),
                                  c.proportion, start, end, slider);

            const auto r = c.knob.getWidth() / 2.0f;
            const auto centre = c.knob.getCentre();
            // The angle is linear in the proportion: 0.5 gives 0, straight up, and 1.0 gives 2.4.
            const auto angle = start + c.proportion * (end - start);

            const auto ellipses = recorder.opsOfKind (Kind::fillEllipse);
            const auto rings = recorder.opsOfKind (Kind::drawEllipse);
            const auto strokes = recorder.opsOfKind (Kind::strokePath);
            const auto paths = recorder.opsOfKind (Kind::fillPath);
            ASSERT_EQ (ellipses.size(), 4u);   // shadow, body, cap, centre dot
            ASSERT_EQ (rings.size(), 2u);
            ASSERT_EQ (strokes.size(), 2u);    // background arc, value arc
            ASSERT_EQ (paths.size(), 1u);      // pointer

            // The shadow drops 5 points in the light theme and 4 in dark.
            expectRect (ellipses[0].area, c.knob.translated (0.0f, light ? 5.0f : 4.0f));
            EXPECT_EQ (solidColour (ellipses[0].fill), light ? 0x33000000u : 0x88000000u);

            expectRect (ellipses[1].area, c.knob);
            const auto& body = gradientOf (ellipses[1]);
            // Stops here if the count differs, since the checks below index the stops up to 2.
            ASSERT_EQ (body.getNumColours(), 3);
            EXPECT_EQ (argb (body.getColour (0)), colours.top);
            EXPECT_NEAR (body.getColourPosition (1), 0.45, 1.0e-6);
            EXPECT_EQ (argb (body.getColour (1)), light ? 0xffe9edf5u : 0xff18223au);
            EXPECT_EQ (argb (body.getColour (2)), colours.bottom);
            // The body gradient runs diagonally across the knob's square.
            EXPECT_EQ (body.point1, c.knob.getTopLeft());
            EXPECT_EQ (body.point2, c.knob.getBottomRight());

            // The background arc is 4.2 thick and the value arc 4.8.
            EXPECT_FLOAT_EQ (strokes[0].lineThickness, 4.2f);
            EXPECT_FLOAT_EQ (strokes[1].lineThickness, 4.8f);
            for (const auto& arc : strokes)
            {
                EXPECT_EQ (arc.stroke.getJointStyle(), juce::PathStrokeType::curved);
                EXPECT_EQ (arc.stroke.getEndStyle(), juce::PathStrokeType::rounded);
            }
            EXPECT_EQ (solidColour (strokes[0].fill), light ? 0x55c5ccd7u : 0x332fc7ffu);
            EXPECT_EQ (argb (gradientOf (strokes[1]).getColour (0)), colours.accent);
            EXPECT_EQ (argb (gradientOf (strokes[1]).getColour (1)), colours.secondAccent);

            // The background arc has radius r + 5 and passes twelve o'clock (angle 0) at the top.
            if (r > 0.0f)
            {
                // The arc's bounds reach centre.y - (r + 5), which holds because the arc passes
                // angle 0 at the top.
                EXPECT_NEAR (strokes[0].area.getY(), centre.y - (r + 5.0f), 0.01f);
                const auto arcEnd = strokes[0].path.getPointAlongPath (strokes[0].path.getLength());
                EXPECT_NEAR (arcEnd.getDistanceFrom (centre), r + 5.0f, 0.01f);
                // The value arc ends at the value angle, measured clockwise from twelve o'clock.
                // For 80 x 60 at 0.5: r 24, centre (40, 30), radius 29, end (40, 1).
                const auto valueEnd = strokes[1].path.getPointAlongPath (strokes[1].path.getLength());
                EXPECT_NEAR (valueEnd.x, centre.x + (r + 5.0f) * std::sin (angle), 0.05f);
                EXPECT_NEAR (valueEnd.y, centre.y - (r + 5.0f) * std::cos (angle), 0.05f);
            }

            // The cap is inset by 0.2 r on each side: 4.8 when r is 24.
            expectRect (ellipses[2].area, c.knob.reduced (0.2f * r));
            const auto& cap = gradientOf (ellipses[2]);
            ASSERT_EQ (cap.getNumColours(), 3);
            EXPECT_EQ (argb (cap.getColour (0)), light ? 0xffffffffu : 0xffdce8ffu);
            EXPECT_NEAR (cap.getColourPosition (1), 0.35, 1.0e-6);
            EXPECT_EQ (argb (cap.getColour (1)), light ? 0xfff1f4f9u : 0xff303a61u);
            EXPECT_EQ (argb (cap.getColour (2)), light ? 0xffc7cfdcu : 0xff111827u);

            // Two rings inset by 0.23 r and 0.36 r.
            expectRect (rings[0].area, c.knob.reduced (0.23f * r));
            expectRect (rings[1].area, c.knob.reduced (0.36f * r));
            EXPECT_EQ (solidColour (rings[0].fill), light ? 0xddffffffu : 0x55ffffffu);
            EXPECT_EQ (solidColour (rings[1].fill), light ? 0x26000000u : 0x66000000u);

            // The pointer: (-2, 14 - r, 4, 0.54 r), rotated by the value angle, then moved to the centre.
            expectRect (paths[0].path.getBounds(), { -2.0f, 14.0f - r, 4.0f, 0.54f * r });
            // The pointer is rotated about the origin and then moved to the centre. The
            // translation terms carry coordinates in the tens, so they get the looser 1e-4
            // tolerance.
            const auto expectedTransform = juce::AffineTransform::rotation (angle).translated (centre);
            EXPECT_NEAR (paths[0].transform.mat00, expectedTransform.mat00, 1.0e-5f);
            EXPECT_NEAR (paths[0].transform.mat01, expectedTransform.mat01, 1.0e-5f);
            EXPECT_NEAR (paths[0].transform.mat02, expectedTransform.mat02, 1.0e-4f);
            EXPECT_NEAR (paths[0].transform.mat12, expectedTransform.mat12, 1.0e-4f);
            EXPECT_EQ (solidColour (paths[0].fill), light ? 0xff566170u : 0xfff5fdffu);

            // A 9 x 9 dot centred on the knob.
            expectRect (ellipses[3].area, { centre.x - 4.5f, centre.y - 4.5f, 9.0f, 9.0f });
            EXPECT_EQ (solidColour (ellipses[3].fill), light ? 0x44000000u : 0xbf02050au);
        }
    }
}
