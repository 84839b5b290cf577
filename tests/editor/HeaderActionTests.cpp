#include "EditorTestAccess.h"
#include "WindowSystem.h"
#include "editor/EditorDialogs.h"
#include "editor/GlassPanel.h"
#include "editor/PluginEditor.h"
#include "editor/WebLinks.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <map>


namespace
{
    using WindowSystem::pumpFor;
    using WindowSystem::pumpUntil;

    /** Replaces the browser opener with one that records the addresses it is asked to open. */
    struct UrlRecorder
    {
        UrlRecorder()  { previous = WebLinks::setOpener ([this] (const juce::URL& url) { opened.add (url.toString (true)); }); }
        ~UrlRecorder() { WebLinks::setOpener (std::move (previous)); }

        juce::StringArray opened;
        WebLinks::Opener previous;
    };

    const juce::String site = "https://velkolabs.example";

    /** Windows need an X display (the test command runs under xvfb-run -a) and a non-fatal X error
        handler. */
    bool prepareWindowSystem()
    {
        return WindowSystem::installXErrorHandler();
    }
}

//==============================================================================
TEST (HeaderActionWebLinks, PagesAreBuiltFromTheOneSite)
{
    EXPECT_EQ (juce::String (WebLinks::siteUrl), site);
    EXPECT_EQ (WebLinks::siteDomain(), "velkolabs.example");
    EXPECT_EQ (juce::String (WebLinks::contactEmail), "hello@velkolabs.example");
    EXPECT_EQ (WebLinks::homePage().toString (true), site);
    EXPECT_EQ (WebLinks::manualPage().toString (true), site + "/manual/orbelune");
    EXPECT_EQ (WebLinks::donationPage ("orbelune").toString (true), site + "/donate?from=orbelune");
    EXPECT_EQ (WebLinks::donationPage ("orbelune-firstrun").toString (true), site + "/donate?from=orbelune-firstrun");
}

TEST (HeaderActionWebLinks, QueryValuesAreEscapedNotSpliced)
{
    const juce::String awkward = "a b&from=x#y/../z?";
    const juce::URL page (WebLinks::donationPage (awkward).toString (true));

    EXPECT_EQ (page.getDomain(), "velkolabs.example");
    EXPECT_EQ (page.getSubPath(), "donate");
    ASSERT_EQ (page.getParameterNames(), juce::StringArray { "from" });
    EXPECT_EQ (page.getParameterValues()[0], awkward);
}

TEST (HeaderActionWebLinks, OpenerIsInjectableAndRestorable)
{
    juce::StringArray outer;
    const auto original = WebLinks::setOpener ([&outer] (const juce::URL& url) { outer.add (url.toString (true)); });
    {
        UrlRecorder recorder;
        WebLinks::open (WebLinks::manualPage());
        EXPECT_EQ (recorder.opened, juce::StringArray { site + "/manual/orbelune" });
    }

    WebLinks::open (WebLinks::homePage());
    EXPECT_EQ (outer, juce::StringArray { site });
    WebLinks::setOpener (original);
}

//==============================================================================
namespace
{
    struct ExpectedButton
    {
        const char* text;
        int value;
        int keyCode;   // 0: no key
    };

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
    const auto d = EditorDialogs::aboutBox();
    EXPECT_EQ (d.title, "About Orbelune");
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

    EXPECT_EQ (d.paragraphs[3], site + "  |  hello@velkolabs.example");
    EXPECT_EQ (d.message(), d.paragraphs.joinIntoString ("\n\n"));
    EXPECT_TRUE (d.message().startsWith ("Orbelune\nVisual subtractive synth lab.\n\nA free,"));

    expectButtons (d, { { "Close", 0, juce::KeyPress::returnKey },
                        { "Buy us a coffee", 1, 0 },
                        { "Visit site", 2, 0 } });
}

