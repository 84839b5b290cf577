/*
 * Renders snapshot images of the editor's parameter controls and their drawings, in the light and
 * the dark theme. ControlBoard is a painted backdrop that owns controls placed at explicit
 * rectangles. Each snapshot builds a processor, sets parameter values so each drawing has
 * something to show, attaches a BasicLookAndFeel and hands the board to
 * Snapshots::writeBothThemes. renderWithLookAndFeel switches the look and feel's theme before
 * every render. The control-drawings snapshot skips components and calls ControlDrawings directly
 * on a blank image.
 */
#include "SnapshotRegistry.h"
#include "editor/BasicLookAndFeel.h"
#include "editor/ControlDrawings.h"
#include "editor/GlassPanel.h"
#include "editor/ParameterCombo.h"
#include "editor/ParameterSlider.h"
#include "editor/ParameterToggle.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <memory>
#include <vector>

namespace
{
/** A glass-panel backdrop holding controls at chosen places, with the editor's look and feel. */
struct ControlBoard : juce::Component
{
    // The backdrop fills the whole board, then draws a glass panel inset by 4 pixels with 12-pixel
    // corners, so controls sit on the same surface as in the editor.
    void paint (juce::Graphics& g) override
    {
        g.fillAll (themeColour (0xff0b1224, 0xffe7ecf3));
        drawGlassPanel (g, getLocalBounds().toFloat().reduced (4.0f), 12.0f);
    }

    // Builds any control type from forwarded constructor arguments, makes it a visible child at
    // the given bounds and keeps ownership in controls.
    template <typename Control, typename... Args>
    void add (juce::Rectangle<int> bounds, Args&&... args)
    {
        auto control = std::make_unique<Control> (std::forward<Args> (args)...);
        addAndMakeVisible (*control);
        control->setBounds (bounds);
        // Moving the owner into the vector keeps each control alive as long as the board, and the
        // child pointer registered by addAndMakeVisible stays valid.
        controls.push_back (std::move (control));
    }

    // Owns every added control; they are destroyed with the board.
    std::vector<std::unique_ptr<juce::Component>> controls;
};

juce::Image renderWithLookAndFeel (juce::Component& board, BasicLookAndFeel& lookAndFeel, ComponentImage::Theme theme)
{
    // The look and feel holds its own theme flag, so it must be set to match the render's theme,
    // or the controls would draw in the other theme's colours.
    lookAndFeel.setLightTheme (theme == ComponentImage::Theme::light);
    return ComponentImage::render (board, theme);
}
} // namespace

