// The editor's header actions, settings menu, dialogs and first-launch prompts.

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
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace
{
    using WindowSystem::pumpFor;
    using WindowSystem::pumpUntil;
    using Access = EditorTestAccess;

    /** Replaces the browser opener with one that records the addresses it is asked to open. */
    struct UrlRecorder
    {
        // Installs the recording opener and keeps whatever setOpener hands back, so the destructor
        // can restore it. Each address is stored as its full string, with its query parameters.
        UrlRecorder()  { previous = WebLinks::setOpener ([this] (const juce::URL& url) { opened.add (url.toString (true)); }); }
        // Restores the earlier opener when the fixture goes, so code run after a test gets back
        // the opener it had before.
        ~UrlRecorder() { WebLinks::setOpener (std::move (previous)); }

        // Addresses in the order they were asked for. Tests clear the list before each action
        // whose pages they check.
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

        // Clears any calls left behind by an earlier holder, then swaps hold in as the scheduler
        // and keeps the scheduler it replaced.
        HeldDelayedCalls()  { calls().clear(); previous = Access::setDelayedCallScheduler (hold); }
        // Puts the earlier scheduler back first, then drops the held calls, which are discarded
        // without being run.
        ~HeldDelayedCalls() { Access::setDelayedCallScheduler (previous); calls().clear(); }

        // A function-local static lets hold, a plain function with no object, reach the list.
        // Every holder shares this one list.
        static std::vector<Call>& calls()
        {
            static std::vector<Call> held;
            return held;
        }

        // Stores the delay and the call without running either. Tests read the delay and run the
        // call when they choose.
        static void hold (int milliseconds, std::function<void()> call) { calls().push_back ({ milliseconds, std::move (call) }); }

        Access::DelayedCall previous;
    };

    // Expected strings shared by the tests below. The three titles are compared with the dialogs'
    // component names.
    const juce::String site = "https://velkolabs.example";
    const char* const tourTitle = "Orbelune, the 90-second tour";
    const char* const aboutTitle = "About Orbelune";
    const char* const promptTitle = "Enjoying Orbelune?";

    /** Windows need an X display (the test command runs under xvfb-run -a) and a non-fatal X error
        handler. */
    bool prepareWindowSystem()
    {
        // Returns false when no handler could be installed, and the tests then skip rather than
        // fail.
        return WindowSystem::installXErrorHandler();
    }

    /** How many lines of the debug log are exactly this message. */
    int countLogLines (const juce::String& message)
    {
        // Reads the whole log on each call, so a count taken before an action and one taken after
        // it show how many matching lines the action added.
        const auto log = DebugLog::getLogFile().loadFileAsString();
        // Matching the separator before the message and the CRLF after it counts only lines whose
        // message is exactly this text, not lines that merely contain it.
        const auto line = " | " + message + "\r\n";
        int count = 0;
        // Each search restarts one character past the last match, so every occurrence is counted
        // once.
        for (auto at = log.indexOf (line); at >= 0; at = log.indexOf (at + 1, line))
            ++count;
        return count;
    }

    using ComponentProbes::openMenuWindows;

    void clickAt (juce::Component& target, juce::Point<int> position)
    {
        // Sends a mouse-down straight to the component's own handler, with no modifiers and a
        // click count of 1. The target is both the event's component and its originator, and no
        // desktop hit test is involved.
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
    void answer (juce::AlertWindow& dialog, const char* buttonText, int keyCode)
    {
        // A named button is clicked through the button itself, so its command reaches the dialog
        // the way a real click does.
        if (buttonText != nullptr)
        {
            auto* button = dialog.getButton (buttonText);
            ASSERT_NE (button, nullptr) << buttonText;
            button->triggerClick();
            return;
        }

        // A dialog that is not on screen has no peer, and the assertion stops the helper rather
        // than pressing nothing.
        auto* peer = dialog.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleKeyPress (juce::KeyPress (keyCode));
    }
}

//==============================================================================
TEST (HeaderActionWebLinks, PagesAreBuiltFromTheOneSite)
{
    // Every page is built on the same site, so each expected address is the site followed by a
    // path or a query.
    EXPECT_EQ (WebLinks::siteDomain(), "velkolabs.example");
    EXPECT_EQ (WebLinks::homePage().toString (true), site);
    EXPECT_EQ (WebLinks::manualPage().toString (true), site + "/manual/orbelune");
    // The tag passed in becomes the value of the from parameter, so the two tags tell the menu's
    // donation link apart from the first-run prompt's.
    EXPECT_EQ (WebLinks::donationPage ("orbelune").toString (true), site + "/donate?from=orbelune");
    EXPECT_EQ (WebLinks::donationPage ("orbelune-firstrun").toString (true), site + "/donate?from=orbelune-firstrun");
}

TEST (HeaderActionWebLinks, QueryValuesAreEscapedNotSpliced)
{
    // Holds a space, an ampersand with a second from=, a fragment mark, path steps and a question
    // mark. Spliced in unescaped, each of these would change the address.
    const juce::String awkward = "a b&from=x#y/../z?";
    // Parsing the address string again checks what a browser would be handed, not the URL object
    // as it was built.
    const juce::URL page (WebLinks::donationPage (awkward).toString (true));

    EXPECT_EQ (page.getDomain(), "velkolabs.example");
    EXPECT_EQ (page.getSubPath(), "donate");
    // A single from parameter shows that the embedded &from=x did not split off into a second
    // parameter.
    ASSERT_EQ (page.getParameterNames(), juce::StringArray { "from" });
    // The value decodes back to exactly the input, with nothing dropped at the fragment or
    // question mark.
    EXPECT_EQ (page.getParameterValues()[0], awkward);
}

//==============================================================================
namespace
{
    struct ExpectedButton
    {
        const char* text;
        int value;
        // 0 means the button has no shortcut, which is checked as an invalid key press.
        int keyCode;   // 0: no key
    };

    // Compares the buttons in order: text, result value and key. A wrong count stops the check,
    // since the loop would otherwise index past the shorter list.
    void expectButtons (const DialogDescription& d, std::vector<ExpectedButton> expected)
    {
        ASSERT_EQ (d.buttons.size(), expected.size()) << d.title;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            SCOPED_TRACE (d.title + " button " + juce::String ((int) i));
            EXPECT_EQ (d.buttons[i].text, expected[i].text);
            EXPECT_EQ (d.buttons[i].value, expected[i].value);
            if (expected[i].keyCode == 0)
                EXPECT_FALSE (d.buttons[i].key.isValid());
            else
                EXPECT_EQ (d.buttons[i].key, juce::KeyPress (expected[i].keyCode));
        }
    }
}

