#include "EditorTestAccess.h"
#include "SnapshotRegistry.h"
#include "processor/ParameterLayout.h"

/** The whole editor as a window shows it, hints on and off, at every size "ui.size" reaches (the
    settings menu offers five of them), after one tick of its timer has applied the stored size and
    theme. */
ORBELUNE_SNAPSHOT ("editor")
{
    for (const bool hints : { true, false })
    {
        for (int percent = 85; percent <= 125; percent += 5)
        {
            const auto name = "editor-" + juce::String (percent) + (hints ? "" : "-hints-off");
            Snapshots::writeBothThemes (folder, name, [percent, hints] (ComponentImage::Theme theme)
            {
                MoraventAudioProcessor processor;
                processor.apvts.state.setProperty (MoraventAudioProcessor::tourSeenProperty, true, nullptr);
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

/** The picture at the top of the README: the editor at 100 %, dark theme, hints on, drawn at 0.6 of
    its size so the file stays small. Regenerate with: ./scripts/snapshots.sh docs readme */
ORBELUNE_SNAPSHOT ("readme")
{
    MoraventAudioProcessor processor;
    processor.apvts.state.setProperty (MoraventAudioProcessor::tourSeenProperty, true, nullptr);
    Parameters::setParameterPlainValue (processor.apvts, "ui.theme", 0.0f);
    Parameters::setParameterPlainValue (processor.apvts, "ui.hints", 1.0f);

    MoraventAudioProcessorEditor editor (processor);
    EditorTestAccess::tick (editor);

    constexpr float scale = 0.6f;
    ComponentImage::useTheme (ComponentImage::Theme::dark);
    juce::Image image (juce::Image::RGB, juce::roundToInt ((float) editor.getWidth() * scale),
                       juce::roundToInt ((float) editor.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    ComponentImage::writePng (image, folder.getChildFile ("editor.png"));
}
