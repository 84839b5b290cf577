#include "editor/BasicLookAndFeel.h"
#include "editor/ParameterCombo.h"
#include "editor/ParameterSlider.h"
#include "editor/ParameterToggle.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include "ComponentImage.h"
#include "RecordingGraphics.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

using ComponentImage::Theme;

namespace
{
struct HintCall
{
    juce::String title, text;
    ControlVisualType type;
    float value;
};

/** Counts the change gestures a host would see for one parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }

    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begins : ends); }

    juce::AudioProcessorParameter& parameter;
    int begins = 0, ends = 0;
};

juce::MouseEvent mouseEvent (juce::Component& component, juce::Point<float> position,
                             juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier,
                             int clicks = 1, juce::Point<float> downPosition = {})
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &component, &component, now, downPosition, now, clicks, false);
}

class ParameterControls : public ::testing::Test
{
protected:
    HintCallback recorder()
    {
        return [this] (const juce::String& title, const juce::String& text, ControlVisualType type, float value)
        {
            calls.push_back ({ title, text, type, value });
        };
    }

    juce::RangedAudioParameter& param (const char* id) { return *processor.apvts.getParameter (id); }
    void setPlain (const char* id, float value) { Parameters::setParameterPlainValue (processor.apvts, id, value); }
    float plain (const char* id) { return Parameters::getParameterPlainValue (processor.apvts, id); }

    MoraventAudioProcessor processor;
    std::vector<HintCall> calls;
};

/** The master knob's editable text box: JUCE makes it a label child of the slider. */
juce::Label* textBoxOf (juce::Slider& slider)
{
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*> (child))
            return label;
    return nullptr;
}

juce::Colour over (juce::Colour background, juce::uint32 argb)
{
    return background.overlaidWith (juce::Colour (argb));
}

const juce::Colour backdrop (0xff404850);
} // namespace

//==============================================================================
TEST_F (ParameterControls, ChildBoundsFollowTheLayoutAndNeverGoBelowZero)
{
    enum class Kind { slider, combo, toggle };
    struct Case { Kind kind; const char* id; int w, h; juce::Rectangle<int> child; };
    const Case cases[] = {
        { Kind::slider, "osc1.level",    166, 58,  { 12, 41, 142, 16 } },
        { Kind::slider, "osc1.fine",     166, 36,  { 12, 19, 142, 16 } },
        { Kind::slider, "osc1.level",    20,  10,  { 12, 1, 0, 8 } },
        { Kind::slider, "osc1.level",    10,  1,   { 12, 1, 0, 0 } },
        { Kind::slider, "master.volume", 166, 122, { 0, 41, 166, 80 } },
        { Kind::slider, "master.volume", 166, 42,  { 0, 41, 166, 0 } },
        { Kind::slider, "master.volume", 30,  20,  { 0, 21, 30, 0 } },
        { Kind::combo,  "voice.mode",    166, 122, { 0, 0, 166, 122 } },
        { Kind::toggle, "osc1.on",       166, 36,  { 4, 4, 158, 28 } },
        { Kind::toggle, "osc1.on",       6,   5,   { 4, 4, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.w) + "x" + juce::String (c.h));
        std::unique_ptr<juce::Component> control;
        juce::Component* child = nullptr;

        if (c.kind == Kind::slider)
        {
            auto s = std::make_unique<ParameterSlider> (processor.apvts, c.id, "Label", "Hint", ControlVisualType::level, recorder());
            child = &s->getSlider();
            control = std::move (s);
        }
        else if (c.kind == Kind::combo)
        {
            auto s = std::make_unique<ParameterCombo> (processor.apvts, c.id, "Label", "Hint", ControlVisualType::mode, recorder());
            child = &s->getComboBox();
            EXPECT_FALSE (child->isVisible());
            control = std::move (s);
        }
        else
        {
            auto s = std::make_unique<ParameterToggle> (processor.apvts, c.id, "Label", "Hint", recorder());
            child = &s->getToggleButton();
            EXPECT_TRUE (child->isVisible());
            control = std::move (s);
        }

        control->setSize (c.w, c.h);
        EXPECT_EQ (child->getBounds(), c.child);
        EXPECT_EQ (child->getParentComponent(), control.get());

        // Nor does anything the card draws at these sizes.
        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        control->paint (g);
        for (const auto& op : recorder.ops)
        {
            EXPECT_GE (op.area.getWidth(), 0.0f) << op.area.toString();
            EXPECT_GE (op.area.getHeight(), 0.0f) << op.area.toString();
        }
    }
}

