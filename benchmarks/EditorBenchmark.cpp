#include "EditorTestAccess.h"
#include "processor/ParameterLayout.h"

#include <benchmark/benchmark.h>

namespace
{
/** Time per full paint of the whole editor, children included, into a software image: what each of
    the editor's 8 ticks a second costs the host's message thread. Hints on, as a new window opens. */
void paintEditor (benchmark::State& state, int sizePercent, bool light)
{
    MoraventAudioProcessor processor;
    processor.apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
    Parameters::setParameterPlainValue (processor.apvts, "ui.size", (float) sizePercent);
    Parameters::setParameterPlainValue (processor.apvts, "ui.theme", light ? 1.0f : 0.0f);

    MoraventAudioProcessorEditor editor (processor);
    EditorTestAccess::tick (editor);

    juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
    for (auto _ : state)
    {
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (editor.getWidth() / 2, editor.getHeight() / 2));
    }

    state.counters["width"] = editor.getWidth();
    state.counters["height"] = editor.getHeight();
}
} // namespace

BENCHMARK_CAPTURE (paintEditor, Dark1500x960, 100, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintEditor, Light1500x960, 100, true)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintEditor, Dark1875x1200, 125, false)->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (paintEditor, Light1875x1200, 125, true)->Unit (benchmark::kMillisecond);
