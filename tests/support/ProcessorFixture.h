/*
 * Gives each test a processor prepared at 48 kHz with 512-sample blocks, plus helpers that feed it
 * audio blocks with MIDI, look at its voices, and read or set parameters by id. Every helper works
 * on the one processor member, so voices and parameters carry over from block to block within a
 * test.
 */
#pragma once

#include "processor/DebugLog.h"
#include "processor/PluginProcessor.h"
#include "processor/SynthVoice.h"

#include <gtest/gtest.h>

/** A prepared processor, driven block by block the way JUCE's VST3 client drives it. */
class ProcessorFixture : public ::testing::Test
{
protected:
    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;

    void SetUp() override { processor.prepareToPlay (sampleRate, blockSize); }

    /** Processes one block of numSamples into `out` (stereo unless numChannels says otherwise). */
    void process (juce::AudioBuffer<float>& out, juce::MidiBuffer midi = {})
    {
        processor.processBlock (out, midi);
    }

    /* Each call makes a new buffer of the requested size, and the MIDI is moved through so its
       events reach processBlock as given. */
    juce::AudioBuffer<float> processBlock (int numSamples = blockSize, juce::MidiBuffer midi = {}, int numChannels = 2)
    {
        juce::AudioBuffer<float> out (numChannels, numSamples);
        process (out, std::move (midi));
        return out;
    }

    static juce::MidiBuffer midiOf (std::initializer_list<std::pair<juce::MidiMessage, int>> events)
    {
        juce::MidiBuffer midi;
        for (const auto& [message, position] : events)
            midi.addEvent (message, position);
        return midi;
    }

    /* Assumes the voice at that index is a SynthVoice. */
    SynthVoice& voice (int index) { return *dynamic_cast<SynthVoice*> (processor.synthesiser.getVoice (index)); }

    /* Walks every voice slot, so the result runs from 0 up to getNumVoices(). */
    int activeVoiceCount()
    {
        int count = 0;
        for (int i = 0; i < processor.synthesiser.getNumVoices(); ++i)
            count += processor.synthesiser.getVoice (i)->isVoiceActive() ? 1 : 0;
        return count;
    }

    /* Values are in the parameter's own units, not normalised; Parameters does the conversion. */
    void setParameter (const char* id, float plainValue) { Parameters::setParameterPlainValue (processor.apvts, id, plainValue); }
    float parameter (const char* id) { return Parameters::getParameterPlainValue (processor.apvts, id); }

    static juce::String logText() { return DebugLog::getLogFile().loadFileAsString(); }

    MoraventAudioProcessor processor;
};
