/*
 * Tests the editor's section panels and their grid layout. A table pairs each section builder with
 * the title and the ordered controls it must make, and each control is checked for its class,
 * parameter, label, visual type and hover hint, and for following its parameter. The static
 * helpers cellBounds and columnsFor are pinned to exact rectangles at the editor's sizes and
 * around the points where the column count changes. Further tests cover how a section places and
 * destroys the controls it owns, the header strip and title drawn in both themes, and slider cards
 * in short cells keeping their label and value text inside their outline.
 */
#include "editor/ParameterCombo.h"
#include "editor/ParameterSlider.h"
#include "editor/ParameterToggle.h"
#include "editor/SectionBuilders.h"
#include "editor/SectionComponent.h"

#include "ComponentImage.h"
#include "ParameterHost.h"
#include "RecordingGraphics.h"

#include <gtest/gtest.h>

namespace
{
    // The control class a row expects; kindOf maps a built control back to one of these so the two
    // can be compared.
    enum class Kind { slider, combo, toggle };

    // What one control in a section must be; rows are listed in the same order as the section's
    // control indices.
    struct ControlRow
    {
        Kind kind;
        // Parameter id looked up in the value tree state; oscillator rows already carry their
        // prefix.
        juce::String id;
        juce::String label;
        ControlVisualType type;  // toggles report ControlVisualType::general
        juce::String hint;
    };

    using Builder = std::function<std::unique_ptr<SectionComponent> (juce::AudioProcessorValueTreeState&, const HintCallback&)>;

    // A section builder together with the title and controls the section it returns must have.
    struct SectionRow
    {
        juce::String title;
        Builder build;
        std::vector<ControlRow> controls;
    };

    using T = ControlVisualType;

    // p is the id prefix including its dot, so "osc1." gives ids such as "osc1.wave" and
    // "osc1.level".
    std::vector<ControlRow> oscillatorRows (const juce::String& p)
    {
        return {
            { Kind::combo,  p + "wave",     "Waveform", T::waveform, "The oscillator shape. Sine is smooth, saw is bright, square is hollow, and triangle sits between sine and square." },
            { Kind::toggle, p + "on",       "On",       T::general,  "Turns this oscillator layer on or off." },
            { Kind::slider, p + "octave",   "Octave",   T::pitch,    "Moves the oscillator in wide octave steps." },
            { Kind::slider, p + "semitone", "Semitone", T::pitch,    "Moves the oscillator by musical semitones for intervals." },
            { Kind::slider, p + "fine",     "Fine",     T::pitch,    "Tiny cent tuning creates chorus-like beating when two oscillators play together." },
            { Kind::slider, p + "level",    "Level",    T::level,    "How much of this oscillator enters the mixer before the filter." },
        };
    }