// Every control kind and every visual type on its card, at the cell sizes the sections give them
// (166 wide; 58 high in the two-row sections, 36 in the oscillator and LFO sections, 122 for the
// master), with values set so each drawing shows.
ORBELUNE_SNAPSHOT ("parameter-controls")
{
    MoraventAudioProcessor processor;
    auto& apvts = processor.apvts;
    // Values are in each parameter's own range rather than normalised, for example 7 for the
    // semitone and 1200 for the cutoff.
    const std::pair<const char*, float> values[] = {
        { "osc1.wave", 1.0f }, { "osc1.octave", 1.0f }, { "osc1.semitone", 7.0f }, { "osc1.fine", -30.0f },
        { "osc1.level", 0.7f }, { "osc1.on", 1.0f }, { "filter.type", 0.0f }, { "filter.cutoff", 1200.0f },
        { "filter.resonance", 0.6f }, { "filter.envAmount", 0.4f }, { "amp.attack", 0.2f }, { "amp.sustain", 0.6f },
        { "lfo.wave", 2.0f }, { "lfo.rate", 2.0f }, { "lfo.sync", 0.0f }, { "lfo.division", 2.0f },
        { "lfo.amount", 0.5f }, { "lfo.destination", 1.0f }, { "voice.mode", 1.0f }, { "master.volume", 0.7f },
    };
    for (const auto& [id, value] : values)
        Parameters::setParameterPlainValue (apvts, id, value);

    BasicLookAndFeel lookAndFeel;
    ControlBoard board;
    board.setLookAndFeel (&lookAndFeel);
    // 730 × 470 holds four 166-wide columns starting at x = 16, 192, 368 and 544, and the 122-high
    // master cell in row 4, which ends at y = 394.
    board.setSize (730, 470);

    using V = ControlVisualType;
    // Columns step 176 and rows step 64, leaving gaps of 10 and 6: cell (2, 1) is (368, 80, 166,
    // 58).
    const auto cell = [] (int column, int row, int height = 58) { return juce::Rectangle<int> (16 + column * 176, 16 + row * 64, 166, height); };

    board.add<ParameterCombo> (cell (0, 0), apvts, "osc1.wave", "Waveform", "", V::waveform, HintCallback());
    board.add<ParameterToggle> (cell (1, 0, 36), apvts, "osc1.on", "On", "", HintCallback());
    // The Sync toggle shares column 1 with On, moved 26 down and 32 high, so both fit in one row's
    // slot.
    board.add<ParameterToggle> (cell (1, 0, 36).translated (0, 26).withHeight (32), apvts, "lfo.sync", "Sync", "", HintCallback());
    board.add<ParameterSlider> (cell (2, 0), apvts, "osc1.octave", "Octave", "", V::pitch, HintCallback());
    board.add<ParameterSlider> (cell (3, 0), apvts, "osc1.semitone", "Semitone", "", V::pitch, HintCallback());

    board.add<ParameterSlider> (cell (0, 1), apvts, "osc1.fine", "Fine", "", V::pitch, HintCallback());
    board.add<ParameterSlider> (cell (1, 1), apvts, "osc1.level", "Level", "", V::level, HintCallback());
    board.add<ParameterSlider> (cell (2, 1), apvts, "filter.cutoff", "Cutoff", "", V::filter, HintCallback());
    board.add<ParameterSlider> (cell (3, 1), apvts, "filter.resonance", "Resonance", "", V::filter, HintCallback());

    board.add<ParameterSlider> (cell (0, 2), apvts, "filter.envAmount", "Env Amt", "", V::envelope, HintCallback());
    board.add<ParameterSlider> (cell (1, 2), apvts, "amp.sustain", "Sustain", "", V::envelope, HintCallback());
    board.add<ParameterSlider> (cell (2, 2), apvts, "lfo.rate", "Rate", "", V::lfo, HintCallback());
    board.add<ParameterSlider> (cell (3, 2), apvts, "lfo.amount", "Amount", "", V::general, HintCallback());

    board.add<ParameterCombo> (cell (0, 3), apvts, "filter.type", "Type", "", V::filter, HintCallback());
    board.add<ParameterCombo> (cell (1, 3), apvts, "lfo.wave", "Wave", "", V::lfo, HintCallback());
    board.add<ParameterCombo> (cell (2, 3), apvts, "lfo.division", "Division", "", V::lfo, HintCallback());
    board.add<ParameterCombo> (cell (3, 3), apvts, "lfo.destination", "Destination", "", V::mode, HintCallback());

    // Oscillator-section cells (36 high): no room for a drawing below the text.
    board.add<ParameterSlider> (cell (0, 4, 36), apvts, "osc1.octave", "Octave", "", V::pitch, HintCallback());
    board.add<ParameterSlider> (cell (1, 4, 36), apvts, "osc1.level", "Level", "", V::level, HintCallback());
    // Moving 42 down from a 36-high cell leaves the same 6-pixel gap as between full rows:
    // 272–308, then 314–350.
    board.add<ParameterCombo> (cell (0, 4, 36).translated (0, 42), apvts, "voice.mode", "Voice", "", V::mode, HintCallback());
    // An identifier that names no parameter, showing how a slider draws with nothing bound to it.
    board.add<ParameterSlider> (cell (1, 4, 36).translated (0, 42), apvts, "no.such.parameter", "Unbound", "", V::level, HintCallback());
    board.add<ParameterSlider> (cell (2, 4, 122), apvts, "master.volume", "Master", "", V::level, HintCallback());
    board.add<ParameterCombo> (cell (3, 4, 36), apvts, "osc2.wave", "Waveform", "", V::waveform, HintCallback());

    Snapshots::writeBothThemes (folder, "parameter-controls", [&] (auto theme) { return renderWithLookAndFeel (board, lookAndFeel, theme); });

    // Switching back and forth: the master knob's text box must follow.
    for (auto theme : { ComponentImage::Theme::light, ComponentImage::Theme::dark })
        renderWithLookAndFeel (board, lookAndFeel, theme);
    // Rendering again after the light and dark switches above catches any part of a control that
    // keeps the earlier theme's colours.
    Snapshots::writeBothThemes (folder, "parameter-controls-after-switch", [&] (auto theme) { return renderWithLookAndFeel (board, lookAndFeel, theme); });

    // Detaches the look and feel from the board before the locals are destroyed.
    board.setLookAndFeel (nullptr);
}

