#include "SnapshotRegistry.h"

#include "editor/PresetBrowser.h"

namespace
{
/** The browser on a plain header-like background, at the given size. */
juce::Image renderBrowser (PresetBrowser& browser, int width, int height, ComponentImage::Theme theme)
{
    browser.setSize (width, height);
    return ComponentImage::render (browser, theme,
                                   juce::Colour (theme == ComponentImage::Theme::light ? 0xffeef1f6 : 0xff05070c));
}

/** Saves the current sound as a user preset and loads it back through the browser's menu. */
void makeUserPresetCurrent (MoraventAudioProcessor& processor, PresetBrowser& browser)
{
    processor.presetManager.getUserPresetDirectory().deleteRecursively();
    processor.presetManager.loadFactoryPreset (4);
    browser.handlePresetMenuResult (PresetBrowser::saveItemId);
    browser.handlePresetMenuResult (PresetBrowser::firstUserItemId);
}
} // namespace

ORBELUNE_SNAPSHOT ("preset-browser")
{
    MoraventAudioProcessor processor;
    PresetBrowser browser (processor);

    // 302 x 56 is the browser's size in the editor at 100 %; 677 and 77 are its widths at the
    // largest and smallest window sizes.
    for (const int width : { 302, 677, 77 })
    {
        processor.presetManager.loadFactoryPreset (1);
        Snapshots::writeBothThemes (folder, "preset-browser-factory-" + juce::String (width),
                                    [&] (auto theme) { return renderBrowser (browser, width, 56, theme); });
    }

    makeUserPresetCurrent (processor, browser);
    Snapshots::writeBothThemes (folder, "preset-browser-user-302",
                                [&] (auto theme) { return renderBrowser (browser, 302, 56, theme); });

    // Taller than in the editor, so the description row shows too.
    Snapshots::writeBothThemes (folder, "preset-browser-user-tall",
                                [&] (auto theme) { return renderBrowser (browser, 420, 96, theme); });

    processor.presetManager.getUserPresetDirectory().deleteRecursively();
}
