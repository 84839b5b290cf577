// The slider control: its widget by kind, the hints it reports, its resets, and the master knob's
// text box.

#include "ParameterControlFixture.h"

#include <gtest/gtest.h>

using namespace ParameterControlSupport;

// The parameter controls' fixture, named for this file: its tests are listed under that name.
using ParameterSliderTest = ParameterControls;

TEST_F (ParameterSliderTest, SliderWidgetSetUpByKind)
{
    ParameterSlider knob (processor.apvts, "master.volume", "Master", "Final level", ControlVisualType::level, {});
    auto& k = knob.getSlider();
    // master.volume gets the rotary knob with an editable box below, while filter.cutoff further
    // down gets a bare linear slider.
    EXPECT_TRUE (knob.isMasterKnobControl());
    EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (k.isTextBoxEditable());
    EXPECT_EQ (k.getTextBoxWidth(), 92);
    EXPECT_EQ (k.getTextBoxHeight(), 22);
    // The start at 1.18π and end at 2.82π span 1.64π, about 295 degrees, centred on 2π, which is
    // straight up for JUCE's rotary angles.
    EXPECT_FLOAT_EQ (k.getRotaryParameters().startAngleRadians, juce::MathConstants<float>::pi * 1.18f);
    EXPECT_FLOAT_EQ (k.getRotaryParameters().endAngleRadians, juce::MathConstants<float>::pi * 2.82f);
    // stopAtEnd keeps a drag from wrapping from one end of the arc to the other.
    EXPECT_TRUE (k.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (k.getTooltip(), "Final level");

    // Its text box shows the same tooltip, and keeps it when a new look and feel makes a new box.
    ASSERT_NE (textBoxOf (k), nullptr);
    EXPECT_EQ (textBoxOf (k)->getTooltip(), "Final level");
    BasicLookAndFeel lookAndFeel;
    knob.setLookAndFeel (&lookAndFeel);
    // The box is looked up again because the old pointer belonged to the box that was replaced.
    ASSERT_NE (textBoxOf (k), nullptr);
    EXPECT_EQ (textBoxOf (k)->getTooltip(), "Final level");
    // This resets the pointer before `lookAndFeel`, which is declared later and so destroyed
    // earlier, goes away.
    knob.setLookAndFeel (nullptr);

    ParameterSlider cutoff (processor.apvts, "filter.cutoff", "Cutoff", "Brightness", ControlVisualType::filter, {});
    auto& c = cutoff.getSlider();
    EXPECT_FALSE (cutoff.isMasterKnobControl());
    EXPECT_EQ (c.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (c.getTextBoxPosition(), juce::Slider::NoTextBox);
    // The widget's range is the parameter's plain range in hertz, not 0 to 1.
    EXPECT_DOUBLE_EQ (c.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (c.getMaximum(), 20000.0);
    EXPECT_TRUE (c.isDoubleClickReturnEnabled());
    // The double-click return value lies within 0.5 of 9000 Hz. The reset test below expects a
    // double-click here to land on the parameter's default.
    EXPECT_NEAR (c.getDoubleClickReturnValue(), 9000.0, 0.5);
    // The widget holds the plain value, compared with a 0.01 tolerance.
    EXPECT_NEAR (c.getValue(), plain ("filter.cutoff"), 0.01);
}

//==============================================================================
TEST_F (ParameterSliderTest, SliderReportsOnceAtConstructionOnlyWhenTheParameterMovesIt)
{
    setPlain ("master.volume", 0.6f);
    setPlain ("osc2.level", 0.0f);     // equals the slider's initial 0: no change, no call
    setPlain ("osc1.octave", 0.0f);    // 0 lies inside -2..2: no call either
    setPlain ("filter.cutoff", 20.0f); // the initial 0 is clamped to 20 Hz, the value: no call

    // Of these cases, only master.volume starts at a value that moves the new slider away from
    // where it begins.
    struct Case { const char* id; ControlVisualType type; size_t expectedCalls; };
    const Case cases[] = {
        { "master.volume", ControlVisualType::level,  1 },
        { "osc2.level",    ControlVisualType::level,  0 },
        { "osc1.octave",   ControlVisualType::pitch,  0 },
        { "filter.cutoff", ControlVisualType::filter, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // Clearing before each build makes every case count only its own construction.
        calls.clear();
        ParameterSlider slider (processor.apvts, c.id, "Label", "Hint", c.type, recorder());
        // A report at construction means the attachment pushed the parameter into the widget and
        // changed it. A push that changes nothing must stay silent.
        ASSERT_EQ (calls.size(), c.expectedCalls);

        if (c.expectedCalls == 1)
        {
            EXPECT_EQ (calls[0].title, "Label");
            EXPECT_EQ (calls[0].text, "Hint");
            EXPECT_EQ (calls[0].type, c.type);
            // The report carries the normalised value from getValue(), not the plain 0.6.
            EXPECT_FLOAT_EQ (calls[0].value, param (c.id).getValue());
        }
    }
}

TEST_F (ParameterSliderTest, SliderReportsOnHoverAndEveryValueChangeWithTheValueAfterIt)
{
    ParameterSlider slider (processor.apvts, "amp.sustain", "Sustain", "Held level", ControlVisualType::envelope, recorder());
    slider.setSize (166, 58);
    auto& sustain = param ("amp.sustain");
    // Reports made during construction are dropped, so hover becomes the first call.
    calls.clear();

    slider.mouseEnter (mouseEvent (slider, { 20.0f, 10.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls.back().type, ControlVisualType::envelope);
    EXPECT_FLOAT_EQ (calls.back().value, sustain.getValue());

    // Host automation and preset loads arrive through the attachment.
    sustain.setValueNotifyingHost (0.123f);
    ASSERT_EQ (calls.size(), 2u);
    // The report carries the new normalised value, read after the change.
    EXPECT_FLOAT_EQ (calls.back().value, 0.123f);
    EXPECT_EQ (calls.back().title, "Sustain");
    EXPECT_EQ (calls.back().text, "Held level");

    processor.loadFactoryPreset (3);
    // Preset 3 must really move sustain; otherwise no third report would be due.
    ASSERT_NE (sustain.getValue(), 0.123f);
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_FLOAT_EQ (calls.back().value, sustain.getValue());
    calls.clear();

    // A drag: the value passed is the parameter's, read after the change.
    auto& widget = slider.getSlider();
    // The drag runs from x 10 to x 120 across the widget.
    const juce::Point<float> start (10.0f, 8.0f), end (120.0f, 8.0f);
    widget.mouseDown (mouseEvent (widget, start, juce::ModifierKeys::leftButtonModifier, 1, start));
    widget.mouseDrag (mouseEvent (widget, end, juce::ModifierKeys::leftButtonModifier, 1, start));
    widget.mouseUp (mouseEvent (widget, end, {}, 1, start));
    ASSERT_FALSE (calls.empty());
    EXPECT_GT (sustain.getValue(), 0.7f);
    // The last report equals the parameter's final value. A report sent before the parameter was
    // written would fail this check.
    EXPECT_FLOAT_EQ (calls.back().value, sustain.getValue());
}

TEST_F (ParameterSliderTest, HostChangeRedrawsTheValueTextInsideACachedSection)
{
    // The editor's sections keep their last rendering as an image and redraw only what their
    // children mark: a value pushed in by the host must mark the card's value text, not only the thumb.
    setPlain ("osc1.level", 0.2f);
    juce::Component window, section;
    ParameterSlider level (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, {});
    window.addAndMakeVisible (section);
    section.addAndMakeVisible (level);
    // With buffering on, the section keeps its rendering as an image and redraws only the areas
    // its children repaint.
    section.setBufferedToImage (true);
    window.setSize (166, 58);
    section.setBounds (window.getLocalBounds());
    level.setBounds (section.getLocalBounds());

    // This is the area of the card's value text, at the same place for a 166 by 58 card.
    const juce::Rectangle<int> valueText (109, 6, 48, 14);
    const auto before = ComponentImage::render (window, Theme::dark, backdrop);
    // The change comes from the host with no interaction, so nothing but the attachment can mark
    // the text for repaint.
    param ("osc1.level").setValueNotifyingHost (0.9f);
    const auto after = ComponentImage::render (window, Theme::dark, backdrop);

    int changed = 0;
    for (int y = valueText.getY(); y < valueText.getBottom(); ++y)
        for (int x = valueText.getX(); x < valueText.getRight(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    // Fewer changed pixels would mean the cached image still shows the old text.
    EXPECT_GT (changed, 5);
}

TEST_F (ParameterSliderTest, DoubleClickAndAltClickReturnToTheDefault)
{
    struct Case { const char* id; float moved; bool altClick; };
    // Each case starts off its default so that the reset shows as a change. Alt-click is tried
    // only on filter.cutoff.
    const Case cases[] = {
        { "filter.cutoff", 500.0f, false },
        { "filter.cutoff", 500.0f, true },
        { "amp.release",   3.0f,   false },
        { "master.volume", 0.2f,   false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + (c.altClick ? " alt-click" : " double-click"));
        setPlain (c.id, c.moved);
        ParameterSlider slider (processor.apvts, c.id, "Label", "Hint", ControlVisualType::filter, recorder());
        slider.setSize (166, 122);
        auto& p = param (c.id);
        calls.clear();

        auto& widget = slider.getSlider();
        const juce::Point<float> at (30.0f, 8.0f);
        if (c.altClick)
        {
            // Alt is held on both the press and the release.
            widget.mouseDown (mouseEvent (widget, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                          | juce::ModifierKeys::altModifier), 1, at));
            widget.mouseUp (mouseEvent (widget, at, juce::ModifierKeys::altModifier, 1, at));
        }
        else
        {
            widget.mouseDoubleClick (mouseEvent (widget, at, {}, 2, at));
        }

        // Both ways land exactly on the parameter's default, compared in normalised terms.
        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());
        // The reset gives exactly one report, and it carries the default.
        ASSERT_EQ (calls.size(), 1u);
        EXPECT_FLOAT_EQ (calls[0].value, p.getDefaultValue());
    }
}

TEST_F (ParameterSliderTest, AltClickResetsAndCtrlClickDoesNot)
{
    // Each start value is neither the default nor where a plain click at that point lands, so a
    // reset, a jump to the click and no change at all each leave a value of their own.
    struct Case { const char* id; float start; juce::ModifierKeys::Flags modifier; bool resets; };
    const Case cases[] = {
        { "filter.cutoff", 500.0f, juce::ModifierKeys::altModifier,  true },
        { "amp.release",   3.0f,   juce::ModifierKeys::altModifier,  true },
        { "osc1.level",    0.1f,   juce::ModifierKeys::altModifier,  true },
        { "filter.cutoff", 500.0f, juce::ModifierKeys::ctrlModifier, false },
        { "amp.release",   3.0f,   juce::ModifierKeys::ctrlModifier, false },
        { "osc1.level",    0.1f,   juce::ModifierKeys::ctrlModifier, false },
    };

    const juce::Point<float> at (100.0f, 8.0f);
    // The press combines the left button with the modifier, while the release carries the modifier
    // alone.
    const auto click = [at] (juce::Slider& widget, int modifier)
    {
        widget.mouseDown (mouseEvent (widget, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | modifier), 1, at));
        widget.mouseUp (mouseEvent (widget, at, juce::ModifierKeys (modifier), 1, at));
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + (c.modifier == juce::ModifierKeys::altModifier ? " alt-click" : " ctrl-click"));
        ParameterSlider slider (processor.apvts, c.id, "Label", "Hint", ControlVisualType::level, recorder());
        slider.setSize (166, 58);
        auto& widget = slider.getSlider();
        auto& p = param (c.id);

        // A plain click first records where a click at x 100 lands, which gives the third value
        // that the guards below compare.
        click (widget, 0);
        const auto landed = p.getValue();
        setPlain (c.id, c.start);
        const auto start = p.getValue();
        ASSERT_NE (start, p.getDefaultValue());
        ASSERT_NE (landed, p.getDefaultValue());
        // Together these guards keep the three outcomes (reset, jump to the click, no change)
        // apart, so no check below can pass for the wrong reason.
        ASSERT_NE (landed, start);
        calls.clear();

        click (widget, c.modifier);

        if (c.resets)
        {
            EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());
            EXPECT_EQ (calls.size(), 1u);
            // The ternary guards back() when nothing was reported, and -1 can never match a
            // normalised default.
            EXPECT_FLOAT_EQ (calls.empty() ? -1.0f : calls.back().value, p.getDefaultValue());
        }
        else
        {
            // Ctrl-click must not reset. Whether it jumps to the click or leaves the value alone
            // is not pinned.
            EXPECT_NE (p.getValue(), p.getDefaultValue());
        }
    }
}

//==============================================================================
TEST_F (ParameterSliderTest, MasterKnobTextBoxFollowsTheLookAndFeelAndItsTheme)
{
    BasicLookAndFeel lookAndFeel;
    juce::Component editorStandIn;
    // The look and feel is set only on the parent; the knob gets it by being added as a child.
    editorStandIn.setLookAndFeel (&lookAndFeel);
    editorStandIn.setSize (166, 122);

    // Built before it has a parent, as the section builders do, then added.
    ParameterSlider knob (processor.apvts, "master.volume", "Master", "Hint", ControlVisualType::level, {});
    // The knob joins the parent after it is built, so the box must take the parent's look and feel
    // on joining.
    editorStandIn.addAndMakeVisible (knob);
    knob.setBounds (editorStandIn.getLocalBounds());

    // The box is fetched afresh each time because the slider may replace it.
    auto textBox = [&knob] { return textBoxOf (knob.getSlider()); };

    struct Expected { juce::uint32 text, background, outline; };
    const Expected dark { 0xfff2fbff, 0xcc05080f, 0x592fc7ff };
    const Expected light { 0xff3e4654, 0x88ffffff, 0x5934b8ff };

    auto check = [&] (const Expected& e)
    {
        auto* box = textBox();
        ASSERT_NE (box, nullptr);
        EXPECT_EQ (box->findColour (juce::Label::textColourId), juce::Colour (e.text));
        EXPECT_EQ (box->findColour (juce::Label::backgroundColourId), juce::Colour (e.background));
        EXPECT_EQ (box->findColour (juce::Label::outlineColourId), juce::Colour (e.outline));
        EXPECT_EQ (box->findColour (juce::TextEditor::textColourId), juce::Colour (e.text));
        // The text editor's background is the same colour made fully opaque.
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (e.background).withAlpha (1.0f));
    };

    // The dark colours apply before any theme switch.
    check (dark);

    // A theme switch tells no component: the knob's box takes the new colours at its next paint.
    for (bool toLight : { true, false, true })
    {
        SCOPED_TRACE (toLight ? "to light" : "to dark");
        const auto& expected = toLight ? light : dark;
        lookAndFeel.setLightTheme (toLight);
        // This render is the next paint, where the box must take on the new colours. Checking
        // before it could still see the old ones.
        const auto image = ComponentImage::render (editorStandIn, toLight ? Theme::light : Theme::dark, backdrop);
        check (expected);

        auto* box = textBox();
        ASSERT_NE (box, nullptr);
        // The box's bounds are in slider coordinates, and adding the slider's position moves them
        // into the knob's, which sits at 0,0 in the rendered image.
        const auto boxArea = box->getBounds() + knob.getSlider().getPosition();
        // This point is 3 pixels in from the box's left edge, on its background and clear of the
        // outline.
        EXPECT_TRUE (ComponentImage::pixelNear (image, boxArea.getX() + 3, boxArea.getCentreY(),
                                                over (backdrop, expected.background), 8));
        // reduced (3) keeps the outline out of the count, so the pixels that differ inside come
        // from the text.
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, boxArea.reduced (3),
                                                             over (backdrop, expected.background)), 10); // its text
    }

    // The knob is detached before the look and feel is cleared from the parent.
    editorStandIn.removeChildComponent (&knob);
    editorStandIn.setLookAndFeel (nullptr);
}
