#include "SnapshotRegistry.h"
#include "editor/WaveformDisplay.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

namespace
{
/** A processor that has played a C major chord for a few hundred milliseconds, so its scope ring
    holds real output. */
struct ChordPlayer
{
    ChordPlayer()
    {
        constexpr int blockSize = 512;
        processor.prepareToPlay (48000.0, blockSize);

        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer chord;
        for (auto note : { 60, 64, 67 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
        processor.processBlock (buffer, chord);

        juce::MidiBuffer none;
        for (int i = 0; i < 30; ++i)   // about 320 ms in all
            processor.processBlock (buffer, none);
    }

    MoraventAudioProcessor processor;
};

void showView (WaveformDisplay& display, int view)
{
    const auto position = juce::Point<float> ((float) (view * display.getWidth() / 3 + 10), 20.0f);
    const auto now = juce::Time::getCurrentTime();
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now, position, now, 1, false));
}

/** The display at its size in the editor, showing one view; the spectrum is painted a few times
    first so its smoothing has settled, as it has after a moment in a host. */
juce::Image renderView (MoraventAudioProcessor& processor, int view, ComponentImage::Theme theme)
{
    WaveformDisplay display (processor.scopeBuffer, processor.apvts);
    display.setBounds (0, 0, 1464, 300);
    display.lightTheme = theme == ComponentImage::Theme::light;
    showView (display, view);

    for (int i = 0; i < (view == WaveformDisplay::spectrumView ? 12 : 0); ++i)
        ComponentImage::render (display, theme);

    return ComponentImage::render (display, theme);
}
} // namespace

ORBELUNE_SNAPSHOT ("visual-lab")
{
    ChordPlayer player;
    auto& processor = player.processor;

    Snapshots::writeBothThemes (folder, "visual-lab-output", [&] (auto theme) { return renderView (processor, WaveformDisplay::outputView, theme); });
    Snapshots::writeBothThemes (folder, "visual-lab-spectrum", [&] (auto theme) { return renderView (processor, WaveformDisplay::spectrumView, theme); });

    // Two oscillators and some noise, so every trace of the BUILD view shows.
    const auto set = [&] (const char* id, float value) { Parameters::setParameterPlainValue (processor.apvts, id, value); };
    set ("osc1.on", 1.0f);
    set ("osc1.wave", 2.0f);
    set ("osc1.level", 0.8f);
    set ("osc2.on", 1.0f);
    set ("osc2.wave", 3.0f);
    set ("osc2.octave", 1.0f);
    set ("osc2.level", 0.5f);
    set ("noise.level", 0.2f);
    Snapshots::writeBothThemes (folder, "visual-lab-build", [&] (auto theme) { return renderView (processor, WaveformDisplay::buildView, theme); });
}
