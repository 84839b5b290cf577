#pragma once

// What the tests of the editor's header actions share: an editor on screen for a fresh processor,
// a recorder of the pages opened, a held clock for delayed calls and small input helpers.

#include "ComponentImage.h"
#include "ComponentProbes.h"
#include "EditorTestAccess.h"
#include "WindowSystem.h"
#include "editor/EditorDialogs.h"
#include "editor/GlassPanel.h"
#include "editor/PluginEditor.h"
#include "editor/WebLinks.h"
#include "processor/DebugLog.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace HeaderActionSupport
{
    using WindowSystem::pumpFor;
    using WindowSystem::pumpUntil;
    using Access = EditorTestAccess;

    /** Replaces the browser opener with one that records the addresses it is asked to open. */
    struct UrlRecorder
    {
        UrlRecorder()  { previous = WebLinks::setOpener ([this] (const juce::URL& url) { opened.add (url.toString (true)); }); }
        ~UrlRecorder() { WebLinks::setOpener (std::move (previous)); }

        juce::StringArray opened;
        WebLinks::Opener previous;
    };

    /** Holds the calls the editor schedules for later (Panic's caption) until the test runs them, so
        no test depends on how busy the machine is. */
    struct HeldDelayedCalls
    {
        struct Call
        {
            int milliseconds;
            std::function<void()> call;
        };

        HeldDelayedCalls()  { calls().clear(); previous = Access::setDelayedCallScheduler (hold); }
        ~HeldDelayedCalls() { Access::setDelayedCallScheduler (previous); calls().clear(); }

        static std::vector<Call>& calls()
        {
            static std::vector<Call> held;
            return held;
        }

        static void hold (int milliseconds, std::function<void()> call) { calls().push_back ({ milliseconds, std::move (call) }); }

        Access::DelayedCall previous;
    };

    inline const juce::String site = "https://velkolabs.example";
    inline constexpr const char* tourTitle = "Orbelune, the 90-second tour";
    inline constexpr const char* aboutTitle = "About Orbelune";
    inline constexpr const char* promptTitle = "Enjoying Orbelune?";

    /** Each dialog by its title, and how the editor shows it (the donation prompt is what the fifth
        opening shows). */
    struct DialogShown
    {
        const char* title;
        void (*show) (MoraventAudioProcessorEditor&);
    };

    inline const DialogShown everyDialog[] {
        { tourTitle, Access::showQuickTour },
        { aboutTitle, Access::showAboutDialog },
        { promptTitle, Access::showDonationPrompt },
    };

    /** Windows need an X display (the test command runs under xvfb-run -a) and a non-fatal X error
        handler. */
    inline bool prepareWindowSystem()
    {
        return WindowSystem::installXErrorHandler();
    }

    /** How many lines of the debug log are exactly this message. */
    inline int countLogLines (const juce::String& message)
    {
        const auto log = DebugLog::getLogFile().loadFileAsString();
        const auto line = " | " + message + "\r\n";
        int count = 0;
        for (auto at = log.indexOf (line); at >= 0; at = log.indexOf (at + 1, line))
            ++count;
        return count;
    }

    using ComponentProbes::openMenuWindows;

    inline void clickAt (juce::Component& target, juce::Point<int> position)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        target.mouseDown (juce::MouseEvent (source, position.toFloat(), {}, juce::MouseInputSource::defaultPressure,
                                            juce::MouseInputSource::defaultOrientation,
                                            juce::MouseInputSource::defaultRotation,
                                            juce::MouseInputSource::defaultTiltX,
                                            juce::MouseInputSource::defaultTiltY,
                                            &target, &target, now, position.toFloat(), now, 1, false));
    }

    /** Clicks a dialog's button, or presses a key as the window's peer delivers it: to the focused
        component first, then up to the window. */
    inline void answer (juce::AlertWindow& dialog, const char* buttonText, int keyCode)
    {
        if (buttonText != nullptr)
        {
            auto* button = dialog.getButton (buttonText);
            ASSERT_NE (button, nullptr) << buttonText;
            button->triggerClick();
            return;
        }

        auto* peer = dialog.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (juce::KeyPress (keyCode));
    }

    /** An editor on screen for a fresh plug-in instance, with the pages it opens recorded. */
    class HeaderActionEditor : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            if (! prepareWindowSystem())
                GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";
        }

        void TearDown() override
        {
            editor.reset();
            juce::PopupMenu::dismissAllActiveMenus();
            pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 1000);
        }

        /** A new plug-in instance; the editor of the old one goes first, as a host closes it. */
        void newInstance()
        {
            editor.reset();
            processor = std::make_unique<MoraventAudioProcessor>();
        }

        float parameter (const char* id)                { return Parameters::getParameterPlainValue (processor->apvts, id); }
        void setParameter (const char* id, float plain) { Parameters::setParameterPlainValue (processor->apvts, id, plain); }

        /** Builds an editor and puts it on screen, as a host's window does. */
        void showEditor()
        {
            editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
            editor->addToDesktop (0);
            editor->setVisible (true);
        }

        /** The titles of the dialogs open over the editor. */
        juce::StringArray dialogTitles() const
        {
            juce::StringArray titles;
            if (editor != nullptr)
                for (auto* dialog : Access::openDialogs (*editor))
                    titles.add (dialog->getName());
            return titles;
        }

        /** Answers every open dialog with 0 and waits until JUCE has deleted it; returns their titles. */
        juce::StringArray closeDialogs()
        {
            const auto titles = dialogTitles();
            if (editor != nullptr)
            {
                for (auto* dialog : Access::openDialogs (*editor))
                    dialog->exitModalState (0);
                pumpUntil ([this] { return Access::openDialogs (*editor).empty(); });
            }
            return titles;
        }

        /** Opens an editor on screen and returns the dialogs its first tick there showed. */
        juce::StringArray openEditor()
        {
            showEditor();
            Access::tick (*editor);
            return closeDialogs();
        }

        /** Opens an editor on screen whose first-launch prompts are used up, so no dialog shows. */
        void openQuietEditor()
        {
            processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
            processor->apvts.state.setProperty ("orbeluneLaunchCount", 10, nullptr);
            EXPECT_TRUE (openEditor().isEmpty());
        }

        /** Starts two notes on the prepared processor, as a host's audio thread does. */
        void startNotes()
        {
            processor->prepareToPlay (48000.0, 512);
            juce::AudioBuffer<float> audio (2, 512);
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::noteOn (1, 60, 0.8f), 0);
            midi.addEvent (juce::MidiMessage::noteOn (1, 64, 0.8f), 0);
            processor->processBlock (audio, midi);
            ASSERT_EQ (soundingVoices(), 2);
        }

        int soundingVoices() const
        {
            int count = 0;
            for (int i = 0; i < processor->synthesiser.getNumVoices(); ++i)
                count += processor->synthesiser.getVoice (i)->isVoiceActive() ? 1 : 0;
            return count;
        }

        std::unique_ptr<MoraventAudioProcessor> processor = std::make_unique<MoraventAudioProcessor>();
        std::unique_ptr<MoraventAudioProcessorEditor> editor;
        UrlRecorder urls;
    };
}