// The oscillator section's four pitch and level cards side by side, 175 wide, at the heights where
// the keyboard cards change: 51 (no drawing on any card), 59 (the one-row keys where Fine and Level
// draw, as at 105 % with hints off) and 62 (the keys behind the text).
ORBELUNE_SNAPSHOT ("keyboard-cards")
{
    MoraventAudioProcessor processor;
    auto& apvts = processor.apvts;
    // The first element's explicit std::pair fixes the list type, so the braced entries after it
    // become pairs of const char* and float as well.
    for (const auto& [id, value] : { std::pair { "osc1.octave", 1.0f }, { "osc1.semitone", 7.0f }, { "osc1.fine", -30.0f },
                                     { "osc1.level", 0.7f }, { "osc2.octave", -2.0f }, { "osc2.semitone", -12.0f } })
        Parameters::setParameterPlainValue (apvts, id, value);

    BasicLookAndFeel lookAndFeel;
    ControlBoard board;
    board.setLookAndFeel (&lookAndFeel);

    using V = ControlVisualType;
    int y = 16;
    for (const int height : { 51, 59, 62 })
    {
        // Captures y and height by reference, so each pass of the loop places its two rows at that
        // pass's top and card height; columns step 181 for 175-wide cards.
        const auto cell = [&] (int column, int row) { return juce::Rectangle<int> (16 + column * 181, y + row * (height + 6), 175, height); };
        board.add<ParameterSlider> (cell (0, 0), apvts, "osc1.octave", "Octave", "", V::pitch, HintCallback());
        board.add<ParameterSlider> (cell (1, 0), apvts, "osc1.semitone", "Semitone", "", V::pitch, HintCallback());
        board.add<ParameterSlider> (cell (2, 0), apvts, "osc1.fine", "Fine", "", V::pitch, HintCallback());
        board.add<ParameterSlider> (cell (3, 0), apvts, "osc1.level", "Level", "", V::level, HintCallback());
        board.add<ParameterSlider> (cell (0, 1), apvts, "osc2.octave", "Octave", "", V::pitch, HintCallback());
        board.add<ParameterSlider> (cell (1, 1), apvts, "osc2.semitone", "Semitone", "", V::pitch, HintCallback());
        // Advances past two rows and a 6-pixel gap: 51 adds 120 (y 16 → 136), 59 adds 136 (→ 272),
        // 62 adds 142 (→ 414).
        y += 2 * (height + 6) + 6;
    }

    // The board's height follows the final y plus 8, 422 here, and 760 covers the fourth column,
    // which ends at 734.
    board.setSize (760, y + 8);
    Snapshots::writeBothThemes (folder, "keyboard-cards", [&] (auto theme) { return renderWithLookAndFeel (board, lookAndFeel, theme); });
    board.setLookAndFeel (nullptr);
}

