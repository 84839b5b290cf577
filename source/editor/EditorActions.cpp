// The editor's header actions, settings menu, dialogs and first-launch prompts.

#include "PluginEditor.h"

#include "EditorDialogs.h"
#include "WebLinks.h"

namespace
{
    // These are passed to WebLinks::donationPage, so the first-launch prompt's link carries a
    // different source from the menu and About links.
    constexpr const char* donationSource = "orbelune";
    constexpr const char* firstRunDonationSource = "orbelune-firstrun";

    // How long the panic button reads "Cleared" before its caption returns.
    constexpr int panicCaptionMilliseconds = 750;

    // The item ids used by the settings menu. 0 is left free for a dismissed menu. The two theme
    // ids differ by exactly the uiTheme value they set. A size item's id is sizeItemBase plus its
    // percentage, e.g. 110 % is item 310.
    enum SettingsMenuId
    {
        hintsItem = 1,
        lfoSyncItem = 2,
        saveUserPresetItem = 3,
        deleteUserPresetItem = 4,
        manualItem = 50,
        donateItem = 51,
        aboutItem = 52,
        quickTourItem = 60,
        darkThemeItem = 100,
        lightThemeItem = 101,
        sizeItemBase = 200
    };

    constexpr int sizeMenuPercentages[] { 85, 95, 100, 110, 125 };
    // Bounds for recognising a size item in the menu result; they must match the first and last
    // entries above.
    constexpr int smallestSizeItem = sizeItemBase + 85;
    constexpr int largestSizeItem = sizeItemBase + 125;
}

void MoraventAudioProcessorEditor::installHeaderActions()
{
    initButton.onClick = [this]
    {
        // The browser is repainted so that it shows the newly loaded preset.
        processorRef.loadFactoryPreset (0);
        presetBrowser.repaint();
        setHint ("Init Patch",
                 "Back to one clear oscillator. Use this whenever you want to rebuild a sound from the beginning.",
                 ControlVisualType::general,
                 0.5f);
    };

    panicButton.onClick = [this]
    {
        processorRef.panic();
        setHint ("Panic",
                 "All voices stopped, sustain cleared, pitch bend centered, and performance controls reset.",
                 ControlVisualType::general,
                 0.5f);
        panicButton.setButtonText ("Cleared");

        // The host may close the editor before the caption comes back.
        juce::Component::SafePointer<juce::TextButton> button (&panicButton);
        // Only the SafePointer is captured, not this, so the call can still run after the editor
        // has gone.
        scheduleDelayedCall (panicCaptionMilliseconds, [button] { restorePanicLabel (button); });
    };

    themeButton.onClick = [this]
    {
        const auto theme = Parameters::getParameterPlainValue (processorRef.apvts, ID::uiTheme);
        // Flips the plain value between 0 (dark) and 1 (light), then applies the new theme and
        // redoes the layout.
        Parameters::setParameterPlainValue (processorRef.apvts, ID::uiTheme, theme > 0.5f ? 0.0f : 1.0f);
        refreshTheme();
        resized();
        repaint();
    };

    settingsButton.onClick = [this] { showSettingsMenu(); };
}

// A non-const static, so the way the delayed caption restore is scheduled can be replaced.
MoraventAudioProcessorEditor::DelayedCall MoraventAudioProcessorEditor::scheduleDelayedCall = juce::Timer::callAfterDelay;

void MoraventAudioProcessorEditor::restorePanicLabel (juce::Component::SafePointer<juce::TextButton> button)
{
    // The pointer is null once the button is gone. The text is only set back if it no longer reads
    // "Panic".
    if (auto* panic = button.getComponent(); panic != nullptr && panic->getButtonText() != "Panic")
    {
        panic->setButtonText ("Panic");
        panic->repaint();
    }
}

//==============================================================================
juce::PopupMenu MoraventAudioProcessorEditor::createSettingsMenu()
{
    auto& apvts = processorRef.apvts;
    const auto hints = Parameters::getParameterPlainValue (apvts, ID::uiHints);
    const auto sync = Parameters::getParameterPlainValue (apvts, ID::lfoSync);
    const auto theme = Parameters::getParameterPlainValue (apvts, ID::uiTheme);
    // The size is rounded so it can match the listed percentages exactly; a size not in the list
    // ticks no item.
    const auto sizePercent = juce::roundToInt (Parameters::getParameterPlainValue (apvts, ID::uiSize));

    juce::PopupMenu menu;
    menu.addItem (hintsItem, "Hints", true, hints > 0.5f);
    menu.addItem (lfoSyncItem, "LFO tempo sync", true, sync > 0.5f);

    juce::PopupMenu themeMenu;
    themeMenu.addItem (darkThemeItem, "Plasma Dark", true, theme < 0.5f);
    themeMenu.addItem (lightThemeItem, "Studio Light", true, theme > 0.5f);
    menu.addSubMenu ("Theme", themeMenu);

    juce::PopupMenu sizeMenu;
    for (const auto percent : sizeMenuPercentages)
        sizeMenu.addItem (sizeItemBase + percent, juce::String (percent) + " %", true, sizePercent == percent);
    menu.addSubMenu ("UI Size", sizeMenu);

    menu.addSeparator();
    menu.addItem (saveUserPresetItem, "Save current as user preset");
    menu.addItem (deleteUserPresetItem, "Delete current user preset",
                  ! processorRef.presetManager.getCurrentPreset().isFactoryPreset);

    menu.addSeparator();
    menu.addSectionHeader ("Help");
    menu.addItem (quickTourItem, "Quick tour");
    menu.addItem (manualItem, "Open manual (browser)");

    menu.addSeparator();
    menu.addSectionHeader ("Support");
    menu.addItem (donateItem, "Buy us a coffee or beer");
    menu.addItem (aboutItem, "About Orbelune");
    return menu;
}