TEST (HeaderActionDialogs, QuickTour)
{
    const auto d = EditorDialogs::quickTour();
    EXPECT_EQ (d.title, "Orbelune, the 90-second tour");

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
    EXPECT_EQ (d.title, "Enjoying Orbelune?");
    EXPECT_EQ (d.message(), "Orbelune is free, and it stays free.\n\n"
                            "If it has helped you learn or make something,\na coffee keeps the lab humming.\n\n"
                            "No pressure. The plugin keeps working either way.");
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
        const auto window = EditorDialogs::createWindow (d);
        EXPECT_EQ (window->getName(), d.title);
        EXPECT_EQ (window->getAlertType(), juce::MessageBoxIconType::NoIcon);
        ASSERT_EQ (window->getNumButtons(), (int) d.buttons.size());

        for (int i = 0; i < window->getNumButtons(); ++i)
        {
            auto* button = window->getButton (i);
            EXPECT_EQ (button->getButtonText(), d.buttons[(size_t) i].text);
            EXPECT_EQ (button->getCommandID(), d.buttons[(size_t) i].value);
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
    /** Clicks a dialog's button, or presses a key as the window's peer delivers it: to the focused
        component first, then up to the window. */
    void answer (juce::AlertWindow& dialog, const char* buttonText, int keyCode)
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

    int dialogResult = -1;
    void recordDialogResult (int result) { dialogResult = result; }

    struct DialogAnswer
    {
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

    for (const auto& a : answers)
    {
        const auto description = a.describe();
        SCOPED_TRACE (description.title + " " + (a.buttonText != nullptr ? juce::String (a.buttonText)
                                                                              : juce::KeyPress (a.keyCode).getTextDescription()));
        dialogResult = -1;
        juce::Component::SafePointer<juce::AlertWindow> window (EditorDialogs::show (description, recordDialogResult));
        ASSERT_NE (window.getComponent(), nullptr);
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_TRUE (window->isOnDesktop());

        answer (*window, a.buttonText, a.keyCode);

        EXPECT_TRUE (pumpUntil ([&] { return dialogResult != -1 && window == nullptr; }));
        EXPECT_EQ (dialogResult, a.expected);
    }
}

//==============================================================================
// The editor's header actions, settings menu and first-launch prompts.
//==============================================================================
#include "editor/GlassPanel.h"
#include "EditorTestAccess.h"
#include "WindowSystem.h"
#include "editor/PluginEditor.h"
#include "processor/ParameterLayout.h"
#include "processor/PluginProcessor.h"

#include <limits>
#include <map>


namespace
{
    using Access = EditorTestAccess;

    /** The modal alert windows on screen. */
    juce::Array<juce::AlertWindow*> openDialogs()
    {
        juce::Array<juce::AlertWindow*> dialogs;
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                if (alert->isCurrentlyModal())
                    dialogs.add (alert);
        return dialogs;
    }

    juce::StringArray openDialogTitles()
    {
        juce::StringArray titles;
        for (auto* dialog : openDialogs())
            titles.add (dialog->getName());
        return titles;
    }

    juce::AlertWindow* findDialog (const juce::String& title)
    {
        for (auto* dialog : openDialogs())
            if (dialog->getName() == title)
                return dialog;
        return nullptr;
    }

    /** Lets posted calls run, then answers every open dialog with 0 and waits until JUCE has deleted it. */
    juce::StringArray dialogsShownAfterPosting (int milliseconds = 100)
    {
        pumpFor (milliseconds);
        const auto titles = openDialogTitles();

        for (auto* dialog : openDialogs())
            dialog->exitModalState (0);

        pumpUntil ([] { return openDialogs().isEmpty(); });
        return titles;
    }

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
            dialogsShownAfterPosting (0);
        }

        float parameter (const char* id)                { return Parameters::getParameterPlainValue (processor->apvts, id); }
        void setParameter (const char* id, float plain) { Parameters::setParameterPlainValue (processor->apvts, id, plain); }

        /** Opens an editor and returns the dialogs its first-launch logic showed once it had been built. */
        juce::StringArray openEditor()
        {
            editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
            return dialogsShownAfterPosting();
        }

        /** Opens an editor whose first-launch prompts are used up, so no dialog is posted. */
        void openQuietEditor()
        {
            processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
            processor->apvts.state.setProperty ("orbeluneLaunchCount", 10, nullptr);
            openEditor();
        }

        std::unique_ptr<MoraventAudioProcessor> processor = std::make_unique<MoraventAudioProcessor>();
        std::unique_ptr<MoraventAudioProcessorEditor> editor;
        UrlRecorder urls;
    };
}

