#pragma once

#include "BasicLookAndFeel.h"
#include "ControlVisualType.h"
#include "EditorDialogs.h"
#include "GlassPanel.h"
#include "HintPanel.h"
#include "PixelAlignedCache.h"
#include "PresetBrowser.h"
#include "SectionComponent.h"
#include "WaveformDisplay.h"
#include "WebLinks.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The footer's link to the maker's home page. A click goes through WebLinks::open, so the page
    opens in the system's browser in the plug-in and tests can record it instead. */
class FooterLinkButton : public juce::HyperlinkButton
{
public:
    using juce::HyperlinkButton::HyperlinkButton;

    void clicked() override { WebLinks::open (getURL()); }

private:
    void clicked (const juce::ModifierKeys&) override { clicked(); }
};

/** The plug-in's one window: header (word mark, preset browser, buttons and toggles), visual lab,
    hint panel, eight section panels and the footer. An 8 Hz timer keeps the window size, the theme
    and the hint panel in step with ID::uiSize, ID::uiTheme and ID::uiHints. Message thread only. */
class MoraventAudioProcessorEditor : public juce::AudioProcessorEditor,
                                     private juce::Timer
{
public:
    explicit MoraventAudioProcessorEditor (MoraventAudioProcessor& p);
    ~MoraventAudioProcessorEditor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Shows a control's hint in the hint panel (value limited to 0..1); ignored while hints are off. */
    void setHint (const juce::String& title, const juce::String& text, ControlVisualType type, float value);

private:
    friend struct EditorTestAccess;                 // tests reach private members through it

    void timerCallback() override;

    /** Brings the theme flag, the look and feel, the visual lab, the logo and the theme button in
        step with ID::uiTheme. */
    void refreshTheme();
    void applyThemeFlags();
    void updateLogoForTheme();
    void updateThemeButton();

    bool isLightThemeParameterOn() const;
    bool areHintsOn() const;

    /** The layers behind the children that change only with size, theme and display scale. */
    void paintBackgroundLayers (juce::Graphics& g, float width, float height, bool light) const;

    /** Keeps the background, every child but the visual lab, and the visual lab's static layers
        as images on whole device pixels (on), or draws them afresh at every paint (off; tests
        compare the two). */
    void setPaintCachesEnabled (bool enabled);

    /** Runs `function` on every child kept as an image: all but the visual lab, which keeps its
        own static layers. */
    template <typename Function>
    void forEachBufferedChild (Function&& function);

    /** Leaves out of the clip the parts of the window that children cover with opaque paint. */
    void excludeOpaqueChildren (juce::Graphics& g);

    /** The preset browser shows preset state that tells no one when it changes: it repaints when
        that state differs from what it was last asked to show. */
    void repaintPresetBrowserIfChanged();

    std::unique_ptr<SectionComponent> createOscillatorSection (int oscillatorNumber);
    std::unique_ptr<SectionComponent> createMixerSection();
    std::unique_ptr<SectionComponent> createFilterSection();
    std::unique_ptr<SectionComponent> createEnvelopeSection (const juce::String& title, bool isFilterEnvelope);
    std::unique_ptr<SectionComponent> createLFOSection();
    std::unique_ptr<SectionComponent> createVoiceMasterSection();
    HintCallback makeHintCallback();

    // Header actions, settings menu, dialogs and first-launch prompts (EditorActions.cpp).
    void installHeaderActions();
    juce::PopupMenu createSettingsMenu();
    void showSettingsMenu();
    void handleSettingsMenuResult (int result);
    void showAboutDialog();
    static void handleAboutDialogResult (int result);
    void showQuickTour();
    static void handleQuickTourResult (int result);
    void showDonationPrompt();
    static void handleDonationPromptResult (int result);
    static void restorePanicLabel (juce::Component::SafePointer<juce::TextButton> button);

    /** Records the launch with the processor and shows the prompt it offers. Run once per editor, at its first tick
        while it is on screen: a host may build editors it never shows. */
    void maybeShowFirstLaunchPrompts();

    /** Runs a call after a delay: juce::Timer::callAfterDelay; tests put their own clock here. */
    using DelayedCall = void (*) (int milliseconds, std::function<void()> call);
    static DelayedCall scheduleDelayedCall;

    MoraventAudioProcessor& processorRef;

    BasicLookAndFeel basicLookAndFeel;

    // The background layers, rendered once per size, theme and display scale. The kept children
    // draw over a copy of it, so it is declared before them and outlives them.
    PixelAlignedLayer backgroundLayer { true };

    BrandTitleComponent brandTitle;
    juce::ImageComponent makerLogo;
    PresetBrowser presetBrowser { processorRef };
    HintPanel hintPanel;
    juce::TextButton initButton { "Init" };
    juce::TextButton panicButton { "Panic" };
    juce::TextButton themeButton { "Dark" };
    juce::TextButton settingsButton { "Settings" };
    juce::ToggleButton hintToggle { "Hint" };
    juce::ToggleButton syncToggle { "Sync" };
    FooterLinkButton footerLink;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> hintAttachment;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment> syncAttachment;
    std::vector<std::unique_ptr<SectionComponent>> sectionPanels;
    WaveformDisplay waveformDisplay;

    // JUCE shows a component's tooltip only while a tooltip window exists; this one lives inside
    // the editor, so the host's window shows the controls' and buttons' tooltips.
    juce::TooltipWindow tooltipWindow { this };

    int heartbeatCount = 0;
    bool firstPaintLogged = false;
    bool firstLaunchChecked = false;    // the first tick while on screen has recorded the launch
    int lastUiScalePercent = 100;
    int lastLogoTheme = -1;

    bool paintCachesEnabled = true;
    int bufferedChildrenTheme = -1;     // theme of the kept renderings (background, children), -1 none yet

    // What the preset browser was last asked to show.
    juce::String presetShownCategory, presetShownName, presetShownDescription;

    // Last, so it goes first: a dialog still open when the host closes the editor goes with it.
    EditorDialogs::DialogOwner dialogOwner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MoraventAudioProcessorEditor)
};
