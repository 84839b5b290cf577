#include "SynthVoice.h"

// stub
SynthVoice::SynthVoice (juce::AudioProcessorValueTreeState& state) : apvts (state) {}
void SynthVoice::prepare (double, int) {}
void SynthVoice::updateBlockParameters() {}
bool SynthVoice::canPlaySound (juce::SynthesiserSound* sound) { return dynamic_cast<SynthSound*> (sound) != nullptr; }
void SynthVoice::startNote (int, float, juce::SynthesiserSound*, int) {}
void SynthVoice::stopNote (float, bool) { clearCurrentNote(); }
void SynthVoice::pitchWheelMoved (int) {}
void SynthVoice::controllerMoved (int, int) {}
void SynthVoice::aftertouchChanged (int) {}
void SynthVoice::channelPressureChanged (int) {}
void SynthVoice::renderNextBlock (juce::AudioBuffer<float>&, int, int) {}
SynthVoice::RawParameter SynthVoice::raw (const char*) const { return {}; }