TEST (HeaderActionDialogs, AboutBox)
{
    // aboutBox only describes the dialog and builds no window, so this test needs no display.
    const auto d = EditorDialogs::aboutBox();
    EXPECT_EQ (d.title, aboutTitle);
    // The four paragraphs are the name and tagline, the description, the thanks and the contact
    // line.
    ASSERT_EQ (d.paragraphs.size(), 4);
    EXPECT_EQ (d.paragraphs[0], "Orbelune\nVisual subtractive synth lab.");
    EXPECT_EQ (d.paragraphs[1], "A free, educational synth from Velko Labs. Built so beginners can\n"
                                "see what they are doing, hear it immediately, and learn each\n"
                                "control through the visual lab.");

    // The thanks: two lines, crediting the one person who built it and inviting a coffee.
    EXPECT_EQ (juce::StringArray::fromLines (d.paragraphs[2]).size(), 2);
    EXPECT_TRUE (d.paragraphs[2].startsWith ("Thank you"));
    EXPECT_TRUE (d.paragraphs[2].contains ("built by one developer at Velko Labs"));
    EXPECT_TRUE (d.paragraphs[2].contains ("coffee to keep the lab going"));

    // The contact line joins the site and a mail address with a spaced bar.
    EXPECT_EQ (d.paragraphs[3], site + "  |  hello@velkolabs.example");
    // message() joins the paragraphs with a blank line between them, as the start of the joined
    // text shows.
    EXPECT_TRUE (d.message().startsWith ("Orbelune\nVisual subtractive synth lab.\n\nA free,"));

    // Close answers 0 and takes Return. The other two buttons carry no key, yet Escape still
    // answers 0 in the real-dialog test.
    expectButtons (d, { { "Close", 0, juce::KeyPress::returnKey },
                        { "Buy us a coffee", 1, 0 },
                        { "Visit site", 2, 0 } });
}

TEST (HeaderActionDialogs, QuickTour)
{
    const auto d = EditorDialogs::quickTour();
    EXPECT_EQ (d.title, tourTitle);

    // Long steps go on to a second written line indented by three spaces. The layout test counts
    // each written line separately.
    const juce::StringArray expected {
        "1. Pick a preset (top centre arrows).",
        "2. Look at the BUILD tab in the visual lab. That is the exact\n   wave shape your two oscillators are producing right now.",
        "3. Turn the FILTER CUTOFF knob slowly. Watch BUILD reshape.\n   You are seeing subtractive synthesis happen in real time.",
        "4. Switch the lab to OUTPUT to see what comes out the other end,\n   or SPECTRUM to see the frequency content.",
        "5. The HINT button (top right) keeps a per-control explanation\n   panel open. Hover any knob to learn what it does.",
        "6. SYNC locks the LFO to your DAW tempo. INIT resets to a clean\n   patch. PANIC stops all stuck notes.",
        "That is the whole synth. Now go play."
    };
    EXPECT_EQ (d.paragraphs, expected);
    expectButtons (d, { { "Got it", 0, juce::KeyPress::returnKey },
                        { "Open full manual", 1, 0 } });
}

TEST (HeaderActionDialogs, DonationPrompt)
{
    const auto d = EditorDialogs::donationPrompt();
    EXPECT_EQ (d.title, promptTitle);
    // Three paragraphs joined by blank lines, the middle one holding a line break of its own.
    EXPECT_EQ (d.message(), "Orbelune is free, and it stays free.\n\n"
                            "If it has helped you learn or make something,\na coffee keeps the lab humming.\n\n"
                            "No pressure. The plugin keeps working either way.");
    // Here Escape means Maybe later (0) and Return means the donation (1), unlike the other two
    // dialogs, whose Return answers 0.
    expectButtons (d, { { "Maybe later", 0, juce::KeyPress::escapeKey },
                        { "Buy us a coffee", 1, juce::KeyPress::returnKey } });
}