TEST_F (ParameterControls, SliderWidgetSetUpByKind)
{
    ParameterSlider knob (processor.apvts, "master.volume", "Master", "Final level", ControlVisualType::level, {});
    auto& k = knob.getSlider();
    EXPECT_TRUE (knob.isMasterKnobControl());
    EXPECT_EQ (k.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (k.getTextBoxPosition(), juce::Slider::TextBoxBelow);
    EXPECT_TRUE (k.isTextBoxEditable());
    EXPECT_EQ (k.getTextBoxWidth(), 92);
    EXPECT_EQ (k.getTextBoxHeight(), 22);
    EXPECT_FLOAT_EQ (k.getRotaryParameters().startAngleRadians, juce::MathConstants<float>::pi * 1.18f);
    EXPECT_FLOAT_EQ (k.getRotaryParameters().endAngleRadians, juce::MathConstants<float>::pi * 2.82f);
    EXPECT_TRUE (k.getRotaryParameters().stopAtEnd);
    EXPECT_EQ (k.getTooltip(), "Final level");

    // Its text box shows the same tooltip, and keeps it when a new look and feel makes a new box.
    ASSERT_NE (textBoxOf (k), nullptr);
    EXPECT_EQ (textBoxOf (k)->getTooltip(), "Final level");
    BasicLookAndFeel lookAndFeel;
    knob.setLookAndFeel (&lookAndFeel);
    ASSERT_NE (textBoxOf (k), nullptr);
    EXPECT_EQ (textBoxOf (k)->getTooltip(), "Final level");
    knob.setLookAndFeel (nullptr);

    ParameterSlider cutoff (processor.apvts, "filter.cutoff", "Cutoff", "Brightness", ControlVisualType::filter, {});
    auto& c = cutoff.getSlider();
    EXPECT_FALSE (cutoff.isMasterKnobControl());
    EXPECT_EQ (c.getSliderStyle(), juce::Slider::LinearHorizontal);
    EXPECT_EQ (c.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_DOUBLE_EQ (c.getMinimum(), 20.0);
    EXPECT_DOUBLE_EQ (c.getMaximum(), 20000.0);
    EXPECT_TRUE (c.isDoubleClickReturnEnabled());
    EXPECT_NEAR (c.getDoubleClickReturnValue(), 9000.0, 0.5);
    EXPECT_NEAR (c.getValue(), plain ("filter.cutoff"), 0.01);
}

//==============================================================================
TEST_F (ParameterControls, SliderReportsOnceAtConstructionOnlyWhenTheParameterMovesIt)
{
    setPlain ("master.volume", 0.6f);
    setPlain ("osc2.level", 0.0f);     // equals the slider's initial 0: no change, no call
    setPlain ("osc1.octave", 0.0f);    // 0 lies inside -2..2: no call either
    setPlain ("filter.cutoff", 20.0f); // the initial 0 is clamped to 20 Hz, the value: no call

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
        calls.clear();
        ParameterSlider slider (processor.apvts, c.id, "Label", "Hint", c.type, recorder());
        ASSERT_EQ (calls.size(), c.expectedCalls);

        if (c.expectedCalls == 1)
        {
            EXPECT_EQ (calls[0].title, "Label");
            EXPECT_EQ (calls[0].text, "Hint");
            EXPECT_EQ (calls[0].type, c.type);
            EXPECT_FLOAT_EQ (calls[0].value, param (c.id).getValue());
        }
    }
}

TEST_F (ParameterControls, SliderReportsOnHoverAndEveryValueChangeWithTheValueAfterIt)
{
    ParameterSlider slider (processor.apvts, "amp.sustain", "Sustain", "Held level", ControlVisualType::envelope, recorder());
    slider.setSize (166, 58);
    auto& sustain = param ("amp.sustain");
    calls.clear();

    slider.mouseEnter (mouseEvent (slider, { 20.0f, 10.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls.back().type, ControlVisualType::envelope);
    EXPECT_FLOAT_EQ (calls.back().value, sustain.getValue());

    // Host automation and preset loads arrive through the attachment.
    sustain.setValueNotifyingHost (0.123f);
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_FLOAT_EQ (calls.back().value, 0.123f);
    EXPECT_EQ (calls.back().title, "Sustain");
    EXPECT_EQ (calls.back().text, "Held level");

    processor.loadFactoryPreset (3);
    ASSERT_NE (sustain.getValue(), 0.123f);
    ASSERT_EQ (calls.size(), 3u);
    EXPECT_FLOAT_EQ (calls.back().value, sustain.getValue());
    calls.clear();

    // A drag: the value passed is the parameter's, read after the change.
    auto& widget = slider.getSlider();
    const juce::Point<float> start (10.0f, 8.0f), end (120.0f, 8.0f);
    widget.mouseDown (mouseEvent (widget, start, juce::ModifierKeys::leftButtonModifier, 1, start));
    widget.mouseDrag (mouseEvent (widget, end, juce::ModifierKeys::leftButtonModifier, 1, start));
    widget.mouseUp (mouseEvent (widget, end, {}, 1, start));
    ASSERT_FALSE (calls.empty());
    EXPECT_GT (sustain.getValue(), 0.7f);
    EXPECT_FLOAT_EQ (calls.back().value, sustain.getValue());
}

TEST_F (ParameterControls, HostChangeRedrawsTheValueTextInsideACachedSection)
{
    // The editor's sections keep their last rendering as an image and redraw only what their
    // children mark: a value pushed in by the host must mark the card's value text, not only the thumb.
    setPlain ("osc1.level", 0.2f);
    juce::Component window, section;
    ParameterSlider level (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, {});
    window.addAndMakeVisible (section);
    section.addAndMakeVisible (level);
    section.setBufferedToImage (true);
    window.setSize (166, 58);
    section.setBounds (window.getLocalBounds());
    level.setBounds (section.getLocalBounds());

    const juce::Rectangle<int> valueText (109, 6, 48, 14);
    const auto before = ComponentImage::render (window, Theme::dark, backdrop);
    param ("osc1.level").setValueNotifyingHost (0.9f);
    const auto after = ComponentImage::render (window, Theme::dark, backdrop);

    int changed = 0;
    for (int y = valueText.getY(); y < valueText.getBottom(); ++y)
        for (int x = valueText.getX(); x < valueText.getRight(); ++x)
            changed += before.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (changed, 5);
}

TEST_F (ParameterControls, DoubleClickAndAltClickReturnToTheDefault)
{
    struct Case { const char* id; float moved; bool altClick; };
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
            widget.mouseDown (mouseEvent (widget, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier
                                                                          | juce::ModifierKeys::altModifier), 1, at));
            widget.mouseUp (mouseEvent (widget, at, juce::ModifierKeys::altModifier, 1, at));
        }
        else
        {
            widget.mouseDoubleClick (mouseEvent (widget, at, {}, 2, at));
        }

        EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());
        ASSERT_EQ (calls.size(), 1u);
        EXPECT_FLOAT_EQ (calls[0].value, p.getDefaultValue());
    }
}