//==============================================================================
namespace
{
    enum class Kind { item, submenu, separator, header };

    struct MenuRow
    {
        Kind kind;
        int id;
        juce::String text;
        bool ticked = false;
        bool enabled = true;
    };

    void expectMenu (const juce::PopupMenu& menu, const std::vector<MenuRow>& rows, std::map<juce::String, std::vector<MenuRow>> submenus = {})
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.text);
            ASSERT_TRUE (it.next());
            const auto& item = it.getItem();
            EXPECT_EQ (item.isSeparator, row.kind == Kind::separator);
            EXPECT_EQ (item.isSectionHeader, row.kind == Kind::header);
            EXPECT_EQ (item.subMenu != nullptr, row.kind == Kind::submenu);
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

    for (const auto& c : { Case { 1, 0, 1, 110, false }, Case { 0, 1, 0, 100, true }, Case { 1, 1, 0, 90, true } })
    {
        SCOPED_TRACE ("size " + juce::String (c.size));
        setParameter ("ui.hints", c.hints);
        setParameter ("lfo.sync", c.sync);
        setParameter ("ui.theme", c.theme);
        setParameter ("ui.size", c.size);
        auto current = processor->presetManager.getCurrentPreset();
        current.isFactoryPreset = c.factoryPreset;
        processor->presetManager.setCurrentPreset (current);

        const auto sizeRow = [&c] (int percent)
        {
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
        std::vector<std::pair<const char*, float>> before {};   // parameters set first
        std::vector<std::pair<const char*, float>> after {};    // parameters expected afterwards
        const char* url = nullptr;                           // page expected to open
        const char* dialog = nullptr;                        // dialog expected to show
    };

    const char* const resultParameters[] { "ui.hints", "lfo.sync", "ui.theme", "ui.size" };
}

TEST_F (HeaderActionEditor, SettingsMenuResultForEveryId)
{
    openQuietEditor();

    const std::vector<std::pair<const char*, float>> neutral { { "ui.hints", 1 }, { "lfo.sync", 0 }, { "ui.theme", 0 }, { "ui.size", 100 } };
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
        for (const auto* id : resultParameters)
            expected[id] = parameter (id);
        for (const auto& [id, value] : c.after)
            expected[id] = value;

        // A stale theme flag shows whether the refresh that follows every result ran.
        activeLightTheme = parameter ("ui.theme") < 0.5f;
        urls.opened.clear();

        Access::handleSettingsMenuResult (*editor, c.id);

        for (const auto* id : resultParameters)
            EXPECT_EQ (parameter (id), expected[id]) << id;
        EXPECT_EQ (activeLightTheme, parameter ("ui.theme") > 0.5f) << "the theme was not refreshed";
        EXPECT_EQ (urls.opened, c.url != nullptr ? juce::StringArray { c.url } : juce::StringArray());
        EXPECT_EQ (dialogsShownAfterPosting (0), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());
    }
}