void MoraventAudioProcessorEditor::showSettingsMenu()
{
    // The menu may close after the host has closed the editor: then its result is dropped.
    juce::Component::SafePointer<MoraventAudioProcessorEditor> editor (this);
    auto menu = createSettingsMenu();
    menu.setLookAndFeel (&getLookAndFeel());   // the theme's colours; dismissed when the editor goes
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&settingsButton),
                        [editor] (int result)
                        {
                            if (auto* e = editor.getComponent())
                                e->handleSettingsMenuResult (result);
                        });
}

void MoraventAudioProcessorEditor::handleSettingsMenuResult (int result)
{
    auto& apvts = processorRef.apvts;
    const auto flip = [&apvts] (const char* id)
    {
        // Booleans are stored as plain values: anything above 0.5 becomes 0, and anything else
        // becomes 1.
        Parameters::setParameterPlainValue (apvts, id, Parameters::getParameterPlainValue (apvts, id) > 0.5f ? 0.0f : 1.0f);
    };

    switch (result)
    {
        case hintsItem:             flip (ID::uiHints); break;
        case lfoSyncItem:           flip (ID::lfoSync); break;
        case saveUserPresetItem:    processorRef.presetManager.saveCurrentAsUserPreset(); break;
        case deleteUserPresetItem:  processorRef.presetManager.deleteCurrentUserPreset(); break;
        case manualItem:            WebLinks::open (WebLinks::manualPage()); break;
        case donateItem:            WebLinks::open (WebLinks::donationPage (donationSource)); break;
        case aboutItem:             showAboutDialog(); break;
        case quickTourItem:         showQuickTour(); break;
        case darkThemeItem:
        // For example, dark (100) writes 0 and light (101) writes 1.
        case lightThemeItem:        Parameters::setParameterPlainValue (apvts, ID::uiTheme, (float) (result - darkThemeItem)); break;
        default:
            // For example, item 325 sets the size to 125 %. A dismissed menu returns 0 and lands
            // here, which changes nothing.
            if (result >= smallestSizeItem && result <= largestSizeItem)
                Parameters::setParameterPlainValue (apvts, ID::uiSize, (float) (result - sizeItemBase));
            break;
    }

    // The refresh runs after every result, dismissal included, so theme, size and hint changes
    // show at once.
    presetBrowser.repaint();
    refreshTheme();
    resized();
    repaint();
}

//==============================================================================
void MoraventAudioProcessorEditor::showAboutDialog()
{
    dialogOwner.show (*this, EditorDialogs::aboutBox(), handleAboutDialogResult);
}

void MoraventAudioProcessorEditor::handleAboutDialogResult (int result)
{
    // Result 1 opens the donation page and 2 the home page; any other result does nothing.
    if (result == 1)
        WebLinks::open (WebLinks::donationPage (donationSource));
    else if (result == 2)
        WebLinks::open (WebLinks::homePage());
}

void MoraventAudioProcessorEditor::showQuickTour()
{
    dialogOwner.show (*this, EditorDialogs::quickTour(), handleQuickTourResult);
}

void MoraventAudioProcessorEditor::handleQuickTourResult (int result)
{
    if (result == 1)
        WebLinks::open (WebLinks::manualPage());
}

void MoraventAudioProcessorEditor::showDonationPrompt()
{
    dialogOwner.show (*this, EditorDialogs::donationPrompt(), handleDonationPromptResult);
}

void MoraventAudioProcessorEditor::handleDonationPromptResult (int result)
{
    if (result == 1)
        WebLinks::open (WebLinks::donationPage (firstRunDonationSource));
}

//==============================================================================
void MoraventAudioProcessorEditor::maybeShowFirstLaunchPrompts()
{
    using Prompt = MoraventAudioProcessor::LaunchPrompt;

    // The processor records this launch and names which prompt, if any, to show.
    switch (processorRef.recordEditorLaunch())
    {
        case Prompt::quickTour:       showQuickTour(); break;
        case Prompt::donationPrompt:  showDonationPrompt(); break;
        case Prompt::none:            break;
    }
}