TEST (HeaderActionDialogs, WindowCarriesTheDescription)
{
    if (! prepareWindowSystem())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    for (const auto& d : { EditorDialogs::aboutBox(), EditorDialogs::quickTour(), EditorDialogs::donationPrompt() })
    {
        SCOPED_TRACE (d.title);
        // createWindow builds the window without showing it. This test checks only what the window
        // holds.
        const auto window = EditorDialogs::createWindow (d);
        EXPECT_EQ (window->getName(), d.title);
        // Each description becomes an alert window with no icon, named by its title.
        EXPECT_EQ (window->getAlertType(), juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (window->getText().getText(), d.message());
        // The text component is a direct child of the window.
        EXPECT_EQ (window->getText().getParentComponent(), window.get());
        ASSERT_EQ (window->getNumButtons(), (int) d.buttons.size());

        for (int i = 0; i < window->getNumButtons(); ++i)
        {
            auto* button = window->getButton (i);
            EXPECT_EQ (button->getButtonText(), d.buttons[(size_t) i].text);
            // Each button's command ID is the value the dialog reports when that button is
            // clicked.
            EXPECT_EQ (button->getCommandID(), d.buttons[(size_t) i].value);
            // Only buttons with a valid key must be registered for it; buttons without one are not
            // checked.
            if (d.buttons[(size_t) i].key.isValid())
            {
                EXPECT_TRUE (button->isRegisteredForShortcut (d.buttons[(size_t) i].key));
            }
        }
    }
}

//==============================================================================
namespace
{
    // Written by the dialog's callback. -1 means no answer yet, since every expected answer is 0
    // or more.
    int dialogResult = -1;
    // A plain function, so it can be passed where a callback without captures is needed.
    void recordDialogResult (int result) { dialogResult = result; }

    struct DialogAnswer
    {
        // Pointer to a description builder, so one table covers all three dialogs.
        DialogDescription (*describe)();
        const char* buttonText;   // clicked when not null
        int keyCode;              // pressed otherwise
        int expected;
    };
}

TEST (HeaderActionDialogs, RealDialogsAnswerByButtonAndKey)
{
    if (! prepareWindowSystem())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    // Escape on the about box answers 0 even though its Close button takes Return. On the prompt,
    // Escape and Return pick its two buttons.
    const DialogAnswer answers[] {
        { EditorDialogs::aboutBox,       nullptr,           juce::KeyPress::returnKey, 0 },
        { EditorDialogs::aboutBox,       nullptr,           juce::KeyPress::escapeKey, 0 },
        { EditorDialogs::aboutBox,       "Buy us a coffee", 0,                         1 },
        { EditorDialogs::aboutBox,       "Visit site",      0,                         2 },
        { EditorDialogs::quickTour,      nullptr,           juce::KeyPress::returnKey, 0 },
        { EditorDialogs::quickTour,      "Open full manual", 0,                        1 },
        { EditorDialogs::donationPrompt, nullptr,           juce::KeyPress::escapeKey, 0 },
        { EditorDialogs::donationPrompt, nullptr,           juce::KeyPress::returnKey, 1 },
        { EditorDialogs::donationPrompt, "Maybe later",     0,                         0 },
    };

    // A window standing in for the editor: the dialogs open inside it.
    juce::Component parent;
    // Large enough to hold each dialog. Putting it on the desktop gives the dialogs inside it a
    // peer to receive key presses.
    parent.setSize (1500, 960);
    parent.addToDesktop (0);
    parent.setVisible (true);
    // One owner serves every case, and after each answer it must hold no dialog, so closed windows
    // do not pile up in it.
    EditorDialogs::DialogOwner owner;

    for (const auto& a : answers)
    {
        const auto description = a.describe();
        SCOPED_TRACE (description.title + " " + (a.buttonText != nullptr ? juce::String (a.buttonText)
                                                                              : juce::KeyPress (a.keyCode).getTextDescription()));
        // Reset before each case, so an answer left over from the previous case cannot pass for
        // this one.
        dialogResult = -1;
        // The SafePointer turns null once the window is deleted, which the wait below depends on.
        juce::Component::SafePointer<juce::AlertWindow> window (owner.show (parent, description, recordDialogResult));
        ASSERT_NE (window.getComponent(), nullptr);
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_TRUE (window->isShowing());

        answer (*window, a.buttonText, a.keyCode);

        // Waits for both the answer and the deletion. The result arrives through the callback, not
        // through show.
        EXPECT_TRUE (pumpUntil ([&] { return dialogResult != -1 && window == nullptr; }));
        EXPECT_EQ (dialogResult, a.expected);
        // The owner drops its record of the dialog once that dialog has been answered.
        EXPECT_TRUE (owner.openDialogs().empty());
    }
}

//==============================================================================
namespace
{
    class HeaderActionEditor : public ::testing::Test
    {
    protected:
        // Every fixture test needs windows, so all of them skip together when there is no display.
        void SetUp() override
        {
            if (! prepareWindowSystem())
                GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";
        }

        void TearDown() override
        {
            // The editor goes first so that its dialogs and menus go with it. Leftover menus are
            // then dismissed and the loop pumped until no modal component remains, so the next
            // test is not blocked.
            editor.reset();
            juce::PopupMenu::dismissAllActiveMenus();
            pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 1000);
        }

        /** A new plug-in instance; the editor of the old one goes first, as a host closes it. */
        void newInstance()
        {
            // The editor is reset before the processor it refers to is replaced.
            editor.reset();
            processor = std::make_unique<MoraventAudioProcessor>();
        }

        // Plain values, not normalised ones: 0 or 1 for the switches and the theme, a percent for
        // ui.size.
        float parameter (const char* id)                { return Parameters::getParameterPlainValue (processor->apvts, id); }
        void setParameter (const char* id, float plain) { Parameters::setParameterPlainValue (processor->apvts, id, plain); }

        /** Builds an editor and puts it on screen, as a host's window does. */
        void showEditor()
        {
            editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
            editor->addToDesktop (0);
            // Only an editor that is on the desktop and visible counts a launch on its ticks.
            editor->setVisible (true);
        }

        /** The titles of the dialogs open over the editor. */
        juce::StringArray dialogTitles() const
        {
            juce::StringArray titles;
            // With no editor there are no dialogs to list.
            if (editor != nullptr)
                for (auto* dialog : Access::openDialogs (*editor))
                    titles.add (dialog->getName());
            return titles;
        }

        /** Answers every open dialog with 0 and waits until JUCE has deleted it; returns their titles. */
        juce::StringArray closeDialogs()
        {
            // Titles are read before closing, because the dialogs may already be deleted
            // afterwards.
            const auto titles = dialogTitles();
            if (editor != nullptr)
            {
                for (auto* dialog : Access::openDialogs (*editor))
                    dialog->exitModalState (0);
                // Leaving the modal state does not delete a dialog at once, so the loop is pumped
                // until the editor lists no dialog.
                pumpUntil ([this] { return Access::openDialogs (*editor).empty(); });
            }
            return titles;
        }

        /** Opens an editor on screen and returns the dialogs its first tick there showed. */
        juce::StringArray openEditor()
        {
            showEditor();
            // One tick on screen is enough for the first-launch dialog to appear, so no wait on
            // the editor's timer is needed.
            Access::tick (*editor);
            return closeDialogs();
        }

        /** Opens an editor on screen whose first-launch prompts are used up, so no dialog shows. */
        void openQuietEditor()
        {
            // With the tour seen and a count of 10, the opening makes the count 11, which is past
            // the fifth launch, so neither the tour nor the prompt shows.
            processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
            processor->apvts.state.setProperty ("orbeluneLaunchCount", 10, nullptr);
            EXPECT_TRUE (openEditor().isEmpty());
        }

        /** Starts two notes on the prepared processor, as a host's audio thread does. */
        void startNotes()
        {
            // Prepared at 48 kHz with 512-sample blocks. One block with two note-ons at sample 0
            // should leave two voices sounding.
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
            // Counts the voices the synthesiser reports as active, whichever note they play.
            for (int i = 0; i < processor->synthesiser.getNumVoices(); ++i)
                count += processor->synthesiser.getVoice (i)->isVoiceActive() ? 1 : 0;
            return count;
        }

        // Each test starts with a processor of its own, and newInstance replaces it.
        std::unique_ptr<MoraventAudioProcessor> processor = std::make_unique<MoraventAudioProcessor>();
        std::unique_ptr<MoraventAudioProcessorEditor> editor;
        // Every fixture test records page openings instead of opening a browser.
        UrlRecorder urls;
    };
}

//==============================================================================
namespace
{
    enum class Kind { item, submenu, separator, header };

    // ticked and enabled default to false and true, so most rows need only a kind, an id and text.
    struct MenuRow
    {
        Kind kind;
        int id;
        juce::String text;
        bool ticked = false;
        bool enabled = true;
    };

