/*
 * Renders each synth section that SectionBuilders makes, in both themes. A Build is a factory that
 * takes the parameter state; renderSection gives each picture its own ParameterHost and
 * BasicLookAndFeel, builds the section against that host, attaches the look and feel, sizes and
 * paints it, and detaches it again. writeSection pairs a name with a factory and defaults to 358 x
 * 176, while the later calls pass the sizes for the other layouts.
 */
#include "editor/BasicLookAndFeel.h"
#include "editor/SectionBuilders.h"

#include "ParameterHost.h"
#include "SnapshotRegistry.h"

namespace
{
    using Build = std::function<std::unique_ptr<SectionComponent> (juce::AudioProcessorValueTreeState&)>;

    /** Renders a freshly built section on the editor-like background, drawn with the editor's look and feel. */
    juce::Image renderSection (const Build& build, ComponentImage::Theme theme, int width, int height)
    {
        // Declared before the section, so the parameter state outlives the section built on it.
        ParameterHost host;
        BasicLookAndFeel lookAndFeel;
        lookAndFeel.setLightTheme (theme == ComponentImage::Theme::light);

        // A new section per picture, so nothing from the other theme carries over.
        auto section = build (host.apvts);
        section->setLookAndFeel (&lookAndFeel);
        section->setSize (width, height);

        const auto background = juce::Colour (theme == ComponentImage::Theme::light ? 0xffe9edf2u : 0xff070a12u);
        auto image = ComponentImage::render (*section, theme, background);
        // Detached before returning, so the section no longer refers to lookAndFeel when that
        // local is destroyed.
        section->setLookAndFeel (nullptr);
        return image;
    }

    void writeSection (const juce::File& folder, const juce::String& name, const Build& build,
                       int width = 358, int height = 176)
    {
        // The same factory runs once per theme, each time building its own section.
        Snapshots::writeBothThemes (folder, name, [&] (auto theme) { return renderSection (build, theme, width, height); });
    }
}

ORBELUNE_SNAPSHOT ("sections")
{
    using namespace SectionBuilders;
    // One default-constructed HintCallback is passed to every builder here.
    const HintCallback none;

    writeSection (folder, "section-1-oscillator-1", [&] (auto& s) { return createOscillatorSection (s, 1, none); });
    writeSection (folder, "section-2-oscillator-2", [&] (auto& s) { return createOscillatorSection (s, 2, none); });
    writeSection (folder, "section-3-mixer", [&] (auto& s) { return createMixerSection (s, none); });
    writeSection (folder, "section-4-filter", [&] (auto& s) { return createFilterSection (s, none); });
    writeSection (folder, "section-5-amp-envelope", [&] (auto& s) { return createEnvelopeSection (s, "Amp Envelope", false, none); });
    writeSection (folder, "section-6-filter-envelope", [&] (auto& s) { return createEnvelopeSection (s, "Filter Envelope", true, none); });
    writeSection (folder, "section-7-lfo", [&] (auto& s) { return createLFOSection (s, none); });
    writeSection (folder, "section-8-voice-master", [&] (auto& s) { return createVoiceMasterSection (s, none); });

    // Hints off (taller rows), and the 110 % column width where six controls take three columns.
    writeSection (folder, "section-lfo-hints-off", [&] (auto& s) { return createLFOSection (s, none); }, 358, 219);
    // 396 wide by 224 tall, against the default 358 x 176.
    writeSection (folder, "section-oscillator-1-at-110", [&] (auto& s) { return createOscillatorSection (s, 1, none); }, 396, 224);
    // Hints off at 100 % and 105 %: the keyboard cards without room for their keys behind their text.
    writeSection (folder, "section-oscillator-1-at-100-hints-off", [&] (auto& s) { return createOscillatorSection (s, 1, none); }, 358, 219);
    writeSection (folder, "section-oscillator-1-at-105-hints-off", [&] (auto& s) { return createOscillatorSection (s, 1, none); }, 377, 243);
    // Narrower than the default but at the same 176 height.
    writeSection (folder, "section-filter-at-85", [&] (auto& s) { return createFilterSection (s, none); }, 302, 176);
}