TEST_F (ParameterControls, AltClickResetsAndCtrlClickDoesNot)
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

        click (widget, 0);
        const auto landed = p.getValue();
        setPlain (c.id, c.start);
        const auto start = p.getValue();
        ASSERT_NE (start, p.getDefaultValue());
        ASSERT_NE (landed, p.getDefaultValue());
        ASSERT_NE (landed, start);
        calls.clear();

        click (widget, c.modifier);

        if (c.resets)
        {
            EXPECT_FLOAT_EQ (p.getValue(), p.getDefaultValue());
            EXPECT_EQ (calls.size(), 1u);
            EXPECT_FLOAT_EQ (calls.empty() ? -1.0f : calls.back().value, p.getDefaultValue());
        }
        else
        {
            EXPECT_NE (p.getValue(), p.getDefaultValue());
        }
    }
}

TEST_F (ParameterControls, EachUserChangeReachesTheHostAsOneCompleteGesture)
{
    enum class Action { drag, doubleClick, knobTextBox, comboClick };
    struct Case { const char* name; const char* id; Action action; };
    const Case cases[] = {
        { "drag",           "osc1.level",     Action::drag },
        { "double-click",   "filter.cutoff",  Action::doubleClick },
        { "knob text box",  "master.volume",  Action::knobTextBox },
        { "combo click",    "lfo.wave",       Action::comboClick },
    };

    setPlain ("osc1.level", 0.1f);
    setPlain ("filter.cutoff", 300.0f);
    setPlain ("master.volume", 0.3f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto& p = param (c.id);
        const auto before = p.getValue();

        std::unique_ptr<juce::Component> control;
        if (c.action == Action::comboClick)
            control = std::make_unique<ParameterCombo> (processor.apvts, c.id, "Wave", "Hint", ControlVisualType::lfo, recorder());
        else
            control = std::make_unique<ParameterSlider> (processor.apvts, c.id, "Label", "Hint", ControlVisualType::level, recorder());
        control->setSize (166, 122);

        GestureCounter gestures (p);

        if (c.action == Action::comboClick)
        {
            control->mouseDown (mouseEvent (*control, { 40.0f, 20.0f }));
        }
        else
        {
            auto& widget = static_cast<ParameterSlider&> (*control).getSlider();
            if (c.action == Action::drag)
            {
                const juce::Point<float> start (5.0f, 8.0f);
                widget.mouseDown (mouseEvent (widget, start, juce::ModifierKeys::leftButtonModifier, 1, start));
                for (float x : { 40.0f, 80.0f, 110.0f })
                    widget.mouseDrag (mouseEvent (widget, { x, 8.0f }, juce::ModifierKeys::leftButtonModifier, 1, start));
                widget.mouseUp (mouseEvent (widget, { 110.0f, 8.0f }, {}, 1, start));
            }
            else if (c.action == Action::doubleClick)
            {
                widget.mouseDoubleClick (mouseEvent (widget, { 20.0f, 8.0f }, {}, 2));
            }
            else
            {
                ASSERT_NE (textBoxOf (widget), nullptr);
                textBoxOf (widget)->setText ("0.9", juce::sendNotificationSync);
            }
        }

        EXPECT_NE (p.getValue(), before);
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

//==============================================================================
TEST_F (ParameterControls, ComboClickWritesTheNextChoiceWrapsAndReportsTheNewValue)
{
    setPlain ("lfo.destination", 0.0f);
    ParameterCombo combo (processor.apvts, "lfo.destination", "Destination", "Where it goes", ControlVisualType::mode, recorder());
    combo.setSize (166, 36);
    EXPECT_EQ (combo.getComboBox().getNumItems(), 3);
    EXPECT_EQ (combo.getComboBox().getItemText (2), "Amplitude");
    EXPECT_EQ (combo.getComboBox().getItemId (2), 3);
    EXPECT_TRUE (calls.empty()); // combos report nothing while being built

    combo.mouseEnter (mouseEvent (combo, { 10.0f, 10.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_FLOAT_EQ (calls[0].value, 0.0f);
    EXPECT_EQ (calls[0].type, ControlVisualType::mode);

    const float expectedPlain[] = { 1.0f, 2.0f, 0.0f, 1.0f };
    const float expectedHint[] = { 0.5f, 1.0f, 0.0f, 0.5f };
    for (int click = 0; click < 4; ++click)
    {
        SCOPED_TRACE (click);
        // Any mouse button advances the choice.
        combo.mouseDown (mouseEvent (combo, { 60.0f, 20.0f }, click == 1 ? juce::ModifierKeys::rightButtonModifier
                                                                          : juce::ModifierKeys::leftButtonModifier));
        EXPECT_EQ (plain ("lfo.destination"), expectedPlain[click]);
        EXPECT_EQ (combo.getChoiceIndex(), (int) expectedPlain[click]);
        ASSERT_EQ (calls.size(), (size_t) click + 2);
        EXPECT_FLOAT_EQ (calls.back().value, expectedHint[click]);
        EXPECT_EQ (calls.back().title, "Destination");
        EXPECT_EQ (calls.back().text, "Where it goes");
    }

    // A change made elsewhere reaches the box and the icon's index.
    setPlain ("lfo.destination", 2.0f);
    EXPECT_EQ (combo.getComboBox().getText(), "Amplitude");
    EXPECT_EQ (combo.getChoiceIndex(), 2);
}

TEST_F (ParameterControls, CombosWithoutChoicesIgnoreClicks)
{
    struct Case { const char* id; };
    for (const auto& c : { Case { "no.such.parameter" }, Case { "osc1.level" } })
    {
        SCOPED_TRACE (c.id);
        const auto levelBefore = plain ("osc1.level");
        ParameterCombo combo (processor.apvts, c.id, "Odd", "Hint", ControlVisualType::mode, recorder());
        combo.setSize (166, 36);
        calls.clear();

        EXPECT_EQ (combo.getComboBox().getNumItems(), 0);
        combo.mouseDown (mouseEvent (combo, { 60.0f, 20.0f }));
        EXPECT_TRUE (calls.empty());
        EXPECT_EQ (plain ("osc1.level"), levelBefore);

        combo.mouseEnter (mouseEvent (combo, { 10.0f, 10.0f }));
        ASSERT_EQ (calls.size(), 1u);
        if (juce::String (c.id) == "no.such.parameter")
        {
            EXPECT_FLOAT_EQ (calls[0].value, 0.5f);
        }

        // No choice, so no choice text (not the parameter's own text either).
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (ComponentImage::themeName (theme));
            const auto card = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
            EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (ComponentImage::render (combo, theme, backdrop),
                                                                 { 95, 21, 60, 8 }, card), 0);
        }
    }
}

TEST_F (ParameterControls, ToggleReportsOnlyOnHoverAsGeneralAtOneHalf)
{
    ParameterToggle toggle (processor.apvts, "osc2.on", "On", "Turns this layer on or off.", recorder());
    toggle.setSize (166, 36);
    EXPECT_EQ (toggle.getToggleButton().getButtonText(), "On");
    EXPECT_EQ (toggle.getToggleButton().getTooltip(), "Turns this layer on or off.");
    EXPECT_EQ (toggle.getToggleButton().getToggleState(), plain ("osc2.on") > 0.5f);

    const auto wasOn = plain ("osc2.on") > 0.5f;
    setPlain ("osc2.on", wasOn ? 0.0f : 1.0f);                     // from the host
    EXPECT_EQ (toggle.getToggleButton().getToggleState(), ! wasOn);
    toggle.getToggleButton().setToggleState (wasOn, juce::sendNotificationSync); // by the user
    EXPECT_EQ (plain ("osc2.on") > 0.5f, wasOn);
    EXPECT_TRUE (calls.empty());

    toggle.mouseEnter (mouseEvent (toggle, { 2.0f, 2.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].title, "On");
    EXPECT_EQ (calls[0].text, "Turns this layer on or off.");
    EXPECT_EQ (calls[0].type, ControlVisualType::general);
    EXPECT_FLOAT_EQ (calls[0].value, 0.5f);
}

TEST_F (ParameterControls, RealPointerShowsTheHintOnEntryAndPassesTheWheelUpOnce)
{
    if (! WindowSystem::installXErrorHandler())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    ParameterToggle toggle (processor.apvts, "osc2.on", "On", "Turns this layer on or off.", recorder());
    ParameterSlider slider (processor.apvts, "osc1.level", "Level", "Sets the layer's level.",
                            ControlVisualType::level, recorder());
    calls.clear();

    /** Stands for a section in a scrolling view: counts the wheel events that reach it. */
    struct Window : juce::Component
    {
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheelEvents; }
        int wheelEvents = 0;
    } window;
    window.setBounds (0, 0, 400, 200);
    window.addAndMakeVisible (toggle);
    window.addAndMakeVisible (slider);
    toggle.setBounds (0, 0, 166, 36);
    slider.setBounds (200, 0, 166, 120);
    window.addToDesktop (0);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // Real pointer moves through the window, as the windowing system delivers them.
    const auto moveTo = [peer] (float x, float y)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, {},
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    };

    moveTo (180.0f, 150.0f);                                  // on the window, on no control
    ASSERT_TRUE (calls.empty());

    const auto switchCentre = toggle.getToggleButton().getBounds().getCentre().toFloat();
    moveTo (switchCentre.x, switchCentre.y);                  // straight onto the switch
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].title, "On");
    EXPECT_EQ (calls[0].type, ControlVisualType::general);

    const auto track = slider.getSlider().getBounds().getCentre().toFloat() + slider.getPosition().toFloat();
    moveTo (track.x, track.y);                                // straight onto the slider's track
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1].title, "Level");

    // The wheel: the slider takes it; the switch and the slider's card leave it to the window, once.
    auto time = juce::Time::currentTimeMillis();
    const auto wheelAt = [peer, &time] (juce::Point<float> at)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 0.5f;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, ++time, wheel);
    };

    const auto levelBefore = plain ("osc1.level");
    wheelAt (track);
    EXPECT_NE (plain ("osc1.level"), levelBefore);
    EXPECT_EQ (window.wheelEvents, 0);

    wheelAt (switchCentre);
    EXPECT_EQ (window.wheelEvents, 1);

    wheelAt (slider.getPosition().toFloat() + juce::Point<float> (20.0f, 10.0f));
    EXPECT_EQ (window.wheelEvents, 2);

    window.removeFromDesktop();
}

