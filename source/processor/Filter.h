#pragma once

// The voice's filter stages need nothing beyond juce::dsp::StateVariableTPTFilter<float>, which SynthVoice uses directly.
#include <juce_dsp/juce_dsp.h>
