/*
 * Checks what a host sees of the loaded plug-in through the hosted fixture: its description, bus
 * arrangement, MIDI flags and tail, which output layouts it accepts, and that rendering with notes
 * yields only finite samples.
 */
#include "HostedPlugin.h"

#include <cmath>

using namespace hosttest;

// The hosted plug-in's fixture, named for this file: its tests are listed under that name.
using HostIdentityTest = HostedPluginTest;

TEST_F (HostIdentityTest, HostListsOneInstrumentNamedAsTheProduct)
{
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_EQ (description.name, "Velko Orbelune");
    EXPECT_EQ (description.manufacturerName, "Velko Labs");
    EXPECT_EQ (description.version, "1.0.0");
    EXPECT_EQ (description.category, "Instrument|Instrument|Synth");
    EXPECT_TRUE (description.isInstrument);
    EXPECT_EQ (plugin->getName(), "Velko Orbelune");
}

TEST_F (HostIdentityTest, OffersOneStereoOutputAndMidiInput)
{
    EXPECT_EQ (plugin->getBusCount (true), 0);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    // The tail is compared as an exact double, so any change to the reported tail length fails
    // here.
    EXPECT_DOUBLE_EQ (plugin->getTailLengthSeconds(), 8.0);
}

TEST_F (HostIdentityTest, AcceptsStereoOrMonoOutputOnly)
{
    plugin->releaseResources();  // an inactive plug-in is asked about the layout itself

    // The built layout has one output bus and no input buses, which matches the zero input bus
    // count checked above.
    const auto outputOf = [] (const juce::AudioChannelSet& set)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.outputBuses.add (set);
        return layout;
    };

    EXPECT_TRUE (plugin->checkBusesLayoutSupported (outputOf (juce::AudioChannelSet::stereo())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (outputOf (juce::AudioChannelSet::mono())));
    // Any output beyond mono or stereo, such as 5.1, must be refused.
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (outputOf (juce::AudioChannelSet::create5point1())));
}

TEST_F (HostIdentityTest, ProcessesBlocksWithAndWithoutNotes)
{
    // The notes overlap: note 60 starts at sample 0, note 64 at full velocity starts at 700, and
    // note 60 is released at 2000.
    const auto audio = render (8, { noteOn (0, 60), noteOn (700, 64, 127), noteOff (2000, 60) });

    ASSERT_EQ (audio.getNumChannels(), 2);
    // The ASSERT stops at the first non-finite sample, and the streamed channel and index locate
    // it.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (audio.getSample (channel, i))) << "channel " << channel << " sample " << i;
}