    // Walks the menu's items in order against the rows and recurses into each submenu through its
    // row's text. Items left over after the last row fail the check.
    void expectMenu (const juce::PopupMenu& menu, const std::vector<MenuRow>& rows, std::map<juce::String, std::vector<MenuRow>> submenus = {})
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.text);
            ASSERT_TRUE (it.next());
            const auto& item = it.getItem();
            // An item's kind is checked through its own flags before anything else about it.
            EXPECT_EQ (item.isSeparator, row.kind == Kind::separator);
            EXPECT_EQ (item.isSectionHeader, row.kind == Kind::header);
            EXPECT_EQ (item.subMenu != nullptr, row.kind == Kind::submenu);
            // Separators have no text or id worth comparing.
            if (row.kind == Kind::separator)
                continue;

            EXPECT_EQ (item.text, row.text);
            EXPECT_EQ (item.itemID, row.id);
            EXPECT_EQ (item.isTicked, row.ticked);
            EXPECT_EQ (item.isEnabled, row.enabled);

            if (row.kind == Kind::submenu && item.subMenu != nullptr)
                expectMenu (*item.subMenu, submenus.at (row.text));
        }
        EXPECT_FALSE (it.next()) << "the menu holds more items than expected";
    }
}

TEST_F (HeaderActionEditor, SettingsMenuFollowsTheParameters)
{
    openQuietEditor();

    struct Case
    {
        float hints, sync, theme, size;
        bool factoryPreset;
    };

    // The settings differ across the three cases. 90 % matches no size item, so the last case
    // leaves every size row unticked.
    for (const auto& c : { Case { 1, 0, 1, 110, false }, Case { 0, 1, 0, 100, true }, Case { 1, 1, 0, 90, true } })
    {
        SCOPED_TRACE ("size " + juce::String (c.size));
        setParameter ("ui.hints", c.hints);
        setParameter ("lfo.sync", c.sync);
        setParameter ("ui.theme", c.theme);
        setParameter ("ui.size", c.size);
        auto current = processor->presetManager.getCurrentPreset();
        current.isFactoryPreset = c.factoryPreset;
        // The delete item is enabled only for a user preset, so the factory flag is set on the
        // current preset for each case.
        processor->presetManager.setCurrentPreset (current);

        const auto sizeRow = [&c] (int percent)
        {
            // Size items have id 200 plus the percent and are ticked when the rounded ui.size
            // equals that percent: 110 ticks the row with id 310, and 90 ticks none.
            return MenuRow { Kind::item, 200 + percent, juce::String (percent) + " %", juce::roundToInt (c.size) == percent };
        };

        expectMenu (Access::createSettingsMenu (*editor),
                    { { Kind::item, 1, "Hints", c.hints > 0.5f },
                      { Kind::item, 2, "LFO tempo sync", c.sync > 0.5f },
                      { Kind::submenu, 0, "Theme" },
                      { Kind::submenu, 0, "UI Size" },
                      { Kind::separator, 0, "" },
                      { Kind::item, 3, "Save current as user preset" },
                      { Kind::item, 4, "Delete current user preset", false, ! c.factoryPreset },
                      { Kind::separator, 0, "" },
                      { Kind::header, 0, "Help" },
                      { Kind::item, 60, "Quick tour" },
                      { Kind::item, 50, "Open manual (browser)" },
                      { Kind::separator, 0, "" },
                      { Kind::header, 0, "Support" },
                      { Kind::item, 51, "Buy us a coffee or beer" },
                      { Kind::item, 52, "About Orbelune" } },
                    { { "Theme", { { Kind::item, 100, "Plasma Dark", c.theme < 0.5f },
                                   { Kind::item, 101, "Studio Light", c.theme > 0.5f } } },
                      { "UI Size", { sizeRow (85), sizeRow (95), sizeRow (100), sizeRow (110), sizeRow (125) } } });
    }
}

//==============================================================================
namespace
{
    struct ResultCase
    {
        int id;
        // Pairs applied after the neutral values, putting the case's starting point in place.
        std::vector<std::pair<const char*, float>> before {};   // parameters set first
        std::vector<std::pair<const char*, float>> after {};    // parameters expected afterwards
        const char* url = nullptr;                           // page expected to open
        const char* dialog = nullptr;                        // dialog expected to show
    };

    // Every parameter a result may change. All of them are checked after each id, so an id must
    // leave the others alone.
    const char* const resultParameters[] { "ui.hints", "lfo.sync", "ui.theme", "ui.size" };
}

