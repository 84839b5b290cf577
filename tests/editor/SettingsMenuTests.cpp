// The settings menu: its items follow the parameters, each result does its part, and menus draw
// in the editor's theme.

#include "HeaderActionFixture.h"

#include <gtest/gtest.h>

#include <map>

using namespace HeaderActionSupport;

// The header actions' fixture, named for this file: its tests are listed under that name.
using SettingsMenuTest = HeaderActionEditor;

//==============================================================================
namespace
{
    // The kind of entry each expected row describes; separators and headers are told apart by the
    // item's own flags.
    enum class Kind { item, submenu, separator, header };

    // An expected menu entry; entries are unticked and enabled unless a row says otherwise.
    struct MenuRow
    {
        Kind kind;
        int id;
        juce::String text;
        bool ticked = false;
        bool enabled = true;
    };

    // Walks the menu's top-level items in order against the expected rows and recurses into each
    // submenu, whose rows are found by the submenu's text.
    void expectMenu (const juce::PopupMenu& menu, const std::vector<MenuRow>& rows, std::map<juce::String, std::vector<MenuRow>> submenus = {})
    {
        juce::PopupMenu::MenuItemIterator it (menu);
        for (const auto& row : rows)
        {
            SCOPED_TRACE (row.text);
            // Stops at the first missing item, so a shorter menu fails here instead of reading
            // past its end.
            ASSERT_TRUE (it.next());
            const auto& item = it.getItem();
            EXPECT_EQ (item.isSeparator, row.kind == Kind::separator);
            EXPECT_EQ (item.isSectionHeader, row.kind == Kind::header);
            EXPECT_EQ (item.subMenu != nullptr, row.kind == Kind::submenu);
            // For separators only the kind is checked; their text and id are not compared.
            if (row.kind == Kind::separator)
                continue;

            EXPECT_EQ (item.text, row.text);
            EXPECT_EQ (item.itemID, row.id);
            EXPECT_EQ (item.isTicked, row.ticked);
            EXPECT_EQ (item.isEnabled, row.enabled);

            // map.at throws if a submenu row has no entry in the map, which turns a forgotten
            // expectation into an error.
            if (row.kind == Kind::submenu && item.subMenu != nullptr)
                expectMenu (*item.subMenu, submenus.at (row.text));
        }
        // Makes sure the menu has no items beyond the expected rows.
        EXPECT_FALSE (it.next()) << "the menu holds more items than expected";
    }
}

TEST_F (SettingsMenuTest, SettingsMenuFollowsTheParameters)
{
    openQuietEditor();

    struct Case
    {
        // Raw parameter values: the first three are on or off at 0 and 1, and size is in percent.
        float hints, sync, theme, size;
        bool factoryPreset;
    };

    // Between them the three cases turn each toggle on and off, use both themes, three sizes, and
    // the factory flag both ways.
    for (const auto& c : { Case { 1, 0, 1, 110, false }, Case { 0, 1, 0, 100, true }, Case { 1, 1, 0, 90, true } })
    {
        SCOPED_TRACE ("size " + juce::String (c.size));
        setParameter ("ui.hints", c.hints);
        setParameter ("lfo.sync", c.sync);
        setParameter ("ui.theme", c.theme);
        setParameter ("ui.size", c.size);
        // The preset flag is changed directly so that the Delete item can be checked as enabled
        // only for a user preset.
        auto current = processor->presetManager.getCurrentPreset();
        current.isFactoryPreset = c.factoryPreset;
        processor->presetManager.setCurrentPreset (current);

        const auto sizeRow = [&c] (int percent)
        {
            // Size items have ids 200 + percent and are ticked when the rounded size matches, so a
            // size of 110 ticks "110 %" with id 310.
            return MenuRow { Kind::item, 200 + percent, juce::String (percent) + " %", juce::roundToInt (c.size) == percent };
        };

        // The two submenu rows carry id 0; their contents are checked through the map below.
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

    // The parameters compared after each result, whether or not a case names them.
    const char* const resultParameters[] { "ui.hints", "lfo.sync", "ui.theme", "ui.size" };
}

TEST_F (SettingsMenuTest, SettingsMenuResultForEveryId)
{
    openQuietEditor();

    // Applied before every case, so that one case's changes cannot leak into the next.
    const std::vector<std::pair<const char*, float>> neutral { { "ui.hints", 1 }, { "lfo.sync", 0 }, { "ui.theme", 0 }, { "ui.size", 100 } };
    // Size ids map to 200 + percent, choosing the light theme (id 100) when the theme is already 0
    // leaves it at 0, and the last eight ids match no item, so they must change no parameter and
    // open nothing.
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

        // Starts from the current values, so any parameter a case does not list must keep its
        // value.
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
        // Exactly the expected page must open, or none when the case names no page.
        EXPECT_EQ (urls.opened, c.url != nullptr ? juce::StringArray { c.url } : juce::StringArray());
        // closeDialogs gives the titles of the dialogs that were shown, which must match the
        // expected title or be empty.
        EXPECT_EQ (closeDialogs(), c.dialog != nullptr ? juce::StringArray { c.dialog } : juce::StringArray());
    }
}

