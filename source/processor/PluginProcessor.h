#pragma once

#include "CrashHandler.h"
#include "ParameterLayout.h"
#include "PresetManager.h"
#include "SavedState.h"
#include "ScopeBuffer.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

class MoraventAudioProcessor : public juce::AudioProcessor
{
public:
    MoraventAudioProcessor();
    ~MoraventAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    /** The parameter state's tree type, which the saved state holds (SavedState): hosts' projects
        hold it, so it never changes. */
    static constexpr const char* parameterStateType = "MoraventParameters";

    /** Logged here, and done by savedState (SavedState.cpp). */
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** Logs, silences everything and applies the factory preset (the index is clamped). */
    void loadFactoryPreset (int index);

    /** Stops every voice at once and resets pedals, pitch wheel and the performance state. */
    void panic();

    /** The first-launch record: properties of the parameter-state tree, so they travel with the
        saved state. The quick tour is offered on an editor's first opening, the donation prompt on
        its fifth; each at most once. */
    static constexpr const char* tourSeenProperty = "orbeluneTourSeen";
    static constexpr const char* launchCountProperty = "orbeluneLaunchCount";
    static constexpr const char* donateAskedProperty = "orbeluneDonateAsked";
    static constexpr int donationPromptLaunch = 5;

    enum class LaunchPrompt { none, quickTour, donationPrompt };

    /** Counts an editor's opening in the first-launch record and says what it offers, setting that
        prompt's flag at once so it is never offered again. Message thread. */
    LaunchPrompt recordEditorLaunch();

private:
    /** First, so the crash report covers the building and the taking down of every member. */
    CrashHandler::Instance crashHandlerInstance;

public:
    juce::AudioProcessorValueTreeState apvts;
    PresetManager presetManager;
    juce::Synthesiser synthesiser;
    ScopeBuffer scopeBuffer;

private:
    void scanPerformanceState (const juce::MidiBuffer& midiMessages) noexcept;
    void applyMonoCut (const juce::MidiBuffer& midiMessages);
    void pushPerformanceStateToVoices();

    /** Guards the parameter-state tree against a host saving or restoring the state on another
        thread: savedState's copy when saving and its replace when restoring, and recordEditorLaunch,
        all take it. JUCE's own lock covers only its parameter flushes, and a ValueTree has none. Never
        taken on the audio thread. */
    juce::CriticalSection stateLock;

    SavedState savedState { apvts, presetManager, stateLock };

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> masterGain;

    // Written by processBlock on the audio thread and reset by panic on the message thread.
    std::atomic<double> hostBpm { 120.0 };
    std::atomic<float> pitchBendSemitones { 0.0f };
    std::atomic<float> modWheelAmount { 0.0f };
    std::atomic<float> expressionAmount { 1.0f };
    std::atomic<float> aftertouchAmount { 0.0f };

    std::atomic<float>* voiceModeValue = nullptr;
    std::atomic<float>* masterVolumeValue = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoraventAudioProcessor)
};
