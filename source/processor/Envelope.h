#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A voice's envelope, one for its amplitude and one for its filter: JUCE's ADSR, unchanged. Named
    here so that the voice's members say what they are, and the envelope is chosen in one place. */
using Envelope = juce::ADSR;
