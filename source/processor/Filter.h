#pragma once

#include <juce_dsp/juce_dsp.h>

/** A voice's filter: JUCE's state-variable (topology-preserving) filter in single precision,
    unchanged. Named here so that the voice's members say what they are, and the filter is chosen
    in one place. */
using Filter = juce::dsp::StateVariableTPTFilter<float>;