    /** Every section in the editor's creation order, then the oscillator builder with a number
        other than 1 or 2. */
    std::vector<SectionRow> sectionTable()
    {
        using namespace SectionBuilders;
        // The "Oscillator 3" row reuses the "osc2." rows, so for number 3 the test expects the
        // section to be bound to the osc2 parameters.
        return {
            { "Oscillator 1", [] (auto& s, auto& h) { return createOscillatorSection (s, 1, h); }, oscillatorRows ("osc1.") },
            { "Oscillator 2", [] (auto& s, auto& h) { return createOscillatorSection (s, 2, h); }, oscillatorRows ("osc2.") },
            { "Mixer / Noise", [] (auto& s, auto& h) { return createMixerSection (s, h); }, {
                { Kind::slider, "osc1.level",  "Osc 1", T::level, "Sets oscillator 1 level before the filter." },
                { Kind::slider, "osc2.level",  "Osc 2", T::level, "Sets oscillator 2 level before the filter." },
                { Kind::slider, "noise.level", "Noise", T::level, "Adds white noise for texture, air, risers, percussion, and filter experiments." } } },
            { "Filter", [] (auto& s, auto& h) { return createFilterSection (s, h); }, {
                { Kind::combo,  "filter.type",      "Type",      T::filter,   "Low-pass removes highs, high-pass removes lows, and 24 dB low-pass is the deeper classic synth slope." },
                { Kind::slider, "filter.cutoff",    "Cutoff",    T::filter,   "The brightness door. Lower cutoff sounds darker; higher cutoff reveals more harmonics." },
                { Kind::slider, "filter.resonance", "Resonance", T::filter,   "Boosts the area around the cutoff point, making sweeps more vocal or sharp." },
                { Kind::slider, "filter.envAmount", "Env Amt",   T::envelope, "How strongly the filter envelope moves the cutoff after each note starts." } } },
            { "Amp Envelope", [] (auto& s, auto& h) { return createEnvelopeSection (s, "Amp Envelope", false, h); }, {
                { Kind::slider, "amp.attack",  "Attack",  T::envelope, "How quickly the sound volume rises after a note begins." },
                { Kind::slider, "amp.decay",   "Decay",   T::envelope, "How quickly the sound volume falls after the attack peak." },
                { Kind::slider, "amp.sustain", "Sustain", T::envelope, "The held level while your finger stays on the note." },
                { Kind::slider, "amp.release", "Release", T::envelope, "How long the sound volume fades after the note ends." } } },
            { "Filter Envelope", [] (auto& s, auto& h) { return createEnvelopeSection (s, "Filter Envelope", true, h); }, {
                { Kind::slider, "fenv.attack",  "Attack",  T::envelope, "How quickly the filter brightness rises after a note begins." },
                { Kind::slider, "fenv.decay",   "Decay",   T::envelope, "How quickly the filter brightness falls after the attack peak." },
                { Kind::slider, "fenv.sustain", "Sustain", T::envelope, "The held level while your finger stays on the note." },
                { Kind::slider, "fenv.release", "Release", T::envelope, "How long the filter brightness fades after the note ends." } } },
            { "LFO", [] (auto& s, auto& h) { return createLFOSection (s, h); }, {
                { Kind::combo,  "lfo.wave",        "Wave",        T::lfo,     "The repeating modulation shape. Sine is smooth, triangle rises and falls evenly, square jumps." },
                { Kind::slider, "lfo.rate",        "Rate",        T::lfo,     "How fast the LFO moves when Sync is off." },
                { Kind::toggle, "lfo.sync",        "Sync",        T::general, "Locks the LFO to the host tempo so movement follows the song." },
                { Kind::combo,  "lfo.division",    "Division",    T::lfo,     "The musical note value used when Sync is enabled." },
                { Kind::slider, "lfo.amount",      "Amount",      T::lfo,     "How strongly the LFO changes its destination. The mod wheel adds extra movement while you play." },
                { Kind::combo,  "lfo.destination", "Destination", T::mode,    "Choose whether the LFO moves pitch, filter cutoff, or volume." } } },
            { "Voice / Master", [] (auto& s, auto& h) { return createVoiceMasterSection (s, h); }, {
                { Kind::combo,  "voice.mode",    "Voice",  T::mode,  "Poly plays chords. Mono plays one note at a time for basses and leads." },
                { Kind::slider, "master.volume", "Master", T::level, "Final output level after the synth voice and soft safety saturation." } } },
            { "Oscillator 3", [] (auto& s, auto& h) { return createOscillatorSection (s, 3, h); }, oscillatorRows ("osc2.") },
        };
    }

    // The most recent hint callback; value -1 and calls 0 mean no call has arrived, and the record
    // is reset before each hover.
    struct Hint
    {
        juce::String title, text;
        ControlVisualType type = ControlVisualType::general;
        float value = -1.0f;
        int calls = 0;
    };

