/*
 * Renders the hint panel in both themes for each sample hint, for the empty starting panel and for
 * three narrow widths. renderHint builds a fresh HintPanel for every picture, copies one case's
 * fields into it, sizes it and paints it on a theme-dependent background. The named lookup lets
 * the narrow pictures reuse the text of cases already in the table instead of repeating it.
 */
#include "editor/HintPanel.h"

#include "SnapshotRegistry.h"

namespace
{
    // One sample hint: name only becomes the file name suffix, and the other four fields are
    // copied straight into the panel.
    struct HintCase
    {
        const char* name;
        const char* title;
        const char* body;
        ControlVisualType type;
        float value;
    };

    // A null hint leaves the panel's own defaults in place, which is what the "start" picture
    // shows; a new panel per call means nothing carries over from one theme or case to the next.
    juce::Image renderHint (const HintCase* hint, ComponentImage::Theme theme, int width)
    {
        HintPanel panel;
        if (hint != nullptr)
        {
            panel.title = hint->title;
            panel.body = hint->body;
            panel.visualType = hint->type;
            panel.value = hint->value;
        }

        // Every picture is 76 tall, so only the width differs between the wide and the narrow
        // shots.
        panel.setSize (width, 76);
        const auto background = juce::Colour (theme == ComponentImage::Theme::light ? 0xffe9edf2u : 0xff070a12u);
        return ComponentImage::render (panel, theme, background);
    }
}

ORBELUNE_SNAPSHOT ("hint-panel")
{
    // Several entries share a visual type with different values (pitch at 0.5, 0.75 and 0.0,
    // filter at 0.45 and 0.0, envelope at 0.3 and 0.0), so the low end of a drawing gets its own
    // picture.
    const HintCase cases[] = {
        { "general", "On", "Turns this oscillator layer on or off.", ControlVisualType::general, 0.5f },
        { "waveform", "Waveform", "The oscillator shape. Sine is smooth, saw is bright, square is hollow, and triangle sits between sine and square.", ControlVisualType::waveform, 1.0f / 3.0f },
        { "level", "Master", "Final output level after the synth voice and soft safety saturation.", ControlVisualType::level, 0.7f },
        { "pitch-octave", "Octave", "Moves the oscillator in wide octave steps.", ControlVisualType::pitch, 0.5f },
        { "pitch-semitone", "Semitone", "Moves the oscillator by musical semitones for intervals.", ControlVisualType::pitch, 0.75f },
        { "pitch-fine", "Fine", "Tiny cent tuning creates chorus-like beating when two oscillators play together.", ControlVisualType::pitch, 0.5f },
        { "filter", "Cutoff", "The brightness door. Lower cutoff sounds darker; higher cutoff reveals more harmonics.", ControlVisualType::filter, 0.45f },
        { "filter-closed", "Cutoff", "The brightness door. Lower cutoff sounds darker; higher cutoff reveals more harmonics.", ControlVisualType::filter, 0.0f },
        { "pitch-octave-lowest", "Octave", "Moves the oscillator in wide octave steps.", ControlVisualType::pitch, 0.0f },
        { "envelope", "Attack", "How quickly the sound volume rises after a note begins.", ControlVisualType::envelope, 0.3f },
        { "envelope-zero", "Sustain", "The held level while your finger stays on the note.", ControlVisualType::envelope, 0.0f },
        { "lfo-rate", "Rate", "How fast the LFO moves when Sync is off.", ControlVisualType::lfo, 0.6f },
        { "lfo-wave", "Wave", "The repeating modulation shape. Sine is smooth, triangle rises and falls evenly, square jumps.", ControlVisualType::lfo, 0.5f },
        { "mode", "Destination", "Choose whether the LFO moves pitch, filter cutoff, or volume.", ControlVisualType::mode, 0.5f },
    };

    // Same 1464 width as the table cases below.
    Snapshots::writeBothThemes (folder, "hint-panel-start", [&] (auto theme) { return renderHint (nullptr, theme, 1464); });

    // Each case is written as "hint-panel-" plus its name, for example "hint-panel-filter-closed",
    // in both themes.
    for (const auto& hint : cases)
        Snapshots::writeBothThemes (folder, juce::String ("hint-panel-") + hint.name,
                                    [&] (auto theme) { return renderHint (&hint, theme, 1464); });

    // Returns a pointer into cases, or null when no name matches, which would render the empty
    // starting panel instead.
    const auto named = [&cases] (const char* name)
    {
        for (const auto& hint : cases)
            if (juce::String (hint.name) == name)
                return &hint;
        // The cast gives both returns the type const HintCase*, so the lambda can deduce one
        // return type.
        return static_cast<const HintCase*> (nullptr);
    };

    // Narrower than 600 (a 300-point picture) and narrower than 332 (no room for text).
    Snapshots::writeBothThemes (folder, "hint-panel-narrow-580-semitone",
                                [&] (auto theme) { return renderHint (named ("pitch-semitone"), theme, 580); });
    Snapshots::writeBothThemes (folder, "hint-panel-narrow-580-envelope",
                                [&] (auto theme) { return renderHint (named ("envelope"), theme, 580); });
    // 580 is below only the first of the two limits above; 320 is below both.
    Snapshots::writeBothThemes (folder, "hint-panel-narrow-320-octave",
                                [&] (auto theme) { return renderHint (named ("pitch-octave"), theme, 320); });
}
