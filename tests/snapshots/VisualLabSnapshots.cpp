#include "EditorTestAccess.h"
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

/** The display at the given size, showing one view; the spectrum is painted a few times first so
    its smoothing has settled, as it has after a moment in a host. */
juce::Image renderView (const ScopeBuffer& ring, juce::AudioProcessorValueTreeState& parameters, int view,
                        ComponentImage::Theme theme, juce::Rectangle<int> size = { 1464, 300 })
{
    WaveformDisplay display (ring, parameters);
    display.setBounds (size);
    display.lightTheme = theme == ComponentImage::Theme::light;
    showView (display, view);

    for (int i = 0; i < (view == WaveformDisplay::spectrumView ? 12 : 0); ++i)
        ComponentImage::render (display, theme);

    return ComponentImage::render (display, theme);
}

/** The size the editor gives the visual lab at one window size and hint switch. */
juce::Rectangle<int> labSizeInEditor (int percent, bool hints)
{
    MoraventAudioProcessor processor;
    processor.apvts.state.setProperty (MoraventAudioProcessor::tourSeenProperty, true, nullptr);
    Parameters::setParameterPlainValue (processor.apvts, "ui.size", (float) percent);
    Parameters::setParameterPlainValue (processor.apvts, "ui.hints", hints ? 1.0f : 0.0f);

    MoraventAudioProcessorEditor editor (processor);
    EditorTestAccess::tick (editor);
    return EditorTestAccess::waveformDisplay (editor).getLocalBounds();
}
} // namespace

ORBELUNE_SNAPSHOT ("visual-lab")
{
    ChordPlayer player;
    auto& processor = player.processor;

    const auto renderPlayed = [&] (int view) { return [&processor, view] (auto theme) { return renderView (processor.scopeBuffer, processor.apvts, view, theme); }; };
    Snapshots::writeBothThemes (folder, "visual-lab-output", renderPlayed (WaveformDisplay::outputView));
    Snapshots::writeBothThemes (folder, "visual-lab-spectrum", renderPlayed (WaveformDisplay::spectrumView));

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
    Snapshots::writeBothThemes (folder, "visual-lab-build", renderPlayed (WaveformDisplay::buildView));
}

/** The live views with a square wave at +-1 in the scope ring, at the lab's sizes in the editor at
    85 % (hints on, where the lab is lowest, and off) and at 100 %: the loudest trace keeps below
    the view's title. */
ORBELUNE_SNAPSHOT ("visual-lab-full-scale")
{
    ScopeBuffer ring;
    for (int i = 0; i < ScopeBuffer::size; ++i)
        ring.store ((i / 32) % 2 == 0 ? 1.0f : -1.0f);

    MoraventAudioProcessor processor;

    struct Size { int percent; bool hints; };
    for (const auto size : { Size { 85, true }, Size { 85, false }, Size { 100, true } })
    {
        const auto bounds = labSizeInEditor (size.percent, size.hints);
        const auto suffix = "-" + juce::String (size.percent) + (size.hints ? "" : "-hints-off");

        for (const auto view : { WaveformDisplay::outputView, WaveformDisplay::spectrumView })
        {
            const auto name = juce::String (view == WaveformDisplay::outputView ? "visual-lab-output" : "visual-lab-spectrum")
                              + "-full-scale" + suffix;
            Snapshots::writeBothThemes (folder, name, [&] (auto theme) { return renderView (ring, processor.apvts, view, theme, bounds); });
        }
    }
}