    // Calls mouseEnter directly with a synthetic event from the main mouse source at the control's
    // origin, so no real pointer movement or message loop is needed.
    void hover (juce::Component& control)
    {
        const auto now = juce::Time::getCurrentTime();
        control.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f,
                                              0.0f, 0.0f, &control, &control, now, {}, now, 0, false));
    }

    // Searches only direct children and returns the first of the requested type, or nullptr when
    // there is none.
    template <typename Widget>
    Widget* findChild (juce::Component& control)
    {
        for (auto* child : control.getChildren())
            if (auto* widget = dynamic_cast<Widget*> (child))
                return widget;
        return nullptr;
    }

    Kind kindOf (juce::Component& control)
    {
        if (dynamic_cast<ParameterSlider*> (&control) != nullptr) return Kind::slider;
        if (dynamic_cast<ParameterCombo*> (&control) != nullptr)  return Kind::combo;
        // Anything that is neither a slider nor a combo is reported as a toggle, but this
        // expectation still fails if it is not a ParameterToggle.
        EXPECT_NE (dynamic_cast<ParameterToggle*> (&control), nullptr);
        return Kind::toggle;
    }

    /** Moves the parameter to the other end of its range and checks that the control's widget follows. */
    void expectBoundTo (juce::Component& control, Kind kind, juce::RangedAudioParameter& parameter)
    {
        // Chooses the far end of the normalised range: 0.3 gives 1, while 0.7 and 0.5 both give 0.
        const auto target = parameter.getValue() < 0.5f ? 1.0f : 0.0f;
        // The widget is read straight after this call, so the test requires the binding to update
        // it without running the message loop.
        parameter.setValueNotifyingHost (target);

        switch (kind)
        {
            case Kind::slider:
                ASSERT_NE (findChild<juce::Slider> (control), nullptr);
                // The slider shows the parameter in real units, so the normalised target is
                // converted back before comparing, within 1e-4.
                EXPECT_NEAR (findChild<juce::Slider> (control)->getValue(), parameter.convertFrom0to1 (target), 1.0e-4);
                break;
            case Kind::combo:
                ASSERT_NE (findChild<juce::ComboBox> (control), nullptr);
                // A normalised 1 must select the last item and 0 the first.
                EXPECT_EQ (findChild<juce::ComboBox> (control)->getSelectedItemIndex(),
                           target > 0.5f ? findChild<juce::ComboBox> (control)->getNumItems() - 1 : 0);
                break;
            case Kind::toggle:
                ASSERT_NE (findChild<juce::ToggleButton> (control), nullptr);
                EXPECT_EQ (findChild<juce::ToggleButton> (control)->getToggleState(), target > 0.5f);
                break;
        }
    }
}

TEST (Sections, EveryControlHasItsKindParameterLabelVisualTypeAndHint)
{
    // Each section gets its own ParameterHost, so the values expectBoundTo changes in one section
    // do not carry into the next.
    for (const auto& row : sectionTable())
    {
        SCOPED_TRACE (row.title);
        ParameterHost host;
        Hint last;
        const HintCallback record = [&last] (const juce::String& title, const juce::String& text, ControlVisualType type, float value)
        {
            // calls counts up from the previous record, so two callbacks during one hover would
            // leave calls at 2.
            last = { title, text, type, value, last.calls + 1 };
        };

        auto section = row.build (host.apvts, record);
        ASSERT_NE (section, nullptr);
        EXPECT_EQ (section->getTitle(), row.title);
        ASSERT_EQ (section->getNumControls(), (int) row.controls.size());
        // The section's children must be its controls and nothing more, so it may not add other
        // child components such as a title label.
        EXPECT_EQ (section->getNumChildComponents(), (int) row.controls.size());

        for (int i = 0; i < (int) row.controls.size(); ++i)
        {
            const auto& expected = row.controls[(size_t) i];
            SCOPED_TRACE (expected.id);
            auto& control = *section->getControl (i);
            EXPECT_TRUE (control.isVisible());
            EXPECT_EQ (control.getParentComponent(), section.get());
            EXPECT_EQ (kindOf (control), expected.kind);

            auto* parameter = host.apvts.getParameter (expected.id);
            ASSERT_NE (parameter, nullptr);

            // Cleared before every hover so that a missing callback shows up as calls 0.
            last = {};
            hover (control);
            EXPECT_EQ (last.calls, 1);
            EXPECT_EQ (last.title, expected.label);
            EXPECT_EQ (last.text, expected.hint);
            EXPECT_EQ (last.type, expected.type);
            // Toggles report 0.5 as their value, while the other controls report the parameter's
            // current normalised value.
            EXPECT_FLOAT_EQ (last.value, expected.kind == Kind::toggle ? 0.5f : parameter->getValue());

            // Runs after the hover, so the value the hint reports is the parameter's value before
            // the binding check moves it.
            expectBoundTo (control, expected.kind, *parameter);
        }
    }
}