TEST_F (SettingsMenuTest, SettingsMenuSavesAndDeletesUserPresets)
{
    openQuietEditor();
    auto& presets = processor->presetManager;
    // Counting from the current number of files means presets already on disk do not affect the
    // result.
    const auto before = presets.getUserPresetFiles().size();

    Access::handleSettingsMenuResult (*editor, 3);
    EXPECT_EQ (presets.getUserPresetFiles().size(), before + 1);
    EXPECT_FALSE (presets.getCurrentPreset().isFactoryPreset);

    // Deletes the user preset just saved, which brings the file count back and makes the current
    // preset a factory one again.
    Access::handleSettingsMenuResult (*editor, 4);
    EXPECT_EQ (presets.getUserPresetFiles().size(), before);
    EXPECT_TRUE (presets.getCurrentPreset().isFactoryPreset);
}


TEST_F (SettingsMenuTest, MenusDrawInTheEditorsTheme)
{
    // A named way of opening one of the editor's menus.
    struct Opener
    {
        const char* name;
        void (*open) (MoraventAudioProcessorEditor&);
    };

    // The settings menu opens through the button's click handler, and the preset menu through a
    // click at the centre of the browser.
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
            // Each case uses a fresh instance, so the theme is in place before the editor opens.
            newInstance();
            setParameter ("ui.theme", light ? 1.0f : 0.0f);
            openQuietEditor();

            // Looked at before the message loop runs again: on a display without a window manager
            // nothing holds the focus, and the menu's own timer would close it.
            opener.open (*editor);
            const auto menus = openMenuWindows();
            ASSERT_EQ (menus.size(), 1);
            // The menu must share the editor's look and feel object, not merely look similar.
            EXPECT_EQ (&menus[0]->getLookAndFeel(), &editor->getLookAndFeel());

            const auto image = menus[0]->createComponentSnapshot (menus[0]->getLocalBounds());
            // Samples a point 6 px in from the right edge and 4 px up from the bottom against the
            // colour expected for each theme.
            EXPECT_TRUE (ComponentImage::pixelNear (image, image.getWidth() - 6, image.getHeight() - 4,
                                                    juce::Colour (light ? 0xfff7f9fc : 0xff0e1629)));

            juce::PopupMenu::dismissAllActiveMenus();
            // Waits, with a limit of 1000, until no menu window is left, so that the next case
            // starts without a menu open.
            EXPECT_TRUE (pumpUntil ([] { return openMenuWindows().isEmpty(); }, 1000));
        }
    }
}

TEST_F (SettingsMenuTest, SettingsMenuShownThenDismissedOrOrphaned)
{
    openQuietEditor();

    // Dismissed: the result 0 still lays the editor out again (its timer alone would not).
    auto& init = Access::initButton (*editor);
    // The editor's layout position is saved first, then broken, so that a later layout pass shows
    // up as the bounds coming back.
    const auto laidOut = init.getBounds();
    init.setBounds (0, 0, 1, 1);
    Access::settingsButton (*editor).onClick();
    // dismissAllActiveMenus returns true only once it has closed a menu, so this waits for the
    // menu to appear and then dismisses it, which gives the result 0.
    ASSERT_TRUE (pumpUntil ([] { return juce::PopupMenu::dismissAllActiveMenus(); }, 1000));
    EXPECT_TRUE (pumpUntil ([&] { return init.getBounds() == laidOut; }, 1000));

    // Orphaned: the editor goes while its menu is open. The menu goes with it (it drew with the
    // editor's look and feel), and its late result does nothing.
    Access::settingsButton (*editor).onClick();
    ASSERT_EQ (openMenuWindows().size(), 1);
    // The theme parameter is dark while the flag says light, so if the result handler ran and
    // refreshed the theme, the flag would turn false.
    setParameter ("ui.theme", 0);
    activeLightTheme = true;
    editor.reset();
    // The editor's destruction must also close its menu and leave no modal component behind.
    EXPECT_TRUE (pumpUntil ([] { return openMenuWindows().isEmpty()
                                        && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 1000));
    // Extra pumping gives any late menu callback time to arrive before the flag is checked.
    pumpFor (100);
    EXPECT_TRUE (activeLightTheme) << "the handler ran for a deleted editor";
}