TEST_F (ParameterControls, ControlsWithoutAParameterOrCallbackStaySafe)
{
    ParameterSlider slider (processor.apvts, "no.such.parameter", "Ghost", "Hint", ControlVisualType::level, recorder());
    ParameterToggle toggle (processor.apvts, "no.such.parameter", "Ghost", "Hint", recorder());
    slider.setSize (166, 58);
    toggle.setSize (80, 36);
    EXPECT_EQ (slider.getParameter(), nullptr);
    EXPECT_FALSE (slider.getSlider().isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (slider.getSlider().getMaximum(), 10.0); // JUCE's default range

    slider.mouseEnter (mouseEvent (slider, { 5.0f, 5.0f }));
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_FLOAT_EQ (calls[0].value, 0.5f);

    // An unbound slider still reports its own changes, with the neutral value.
    slider.getSlider().setValue (4.0, juce::sendNotificationSync);
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_FLOAT_EQ (calls[1].value, 0.5f);

    // The drawn value is 0 (an empty level bar) and the value text empty: only the card and label show.
    const auto image = ComponentImage::render (slider, Theme::dark, backdrop);
    const auto card = over (backdrop, 0xeb03070d);
    EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (image, { 109, 6, 48, 14 }, card), 0); // value column
    EXPECT_TRUE (ComponentImage::pixelNear (image, 140, 26, over (card, 0x385dffb7), 8));        // bare track

    // Controls built without a callback never call one, whatever happens to them (calling an empty
    // std::function would throw).
    ParameterSlider quietSlider (processor.apvts, "amp.attack", "Attack", "Hint", ControlVisualType::envelope, {});
    ParameterCombo quietCombo (processor.apvts, "voice.mode", "Voice", "Hint", ControlVisualType::mode, {});
    ParameterToggle quietToggle (processor.apvts, "lfo.sync", "Sync", "Hint", {});
    for (juce::Component* c : { (juce::Component*) &quietSlider, (juce::Component*) &quietCombo, (juce::Component*) &quietToggle })
    {
        c->setSize (166, 58);
        EXPECT_NO_THROW (c->mouseEnter (mouseEvent (*c, { 5.0f, 5.0f })));
    }
    EXPECT_NO_THROW (quietCombo.mouseDown (mouseEvent (quietCombo, { 5.0f, 5.0f })));
    EXPECT_NO_THROW (param ("amp.attack").setValueNotifyingHost (0.7f));
    EXPECT_NO_THROW (quietSlider.getSlider().mouseDoubleClick (mouseEvent (quietSlider.getSlider(), { 5.0f, 5.0f }, {}, 2)));
}

