#pragma once

#include "processor/PluginProcessor.h"

/** A processor whose quick tour counts as already offered, so an editor opened on it shows no
    first-launch prompt. */
struct QuietProcessor : MoraventAudioProcessor
{
    QuietProcessor() { apvts.state.setProperty (tourSeenProperty, true, nullptr); }
};