TEST_F (HeaderActionEditor, SettingsMenuResultForEveryId)
{
    openQuietEditor();

    // Each case starts from these values, so one case's result cannot carry into the next.
    const std::vector<std::pair<const char*, float>> neutral { { "ui.hints", 1 }, { "lfo.sync", 0 }, { "ui.theme", 0 }, { "ui.size", 100 } };
    // Ids toggle a switch, pick a theme, set a size, open a page or show a dialog. Id 100 on the
    // dark theme keeps it dark, 300 brings 125 back to 100, and the ids at the end match no item
    // and must change nothing.
    const ResultCase cases[] {
        { 1,   { { "ui.hints", 1 } }, { { "ui.hints", 0 } } },
        { 1,   { { "ui.hints", 0 } }, { { "ui.hints", 1 } } },
        { 2,   { { "lfo.sync", 0 } }, { { "lfo.sync", 1 } } },
        { 2,   { { "lfo.sync", 1 } }, { { "lfo.sync", 0 } } },
        { 100, { { "ui.theme", 1 } }, { { "ui.theme", 0 } } },
        { 100, { { "ui.theme", 0 } }, { { "ui.theme", 0 } } },
        { 101, { { "ui.theme", 0 } }, { { "ui.theme", 1 } } },
        { 285, {}, { { "ui.size", 85 } } },
        { 295, {}, { { "ui.size", 95 } } },
        { 300, { { "ui.size", 125 } }, { { "ui.size", 100 } } },
        { 310, {}, { { "ui.size", 110 } } },
        { 325, {}, { { "ui.size", 125 } } },
        { 50,  {}, {}, "https://velkolabs.example/manual/orbelune" },
        { 51,  {}, {}, "https://velkolabs.example/donate?from=orbelune" },
        { 52,  {}, {}, nullptr, "About Orbelune" },
        { 60,  {}, {}, nullptr, "Orbelune, the 90-second tour" },
        { 0 }, { -1 }, { 5 }, { 102 }, { 200 }, { 284 }, { 326 }, { 999 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("id " + juce::String (c.id));
        for (const auto& [id, value] : neutral)
            setParameter (id, value);
        for (const auto& [id, value] : c.before)
            setParameter (id, value);

        std::map<juce::String, float> expected;
        // Expected values start as the current ones, and only the case's after pairs override
        // them.
        for (const auto* id : resultParameters)
            expected[id] = parameter (id);
        for (const auto& [id, value] : c.after)
            expected[id] = value;

        // A stale theme flag shows whether the refresh that follows every result ran.
        activeLightTheme = parameter ("ui.theme") < 0.5f;
        // Cleared so that only pages opened by this id are compared.
        urls.opened.clear();

        Access::handleSettingsMenuResult (*editor, c.id);

        for (const auto* id : resultParameters)
            EXPECT_EQ (parameter (id), expected[id]) << id;
        // The flag was set opposite to the parameter, so it matches only if this id's handling
        // refreshed the theme. That holds even for ids that do nothing else.
        EXPECT_EQ (activeLightTheme, parameter ("ui.theme") > 0.5f) << "the theme was not refreshed";
        EXPECT_EQ (urls.opened, c.url != nullptr ? juce::StringArray { c.url } : juce::StringArray());
        // closeDialogs both lists and closes whatever this id showed, leaving no dialog for the
        // next case.
        EXPECT_EQ (closeDialogs(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());
    }
}

TEST_F (HeaderActionEditor, SettingsMenuSavesAndDeletesUserPresets)
{
    openQuietEditor();
    auto& presets = processor->presetManager;
    // The count is taken first, so the checks hold whatever user preset files already exist.
    const auto before = presets.getUserPresetFiles().size();

    // Id 3 saves one new user preset and makes it current. Id 4 then deletes that current preset,
    // and a factory preset becomes current.
    Access::handleSettingsMenuResult (*editor, 3);
    EXPECT_EQ (presets.getUserPresetFiles().size(), before + 1);
    EXPECT_FALSE (presets.getCurrentPreset().isFactoryPreset);

    Access::handleSettingsMenuResult (*editor, 4);
    EXPECT_EQ (presets.getUserPresetFiles().size(), before);
    EXPECT_TRUE (presets.getCurrentPreset().isFactoryPreset);
}

//==============================================================================
namespace
{
    struct DialogShown
    {
        const char* title;
        void (*show) (MoraventAudioProcessorEditor&);
    };

    // Each dialog paired with the editor function that shows it, so tests can loop over all three.
    const DialogShown everyDialog[] {
        { tourTitle, Access::showQuickTour },
        { aboutTitle, Access::showAboutDialog },
        { promptTitle, Access::showDonationPrompt },
    };
}

TEST_F (HeaderActionEditor, DialogsOpenCentredOverTheEditorInItsThemeWithEveryLineWhole)
{
    // The dialog's card where no text is: left of the text column, below the top glow.
    const auto cardColour = [] (const juce::Image& image, juce::Component& dialog)
    {
        // 20 points in from the dialog's left edge at its vertical centre, where the card shows
        // without text.
        return image.getPixelAt (dialog.getX() + 20, dialog.getBounds().getCentreY());
    };

    // The smallest and the largest window; the dark and the light theme.
    for (const auto& [percent, light] : { std::pair { 85, false }, std::pair { 125, true } })
    {
        for (const auto& d : everyDialog)
        {
            SCOPED_TRACE (juce::String (d.title) + " at " + juce::String (percent) + " %");
            newInstance();
            setParameter ("ui.size", (float) percent);
            setParameter ("ui.theme", light ? 1.0f : 0.0f);
            openQuietEditor();   // its first tick applies the size
            // The editor is 15 points wide per percent: 1275 at 85 % and 1875 at 125 %.
            ASSERT_EQ (editor->getWidth(), juce::roundToInt (15.0f * (float) percent));

            d.show (*editor);
            const auto dialogs = Access::openDialogs (*editor);
            ASSERT_EQ (dialogs.size(), 1u);
            auto& dialog = *dialogs.front();

            // Over the editor's own window, centred on it: never a window of its own, behind the host's.
            EXPECT_EQ (dialog.getName(), d.title);
            EXPECT_EQ (dialog.getParentComponent(), editor.get());
            EXPECT_FALSE (dialog.isOnDesktop());
            EXPECT_TRUE (dialog.isShowing());
            EXPECT_TRUE (dialog.isCurrentlyModal());
            // The whole dialog must fit inside the editor, with its centre within one point of the
            // editor's centre.
            EXPECT_TRUE (editor->getLocalBounds().contains (dialog.getBounds()));
            EXPECT_LE (dialog.getBounds().getCentre().getDistanceFrom (editor->getLocalBounds().getCentre()), 1.0f);

            // One line of layout for every written line: no word wraps onto a line of its own, and
            // the dialog holds the text whole.
            const auto& text = dialog.getText();
            // Counts layout lines against written lines, so a word wrapping onto a line of its own
            // would add a layout line and fail.
            EXPECT_EQ (text.getLayout().getNumLines(), juce::StringArray::fromLines (text.getText()).size());
            EXPECT_LE (text.getLayout().getWidth(), (float) text.getWidth());
            // The text's bounds must fit inside the dialog with an 8-point margin on each side.
            EXPECT_TRUE (dialog.getLocalBounds().reduced (8, 0).contains (text.getBounds())) << text.getBounds().toString();

            const auto image = ComponentImage::render (*editor, light ? ComponentImage::Theme::light : ComponentImage::Theme::dark);
            // The card colour depends on the theme. On a mismatch, the message prints the pixel
            // actually found.
            EXPECT_TRUE (ComponentImage::pixelNear (image, dialog.getX() + 20, dialog.getBounds().getCentreY(),
                                                    juce::Colour (light ? 0xfff7f9fc : 0xff0e1629)))
                << cardColour (image, dialog).toDisplayString (true);
            const auto textArea = text.getBounds() + dialog.getPosition();
            // At least 20 pixels per line must differ from the card, so text that is laid out but
            // never painted fails.
            EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, textArea, cardColour (image, dialog)),
                       text.getLayout().getNumLines() * 20) << "the text is not drawn";

            // The host changes the window's size under the open dialog: it stays centred on it.
            setParameter ("ui.size", 110.0f);
            Access::tick (*editor);
            // 110 % gives 15 × 110 = 1650 points.
            ASSERT_EQ (editor->getWidth(), 1650);
            EXPECT_LE (dialog.getBounds().getCentre().getDistanceFrom (editor->getLocalBounds().getCentre()), 1.0f);

            // The dialog is still open after the resize, and closing it ends the case with none
            // left.
            EXPECT_EQ (closeDialogs(), juce::StringArray { d.title });
        }
    }
}