//==============================================================================
TEST_F (ParameterControls, CardsRenderInBothThemesWithTheirColours)
{
    setPlain ("osc1.level", 0.5f);
    ParameterSlider level (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, {});
    ParameterCombo wave (processor.apvts, "osc1.wave", "Waveform", "Hint", ControlVisualType::waveform, {});
    level.setSize (166, 58);
    wave.setSize (166, 36);

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto card = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

        // Level card: fill left of the text, the label and value text, a half-filled bar below them.
        const auto image = ComponentImage::render (level, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (image, 5, 25, card));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 0, 25, backdrop));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 9, 6, 100, 14 }, card), 10);  // "Level"
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 109, 6, 48, 14 }, card), 5);  // its value text
        EXPECT_TRUE (ComponentImage::pixelNear (image, 30, 26, over (over (card, light ? 0x2e8a7cff : 0x385dffb7),
                                                                     light ? 0xb88a7cff : 0xd15dffb7), 8));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 140, 26, over (card, light ? 0x2e8a7cff : 0x385dffb7), 8));

        // Waveform combo: label, choice text and the icon, all on the card.
        const auto comboImage = ComponentImage::render (wave, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (comboImage, 5, 18, card));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (comboImage, { 9, 6, 148, 14 }, card), 10);
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (comboImage, { 95, 21, 60, 8 }, card), 5);
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (comboImage, { 9, 20, 84, 10 }, card), 20);
    }
}