TEST_F (HeaderActionEditor, SettingsMenuSavesAndDeletesUserPresets)
{
    openQuietEditor();
    auto& presets = processor->presetManager;
    const auto before = presets.getUserPresetFiles().size();

    Access::handleSettingsMenuResult (*editor, 3);
    EXPECT_EQ (presets.getUserPresetFiles().size(), before + 1);
    EXPECT_FALSE (presets.getCurrentPreset().isFactoryPreset);

    Access::handleSettingsMenuResult (*editor, 4);
    EXPECT_EQ (presets.getUserPresetFiles().size(), before);
    EXPECT_TRUE (presets.getCurrentPreset().isFactoryPreset);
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

    const juce::String tourTitle = "Orbelune, the 90-second tour";
    const Case cases[] {
        { 52, "About Orbelune", "Close", 0, nullptr },
        { 52, "About Orbelune", "Buy us a coffee", 0, "https://velkolabs.example/donate?from=orbelune" },
        { 52, "About Orbelune", "Visit site", 0, "https://velkolabs.example" },
        { 60, "Orbelune, the 90-second tour", "Got it", 0, nullptr },
        { 60, "Orbelune, the 90-second tour", "Open full manual", 0, "https://velkolabs.example/manual/orbelune" },
        { 0, "Enjoying Orbelune?", "Maybe later", 0, nullptr },
        { 0, "Enjoying Orbelune?", "Buy us a coffee", 0, "https://velkolabs.example/donate?from=orbelune-firstrun" },
        { 0, "Enjoying Orbelune?", nullptr, juce::KeyPress::returnKey, "https://velkolabs.example/donate?from=orbelune-firstrun" },
        { 0, "Enjoying Orbelune?", nullptr, juce::KeyPress::escapeKey, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + " " + (c.button != nullptr ? juce::String (c.button) : juce::KeyPress (c.keyCode).getTextDescription()));
        editor.reset();
        processor = std::make_unique<MoraventAudioProcessor>();
        processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
        processor->apvts.state.setProperty ("orbeluneLaunchCount", c.menuId == 0 ? 4 : 10, nullptr);
        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);

        if (c.menuId != 0)
            Access::handleSettingsMenuResult (*editor, c.menuId);

        juce::Component::SafePointer<juce::AlertWindow> dialog;
        pumpUntil ([&] { dialog = findDialog (c.title); return dialog != nullptr; }, 1000);
        ASSERT_NE (dialog.getComponent(), nullptr);

        urls.opened.clear();
        editor.reset();   // dialogs may outlive the editor; their answers touch no component
        answer (*dialog, c.button, c.keyCode);
        ASSERT_TRUE (pumpUntil ([&] { return dialog == nullptr; }));
        EXPECT_EQ (urls.opened, c.url != nullptr ? juce::StringArray { c.url } : juce::StringArray());
    }
}

//==============================================================================
TEST_F (HeaderActionEditor, ThemeButtonAlwaysFlipsTheTheme)
{
    openQuietEditor();
    auto* theme = processor->apvts.getParameter ("ui.theme");

    for (const auto& [normalised, expected] : { std::pair { 0.7f, 0.0f }, std::pair { 0.3f, 1.0f } })
    {
        theme->setValueNotifyingHost (normalised);
        Access::themeButton (*editor).onClick();
        EXPECT_EQ (parameter ("ui.theme"), expected) << normalised;
        EXPECT_EQ (activeLightTheme, expected > 0.5f);
        EXPECT_EQ (Access::themeButton (*editor).getButtonText(), expected > 0.5f ? "Dark" : "Light");
    }
}

TEST_F (HeaderActionEditor, InitLoadsTheInitPatchAndExplains)
{
    openQuietEditor();
    setParameter ("ui.hints", 1);
    processor->loadFactoryPreset (3);
    ASSERT_NE (processor->presetManager.getCurrentPreset().currentFactoryIndex, 0);

    Access::initButton (*editor).onClick();

    EXPECT_EQ (processor->presetManager.getCurrentPreset().currentFactoryIndex, 0);
    EXPECT_EQ (processor->presetManager.getCurrentPreset().currentPresetName, "Init Patch");
    EXPECT_EQ (Access::hintPanel (*editor).title, "Init Patch");
    EXPECT_EQ (Access::hintPanel (*editor).body, "Back to one clear oscillator. Use this whenever you want to rebuild a sound from the beginning.");
}