TEST_F (HeaderActionEditor, MenusDrawInTheEditorsTheme)
{
    struct Opener
    {
        const char* name;
        void (*open) (MoraventAudioProcessorEditor&);
    };

    // The settings menu opens from its button's click handler, and the preset menu from a
    // mouse-down at the centre of the browser.
    const Opener openers[] {
        { "settings menu", [] (MoraventAudioProcessorEditor& e) { Access::settingsButton (e).onClick(); } },
        { "preset menu", [] (MoraventAudioProcessorEditor& e)
          {
              auto& browser = Access::presetBrowser (e);
              clickAt (browser, browser.getLocalBounds().getCentre());
          } },
    };

    for (const bool light : { false, true })
    {
        for (const auto& opener : openers)
        {
            SCOPED_TRACE (juce::String (opener.name) + (light ? " light" : " dark"));
            newInstance();
            setParameter ("ui.theme", light ? 1.0f : 0.0f);
            openQuietEditor();

            // Looked at before the message loop runs again: on a display without a window manager
            // nothing holds the focus, and the menu's own timer would close it.
            opener.open (*editor);
            const auto menus = openMenuWindows();
            // Exactly one menu window is open, so the checks below are about that menu.
            ASSERT_EQ (menus.size(), 1);
            // The menu draws with the editor's own look-and-feel object, not a copy or the default
            // one.
            EXPECT_EQ (&menus[0]->getLookAndFeel(), &editor->getLookAndFeel());

            const auto image = menus[0]->createComponentSnapshot (menus[0]->getLocalBounds());
            // A pixel near the menu's bottom-right corner shows its background, which must be the
            // theme's card colour.
            EXPECT_TRUE (ComponentImage::pixelNear (image, image.getWidth() - 6, image.getHeight() - 4,
                                                    juce::Colour (light ? 0xfff7f9fc : 0xff0e1629)));

            juce::PopupMenu::dismissAllActiveMenus();
            // Dismissing must actually remove the window before the next case opens another one.
            EXPECT_TRUE (pumpUntil ([] { return openMenuWindows().isEmpty(); }, 1000));
        }
    }
}

TEST_F (HeaderActionEditor, ClosingTheEditorTakesItsDialogWithIt)
{
    for (const auto& d : everyDialog)
    {
        SCOPED_TRACE (d.title);
        newInstance();
        openQuietEditor();
        // Top-level windows are counted first, so the check afterwards shows the dialog left no
        // window of its own behind.
        const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();

        d.show (*editor);
        ASSERT_EQ (Access::openDialogs (*editor).size(), 1u);
        // The SafePointer shows whether the dialog is deleted along with the editor.
        juce::Component::SafePointer<juce::Component> dialog (Access::openDialogs (*editor).front());
        urls.opened.clear();

        // The dialog is expected to be gone as soon as the reset returns, with no pumping in
        // between.
        editor.reset();
        EXPECT_EQ (dialog.getComponent(), nullptr) << "left behind when the editor went";
        EXPECT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 1000));
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
        // Any page opened here would mean the dialog was answered with something other than 0 as
        // it closed.
        EXPECT_TRUE (urls.opened.isEmpty()) << "closed with an answer other than 0";

        // The next window of the plug-in is not blocked by anything the old one left.
        openQuietEditor();
        // The new editor's buttons must not be blocked by a modal component left over from the old
        // editor.
        EXPECT_FALSE (Access::settingsButton (*editor).isCurrentlyBlockedByAnotherModalComponent());
    }
}

TEST_F (HeaderActionEditor, DialogAnswersOpenTheirPages)
{
    struct Case
    {
        int menuId;            // 0: the donation prompt of a fifth opening
        const char* title;
        const char* button;    // clicked when not null
        int keyCode;           // pressed otherwise
        const char* url;
    };

    // Rows with id 0 reach the prompt by starting at count 4, so the opening's tick makes it 5.
    // The other rows start at 10 and open their dialog from the menu.
    const Case cases[] {
        { 52, aboutTitle, "Close", 0, nullptr },
        { 52, aboutTitle, "Buy us a coffee", 0, "https://velkolabs.example/donate?from=orbelune" },
        { 52, aboutTitle, "Visit site", 0, "https://velkolabs.example" },
        { 52, aboutTitle, nullptr, juce::KeyPress::returnKey, nullptr },
        { 60, tourTitle, "Got it", 0, nullptr },
        { 60, tourTitle, "Open full manual", 0, "https://velkolabs.example/manual/orbelune" },
        { 60, tourTitle, nullptr, juce::KeyPress::returnKey, nullptr },
        { 0, promptTitle, "Maybe later", 0, nullptr },
        { 0, promptTitle, "Buy us a coffee", 0, "https://velkolabs.example/donate?from=orbelune-firstrun" },
        { 0, promptTitle, nullptr, juce::KeyPress::returnKey, "https://velkolabs.example/donate?from=orbelune-firstrun" },
        { 0, promptTitle, nullptr, juce::KeyPress::escapeKey, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + " " + (c.button != nullptr ? juce::String (c.button) : juce::KeyPress (c.keyCode).getTextDescription()));
        newInstance();
        processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
        processor->apvts.state.setProperty ("orbeluneLaunchCount", c.menuId == 0 ? 4 : 10, nullptr);
        showEditor();
        // The first tick counts the launch, and at count 4 it also shows the prompt.
        Access::tick (*editor);

        if (c.menuId != 0)
            Access::handleSettingsMenuResult (*editor, c.menuId);

        // Exactly the expected dialog is open, whichever route opened it.
        ASSERT_EQ (dialogTitles(), juce::StringArray { c.title });
        juce::Component::SafePointer<juce::AlertWindow> dialog (Access::openDialogs (*editor).front());

        urls.opened.clear();
        answer (*dialog, c.button, c.keyCode);
        // Waits until the answered dialog is deleted, so any page its answer opens has been
        // recorded.
        ASSERT_TRUE (pumpUntil ([&] { return dialog == nullptr; }));
        // The prompt's donation page carries its own from tag, unlike the about box's.
        EXPECT_EQ (urls.opened, c.url != nullptr ? juce::StringArray { c.url } : juce::StringArray());
    }
}

//==============================================================================
TEST_F (HeaderActionEditor, ThemeButtonAlwaysFlipsTheTheme)
{
    openQuietEditor();
    auto* theme = processor->apvts.getParameter ("ui.theme");

    // 0.7 and 0.3 lie between the two themes. The button flips whichever side the value reads as,
    // from 0.7 to 0 and from 0.3 to 1.
    for (const auto& [normalised, expected] : { std::pair { 0.7f, 0.0f }, std::pair { 0.3f, 1.0f } })
    {
        theme->setValueNotifyingHost (normalised);
        Access::themeButton (*editor).onClick();
        EXPECT_EQ (parameter ("ui.theme"), expected) << normalised;
        // The theme flag follows at once, with no tick needed.
        EXPECT_EQ (activeLightTheme, expected > 0.5f);
        // The caption names the theme a click would switch to.
        EXPECT_EQ (Access::themeButton (*editor).getButtonText(), expected > 0.5f ? "Dark" : "Light");
    }
}