namespace
{
/** True when the strongest mark in the area is text of the given colour over the card: its pixels
    lie on the blend from the card to that colour, the same share in every channel. */
::testing::AssertionResult inkIs (const juce::Image& image, juce::Rectangle<int> area, juce::Colour card,
                                  juce::Colour ink)
{
    juce::Colour strongest = card;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (ComponentImage::channelDistance (image.getPixelAt (x, y), card) > ComponentImage::channelDistance (strongest, card))
                strongest = image.getPixelAt (x, y);

    const auto share = [&] (juce::uint8 cardChannel, juce::uint8 inkChannel, juce::uint8 pixelChannel)
    {
        return (float) ((int) pixelChannel - (int) cardChannel) / (float) ((int) inkChannel - (int) cardChannel);
    };

    const float shares[] = { share (card.getRed(), ink.getRed(), strongest.getRed()),
                             share (card.getGreen(), ink.getGreen(), strongest.getGreen()),
                             share (card.getBlue(), ink.getBlue(), strongest.getBlue()) };
    const auto [low, high] = std::minmax ({ shares[0], shares[1], shares[2] });

    if (low > 0.5f && high - low < 0.06f)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "strongest mark " << strongest.toDisplayString (true) << " over card "
                                         << card.toDisplayString (true) << " is not ink " << ink.toDisplayString (true)
                                         << " (shares " << shares[0] << ", " << shares[1] << ", " << shares[2] << ")";
}
} // namespace

