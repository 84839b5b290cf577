#include "EditorTestAccess.h"
#include "SnapshotRegistry.h"
#include "processor/ParameterLayout.h"

/** The whole editor as a window shows it, hints on and off, at the sizes below 100 % that the
    settings menu and "ui.size" reach, the usual size and the largest, after one tick of its timer
    has applied the stored size and theme. */
ORBELUNE_SNAPSHOT ("editor")
{
    for (const bool hints : { true, false })
    {
        for (const int percent : { 85, 90, 95, 100, 125 })
        {
            const auto name = "editor-" + juce::String (percent) + (hints ? "" : "-hints-off");
            Snapshots::writeBothThemes (folder, name, [percent, hints] (ComponentImage::Theme theme)
            {
                MoraventAudioProcessor processor;
                processor.apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
                Parameters::setParameterPlainValue (processor.apvts, "ui.size", (float) percent);
                Parameters::setParameterPlainValue (processor.apvts, "ui.theme", theme == ComponentImage::Theme::light ? 1.0f : 0.0f);
                Parameters::setParameterPlainValue (processor.apvts, "ui.hints", hints ? 1.0f : 0.0f);

                MoraventAudioProcessorEditor editor (processor);
                EditorTestAccess::tick (editor);
                return ComponentImage::render (editor, theme, juce::Colours::black);
            });
        }
    }
}