// Every drawing on its own, on the card colour: the slider visuals at the values 0, 0.5 and 1, and
// every combo icon for every choice.
ORBELUNE_SNAPSHOT ("control-drawings")
{
    Snapshots::writeBothThemes (folder, "control-drawings", [&] (auto theme)
    {
        return ComponentImage::draw (720, 560, theme, [] (juce::Graphics& g)
        {
            g.fillAll (themeColour (0xff0b1224, 0xffe7ecf3));
            const auto card = themeColour (0xeb03070d, 0xddfbfcff);
            const auto ink = themeColour (0xfff2fbff, 0xff3f4754);
            g.setFont (juce::FontOptions (11.0f));

            struct Visual { ControlVisualType type; const char* label; const char* caption; };
            // An empty label draws the visual with no label.
            const Visual visuals[] = {
                { ControlVisualType::level, "Level", "level" },          { ControlVisualType::pitch, "Octave", "octave keys" },
                { ControlVisualType::pitch, "Semitone", "semitone keys" }, { ControlVisualType::pitch, "Fine", "fine" },
                { ControlVisualType::filter, "Cutoff", "filter" },       { ControlVisualType::envelope, "Attack", "envelope" },
                { ControlVisualType::lfo, "Rate", "lfo" },               { ControlVisualType::general, "", "general sine" },
            };

            int y = 8;
            for (const auto& visual : visuals)
            {
                g.setColour (ink);
                g.drawText (visual.caption, 8, y, 100, 36, juce::Justification::centredLeft);
                int x = 110;
                // Three cards per row at x = 110, 310 and 510, each 190 wide, so the last ends at
                // 700 within the 720-wide image.
                for (float value : { 0.0f, 0.5f, 1.0f })
                {
                    g.setColour (card);
                    g.fillRoundedRectangle (juce::Rectangle<float> ((float) x, (float) y, 190.0f, 40.0f), 6.0f);
                    // The drawing is inset 9 horizontally and 6 vertically, so 172 × 28 fits
                    // inside the 190 × 40 card.
                    ControlDrawings::drawMiniVisual (g, { (float) x + 9.0f, (float) y + 6.0f, 172.0f, 28.0f }, value, visual.type, visual.label);
                    x += 200;
                }
                // Eight visual rows of 46 leave y at 376 for the icons; five icon rows of 32 then
                // reach 536 of the 560 height.
                y += 46;
            }

            struct Icons { ControlVisualType type; const char* id; int choices; const char* caption; };
            // choices sets how many icons each row draws, one per choice index from 0 up.
            const Icons icons[] = {
                { ControlVisualType::waveform, "osc1.wave", 5, "osc wave 0-4" },
                { ControlVisualType::lfo, "lfo.wave", 3, "lfo wave 0-2" },
                { ControlVisualType::lfo, "lfo.division", 6, "division 0-5" },
                { ControlVisualType::filter, "filter.type", 3, "filter type 0-2" },
                { ControlVisualType::mode, "voice.mode", 3, "mode 0-2" },
            };

            for (const auto& icon : icons)
            {
                g.setColour (ink);
                g.drawText (icon.caption, 8, y, 100, 26, juce::Justification::centredLeft);
                for (int k = 0; k < icon.choices; ++k)
                {
                    // Icon cards step 98 for a 92 width, so six choices end at 110 + 5 × 98 + 92 =
                    // 692.
                    const auto x = 110.0f + (float) k * 98.0f;
                    g.setColour (card);
                    g.fillRoundedRectangle ({ x, (float) y, 92.0f, 26.0f }, 6.0f);
                    // The icon is inset 6 and 4 inside its 92 × 26 card, giving 80 × 18.
                    ControlDrawings::drawComboIcon (g, { x + 6.0f, (float) y + 4.0f, 80.0f, 18.0f }, icon.type, icon.id, k);
                }
                y += 32;
            }
        });
    });
}
