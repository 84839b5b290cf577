#include "EngineFixture.h"

#include <benchmark/benchmark.h>


namespace
{
constexpr double benchmarkRate = 48000.0;
constexpr int benchmarkBlock = 480;
constexpr int samplesPerSecond = 48000;

/** One voice for one second at 48 kHz with every costly path on: both oscillators, noise, the
    two-stage low-pass moved by its envelope and by the LFO, so the cutoff changes at every sample. */
void renderHeaviestVoice (benchmark::State& state)
{
    VoiceEngine engine (benchmarkRate, 1, benchmarkBlock);
    engine.set ("osc1.wave", 2);
    engine.set ("osc2.on", 1);
    engine.set ("osc2.wave", 3);
    engine.set ("osc2.level", 0.6f);
    engine.set ("osc2.fine", 7.0f);
    engine.set ("noise.level", 0.3f);
    engine.set ("filter.type", 0);
    engine.set ("filter.cutoff", 1200.0f);
    engine.set ("filter.envAmount", 0.5f);
    engine.set ("fenv.sustain", 0.3f);
    engine.set ("lfo.destination", 1);
    engine.set ("lfo.amount", 0.7f);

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

BENCHMARK (renderHeaviestVoice)->Unit (benchmark::kMillisecond);
} // namespace
