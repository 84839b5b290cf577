#pragma once

// The voice's envelopes need nothing beyond juce::ADSR, which SynthVoice uses directly.
#include <juce_audio_basics/juce_audio_basics.h>
