#include "EditorTestAccess.h"
#include "RepaintRecorder.h"
#include "processor/ParameterLayout.h"

#include <benchmark/benchmark.h>

namespace
{
/** An editor as a new window opens it (hints on, the tour already seen), at a size and theme. */
struct OpenEditor
{
    OpenEditor (int sizePercent, bool light)
        : editor (prepared (processor, sizePercent, light))
    {
        EditorTestAccess::tick (editor);
    }

    static MoraventAudioProcessor& prepared (MoraventAudioProcessor& p, int sizePercent, bool light)
    {
        p.apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
        Parameters::setParameterPlainValue (p.apvts, ID::uiSize, (float) sizePercent);
        Parameters::setParameterPlainValue (p.apvts, ID::uiTheme, light ? 1.0f : 0.0f);
        return p;
    }

    /** Paints the whole editor, children included, as a window does when all of it is redrawn. */
    void paintWhole()
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
    }

    MoraventAudioProcessor processor;
    MoraventAudioProcessorEditor editor;
    juce::Image image { juce::Image::ARGB, 1875, 1200, true, juce::SoftwareImageType() };
};

/** Time per full paint of the whole editor into a software image, after a first paint has built
    what it keeps: what redrawing all of the window costs the host's message thread. */
void paintEditor (benchmark::State& state, int sizePercent, bool light)
{
    OpenEditor open (sizePercent, light);
    open.paintWhole();

    for (auto _ : state)
    {
        open.paintWhole();
        benchmark::DoNotOptimize (open.image.getPixelAt (open.editor.getWidth() / 2, open.editor.getHeight() / 2));
    }

    state.counters["width"] = open.editor.getWidth();
    state.counters["height"] = open.editor.getHeight();
}

/** Time per tick of the editor's 8 Hz timer, with the painting it causes: the editor sits in a
    window that paints the areas it was asked to repaint. With `knobMoving`, the host moves the
    filter cutoff before every tick, as automation does. */
void tickEditor (benchmark::State& state, int sizePercent, bool knobMoving)
{
    OpenEditor open (sizePercent, false);
    RepaintRecorder window (open.editor);
    open.paintWhole();
    EditorTestAccess::tick (open.editor);
    window.clear();

    float cutoff = 400.0f;

    for (auto _ : state)
    {
        if (knobMoving)
        {
            cutoff = cutoff > 8000.0f ? 400.0f : cutoff * 1.05f;
            Parameters::setParameterPlainValue (open.processor.apvts, ID::filterCutoff, cutoff);
        }

        EditorTestAccess::tick (open.editor);
        window.paintDirtyArea (open.image);
    }
}
/** Time per frame of the visual lab inside the editor: the display repaints itself 30 times a
    second, and the window then paints that area, the editor's background under it first. A chord
    plays between frames (untimed), so the OUTPUT and SPECTRUM views see new sound at every frame. */
void paintVisualLabFrame (benchmark::State& state, int sizePercent, int view)
{
    OpenEditor open (sizePercent, false);
    auto& display = EditorTestAccess::waveformDisplay (open.editor);

    const auto position = juce::Point<float> ((float) (view * display.getWidth() / 3 + 10), 20.0f);
    const auto now = juce::Time::getCurrentTime();
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f,
                                         0.0f, 0.0f, 0.0f, &display, &display, now, position, now, 1, false));

    constexpr int blockSize = 512;
    open.processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer chord, none;
    for (auto note : { 60, 64, 67 })
        chord.addEvent (juce::MidiMessage::noteOn (1, note, 0.8f), 0);
    open.processor.processBlock (buffer, chord);

    open.paintWhole();

    for (auto _ : state)
    {
        state.PauseTiming();
        open.processor.processBlock (buffer, none);
        state.ResumeTiming();

        juce::Graphics g (open.image);
        g.reduceClipRegion (display.getBounds());
        open.editor.paintEntireComponent (g, true);
    }
}
} // namespace

BENCHMARK_CAPTURE (paintEditor, Dark1500x960, 100, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintEditor, Light1500x960, 100, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintEditor, Dark1875x1200, 125, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintEditor, Light1875x1200, 125, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (tickEditor, NothingChanged1875x1200, 125, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (tickEditor, KnobMoving1875x1200, 125, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintVisualLabFrame, Output1500x960, 100, 1)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintVisualLabFrame, Spectrum1500x960, 100, 2)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintVisualLabFrame, Output1875x1200, 125, 1)->Unit (benchmark::kMillisecond);