TEST (Sections, GridCellsAtTheEditorsSizes)
{
    struct Case { int width, height, controls, index; juce::Rectangle<int> cell; };
    // The table's numbers fit a 10 px margin, a 44 px top, 6 px gaps and floored sizes: at 358 x
    // 176 with six controls, the width is (358 - 20 - 6) / 2 = 166 and the height is (176 - 44 -
    // 10 - 12) / 3 = 36.67, floored to 36, so index 5 sits at x 10 + 166 + 6 = 182 and y 44 + 2 ×
    // 42 = 128.
    const Case cases[] = {
        // Hints on at 100 %: 358 x 176.
        { 358, 176, 6, 0, { 10, 44, 166, 36 } },   { 358, 176, 6, 1, { 182, 44, 166, 36 } },
        { 358, 176, 6, 2, { 10, 86, 166, 36 } },   { 358, 176, 6, 5, { 182, 128, 166, 36 } },
        { 358, 176, 4, 3, { 182, 108, 166, 58 } }, { 358, 176, 3, 2, { 10, 108, 166, 58 } },
        { 358, 176, 2, 1, { 182, 44, 166, 122 } }, { 358, 176, 1, 0, { 10, 44, 338, 122 } },
        // Hints off at 100 %: 358 x 219.
        { 358, 219, 6, 5, { 182, 158, 166, 51 } }, { 358, 219, 4, 2, { 10, 129, 166, 79 } },
        { 358, 219, 2, 0, { 10, 44, 166, 165 } },
        // 110 %: 396 x 224, three columns for five or six controls.
        { 396, 224, 6, 2, { 264, 44, 121, 82 } },  { 396, 224, 6, 3, { 10, 132, 121, 82 } },
        { 396, 224, 5, 4, { 137, 132, 121, 82 } }, { 396, 224, 4, 3, { 201, 132, 185, 82 } },
        // Around the column thresholds.
        { 260, 176, 3, 2, { 10, 128, 240, 36 } },  { 261, 176, 3, 2, { 10, 108, 117, 58 } },
        { 260, 176, 4, 3, { 10, 140, 240, 26 } },  { 261, 176, 4, 1, { 133, 44, 117, 58 } },
        { 380, 176, 5, 4, { 10, 128, 177, 36 } },  { 381, 176, 5, 4, { 132, 108, 116, 58 } },
        { 380, 176, 6, 5, { 193, 128, 177, 36 } }, { 381, 176, 6, 5, { 254, 108, 116, 58 } },
        // Too small for its cells: sizes end at 0.
        { 30, 30, 2, 1, { 18, 20, 2, 0 } },
        { 0, 0, 6, 5, { 13, 14, 0, 0 } },
    };

    // An odd last cell keeps its column's width at the left (three controls at 358 put index 2 at
    // 10, 108, 166 wide), while a single control spans the full 338. At 260 px, three controls
    // stack in one 240-wide column of (122 - 12) / 3 = 36 rows.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height) + " n " + juce::String (c.controls)
                      + " #" + juce::String (c.index));
        // cellBounds is static, so these cases need no component at all.
        EXPECT_EQ (SectionComponent::cellBounds (c.width, c.height, c.controls, c.index), c.cell);
    }

    // Six controls change from two to three columns at 381 px and three controls from one to two
    // at 261; two controls get two columns even at 50 px.
    EXPECT_EQ (SectionComponent::columnsFor (6, 380), 2);
    EXPECT_EQ (SectionComponent::columnsFor (6, 381), 3);
    EXPECT_EQ (SectionComponent::columnsFor (3, 260), 1);
    EXPECT_EQ (SectionComponent::columnsFor (3, 261), 2);
    EXPECT_EQ (SectionComponent::columnsFor (2, 50), 2);
    // With zero controls there is no cell, so the result is an empty rectangle.
    EXPECT_EQ (SectionComponent::cellBounds (358, 176, 0, 0), juce::Rectangle<int>());
}

