// What every parameter control does alike: its widget's place, one gesture per user change, the
// hint on the real pointer's entry, and safety without a parameter or a callback.

#include "ParameterControlFixture.h"
#include "RecordingGraphics.h"
#include "WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ParameterControlSupport;

//==============================================================================
TEST_F (ParameterControls, ChildBoundsFollowTheLayoutAndNeverGoBelowZero)
{
    enum class Kind { slider, combo, toggle };
    struct Case { Kind kind; const char* id; int w, h; juce::Rectangle<int> child; };
    // Each case pairs a control size with the widget bounds the layout must give. At the small
    // sizes the results are clamped: a 20-wide slider keeps x 12, but its width becomes 0 rather
    // than 20 − 24 = −4, since 166 − 24 = 142 at full width.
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
        // The control is held through its base class so that all three kinds share the checks
        // after the branch. `child` points into it and is valid only while `control` lives.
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
            // The combo's own box starts hidden, while the toggle's button (below) starts visible.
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

        // The layout runs on resize, so the bounds are checked only after setSize.
        control->setSize (c.w, c.h);
        EXPECT_EQ (child->getBounds(), c.child);
        // The widget must be a direct child of the control, or its bounds would be in another
        // coordinate space.
        EXPECT_EQ (child->getParentComponent(), control.get());

        // Nor does anything the card draws at these sizes.
        RecordingGraphics recorder;
        // RecordingGraphics records the paint calls instead of pixels, so even an area too small
        // to show in an image can be checked for size.
        juce::Graphics g (recorder);
        control->paint (g);
        for (const auto& op : recorder.ops)
        {
            // A negative width or height would mean the card's own layout went below zero at the
            // tiny sizes.
            EXPECT_GE (op.area.getWidth(), 0.0f) << op.area.toString();
            EXPECT_GE (op.area.getHeight(), 0.0f) << op.area.toString();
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

    // These move the three slider parameters off the values their actions will produce, so each
    // action shows up as a change. lfo.wave needs no setup because the click advances the choice.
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

        // The counter is attached only after the control is built, so anything done during
        // construction is not counted.
        GestureCounter gestures (p);

        if (c.action == Action::comboClick)
        {
            control->mouseDown (mouseEvent (*control, { 40.0f, 20.0f }));
        }
        else
        {
            // The static_cast holds because every case other than the combo click built a
            // ParameterSlider.
            auto& widget = static_cast<ParameterSlider&> (*control).getSlider();
            if (c.action == Action::drag)
            {
                const juce::Point<float> start (5.0f, 8.0f);
                // The last argument is the press position, which keeps one fixed origin for the
                // whole drag.
                widget.mouseDown (mouseEvent (widget, start, juce::ModifierKeys::leftButtonModifier, 1, start));
                for (float x : { 40.0f, 80.0f, 110.0f })
                    widget.mouseDrag (mouseEvent (widget, { x, 8.0f }, juce::ModifierKeys::leftButtonModifier, 1, start));
                // Only the release ends the gesture. The three drags in between must not open
                // gestures of their own, which the exact counts below would catch.
                widget.mouseUp (mouseEvent (widget, { 110.0f, 8.0f }, {}, 1, start));
            }
            else if (c.action == Action::doubleClick)
            {
                widget.mouseDoubleClick (mouseEvent (widget, { 20.0f, 8.0f }, {}, 2));
            }
            else
            {
                ASSERT_NE (textBoxOf (widget), nullptr);
                // With sendNotificationSync the typed value reaches the slider, and so the
                // parameter, before the next line runs.
                textBoxOf (widget)->setText ("0.9", juce::sendNotificationSync);
            }
        }

        // The value must actually move, or a control that did nothing would pass with its begin
        // and end counts left as set by something else.
        EXPECT_NE (p.getValue(), before);
        // There must be exactly one begin and one end. Per-move gestures, or a reset with no
        // gesture, both fail here.
        EXPECT_EQ (gestures.begins, 1);
        EXPECT_EQ (gestures.ends, 1);
    }
}

