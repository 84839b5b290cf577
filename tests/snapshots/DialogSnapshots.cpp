#include "ComponentProbes.h"
#include "EditorTestAccess.h"
#include "SnapshotRegistry.h"
#include "WindowSystem.h"
#include "processor/ParameterLayout.h"

namespace
{
using Access = EditorTestAccess;
using Theme = ComponentImage::Theme;

/** A processor whose editor opens in the theme and size given, with its first-launch prompts used up. */
void prepare (MoraventAudioProcessor& processor, Theme theme, int percent)
{
    processor.apvts.state.setProperty (MoraventAudioProcessor::tourSeenProperty, true, nullptr);
    processor.apvts.state.setProperty ("orbeluneLaunchCount", 10, nullptr);
    Parameters::setParameterPlainValue (processor.apvts, "ui.size", (float) percent);
    Parameters::setParameterPlainValue (processor.apvts, "ui.theme", theme == Theme::light ? 1.0f : 0.0f);
    Parameters::setParameterPlainValue (processor.apvts, "ui.hints", 1.0f);
}

using ComponentProbes::openMenuWindows;

/** The editor on screen with its open menus drawn where they are, on a canvas large enough for both. */
juce::Image renderEditorWithMenus (MoraventAudioProcessorEditor& editor, Theme theme)
{
    const auto editorImage = ComponentImage::render (editor, theme, juce::Colours::black);
    const auto origin = editor.getScreenPosition();

    auto canvas = editor.getLocalBounds();
    for (auto* menu : openMenuWindows())
        canvas = canvas.getUnion (menu->getScreenBounds() - origin);

    juce::Image image (juce::Image::ARGB, canvas.getWidth(), canvas.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff303030));
    g.drawImageAt (editorImage, -canvas.getX(), -canvas.getY());

    for (auto* menu : openMenuWindows())
    {
        const auto at = menu->getScreenPosition() - origin - canvas.getPosition();
        g.drawImageAt (menu->createComponentSnapshot (menu->getLocalBounds()), at.x, at.y);
    }
    return image;
}

/** Walks the newest open menu with the keyboard, as a person would: down n times, then into the
    highlighted item's submenu. Nothing runs the message loop meanwhile: on a display without a
    window manager nothing holds the focus, and a menu's timer would close it. */
void openSubmenu (int downPresses)
{
    for (int i = 0; i < downPresses; ++i)
        if (auto* menu = openMenuWindows().getLast())
            menu->keyPressed (juce::KeyPress (juce::KeyPress::downKey));

    if (auto* menu = openMenuWindows().getLast())
        menu->keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
}

void closeMenus()
{
    juce::PopupMenu::dismissAllActiveMenus();
    WindowSystem::pumpFor (100);
}
} // namespace

/** The three dialogs over the editor, as they open: centred on it, in its theme, at the smallest,
    the default and the largest window size. */
ORBELUNE_SNAPSHOT ("dialogs")
{
    struct Dialog
    {
        const char* name;
        void (*show) (MoraventAudioProcessorEditor&);
        int percent;
    };

    const Dialog dialogs[] {
        { "dialog-tour-100", Access::showQuickTour, 100 },
        { "dialog-tour-85", Access::showQuickTour, 85 },
        { "dialog-tour-125", Access::showQuickTour, 125 },
        { "dialog-about-100", Access::showAboutDialog, 100 },
        { "dialog-about-85", Access::showAboutDialog, 85 },
        { "dialog-about-125", Access::showAboutDialog, 125 },
        { "dialog-donation-100", Access::showDonationPrompt, 100 },
        { "dialog-donation-85", Access::showDonationPrompt, 85 },
        { "dialog-donation-125", Access::showDonationPrompt, 125 },
    };

    WindowSystem::installXErrorHandler();

    for (const auto& dialog : dialogs)
    {
        Snapshots::writeBothThemes (folder, dialog.name, [&dialog] (Theme theme)
        {
            MoraventAudioProcessor processor;
            prepare (processor, theme, dialog.percent);
            MoraventAudioProcessorEditor editor (processor);
            Access::tick (editor);
            dialog.show (editor);
            return ComponentImage::render (editor, theme, juce::Colours::black);
        });
    }
}

/** The settings menu (with its theme submenu open) and the preset menu (with a factory category
    open), shown from the editor on screen. */
ORBELUNE_SNAPSHOT ("menus")
{
    WindowSystem::installXErrorHandler();

    struct Menu
    {
        const char* name;
        void (*open) (MoraventAudioProcessorEditor&);
    };

    const Menu menus[] {
        { "menu-settings", [] (MoraventAudioProcessorEditor& editor)
          {
              Access::settingsButton (editor).onClick();
              openSubmenu (3);   // "Theme"
          } },
        { "menu-preset", [] (MoraventAudioProcessorEditor& editor)
          {
              auto& browser = Access::presetBrowser (editor);
              const auto centre = browser.getLocalBounds().getCentre();
              browser.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), centre.toFloat(),
                                                   {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &browser, &browser,
                                                   juce::Time::getCurrentTime(), centre.toFloat(), juce::Time::getCurrentTime(), 1, false));
              openSubmenu (1);   // "Factory"
              openSubmenu (7);   // "Starter", which holds the current preset
          } },
    };

    for (const auto& menu : menus)
    {
        Snapshots::writeBothThemes (folder, menu.name, [&menu] (Theme theme)
        {
            MoraventAudioProcessor processor;
            prepare (processor, theme, 100);
            MoraventAudioProcessorEditor editor (processor);
            editor.addToDesktop (0);
            editor.setVisible (true);
            Access::tick (editor);
            WindowSystem::pumpFor (100);

            menu.open (editor);
            const auto image = renderEditorWithMenus (editor, theme);
            closeMenus();
            return image;
        });
    }
}