TEST_F (ParameterControls, ValueAndChoiceTextsUseTheirOwnColours)
{
    setPlain ("osc1.level", 0.5f);
    ParameterSlider level (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, {});
    ParameterCombo wave (processor.apvts, "osc1.wave", "Waveform", "Hint", ControlVisualType::waveform, {});
    level.setSize (166, 58);
    wave.setSize (166, 36);

    // In the light theme the two differ: 0xff6b6049 for a slider's value, 0xff6f5f28 for a choice.
    struct Case { Theme theme; juce::uint32 valueText, choiceText; };
    const Case cases[] = { { Theme::dark, 0xffffd36f, 0xffffd36f }, { Theme::light, 0xff6b6049, 0xff6f5f28 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (ComponentImage::themeName (c.theme));
        const auto card = over (backdrop, c.theme == Theme::light ? 0xddfbfcff : 0xeb03070d);

        EXPECT_TRUE (inkIs (ComponentImage::render (level, c.theme, backdrop), { 109, 6, 48, 14 }, card,
                            juce::Colour (c.valueText)));
        EXPECT_TRUE (inkIs (ComponentImage::render (wave, c.theme, backdrop), { 95, 21, 60, 8 }, card,
                            juce::Colour (c.choiceText)));
    }
}

TEST_F (ParameterControls, SliderDrawingShowsOnlyAboveItsMinimumSize)
{
    // The mini visual's area is (9, ty + rh + 1, w - 18, card height - 8 - 14 - 2): it needs more
    // than 8 by 6 pixels.
    struct Case { int w, h; bool drawn; };
    const Case cases[] = {
        { 22, 80, false },   // 4 wide
        { 26, 80, false },   // 8 wide
        { 27, 80, true },    // 9 wide
        { 166, 54, false },  // 6 high
        { 166, 55, true },   // 7 high
    };

    setPlain ("lfo.amount", 0.5f);
    for (const auto& c : cases)
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.w) + "x" + juce::String (c.h) + " " + ComponentImage::themeName (theme));
            ParameterSlider slider (processor.apvts, "lfo.amount", "", "Hint", ControlVisualType::lfo, {});
            slider.setSize (c.w, c.h);
            const auto image = ComponentImage::render (slider, theme, backdrop);
            const auto card = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
            const auto cardHeight = c.h - 20 - 4;
            const juce::Rectangle<int> visual (9, 21, juce::jmax (0, c.w - 18), juce::jmax (0, cardHeight - 24));
            const auto marks = ComponentImage::countPixelsDifferentFrom (image, visual, card);
            if (c.drawn)
            {
                EXPECT_GT (marks, 5);
            }
            else
            {
                EXPECT_EQ (marks, 0);
            }
        }
    }
}