TEST_F (ParameterControls, RealPointerShowsTheHintOnEntryAndPassesTheWheelUpOnce)
{
    // This test needs a native window, so it is skipped when no display is available.
    if (! WindowSystem::installXErrorHandler())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    ParameterToggle toggle (processor.apvts, "osc2.on", "On", "Turns this layer on or off.", recorder());
    ParameterSlider slider (processor.apvts, "osc1.level", "Level", "Sets the layer's level.",
                            ControlVisualType::level, recorder());
    // Construction may have reported; only pointer events are counted from here on.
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
    // addToDesktop gives the window a native peer, so the events below pass through JUCE's real
    // dispatch and hit testing rather than being called on the controls directly.
    window.addToDesktop (0);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_NE (peer, nullptr);

    // Real pointer moves through the window, as the windowing system delivers them.
    const auto moveTo = [peer] (float x, float y)
    {
        // Empty modifiers make this a plain move. The window sits at 0,0, so peer coordinates and
        // window coordinates are the same.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { x, y }, {},
                                juce::MouseInputSource::defaultPressure, 0.0f, juce::Time::currentTimeMillis());
    };

    // The point 180,150 misses both the toggle (x 0–166, y 0–36) and the slider, which starts at x
    // 200.
    moveTo (180.0f, 150.0f);                                  // on the window, on no control
    ASSERT_TRUE (calls.empty());

    // The toggle sits at 0,0, so the button's centre in toggle coordinates is also its place in
    // the window.
    const auto switchCentre = toggle.getToggleButton().getBounds().getCentre().toFloat();
    moveTo (switchCentre.x, switchCentre.y);                  // straight onto the switch
    // The pointer lands on the button without first crossing the toggle's card, and entering
    // through the child must still report.
    ASSERT_EQ (calls.size(), 1u);
    EXPECT_EQ (calls[0].title, "On");
    EXPECT_EQ (calls[0].type, ControlVisualType::general);

    // The widget's centre is in slider coordinates; adding the slider's position (200, 0) turns it
    // into window coordinates.
    const auto track = slider.getSlider().getBounds().getCentre().toFloat() + slider.getPosition().toFloat();
    moveTo (track.x, track.y);                                // straight onto the slider's track
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1].title, "Level");

    // The wheel: the slider takes it; the switch and the slider's card leave it to the window, once.
    auto time = juce::Time::currentTimeMillis();
    // Each wheel event gets a later, distinct time from the incremented counter.
    const auto wheelAt = [peer, &time] (juce::Point<float> at)
    {
        juce::MouseWheelDetails wheel {};
        wheel.deltaY = 0.5f;
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, ++time, wheel);
    };

    const auto levelBefore = plain ("osc1.level");
    wheelAt (track);
    EXPECT_NE (plain ("osc1.level"), levelBefore);
    // The slider takes the wheel, changing its value, and nothing is passed up to the window.
    EXPECT_EQ (window.wheelEvents, 0);

    wheelAt (switchCentre);
    // Over the switch, the wheel reaches the window exactly once, not once through the button and
    // again through the toggle.
    EXPECT_EQ (window.wheelEvents, 1);

    // 20,10 inside the slider is a point on its card off the track, so this wheel event must also
    // reach the window exactly once.
    wheelAt (slider.getPosition().toFloat() + juce::Point<float> (20.0f, 10.0f));
    EXPECT_EQ (window.wheelEvents, 2);

    // This drops the native peer while the controls inside the window still exist.
    window.removeFromDesktop();
}

TEST_F (ParameterControls, ControlsWithoutAParameterOrCallbackStaySafe)
{
    ParameterSlider slider (processor.apvts, "no.such.parameter", "Ghost", "Hint", ControlVisualType::level, recorder());
    ParameterToggle toggle (processor.apvts, "no.such.parameter", "Ghost", "Hint", recorder());
    slider.setSize (166, 58);
    toggle.setSize (80, 36);
    // No parameter matches the id, so the slider has nothing to attach to.
    EXPECT_EQ (slider.getParameter(), nullptr);
    // With no parameter there is no default to return to, so double-click return stays off.
    EXPECT_FALSE (slider.getSlider().isDoubleClickReturnEnabled());
    EXPECT_DOUBLE_EQ (slider.getSlider().getMaximum(), 10.0); // JUCE's default range

    slider.mouseEnter (mouseEvent (slider, { 5.0f, 5.0f }));
    ASSERT_EQ (calls.size(), 1u);
    // On hover, a slider without a parameter reports the neutral value.
    EXPECT_FLOAT_EQ (calls[0].value, 0.5f);

    // An unbound slider still reports its own changes, with the neutral value.
    slider.getSlider().setValue (4.0, juce::sendNotificationSync);
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_FLOAT_EQ (calls[1].value, 0.5f);

    // The drawn value is 0 (an empty level bar) and the value text empty: only the card and label show.
    const auto image = ComponentImage::render (slider, Theme::dark, backdrop);
    const auto card = over (backdrop, 0xeb03070d);
    // This is the same value-text area that the host-change test in the slider tests watches.
    EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (image, { 109, 6, 48, 14 }, card), 0); // value column
    EXPECT_TRUE (ComponentImage::pixelNear (image, 140, 26, over (card, 0x385dffb7), 8));        // bare track

    // Controls built without a callback never call one, whatever happens to them (calling an empty
    // std::function would throw).
    ParameterSlider quietSlider (processor.apvts, "amp.attack", "Attack", "Hint", ControlVisualType::envelope, {});
    ParameterCombo quietCombo (processor.apvts, "voice.mode", "Voice", "Hint", ControlVisualType::mode, {});
    ParameterToggle quietToggle (processor.apvts, "lfo.sync", "Sync", "Hint", {});
    // Each control is cast to its base so that all three types run through one loop.
    for (juce::Component* c : { (juce::Component*) &quietSlider, (juce::Component*) &quietCombo, (juce::Component*) &quietToggle })
    {
        c->setSize (166, 58);
        EXPECT_NO_THROW (c->mouseEnter (mouseEvent (*c, { 5.0f, 5.0f })));
    }
    EXPECT_NO_THROW (quietCombo.mouseDown (mouseEvent (quietCombo, { 5.0f, 5.0f })));
    // The host change reaches quietSlider through its attachment, the path that reports when a
    // callback exists.
    EXPECT_NO_THROW (param ("amp.attack").setValueNotifyingHost (0.7f));
    // Double-click resets to the default, which is another path that reports when a callback
    // exists.
    EXPECT_NO_THROW (quietSlider.getSlider().mouseDoubleClick (mouseEvent (quietSlider.getSlider(), { 5.0f, 5.0f }, {}, 2)));
}