TEST (Sections, ResizedPlacesOwnedControlsAndDestroysThemLastFirst)
{
    std::vector<int> destroyed;

    // A control that records its number when destroyed, so the test can check the order in which
    // the section deletes its controls.
    struct Probe : juce::Component
    {
        Probe (int n, std::vector<int>& log) : number (n), destroyedLog (log) {}
        ~Probe() override { destroyedLog.push_back (number); }
        int number;
        std::vector<int>& destroyedLog;
    };

    {
        SectionComponent section ("Mixer / Noise");
        section.setSize (358, 176);  // no controls: nothing to lay out, no crash
        for (int i = 0; i < 3; ++i)
            section.addControl (std::make_unique<Probe> (i, destroyed));

        // With three controls at 358 x 219 the layout is two columns and two rows, each (219 - 54
        // - 6) / 2 = 79 high.
        section.setSize (358, 219);
        EXPECT_EQ (section.getControl (0)->getBounds(), juce::Rectangle<int> (10, 44, 166, 79));
        EXPECT_EQ (section.getControl (1)->getBounds(), juce::Rectangle<int> (182, 44, 166, 79));
        EXPECT_EQ (section.getControl (2)->getBounds(), juce::Rectangle<int> (10, 129, 166, 79));  // alone, left
        EXPECT_TRUE (section.getControl (2)->isVisible());
        // An index past the last control gives nullptr rather than failing.
        EXPECT_EQ (section.getControl (3), nullptr);

        // At 200 px, below the 261 threshold, the three controls form one column 180 wide with
        // rows 36 high, so index 2 sits at y 44 + 2 × 42 = 128.
        section.setSize (200, 176);
        EXPECT_EQ (section.getControl (2)->getBounds(), juce::Rectangle<int> (10, 128, 180, 36));
    }

    // Leaving the scope destroys the section, which deletes its controls in the reverse of the
    // order they were added.
    EXPECT_EQ (destroyed, (std::vector<int> { 2, 1, 0 }));
}

TEST (Sections, HeaderStripAndTitleInBothThemes)
{
    constexpr int width = 358, height = 176;
    // An empty title, so this render shows only the strip over the glass and serves as the
    // reference for the titled section.
    SectionComponent blank ("");
    blank.setSize (width, height);
    SectionComponent titled ("Filter Envelope");
    titled.setSize (width, height);

    const juce::Point<float> start (7.0f, 6.0f), end (351.0f, 28.0f);
    // Projects a point onto the line from start to end, giving 0 at start and 1 at end; the pixel
    // centre (16.5, 12.5) gives (9.5 × 344 + 6.5 × 22) / (344² + 22²) = 3411 / 118820 ≈ 0.029.
    const auto positionOf = [&] (juce::Point<float> p)
    {
        const auto along = end - start;
        return (double) (((p - start).x * along.x + (p - start).y * along.y) / along.getDistanceSquaredFromOrigin());
    };

    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        // A reference glass panel with a 7 px corner radius, drawn alone so that the strip's
        // overlay can be composed onto it.
        const auto glass = ComponentImage::draw (width, height, theme, [&] (juce::Graphics& g)
                                                 { drawGlassPanel (g, { 0.0f, 0.0f, (float) width, (float) height }, 7.0f); });
        const auto image = ComponentImage::render (blank, theme);
        const auto light = theme == ComponentImage::Theme::light;
        // Per-theme gradient colours; overlaid on the reference glass, they give the colour the
        // strip should show at each sampled point.
        const juce::ColourGradient gradient (juce::Colour (light ? 0x2e32b9ffu : 0x3d2fc7ffu), start,
                                             juce::Colour (light ? 0x1fd8ff8au : 0x297864ffu), end, false);

        for (auto p : { juce::Point<int> (16, 12), juce::Point<int> (180, 17), juce::Point<int> (343, 24) })
        {
            // Adding 0.5 samples the gradient at the pixel's centre rather than at its corner.
            const auto overlay = gradient.getColourAtPosition (positionOf (p.toFloat() + juce::Point<float> (0.5f, 0.5f)));
            EXPECT_TRUE (ComponentImage::pixelNear (image, p.x, p.y, glass.getPixelAt (p.x, p.y).overlaidWith (overlay), 3));
        }

        // Below the strip the section is bare glass.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 180, 31, glass.getPixelAt (180, 31), 1));

        // The title: text in its colour at the left of the strip, nothing beyond the strip.
        const auto withTitle = ComponentImage::render (titled, theme);
        const auto textColour = juce::Colour (light ? 0xff3f4754u : 0xfff2fbffu);
        // Counts pixels in x 15 to 199 and y 6 to 27 that lie within a channel distance of 30 of
        // the text colour; more than 20 shows that the title was drawn.
        int inked = 0;
        for (int y = 6; y < 28; ++y)
            for (int x = 15; x < 200; ++x)
                inked += ComponentImage::channelDistance (withTitle.getPixelAt (x, y), textColour) <= 30 ? 1 : 0;
        EXPECT_GT (inked, 20);

        // Every pixel from row 29 down must match the blank render, so the title changes nothing
        // outside the strip.
        int elsewhere = 0;
        for (int y = 29; y < height; ++y)
            for (int x = 0; x < width; ++x)
                elsewhere += withTitle.getPixelAt (x, y) != image.getPixelAt (x, y) ? 1 : 0;
        EXPECT_EQ (elsewhere, 0);
    }
}

