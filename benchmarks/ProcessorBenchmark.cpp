#include "processor/PluginProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int numVoices = 8;
constexpr int secondsOfAudio = 60;
constexpr int airwaveDrone = 16;  // both oscillators, noise, 24 dB low-pass moved by the LFO every sample

/** The whole processor as a host drives it: eight voices held on the heaviest factory preset,
    one minute of audio in 512-sample blocks. */
void processOneMinuteOfEightVoices (benchmark::State& state)
{
    MoraventAudioProcessor processor;
    processor.setCurrentProgram (airwaveDrone);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::MidiBuffer chord;
    for (int i = 0; i < numVoices; ++i)
        chord.addEvent (juce::MidiMessage::noteOn (1, 48 + 3 * i, 0.8f), 0);

    juce::MidiBuffer noMidi;
    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto numBlocks = (int) (secondsOfAudio * sampleRate) / blockSize;

    for (auto _ : state)
    {
        processor.processBlock (buffer, chord);
        for (int b = 1; b < numBlocks; ++b)
            processor.processBlock (buffer, noMidi);

        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        state.PauseTiming();
        processor.panic();
        state.ResumeTiming();
    }

    const auto audioSeconds = (double) numBlocks * blockSize / sampleRate;
    state.counters["realtime_factor"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["time_per_voice_sample"] = benchmark::Counter ((double) numBlocks * blockSize * numVoices,
                                                                  benchmark::Counter::kIsIterationInvariantRate
                                                                      | benchmark::Counter::kInvert);
}

BENCHMARK (processOneMinuteOfEightVoices)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