TEST_F (ParameterControls, OctaveAndSemitoneCardsDrawAKeyboardBehindTheirLabel)
{
    setPlain ("osc1.octave", 2.0f);
    setPlain ("osc1.fine", 0.0f);
    ParameterSlider octave (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, {});
    ParameterSlider fine (processor.apvts, "osc1.fine", "Fine", "Hint", ControlVisualType::pitch, {});
    octave.setSize (166, 58);
    fine.setSize (166, 58);

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto card = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

        // Keyboard area (9, 7, 148, 24): keys start at y 8 and are 22 high, 14.8 wide.
        const auto image = ComponentImage::render (octave, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (image, 15, 27, juce::Colour (light ? 0xffedf3f8 : 0xff20283b), 8));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 24, 19, juce::Colour (light ? 0xff8893a2 : 0xff05070d), 8));
        // At +2 the marker stands on the keyboard's right edge, x 157.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 157, 20, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 8));
        // The label sits on its backdrop (x 6 to 112, y 4 to 18), over the card and the keys.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 7, 12, over (card, light ? 0xbbf9fbff : 0xcc03070d), 8));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 9, 5, 100, 12 },
                                                             over (over (card, light ? 0x66ffffff : 0x22000000),
                                                                   light ? 0xbbf9fbff : 0xcc03070d)), 10); // "Octave"
        // The backdrop runs on under the value, to the card's right end (x 160): the keys there
        // would leave no colour legible for it.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 158, 5, over (card, light ? 0xbbf9fbff : 0xcc03070d), 8));

        // Fine at 0 cents: the marker in the middle of the area below the text.
        const auto fineImage = ComponentImage::render (fine, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (fineImage, 83, 23, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 8));
        EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (fineImage, { 9, 21, 148, 4 }, card), 4); // only the marker
    }
}

TEST_F (ParameterControls, KeyboardCardTooShortToShowItsKeysHoldsItsTextAlone)
{
    // A 58-high Octave card shows its keys from y 8 to 30 below a backdrop that ends at 18. In a
    // shorter cell the keys shrink behind the backdrop; once less than 4 points of them would show
    // below it, none are drawn.
    struct Case { int height; bool keys; };
    const Case cases[] = { { 58, true }, { 49, true }, { 48, false }, { 44, false } };

    setPlain ("osc1.octave", 0.0f);

    for (const auto& c : cases)
    {
        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (juce::String (c.height) + " " + ComponentImage::themeName (theme));
            ParameterSlider octave (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, {});
            octave.setSize (166, c.height);
            EXPECT_EQ (octave.getCardLayout().keyboardBehindText, c.keys);

            // Between the backdrop's bottom and the card's: keys, or the bare card.
            const auto image = ComponentImage::render (octave, theme, backdrop);
            const auto card = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
            const juce::Rectangle<int> belowText (12, 19, 140, c.height - 43);
            const auto marks = ComponentImage::countPixelsDifferentFrom (image, belowText, card);

            if (c.keys)
                EXPECT_GT (marks, 20);
            else
                EXPECT_EQ (marks, 0);
        }
    }
}

//==============================================================================
TEST_F (ParameterControls, MasterKnobTextBoxFollowsTheLookAndFeelAndItsTheme)
{
    BasicLookAndFeel lookAndFeel;
    juce::Component editorStandIn;
    editorStandIn.setLookAndFeel (&lookAndFeel);
    editorStandIn.setSize (166, 122);

    // Built before it has a parent, as the section builders do, then added.
    ParameterSlider knob (processor.apvts, "master.volume", "Master", "Hint", ControlVisualType::level, {});
    editorStandIn.addAndMakeVisible (knob);
    knob.setBounds (editorStandIn.getLocalBounds());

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
        EXPECT_EQ (box->findColour (juce::TextEditor::backgroundColourId), juce::Colour (e.background).withAlpha (1.0f));
    };

    check (dark);

    // A theme switch tells no component: the knob's box takes the new colours at its next paint.
    for (bool toLight : { true, false, true })
    {
        SCOPED_TRACE (toLight ? "to light" : "to dark");
        const auto& expected = toLight ? light : dark;
        lookAndFeel.setLightTheme (toLight);
        const auto image = ComponentImage::render (editorStandIn, toLight ? Theme::light : Theme::dark, backdrop);
        check (expected);

        auto* box = textBox();
        ASSERT_NE (box, nullptr);
        const auto boxArea = box->getBounds() + knob.getSlider().getPosition();
        EXPECT_TRUE (ComponentImage::pixelNear (image, boxArea.getX() + 3, boxArea.getCentreY(),
                                                over (backdrop, expected.background), 8));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, boxArea.reduced (3),
                                                             over (backdrop, expected.background)), 10); // its text
    }

    editorStandIn.removeChildComponent (&knob);
    editorStandIn.setLookAndFeel (nullptr);
}
