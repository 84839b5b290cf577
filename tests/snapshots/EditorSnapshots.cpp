#include "EditorTestAccess.h"
#include "SnapshotRegistry.h"
#include "processor/ParameterLayout.h"

/** The whole editor as a window shows it, hints on, at the smallest, the usual and the largest size,
    after one tick of its timer has applied the stored size and theme. */
ORBELUNE_SNAPSHOT ("editor")
{
    for (const int percent : { 85, 100, 125 })
    {
        Snapshots::writeBothThemes (folder, "editor-" + juce::String (percent), [percent] (ComponentImage::Theme theme)
        {
            MoraventAudioProcessor processor;
            processor.apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
            Parameters::setParameterPlainValue (processor.apvts, "ui.size", (float) percent);
            Parameters::setParameterPlainValue (processor.apvts, "ui.theme", theme == ComponentImage::Theme::light ? 1.0f : 0.0f);
            Parameters::setParameterPlainValue (processor.apvts, "ui.hints", 1.0f);

            MoraventAudioProcessorEditor editor (processor);
            EditorTestAccess::tick (editor);
            return ComponentImage::render (editor, theme, juce::Colours::black);
        });
    }
}