TEST_F (HeaderActionEditor, PanicShowsClearedFor750Milliseconds)
{
    openQuietEditor();
    setParameter ("ui.hints", 1);
    auto& panic = Access::panicButton (*editor);

    const auto start = juce::Time::getMillisecondCounterHiRes();
    panic.onClick();
    EXPECT_EQ (panic.getButtonText(), "Cleared");
    EXPECT_EQ (Access::hintPanel (*editor).title, "Panic");
    EXPECT_EQ (Access::hintPanel (*editor).body, "All voices stopped, sustain cleared, pitch bend centered, and performance controls reset.");

    const auto sinceStart = [start] { return juce::Time::getMillisecondCounterHiRes() - start; };

    // A second click: the caption still returns 750 ms after the first (the second's restore, due at
    // 1150 ms, finds "Panic" and does nothing). JUCE's timers may fire a few tens of ms early.
    pumpUntil ([&] { return sinceStart() > 400; });
    panic.onClick();
    pumpUntil ([&] { return sinceStart() > 550; });
    if (sinceStart() < 600)
    {
        EXPECT_EQ (panic.getButtonText(), "Cleared");
    }

    ASSERT_TRUE (pumpUntil ([&] { return panic.getButtonText() == "Panic"; }, 2000));
    const auto elapsed = sinceStart();
    EXPECT_GE (elapsed, 600.0);
    EXPECT_LT (elapsed, 1075.0);
}

TEST_F (HeaderActionEditor, PanicRestoreOutlivesItsButton)
{
    openQuietEditor();
    Access::panicButton (*editor).onClick();
    pumpFor (100);
    editor.reset();   // closed within the 750 ms: the restore finds its button gone

    // A new editor's button in the freed memory must not be touched by the old restore either.
    openQuietEditor();
    auto& panic = Access::panicButton (*editor);
    panic.setButtonText ("Cleared");
    pumpFor (900);
    EXPECT_EQ (panic.getButtonText(), "Cleared");
}

//==============================================================================
namespace
{
    /** Properties as a restored state may hold them; an empty var leaves the property absent. */
    struct LaunchCase
    {
        const char* name;
        juce::var tourSeen, count, donateAsked;
        juce::var expectedCount;
        bool expectedTourSeen, expectedDonateAsked;
        const char* dialog;
    };

    const char* const tour = "Orbelune, the 90-second tour";
    const char* const prompt = "Enjoying Orbelune?";
}