TEST_F (HeaderActionEditor, InitStopsTheSoundAndLoadsTheInitPatchThroughTheProcessor)
{
    openQuietEditor();
    setParameter ("ui.hints", 1);
    // Read before any preset is loaded, so it is the Init Patch's cutoff.
    const auto initCutoff = parameter ("filter.cutoff");   // a new instance starts on the Init Patch
    // Factory preset 3 is loaded and the cutoff halved, so the Init Patch has to change both back.
    processor->loadFactoryPreset (3);
    setParameter ("filter.cutoff", initCutoff / 2.0f);
    startNotes();
    // Log lines are counted before the click, so only the lines the click adds are compared.
    const auto loadsLogged = countLogLines ("loadFactoryPreset index=0");
    const auto panicsLogged = countLogLines ("panic");

    Access::initButton (*editor).onClick();

    // The click stops both sounding voices before loading the patch.
    EXPECT_EQ (soundingVoices(), 0);
    EXPECT_EQ (countLogLines ("loadFactoryPreset index=0"), loadsLogged + 1);
    EXPECT_EQ (countLogLines ("panic"), panicsLogged + 1);
    // Index 0 is the Init Patch, as the name check below confirms.
    EXPECT_EQ (processor->presetManager.getCurrentPreset().currentFactoryIndex, 0);
    EXPECT_EQ (processor->presetManager.getCurrentPreset().currentPresetName, "Init Patch");
    EXPECT_EQ (parameter ("filter.cutoff"), initCutoff) << "the Init Patch's values were not applied";
    // The hint panel explains the action just taken, since hints are switched on above.
    EXPECT_EQ (Access::hintPanel (*editor).title, "Init Patch");
    EXPECT_EQ (Access::hintPanel (*editor).body, "Back to one clear oscillator. Use this whenever you want to rebuild a sound from the beginning.");
}

TEST_F (HeaderActionEditor, PanicStopsTheSoundAndShowsClearedFor750Milliseconds)
{
    HeldDelayedCalls later;
    openQuietEditor();
    setParameter ("ui.hints", 1);
    startNotes();
    const auto panicsLogged = countLogLines ("panic");
    auto& panic = Access::panicButton (*editor);

    panic.onClick();
    // The voices stop at once, within the click, not on a later tick.
    EXPECT_EQ (soundingVoices(), 0);
    EXPECT_EQ (countLogLines ("panic"), panicsLogged + 1);
    EXPECT_EQ (panic.getButtonText(), "Cleared");
    EXPECT_EQ (Access::hintPanel (*editor).title, "Panic");
    EXPECT_EQ (Access::hintPanel (*editor).body, "All voices stopped, sustain cleared, pitch bend centered, and performance controls reset.");

    // Exactly one restore is scheduled, and it is held here instead of running.
    auto& calls = HeldDelayedCalls::calls();
    ASSERT_EQ (calls.size(), 1u);
    // The caption stays for 750 ms before it is restored.
    EXPECT_EQ (calls[0].milliseconds, 750);

    // The editor's own ticks do not bring the caption back early.
    Access::tick (*editor);
    // With the restore held, the caption stays no matter how often the editor ticks.
    EXPECT_EQ (panic.getButtonText(), "Cleared");

    // A second click schedules its own restore; the first one, due first, brings "Panic" back and
    // the second then finds it there.
    panic.onClick();
    // The second click adds a restore of its own instead of replacing the first.
    ASSERT_EQ (calls.size(), 2u);
    EXPECT_EQ (calls[1].milliseconds, 750);
    EXPECT_EQ (panic.getButtonText(), "Cleared");

    // Running the first restore brings Panic back even though the second click came later. The
    // second restore then leaves it as it is.
    calls[0].call();
    EXPECT_EQ (panic.getButtonText(), "Panic");
    calls[1].call();
    EXPECT_EQ (panic.getButtonText(), "Panic");
}

TEST_F (HeaderActionEditor, PanicRestoreOutlivesItsButton)
{
    {
        HeldDelayedCalls later;
        openQuietEditor();
        Access::panicButton (*editor).onClick();
        ASSERT_EQ (HeldDelayedCalls::calls().size(), 1u);
        // A copy of the held call, kept past the editor's deletion.
        const auto restore = HeldDelayedCalls::calls()[0].call;

        editor.reset();   // closed within the 750 ms: the restore finds its button gone
        // Runs after the editor and its button are gone, and must not reach the deleted button.
        restore();

        // A new editor's button, perhaps in the freed memory, is not touched by the old restore.
        openQuietEditor();
        auto& panic = Access::panicButton (*editor);
        // The caption is set by hand so that any change made by the old restore would show.
        panic.setButtonText ("Cleared");
        restore();
        // The old restore leaves the new editor's button alone.
        EXPECT_EQ (panic.getButtonText(), "Cleared");
    }

    // With JUCE's own timer the caption comes back by itself.
    Access::panicButton (*editor).onClick();
    // Outside the holder's scope the earlier scheduler is back, so the caption returns by itself
    // within 5 seconds.
    EXPECT_TRUE (pumpUntil ([this] { return Access::panicButton (*editor).getButtonText() == "Panic"; }, 5000));
}

//==============================================================================
namespace
{
    /** Properties as a restored state may hold them; an empty var leaves the property absent. */
    struct LaunchCase
    {
        const char* name;
        // A void value leaves the property unset. The others may be bool, int or text, as a
        // restored state may hold them.
        juce::var tourSeen, count, donateAsked;
        // The count the test expects after one tick on screen, read as an int.
        juce::var expectedCount;
        bool expectedTourSeen, expectedDonateAsked;
        // Title of the dialog the opening should show, or null when none should.
        const char* dialog;
    };
}

