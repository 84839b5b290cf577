#include "editor/WaveformDisplay.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int width = 1464;   // the display's size in the editor at 100 %
constexpr int height = 300;

/** A processor holding a C major chord, so the scope ring holds real output. */
struct ChordPlayer
{
    ChordPlayer()
    {
        processor.prepareToPlay (sampleRate, blockSize);
        juce::MidiBuffer chord;
        for (auto note : { 60, 64, 67 })
            chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);

        processor.processBlock (buffer, chord);
        for (int i = 0; i < 30; ++i)
            playOneBlock();
    }

    /** One more block of the held chord: a quarter of it lands in the scope ring. */
    void playOneBlock()
    {
        juce::MidiBuffer none;
        processor.processBlock (buffer, none);
    }

    MoraventAudioProcessor processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
};

void clickTab (WaveformDisplay& display, int view)
{
    const auto position = juce::Point<float> ((float) (view * width / 3 + 10), 20.0f);
    const auto now = juce::Time::getCurrentTime();
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position,
                                         {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now, position, now, 1, false));
}

/** Time per paint of one view at the editor's size into a software image, after a first paint has
    built what the display keeps. The chord keeps playing
    between paints (untimed), so the OUTPUT and SPECTRUM views see new data at every paint as they
    do in a host; with `knobMoving`, a tuning parameter changes before every BUILD paint. */
void paintView (benchmark::State& state, int view, bool light, bool knobMoving)
{
    ChordPlayer player;
    WaveformDisplay display (player.processor.scopeBuffer, player.processor.apvts);
    display.setBounds (0, 0, width, height);
    display.lightTheme = light;
    clickTab (display, view);

    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    float fine = 0.0f;

    // A first paint builds what the display keeps between paints, as the first frame in a host does.
    {
        juce::Graphics g (image);
        display.paintEntireComponent (g, true);
    }

    for (auto _ : state)
    {
        state.PauseTiming();
        player.playOneBlock();
        if (knobMoving)
        {
            fine = fine >= 50.0f ? -50.0f : fine + 1.0f;
            Parameters::setParameterPlainValue (player.processor.apvts, ID::osc1Fine, fine);
        }
        image.clear (image.getBounds());
        state.ResumeTiming();

        juce::Graphics g (image);
        display.paintEntireComponent (g, true);
    }
}

void registerView (const juce::String& name, int view, bool light, bool knobMoving)
{
    benchmark::RegisterBenchmark (name.toRawUTF8(),
                                  [=] (benchmark::State& state) { paintView (state, view, light, knobMoving); })
        ->Unit (benchmark::kMillisecond);
}

const int registered = []
{
    const char* const views[] = { "BUILD", "OUTPUT", "SPECTRUM" };
    for (int view = 0; view < 3; ++view)
        for (auto light : { false, true })
            registerView (juce::String ("VisualLab/") + views[view] + (light ? "/light" : "/dark"), view, light, false);

    for (auto light : { false, true })
        registerView (juce::String ("VisualLab/BUILD-knob-moving") + (light ? "/light" : "/dark"), 0, light, true);

    return 0;
}();
} // namespace
