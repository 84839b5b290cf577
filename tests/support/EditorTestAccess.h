/*
 * Forwards each call to one private member of the plug-in editor, which names this struct a
 * friend, so tests can read and drive the editor without public hooks. Every function is static
 * and takes the editor by reference, and nothing is stored here, so each result reflects the
 * editor at the moment of the call. The one shared state is the editor's static delayed-call
 * scheduler, which setDelayedCallScheduler swaps for every editor at once.
 */
#pragma once

#include "editor/PluginEditor.h"

#include <utility>
#include <vector>

/** The editor's private members as the tests see them: one shared definition for every test file
    (the editor befriends this struct), so no two files can define it differently. */
struct EditorTestAccess
{
    using Editor = MoraventAudioProcessorEditor;
    using DelayedCall = Editor::DelayedCall;

    /** One tick of the editor's 8 Hz timer, run at once. */
    static void tick (Editor& e)                            { e.timerCallback(); }
    static void refreshTheme (Editor& e)                    { e.refreshTheme(); }
    static void setPaintCachesEnabled (Editor& e, bool on)  { e.setPaintCachesEnabled (on); }
    /* Paints the background onto any Graphics at the given size, so a test can render both
       variants by passing light as true or false. */
    static void paintBackgroundLayers (const Editor& e, juce::Graphics& g, float w, float h, bool light)
    {
        e.paintBackgroundLayers (g, w, h, light);
    }

    static MoraventAudioProcessor& processor (Editor& e)    { return e.processorRef; }
    static BasicLookAndFeel& lookAndFeel (Editor& e)        { return e.basicLookAndFeel; }
    static BrandTitleComponent& brandTitle (Editor& e)      { return e.brandTitle; }
    static juce::ImageComponent& makerLogo (Editor& e)      { return e.makerLogo; }
    static PresetBrowser& presetBrowser (Editor& e)         { return e.presetBrowser; }
    static HintPanel& hintPanel (Editor& e)                 { return e.hintPanel; }
    static juce::TextButton& initButton (Editor& e)         { return e.initButton; }
    static juce::TextButton& panicButton (Editor& e)        { return e.panicButton; }
    static juce::TextButton& themeButton (Editor& e)        { return e.themeButton; }
    static juce::TextButton& settingsButton (Editor& e)     { return e.settingsButton; }
    static juce::ToggleButton& hintToggle (Editor& e)       { return e.hintToggle; }
    static juce::ToggleButton& syncToggle (Editor& e)       { return e.syncToggle; }
    static juce::HyperlinkButton& footerLink (Editor& e)    { return e.footerLink; }
    static WaveformDisplay& waveformDisplay (Editor& e)     { return e.waveformDisplay; }
    /* Uses at(), so an index at or past numSections throws std::out_of_range instead of reading
       past the end; the stored pointer is then dereferenced. */
    static SectionComponent& section (Editor& e, size_t i)  { return *e.sectionPanels.at (i); }
    static size_t numSections (Editor& e)                   { return e.sectionPanels.size(); }

    static int heartbeatCount (const Editor& e)             { return e.heartbeatCount; }
    static int lastUiScalePercent (const Editor& e)         { return e.lastUiScalePercent; }
    static int lastLogoTheme (const Editor& e)              { return e.lastLogoTheme; }

    static juce::PopupMenu createSettingsMenu (Editor& e)   { return e.createSettingsMenu(); }
    static void handleSettingsMenuResult (Editor& e, int r) { e.handleSettingsMenuResult (r); }
    static void maybeShowFirstLaunchPrompts (Editor& e)     { e.maybeShowFirstLaunchPrompts(); }

    static void showAboutDialog (Editor& e)                 { e.showAboutDialog(); }
    static void showQuickTour (Editor& e)                   { e.showQuickTour(); }
    static void showDonationPrompt (Editor& e)              { e.showDonationPrompt(); }
    /* Returns a fresh vector of raw pointers, and a pointer is no longer usable once JUCE deletes
       its dialog, so code that waits for dialogs to close asks again each time, as the header
       fixture's closeDialogs does. */
    static std::vector<EditorDialogs::DialogWindow*> openDialogs (const Editor& e) { return e.dialogOwner.openDialogs(); }

    /** Replaces the editor's delayed-call scheduler (Panic's caption); returns the one it replaced. */
    static DelayedCall setDelayedCallScheduler (DelayedCall scheduler)
    {
        /* std::exchange stores the new scheduler in the editor's static and hands back the old
           one; since every editor shares that static, the caller must put the returned value back,
           as HeldDelayedCalls' destructor does, or later tests keep the replacement. */
        return std::exchange (Editor::scheduleDelayedCall, scheduler);
    }
};