TEST_F (HeaderActionEditor, FirstLaunchTable)
{
    constexpr auto maxInt = std::numeric_limits<int>::max();
    const juce::var absent;
    // An absent count, or one that reads as no number, counts as 0 and becomes 1. The tour shows
    // only at count 1 when not yet seen, and the prompt only at count 5 when not yet asked. Text
    // like "1", "0" or "4" reads as its value, the count stops at the int limit, and text beyond
    // that limit reads as the limit.
    const LaunchCase cases[] {
        { "new instance",              absent, absent, absent, 1, true,  false, tourTitle },
        { "tour not seen, count 2",    false, 2, absent,  3, false, false, nullptr },
        { "tour seen, count 0",        true,  0, absent,  1, true,  false, nullptr },
        { "count 1",                   true,  1, absent,  2, true,  false, nullptr },
        { "count 3",                   true,  3, absent,  4, true,  false, nullptr },
        { "count 4",                   true,  4, absent,  5, true,  true,  promptTitle },
        { "count 4, tour not seen",    false, 4, absent,  5, false, true,  promptTitle },
        { "count 4, already asked",    true,  4, true,    5, true,  true,  nullptr },
        { "count 5",                   true,  5, absent,  6, true,  false, nullptr },
        { "as text: count 4",          "1",   "4", "0",   5, true,  true,  promptTitle },
        { "as text: count 0",          "false", "0", absent, 1, true, false, tourTitle },
        { "as text: not a number",     absent, "lots", absent, 1, true, false, tourTitle },
        { "count at the int limit",    true,  maxInt, absent, maxInt, true, false, nullptr },
        { "as text: int limit",        true,  "2147483647", absent, maxInt, true, false, nullptr },
        { "as text: beyond int",       true,  "99999999999", absent, maxInt, true, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        newInstance();
        auto& state = processor->apvts.state;
        if (! c.tourSeen.isVoid())    state.setProperty ("orbeluneTourSeen", c.tourSeen, nullptr);
        if (! c.count.isVoid())       state.setProperty ("orbeluneLaunchCount", c.count, nullptr);
        if (! c.donateAsked.isVoid()) state.setProperty ("orbeluneDonateAsked", c.donateAsked, nullptr);
        // A copy is kept, since the state itself changes later in the case.
        const auto before = state.createCopy();

        // Built and ticking, but not on screen: nothing is counted or shown.
        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
        // A tick while the editor is off screen must leave every property as it was.
        Access::tick (*editor);
        EXPECT_TRUE (state.isEquivalentTo (before));
        EXPECT_TRUE (dialogTitles().isEmpty());

        // Its first tick on screen counts the launch and shows the prompt at once.
        editor->addToDesktop (0);
        editor->setVisible (true);
        Access::tick (*editor);
        // Read as int and bool, so a property that was never set compares as 0 or false.
        EXPECT_EQ ((int) state["orbeluneLaunchCount"], (int) c.expectedCount);
        EXPECT_EQ ((bool) state["orbeluneTourSeen"], c.expectedTourSeen);
        EXPECT_EQ ((bool) state["orbeluneDonateAsked"], c.expectedDonateAsked);
        EXPECT_EQ (dialogTitles(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());

        // Once per editor: later ticks count nothing more.
        const auto after = state.createCopy();
        // A second tick on screen must change nothing, so each editor counts one launch.
        Access::tick (*editor);
        EXPECT_TRUE (state.isEquivalentTo (after));
        EXPECT_EQ (closeDialogs(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());
        // The editor goes before the next case replaces the processor.
        editor.reset();
    }
}

TEST_F (HeaderActionEditor, SixOpeningsAcrossSavedStates)
{
    // Each opening in a fresh instance restored from the state the previous one saved, as a host does.
    const std::vector<juce::StringArray> expected { { tourTitle }, {}, {}, {}, { promptTitle }, {} };

    for (size_t opening = 0; opening < expected.size(); ++opening)
    {
        SCOPED_TRACE ("opening " + juce::String ((int) opening + 1));
        EXPECT_EQ (openEditor(), expected[opening]);
        editor.reset();

        juce::MemoryBlock saved;
        // The state is saved after the editor goes and loaded into a new processor, so the count
        // and flags must survive the save and the load.
        processor->getStateInformation (saved);
        processor = std::make_unique<MoraventAudioProcessor>();
        processor->setStateInformation (saved.getData(), (int) saved.getSize());

        const auto& state = processor->apvts.state;
        EXPECT_EQ ((int) state["orbeluneLaunchCount"], (int) opening + 1);
        EXPECT_TRUE ((bool) state["orbeluneTourSeen"]);
        // The donate flag is set from the fifth opening, index 4, onward and stays set.
        EXPECT_EQ ((bool) state["orbeluneDonateAsked"], opening >= 4);
    }
}

TEST_F (HeaderActionEditor, EditorsBuiltButNeverShownLeaveTheFirstLaunchToTheOneShown)
{
    // As hosts do: one view built to ask whether there is an editor, several built for one window
    // and dropped, each living through some ticks of its own timer.
    for (int i = 0; i < 4; ++i)
    {
        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
        // The first editor goes before its timer can tick. The other three live 200 ms each, so
        // their own ticks run off screen.
        pumpFor (i == 0 ? 0 : 200);
        editor.reset();
    }
    // No editor off screen touched the state, so the first launch is still to come.
    EXPECT_FALSE (processor->apvts.state.hasProperty ("orbeluneLaunchCount"));
    EXPECT_FALSE (processor->apvts.state.hasProperty ("orbeluneTourSeen"));

    // The editor shown is the first launch; its own timer gets there.
    showEditor();
    // There is no manual tick here: the editor's own timer must show the tour within 2 seconds.
    ASSERT_TRUE (pumpUntil ([this] { return ! dialogTitles().isEmpty(); }, 2000));
    EXPECT_EQ (closeDialogs(), juce::StringArray { tourTitle });
    EXPECT_EQ ((int) processor->apvts.state["orbeluneLaunchCount"], 1);
}

TEST_F (HeaderActionEditor, SettingsMenuShownThenDismissedOrOrphaned)
{
    openQuietEditor();

    // Dismissed: the result 0 still lays the editor out again (its timer alone would not).
    auto& init = Access::initButton (*editor);
    // The button's laid-out bounds are saved and then broken, so a new layout shows up as their
    // return.
    const auto laidOut = init.getBounds();
    init.setBounds (0, 0, 1, 1);
    Access::settingsButton (*editor).onClick();
    // dismissAllActiveMenus returns true once it dismisses a menu, so this pumps until the menu
    // has opened and then dismisses it, giving the result 0.
    ASSERT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 1000));
    // The bounds come back only through the layout that follows the dismissal.
    EXPECT_TRUE (pumpUntil ([&] { return init.getBounds() == laidOut; }, 1000));

    // Orphaned: the editor goes while its menu is open. The menu goes with it (it drew with the
    // editor's look and feel), and its late result does nothing.
    Access::settingsButton (*editor).onClick();
    // The menu must be open before the editor goes, or the orphan case would test nothing.
    ASSERT_EQ (openMenuWindows().size(), 1);
    // The parameter says dark while the flag says light, so a late handler's refresh would set the
    // flag to false.
    setParameter ("ui.theme", 0);
    activeLightTheme = true;
    editor.reset();
    EXPECT_TRUE (pumpUntil ([] { return openMenuWindows().isEmpty()
                                        && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 1000));
    // Extra pumping gives a late result time to arrive before the flag is checked.
    pumpFor (100);
    EXPECT_TRUE (activeLightTheme) << "the handler ran for a deleted editor";
}