TEST_F (HeaderActionEditor, FirstLaunchTable)
{
    constexpr auto maxInt = std::numeric_limits<int>::max();
    const juce::var absent;
    const LaunchCase cases[] {
        { "new instance",              absent, absent, absent, 1, true,  false, tour },
        { "tour not seen, count 2",    false, 2, absent,  3, false, false, nullptr },
        { "tour seen, count 0",        true,  0, absent,  1, true,  false, nullptr },
        { "count 1",                   true,  1, absent,  2, true,  false, nullptr },
        { "count 3",                   true,  3, absent,  4, true,  false, nullptr },
        { "count 4",                   true,  4, absent,  5, true,  true,  prompt },
        { "count 4, tour not seen",    false, 4, absent,  5, false, true,  prompt },
        { "count 4, already asked",    true,  4, true,    5, true,  true,  nullptr },
        { "count 5",                   true,  5, absent,  6, true,  false, nullptr },
        { "as text: count 4",          "1",   "4", "0",   5, true,  true,  prompt },
        { "as text: count 0",          "false", "0", absent, 1, true, false, tour },
        { "as text: not a number",     absent, "lots", absent, 1, true, false, tour },
        { "count at the int limit",    true,  maxInt, absent, maxInt, true, false, nullptr },
        { "as text: int limit",        true,  "2147483647", absent, maxInt, true, false, nullptr },
        { "as text: beyond int",       true,  "99999999999", absent, maxInt, true, false, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        processor = std::make_unique<MoraventAudioProcessor>();
        auto& state = processor->apvts.state;
        if (! c.tourSeen.isVoid())    state.setProperty ("orbeluneTourSeen", c.tourSeen, nullptr);
        if (! c.count.isVoid())       state.setProperty ("orbeluneLaunchCount", c.count, nullptr);
        if (! c.donateAsked.isVoid()) state.setProperty ("orbeluneDonateAsked", c.donateAsked, nullptr);

        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);

        // The flags are written in the constructor; the dialog only once it has returned.
        EXPECT_EQ ((int) state["orbeluneLaunchCount"], (int) c.expectedCount);
        EXPECT_EQ ((bool) state["orbeluneTourSeen"], c.expectedTourSeen);
        EXPECT_EQ ((bool) state["orbeluneDonateAsked"], c.expectedDonateAsked);
        EXPECT_TRUE (openDialogTitles().isEmpty());

        EXPECT_EQ (dialogsShownAfterPosting(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());
        editor.reset();
    }
}

TEST_F (HeaderActionEditor, SixOpeningsAcrossSavedStates)
{
    // Each opening in a fresh instance restored from the state the previous one saved, as a host does.
    const std::vector<juce::StringArray> expected { { tour }, {}, {}, {}, { prompt }, {} };

    for (size_t opening = 0; opening < expected.size(); ++opening)
    {
        SCOPED_TRACE ("opening " + juce::String ((int) opening + 1));
        EXPECT_EQ (openEditor(), expected[opening]);
        editor.reset();

        juce::MemoryBlock saved;
        processor->getStateInformation (saved);
        processor = std::make_unique<MoraventAudioProcessor>();
        processor->setStateInformation (saved.getData(), (int) saved.getSize());

        const auto& state = processor->apvts.state;
        EXPECT_EQ ((int) state["orbeluneLaunchCount"], (int) opening + 1);
        EXPECT_TRUE ((bool) state["orbeluneTourSeen"]);
        EXPECT_EQ ((bool) state["orbeluneDonateAsked"], opening >= 4);
    }
}

TEST_F (HeaderActionEditor, ClosedBeforeTheDeferredCallShowsNothing)
{
    struct Case
    {
        int count;
        const char* flag;
    };

    for (const auto& c : { Case { 0, "orbeluneTourSeen" }, Case { 4, "orbeluneDonateAsked" } })
    {
        SCOPED_TRACE (c.flag);
        processor = std::make_unique<MoraventAudioProcessor>();
        processor->apvts.state.setProperty ("orbeluneLaunchCount", c.count, nullptr);
        if (c.count > 0)
            processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);

        editor = std::make_unique<MoraventAudioProcessorEditor> (*processor);
        editor.reset();
        EXPECT_TRUE (dialogsShownAfterPosting().isEmpty());
        EXPECT_TRUE ((bool) processor->apvts.state[c.flag]) << "offered once, even though it was never seen";

        EXPECT_TRUE (openEditor().isEmpty()) << "not offered again";
        editor.reset();
    }
}

TEST_F (HeaderActionEditor, SettingsMenuShownThenDismissedOrOrphaned)
{
    openQuietEditor();
    editor->addToDesktop (0);
    editor->setVisible (true);

    // Dismissed: the result 0 still lays the editor out again (its timer alone would not).
    auto& init = Access::initButton (*editor);
    const auto laidOut = init.getBounds();
    init.setBounds (0, 0, 1, 1);
    Access::settingsButton (*editor).onClick();
    ASSERT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 1000));
    EXPECT_TRUE (pumpUntil ([&] { return init.getBounds() == laidOut; }, 1000));

    // Orphaned: the editor goes while its menu is open; the late result does nothing.
    Access::settingsButton (*editor).onClick();
    ASSERT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0; }, 1000));
    setParameter ("ui.theme", 0);
    activeLightTheme = true;
    editor.reset();
    juce::PopupMenu::dismissAllActiveMenus();
    pumpFor (300);
    EXPECT_TRUE (activeLightTheme) << "the handler ran for a deleted editor";
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