TEST (Sections, ShortCellsCardsHoldTheirLabelAndValue)
{
    // The oscillator section with hints on, at 100 % and at its narrowest (85 %): cells 36 high,
    // too low for a card above the slider with a drawing. The card keeps just its text row: the
    // label (bold 10.5) and the value (9.5) are drawn at their full height, each line's ascent and
    // descent inside the card and clear of its outline.
    ParameterHost host;
    const auto rows = oscillatorRows ("osc1.");

    // At both widths, six controls give two columns and three rows, each 36 high.
    for (const int sectionWidth : { 358, 302 })
    {
        for (int index = 0; index < 6; ++index)
        {
            const auto& row = rows[(size_t) index];
            // Only sliders have a card; combo and toggle rows are skipped.
            if (row.kind != Kind::slider)
                continue;

            const auto cell = SectionComponent::cellBounds (sectionWidth, 176, 6, index);
            ASSERT_EQ (cell.getHeight(), 36);

            ParameterSlider slider (host.apvts, row.id, row.label, row.hint, row.type, {});
            slider.setSize (cell.getWidth(), cell.getHeight());
            const auto card = slider.getCardLayout().card;
            // The text must stay 1.5 px inside the card on every side, so that it does not touch
            // the outline.
            const auto clear = card.reduced (1.5f);
            // The card must end above the slider widget, so the two never overlap.
            EXPECT_LE (card.getBottom(), (float) slider.getSlider().getY());

            for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
            {
                SCOPED_TRACE (row.label + " " + juce::String (sectionWidth) + " " + ComponentImage::themeName (theme));
                // useTheme changes a global setting, which is why the dark theme is restored after
                // the loops.
                ComponentImage::useTheme (theme);
                RecordingGraphics recorder;
                juce::Graphics g (recorder);
                // Painting into a recorder captures the drawing calls, so their fonts and
                // positions can be checked instead of pixels.
                slider.paint (g);

                const auto lines = recorder.opsOfKind (RecordingGraphics::Kind::drawGlyphs);
                ASSERT_EQ (lines.size(), 2u);   // the label, then the value
                for (size_t i = 0; i < 2; ++i)
                {
                    const auto& line = lines[i];
                    EXPECT_FLOAT_EQ (line.font.getHeight(), i == 0 ? 10.5f : 9.5f);
                    // The recorded area's top is taken as the baseline; the ascent above it and
                    // the descent below it must both fit inside the card's inner bounds.
                    const auto baseline = line.area.getY();
                    EXPECT_GE (baseline - line.font.getAscent(), clear.getY()) << i;
                    EXPECT_LE (baseline + line.font.getDescent(), clear.getBottom()) << i;
                    EXPECT_GE (line.area.getX(), clear.getX()) << i;
                    EXPECT_LT (line.area.getRight(), clear.getRight()) << i;
                }
            }
        }
    }
    // Leaves the global theme at dark for the tests that run after this one.
    ComponentImage::useTheme (ComponentImage::Theme::dark);
}
