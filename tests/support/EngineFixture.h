#pragma once

#include "ParameterHost.h"
#include "processor/ParameterLayout.h"
#include "processor/SynthVoice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

/** A synthesiser with one SynthSound and a few SynthVoices on a ParameterHost's parameters,
    rendered in fixed blocks the way a host would drive it. MIDI goes to channel 1. */
class VoiceEngine
{
public:
    explicit VoiceEngine (double rate = 44100.0, int numVoices = 1, int samplesPerBlock = 512)
        : sampleRate (rate), blockSize (samplesPerBlock)
    {
        synth.addSound (new SynthSound());

        for (int i = 0; i < numVoices; ++i)
            synth.addVoice (new SynthVoice (host.apvts));

        prepare (rate);
    }

    void prepare (double rate)
    {
        sampleRate = rate;
        synth.setCurrentPlaybackSampleRate (rate);

        for (int i = 0; i < synth.getNumVoices(); ++i)
            voice (i).prepare (rate, blockSize);
    }

    void set (const char* id, float plainValue) { Parameters::setParameterPlainValue (host.apvts, id, plainValue); }

    SynthVoice& voice (int index = 0) { return *static_cast<SynthVoice*> (synth.getVoice (index)); }

    /** Dispatches one message the way a block's MIDI is dispatched (which is also what lets the
        synthesiser remember the wheel position for the next note). */
    void midi (const juce::MidiMessage& message)
    {
        juce::AudioBuffer<float> none (1, 1);
        juce::MidiBuffer events;
        events.addEvent (message, 0);
        synth.renderNextBlock (none, events, 0, 0);
    }

    void noteOn (int note, float velocity = 1.0f) { synth.noteOn (1, note, velocity); }
    void noteOff (int note, bool allowTailOff = true) { synth.noteOff (1, note, 0.0f, allowTailOff); }

    /** Renders into a fresh buffer block by block; returns the buffer. */
    juce::AudioBuffer<float> renderBuffer (int numSamples, int numChannels = 1)
    {
        juce::AudioBuffer<float> buffer (numChannels, numSamples);
        buffer.clear();
        renderInto (buffer);
        return buffer;
    }

    /** Renders by adding to what the buffer already holds, block by block. */
    void renderInto (juce::AudioBuffer<float>& buffer)
    {
        const juce::MidiBuffer noMidi;

        for (int start = 0; start < buffer.getNumSamples(); start += blockSize)
            synth.renderNextBlock (buffer, noMidi, start, std::min (blockSize, buffer.getNumSamples() - start));
    }

    /** Channel 0 of a fresh render. */
    std::vector<float> render (int numSamples)
    {
        const auto buffer = renderBuffer (numSamples);
        return { buffer.getReadPointer (0), buffer.getReadPointer (0) + numSamples };
    }

    std::vector<float> renderSeconds (double seconds) { return render ((int) std::lround (seconds * sampleRate)); }

    ParameterHost host;
    juce::Synthesiser synth;
    double sampleRate;
    int blockSize;
};

/** Settings that make one voice a plain sine at its note's pitch: instant attack, full sustain and
    a wide, flat low-pass, so that measurements see the oscillator and little else. */
inline void makePlainSine (VoiceEngine& engine)
{
    engine.set ("osc1.wave", 0);
    engine.set ("osc1.level", 1.0f);
    engine.set ("amp.attack", 0.001f);
    engine.set ("amp.sustain", 1.0f);
    engine.set ("filter.type", 1);
    engine.set ("filter.cutoff", 20000.0f);
    engine.set ("filter.resonance", 0.707f);
}
