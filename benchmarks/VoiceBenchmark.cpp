#include "EngineFixture.h"
#include "processor/PresetManager.h"

#include <benchmark/benchmark.h>


namespace
{
constexpr double benchmarkRate = 48000.0;
constexpr int benchmarkBlock = 480;
constexpr int samplesPerSecond = 48000;

/** Plays one note for one second per iteration and reports the time per voice-sample. */
void renderOneSecondPerIteration (benchmark::State& state, VoiceEngine& engine)
{
    juce::AudioBuffer<float> buffer (2, samplesPerSecond);

    for (auto _ : state)
    {
        const juce::ScopedNoDenormals noDenormals;
        buffer.clear();
        engine.noteOn (57, 0.9f);
        engine.renderInto (buffer);
        engine.noteOff (57, false);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    // Inverted samples-per-second: the time per voice-sample, printed with its unit (e.g. "40ns").
    state.counters["time_per_voice_sample"] = benchmark::Counter (samplesPerSecond,
                                                                  benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
}

/** One voice for one second at 48 kHz with every costly path on: both oscillators, noise, the
    two-stage low-pass moved by its envelope and by the LFO, so the cutoff changes at every sample. */
void renderHeaviestVoice (benchmark::State& state)
{
    VoiceEngine engine (benchmarkRate, 1, benchmarkBlock);
    engine.set (ID::osc1Wave, 2);
    engine.set (ID::osc2On, 1);
    engine.set (ID::osc2Wave, 3);
    engine.set (ID::osc2Level, 0.6f);
    engine.set (ID::osc2Fine, 7.0f);
    engine.set (ID::noiseLevel, 0.3f);
    engine.set (ID::filterType, 0);
    engine.set (ID::filterCutoff, 1200.0f);
    engine.set (ID::filterEnvAmount, 0.5f);
    engine.set (ID::fenvSustain, 0.3f);
    engine.set (ID::lfoDestination, 1);
    engine.set (ID::lfoAmount, 0.7f);

    renderOneSecondPerIteration (state, engine);
}

/** A held note on a factory preset that leaves the LFO at depth 0 (its default): the voice keeps
    rendering through the sustain, so whatever the LFO costs at depth 0 is paid at every sample. */
void renderHeldVoiceOnFilterClassroomSweep (benchmark::State& state)
{
    VoiceEngine engine (benchmarkRate, 1, benchmarkBlock);

    auto found = false;

    for (const auto& preset : PresetManager::factoryPresets())
    {
        if (preset.name != "Filter Classroom Sweep")
            continue;

        found = true;
        for (const auto& value : preset.values)
            engine.set (value.parameterId.toRawUTF8(), value.plainValue);
    }

    if (! found || ! juce::exactlyEqual (Parameters::getParameterPlainValue (engine.host.apvts, ID::lfoAmount), 0.0f))
    {
        state.SkipWithError ("the preset is gone or no longer leaves the LFO at depth 0");
        return;
    }

    renderOneSecondPerIteration (state, engine);
}

BENCHMARK (renderHeaviestVoice)->Unit (benchmark::kMillisecond);
BENCHMARK (renderHeldVoiceOnFilterClassroomSweep)->Unit (benchmark::kMillisecond);
} // namespace
