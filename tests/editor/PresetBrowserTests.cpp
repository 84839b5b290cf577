/*
 * These tests cover the preset browser strip. Clicks in its left, middle and right zones step
 * through the factory table or open the menu; createPresetMenu builds that menu, and
 * handlePresetMenuResult acts on the chosen id. The fixture builds on PresetFileFixture, owns one
 * PresetBrowser over the fixture's processor, sizes it 300 by 56, and dismisses any open menu in
 * TearDown so that one test's menu does not stay open into the next. The menu ids checked are 1 to
 * save, 2 to delete, 1000 plus a factory index, 2000 plus a user-file index, and 2999 for the
 * disabled placeholder. The paint tests render the browser in both themes and also record its
 * drawing calls to check the plate's geometry.
 */
#include "ComponentImage.h"
#include "ComponentProbes.h"
#include "PresetFileFixture.h"
#include "RecordingGraphics.h"
#include "WindowSystem.h"

#include "editor/PresetBrowser.h"

#include <climits>

namespace
{
void runMessagesFor (int milliseconds)
{
    WindowSystem::pumpFor (milliseconds);
}

/** True when a menu was open; closes it and lets its windows go, as the message loop would. */
bool closeOpenMenus()
{
    // The modal count is read before dismissing, since dismissing empties it.
    const auto wasOpen = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    juce::PopupMenu::dismissAllActiveMenus();
    // Pumping messages lets the dismissed menu windows actually go away.
    runMessagesFor (30);
    return wasOpen;
}

using ComponentProbes::RepaintCounter;

/** The items of one menu level, submenus included as items. */
std::vector<const juce::PopupMenu::Item*> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<const juce::PopupMenu::Item*> items;
    // Without the recursive flag the iterator walks one level, and submenus show up as items
    // holding subMenu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (&it.getItem());
    return items;
}

const juce::PopupMenu* subMenuNamed (const juce::PopupMenu& menu, const juce::String& name)
{
    // This returns the first item with that text that has a submenu, or nullptr, which a plain
    // item of the same name also yields.
    for (const auto* item : itemsOf (menu))
        if (item->text == name && item->subMenu != nullptr)
            return item->subMenu.get();
    return nullptr;
}
} // namespace

class PresetBrowserTest : public PresetFileFixture
{
public:
    void SetUp() override
    {
        PresetFileFixture::SetUp();
        WindowSystem::installXErrorHandler();
        // The click zones below are measured against this 300 by 56 size.
        browser.setSize (300, 56);
        browser.setVisible (true);
    }

    void TearDown() override
    {
        closeOpenMenus();
        PresetFileFixture::TearDown();
    }

    void click (int x)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        // y 28 is the middle of the 56-high browser, so only x decides the zone.
        const juce::Point<float> position ((float) x, 28.0f);
        // The event is built by hand with the browser as both event and origin component, and
        // mouseDown is called directly, with no peer involved.
        browser.mouseDown (juce::MouseEvent (source, position, {}, juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation,
                                             juce::MouseInputSource::defaultRotation,
                                             juce::MouseInputSource::defaultTiltX,
                                             juce::MouseInputSource::defaultTiltY,
                                             &browser, &browser, now, position, now, 1, false));
    }

    void startNote()
    {
        processBlock (blockSize, midiOf ({ { juce::MidiMessage::noteOn (1, 60, 0.8f), 0 } }));
        // A voice must be sounding, or checking that the arrows stop the sound would prove
        // nothing.
        ASSERT_GT (activeVoiceCount(), 0);
    }

    /** Chooses a menu id and returns the number of repaints it asked for. */
    int choose (int id)
    {
        int repaints = 0;
        // The component takes ownership of the counter, which counts the browser's repaints into
        // `repaints`.
        browser.setCachedComponentImage (new RepaintCounter (repaints));
        repaints = 0;  // installing the counter repaints once by itself
        browser.handlePresetMenuResult (id);
        // Passing nullptr deletes the counter while `repaints`, which it refers to, is still
        // alive.
        browser.setCachedComponentImage (nullptr);
        return repaints;
    }

    static int countOf (const juce::String& text, const juce::String& part)
    {
        int count = 0;
        // Each search resumes one past the last match, so overlapping matches count: "aa" in "aaa"
        // gives 2.
        for (auto at = text.indexOf (part); at >= 0; at = text.indexOf (at + 1, part))
            ++count;
        return count;
    }

    PresetBrowser browser { processor };
};

//==============================================================================
TEST_F (PresetBrowserTest, ClickZonesStepWithPanicOrOpenTheMenu)
{
    enum class Zone { previous, menu, next };

    // At width 300 the previous zone covers x 0–47, the menu x 48–252 and next x 253–299. Previous
    // from 0 wraps to 16 and next from 16 wraps to 0, so the table holds 17 presets.
    const struct
    {
        int startIndex, x;
        Zone zone;
        int expectedIndex;
    } cases[] = {
        { 5, 0, Zone::previous, 4 },  { 5, 47, Zone::previous, 4 }, { 0, 10, Zone::previous, 16 },
        { 5, 48, Zone::menu, 5 },     { 5, 150, Zone::menu, 5 },    { 5, 252, Zone::menu, 5 },
        { 5, 253, Zone::next, 6 },    { 5, 299, Zone::next, 6 },    { 16, 290, Zone::next, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("x = " + std::to_string (c.x) + ", from preset " + std::to_string (c.startIndex));
        processor.presetManager.loadFactoryPreset (c.startIndex);
        startNote();
        // The log's "loadFactoryPreset" lines are counted before the click, so any added by the
        // click would show.
        const auto logLinesBefore = countOf (logText(), "loadFactoryPreset");

        click (c.x);

        const auto now = current();
        EXPECT_EQ (now.currentFactoryIndex, c.expectedIndex);
        EXPECT_EQ (now.currentPresetName, PresetManager::factoryPresets()[(size_t) c.expectedIndex].name);
        EXPECT_TRUE (now.isFactoryPreset);
        // The arrows stop the sound first; the menu does not, it only opens.
        EXPECT_EQ (activeVoiceCount() == 0, c.zone != Zone::menu);
        // closeOpenMenus is true only if a menu opened, so this checks that the menu zone opened
        // one and the arrows did not, while also closing it.
        EXPECT_EQ (closeOpenMenus(), c.zone == Zone::menu);
        // The arrows load through the manager alone, so nothing is logged for the load.
        EXPECT_EQ (countOf (logText(), "loadFactoryPreset"), logLinesBefore);
        // This stops the voice the menu cases leave sounding before the next case starts its note.
        processor.panic();
    }
}

TEST_F (PresetBrowserTest, ArrowsStepFromTheLastFactoryPresetWhileAUserPresetIsCurrent)
{
    processor.presetManager.loadFactoryPreset (3);
    // A user preset is marked current while the remembered factory index stays 3.
    processor.presetManager.markUserPresetLoaded ("Mine", "User", "Mine.", presetFolder().getChildFile ("Mine.orbelunepreset"));

    // x 299 is in the next zone. Stepping goes from the remembered index 3 to 4 and clears the
    // user file.
    click (299);

    EXPECT_EQ (current().currentFactoryIndex, 4);
    EXPECT_TRUE (current().isFactoryPreset);
    EXPECT_EQ (current().userPresetFile, juce::File());
}

TEST_F (PresetBrowserTest, SteppingFromAnyIndexStaysInsideTheTable)
{
    // For 17 presets, any index outside 0–16 steps back to 16. Stepping forward gives 0 for
    // negatives and (index + 1) mod 17 for large ones: 17 gives 1 and 40 gives 41 mod 17 = 7.
    // INT_MAX + 1 is computed in long long so that it does not overflow.
    const struct { int index, previous, next; } cases[] = {
        { 0, 16, 1 },  { 1, 0, 2 },    { 15, 14, 16 },  { 16, 15, 0 },
        { -1, 16, 0 }, { -40, 16, 0 }, { INT_MIN, 16, 0 },
        { 17, 16, 1 }, { 40, 16, 7 },  { INT_MAX, 16, (int) (((long long) INT_MAX + 1) % 17) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("index " + std::to_string (c.index));
        // Both functions take the count and are static, so they are checked without a browser.
        EXPECT_EQ (PresetBrowser::previousFactoryIndex (c.index, 17), c.previous);
        EXPECT_EQ (PresetBrowser::nextFactoryIndex (c.index, 17), c.next);
    }

    // Through the browser: an out-of-range index (as a crafted state could leave) still steps.
    auto state = current();
    state.currentFactoryIndex = -5;
    // An index of -5 is put straight into the current preset. The click at x 0, on previous, must
    // still land on 16.
    processor.presetManager.setCurrentPreset (state);
    click (0);
    EXPECT_EQ (current().currentFactoryIndex, 16);
}

//==============================================================================
TEST_F (PresetBrowserTest, MenuListsFactoryPresetsByCategoryWithTheCurrentOneTicked)
{
    // Loading factory preset 2 makes it current, so it alone should be ticked.
    processor.presetManager.loadFactoryPreset (2);
    const auto menu = browser.createPresetMenu();

    const auto top = itemsOf (menu);
    // The top level holds two submenus, a separator, save and delete.
    ASSERT_EQ (top.size(), 5u);
    EXPECT_EQ (top[0]->text, "Factory");
    EXPECT_EQ (top[1]->text, "User");
    EXPECT_TRUE (top[2]->isSeparator);
    EXPECT_EQ (top[3]->itemID, 1);
    EXPECT_EQ (top[3]->text, "Save current as user preset");
    EXPECT_TRUE (top[3]->isEnabled);
    EXPECT_EQ (top[4]->itemID, 2);
    EXPECT_EQ (top[4]->text, "Delete current user preset");
    // Delete is disabled while a factory preset is current.
    EXPECT_FALSE (top[4]->isEnabled);

    const auto* factory = subMenuNamed (menu, "Factory");
    ASSERT_NE (factory, nullptr);

    juce::StringArray categories;
    std::vector<int> seenIndices;
    int ticked = 0;
    const auto& presets = PresetManager::factoryPresets();

    for (const auto* categoryItem : itemsOf (*factory))
    {
        categories.add (categoryItem->text);
        ASSERT_NE (categoryItem->subMenu, nullptr);
        int previousIndex = -1;

        for (const auto* item : itemsOf (*categoryItem->subMenu))
        {
            // Factory ids are 1000 plus the preset's table index, so index 2 has id 1002.
            const auto index = item->itemID - 1000;
            ASSERT_TRUE (juce::isPositiveAndBelow (index, (int) presets.size()));
            EXPECT_EQ (presets[(size_t) index].category, categoryItem->text);
            EXPECT_EQ (item->text, presets[(size_t) index].name);
            EXPECT_TRUE (item->isEnabled);
            EXPECT_GT (index, previousIndex) << "table order inside a category";
            EXPECT_EQ (item->isTicked, index == 2);
            ticked += item->isTicked ? 1 : 0;
            previousIndex = index;
            seenIndices.push_back (index);
        }
    }

    EXPECT_EQ (categories, juce::StringArray ({ "Bass", "FX", "Keys", "Lead", "Motion", "Pad", "Pluck", "Starter" }));
    // Each index sits only under its own category and rises within it, so a count equal to the
    // table size means every preset is listed exactly once.
    EXPECT_EQ (seenIndices.size(), presets.size());
    EXPECT_EQ (ticked, 1);

    const auto* user = subMenuNamed (menu, "User");
    ASSERT_NE (user, nullptr);
    const auto userItems = itemsOf (*user);
    ASSERT_EQ (userItems.size(), 1u);
    // With no user files the submenu holds only the disabled placeholder.
    EXPECT_EQ (userItems[0]->itemID, 2999);
    EXPECT_EQ (userItems[0]->text, "No user presets");
    EXPECT_FALSE (userItems[0]->isEnabled);
}

TEST_F (PresetBrowserTest, MenuListsUserFilesSortedWithTheCurrentOneTicked)
{
    // The files are written in the order b, A, C. The expected menu order A, b, C below shows the
    // sort ignores case.
    for (const auto* name : { "b", "A", "C" })
        writePreset (juce::String (name) + ".orbelunepreset", presetText ("presetName=\"" + std::string (name) + "\"", {}));

    // 2000 + 1 picks the second file in sorted order.
    browser.handlePresetMenuResult (2001);  // "b", the second in sorted order
    ASSERT_EQ (current().currentPresetName, "b");

    // The tick compares full paths ignoring case.
    auto state = current();
    // Upper-casing the stored path must not cost the tick.
    state.userPresetFile = juce::File (state.userPresetFile.getFullPathName().toUpperCase());
    processor.presetManager.setCurrentPreset (state);

    const auto menu = browser.createPresetMenu();
    const auto userItems = itemsOf (*subMenuNamed (menu, "User"));
    ASSERT_EQ (userItems.size(), 3u);

    const struct { int id; const char* text; bool ticked; } expected[] = {
        { 2000, "A", false }, { 2001, "b", true }, { 2002, "C", false }
    };

    for (size_t i = 0; i < userItems.size(); ++i)
    {
        EXPECT_EQ (userItems[i]->itemID, expected[i].id);
        EXPECT_EQ (userItems[i]->text, expected[i].text);
        EXPECT_TRUE (userItems[i]->isEnabled);
        EXPECT_EQ (userItems[i]->isTicked, expected[i].ticked);
    }

    // The recursive flag walks into every category submenu, and no factory item may be ticked
    // while a user preset is current.
    for (juce::PopupMenu::MenuItemIterator it (*subMenuNamed (menu, "Factory"), true); it.next();)
        EXPECT_FALSE (it.getItem().isTicked) << it.getItem().text;

    // Item 4 of the top level is delete.
    EXPECT_TRUE (itemsOf (menu)[4]->isEnabled) << "delete is enabled while a user preset is current";
}

//==============================================================================
TEST_F (PresetBrowserTest, MenuResultsActAndRepaintExceptWhenDismissed)
{
    processor.presetManager.loadFactoryPreset (3);
    const auto before = current();
    const auto valuesBefore = soundValues();
    const auto logBefore = logText();

    // Id 0 means the menu was dismissed.
    EXPECT_EQ (choose (0), 0) << "a dismissed menu does not repaint";

    // Ids outside every action range, including the placeholder 2999, still repaint once but
    // change nothing, as the three checks after the loop show.
    for (int ignored : { 2999, 3000, 999, 3, -1 })
    {
        SCOPED_TRACE (ignored);
        EXPECT_EQ (choose (ignored), 1);
    }

    EXPECT_TRUE (sameCurrentPreset (current(), before));
    EXPECT_EQ (soundValues(), valuesBefore);
    EXPECT_EQ (logText(), logBefore);

    // 1000 + k loads factory preset k through the processor, which logs and stops the sound.
    startNote();
    EXPECT_EQ (choose (1005), 1);
    EXPECT_EQ (current().currentFactoryIndex, 5);
    EXPECT_EQ (activeVoiceCount(), 0);
    EXPECT_TRUE (logText().contains ("loadFactoryPreset index=5"));

    // 1500 asks for index 500, well past the 17 presets.
    EXPECT_EQ (choose (1500), 1);
    EXPECT_EQ (current().currentFactoryIndex, 16) << "clamped by the processor";

    // 1 saves, 2000 + i loads the i-th file, 2 deletes the current user preset's file.
    EXPECT_EQ (choose (1), 1);
    const auto saved = current();
    ASSERT_FALSE (saved.isFactoryPreset);
    ASSERT_TRUE (saved.userPresetFile.existsAsFile());
    const auto savedValues = soundValues();

    // Loading factory 0 moves the values so that reloading the file shows up.
    processor.presetManager.loadFactoryPreset (0);
    ASSERT_NE (soundValues(), savedValues);
    // The saved file is the only one in the folder, so it sits at index 0.
    EXPECT_EQ (choose (2000), 1);
    EXPECT_EQ (soundValues(), savedValues);
    EXPECT_EQ (current().currentPresetName, saved.currentPresetName);
    EXPECT_EQ (current().userPresetFile, saved.userPresetFile);
    // Loading a user file leaves the factory index where factory 0 put it.
    EXPECT_EQ (current().currentFactoryIndex, 0);

    // Id 2 deletes the current user preset's file, and the current preset falls back to a factory
    // one.
    EXPECT_EQ (choose (2), 1);
    EXPECT_FALSE (saved.userPresetFile.exists());
    EXPECT_TRUE (current().isFactoryPreset);
}

TEST_F (PresetBrowserTest, ChoiceCountsInTheFolderAsItIsWhenChosen)
{
    const auto a = writePreset ("a.orbelunepreset", presetText ("presetName=\"A\"", parameterLine ("noise.level", "0.1")));
    const auto b = writePreset ("b.orbelunepreset", presetText ("presetName=\"B\"", parameterLine ("noise.level", "0.2")));
    const auto before = current();

    const auto menu = browser.createPresetMenu();
    // The menu lists two files as of when it was built.
    ASSERT_EQ (itemsOf (*subMenuNamed (menu, "User")).size(), 2u);

    // The last file vanished while the menu was open: its index is now past the end.
    ASSERT_TRUE (b.deleteFile());
    // With b gone, 2001 is past the end of the folder as it now is, so nothing changes.
    browser.handlePresetMenuResult (2001);
    EXPECT_TRUE (sameCurrentPreset (current(), before));

    // An earlier place loads whichever file holds it now.
    writePreset ("b.orbelunepreset", presetText ("presetName=\"B\"", parameterLine ("noise.level", "0.2")));
    ASSERT_TRUE (a.deleteFile());
    // Index 0 now names b, since a was deleted after b was written again.
    browser.handlePresetMenuResult (2000);
    EXPECT_EQ (current().currentPresetName, "B");
    EXPECT_FLOAT_EQ (parameter ("noise.level"), 0.2f);
}

TEST_F (PresetBrowserTest, MenuCallbackDoesNothingOnceTheBrowserIsGone)
{
    auto owned = std::make_unique<PresetBrowser> (processor);
    // The callback is taken while the browser lives and is kept after the browser is destroyed.
    auto callback = owned->createMenuCallback();

    callback (1);
    ASSERT_FALSE (current().isFactoryPreset) << "while the browser lives the callback saves";
    processor.presetManager.loadFactoryPreset (0);
    // A factory preset is current and the folder is deleted, so any save after the reset would
    // show, either as a recreated folder or as a user preset becoming current.
    presetFolder().deleteRecursively();

    owned.reset();
    const auto before = current();
    callback (1);
    // A save and a factory load (1007) are tried once the browser is gone.
    callback (1007);

    EXPECT_FALSE (presetFolder().exists());
    EXPECT_TRUE (sameCurrentPreset (current(), before));
}

TEST_F (PresetBrowserTest, LoadsAFileTheWriterSaved)
{
    presetFolder().createDirectory();
    const auto file = presetFolder().getChildFile ("Moonlit.orbelunepreset");
    // ORBELUNE_TEST_DATA_DIR is joined to the file name by string-literal concatenation.
    ASSERT_TRUE (juce::File (ORBELUNE_TEST_DATA_DIR "/MoonlitMonoLeadUser.orbelunepreset").copyFileTo (file));
    processor.presetManager.loadFactoryPreset (0);

    // The copied file is the only one in the folder, so it has index 0.
    browser.handlePresetMenuResult (2000);

    const auto now = current();
    EXPECT_EQ (now.currentPresetName, "Moonlit Mono Lead User");
    EXPECT_EQ (now.currentCategory, "User");
    EXPECT_EQ (now.currentDescription, "User preset saved from Orbelune.");
    EXPECT_EQ (now.userPresetFile, file);
    EXPECT_FALSE (now.isFactoryPreset);
    EXPECT_NEAR (parameter ("osc1.level"), 0.62f, 1.0e-6f);
    EXPECT_NEAR (parameter ("filter.cutoff"), 4300.0f, 1.0e-3f);
}

//==============================================================================
class PresetBrowserPaintTest : public PresetBrowserTest
{
protected:
    juce::Image renderWithDescription (const juce::String& description, int height, ComponentImage::Theme theme)
    {
        // The description is set through the preset manager before resizing, so the render sees
        // both.
        auto state = current();
        state.currentDescription = description;
        processor.presetManager.setCurrentPreset (state);
        browser.setSize (302, height);
        return ComponentImage::render (browser, theme);
    }

    static int countNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += ComponentImage::channelDistance (image.getPixelAt (x, y), colour) <= tolerance ? 1 : 0;
        return count;
    }
};

TEST_F (PresetBrowserPaintTest, RowsArrowsAndPlateInBothThemes)
{
    const struct
    {
        ComponentImage::Theme theme;
        juce::uint32 category, name, chevron, plate, plateOutline;
    } themes[] = {
        { ComponentImage::Theme::dark, 0xff5dffb7, 0xfff2fbff, 0xfff2fbff, 0xeb03070d, 0x5c2fc7ff },
        { ComponentImage::Theme::light, 0xff4d38ff, 0xff3f4754, 0xff3f4754, 0xddfbfcff, 0x4c32b9ff },
    };

    processor.presetManager.loadFactoryPreset (0);

    for (const auto& t : themes)
    {
        SCOPED_TRACE (ComponentImage::themeName (t.theme));
        // The description is long, but at height 56 it must not be drawn, so only the category and
        // name rows are checked.
        const auto image = renderWithDescription ("A long description that would need a row of its own.", 56, t.theme);

        // Text block: x from 62, rows at y 14-30 (category) and 30-42 (name).
        const juce::Rectangle<int> categoryRow (62, 14, 194, 16), nameRow (62, 30, 194, 12);
        EXPECT_GT (countNear (image, categoryRow, juce::Colour (t.category), 40), 10);
        EXPECT_GT (countNear (image, nameRow, juce::Colour (t.name), 40), 10);

        // Both chevrons in the theme's colour, and open: the inside of each V is not stroked.
        const juce::Rectangle<int> leftArrow (5, 8, 32, 40), rightArrow (265, 8, 32, 40);
        EXPECT_GT (countNear (image, leftArrow, juce::Colour (t.chevron), 24), 20);
        EXPECT_GT (countNear (image, rightArrow, juce::Colour (t.chevron), 24), 20);
        EXPECT_FALSE (ComponentImage::pixelNear (image, 26, 28, juce::Colour (t.chevron), 60));
        // This mirrors the left chevron's inside point: 302 − 26 − 1 = 275.
        EXPECT_FALSE (ComponentImage::pixelNear (image, 302 - 26 - 1, 28, juce::Colour (t.chevron), 60));

        // The text plate between the arrow areas, 8 in from them and from the top and bottom,
        // filled and outlined with corner 7 over the glass panel.
        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        browser.paint (g);
        // The plate is 50 in from each side and 8 from top and bottom: 302 − 100 = 202 wide and 56
        // − 16 = 40 tall.
        const juce::Rectangle<float> plate (50.0f, 8.0f, 202.0f, 40.0f);
        const auto find = [&] (RecordingGraphics::Kind kind) -> const RecordingGraphics::Op*
        {
            for (const auto& op : recorder.ops)
                if (op.kind == kind && op.area == plate)
                    return &op;
            return nullptr;
        };
        const auto* fill = find (RecordingGraphics::Kind::fillRoundedRectangle);
        const auto* outline = find (RecordingGraphics::Kind::drawRoundedRectangle);
        ASSERT_NE (fill, nullptr);
        ASSERT_NE (outline, nullptr);
        EXPECT_EQ (fill->fill.colour.getARGB(), t.plate);
        EXPECT_FLOAT_EQ (fill->cornerSize, 7.0f);
        EXPECT_EQ (outline->fill.colour.getARGB(), t.plateOutline);
        EXPECT_FLOAT_EQ (outline->cornerSize, 7.0f);
        EXPECT_FLOAT_EQ (outline->lineThickness, 1.0f);
    }
}

TEST_F (PresetBrowserPaintTest, DescriptionRowOnlyWhenTheBrowserIsTallEnough)
{
    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));

        // At the editor's height of 56 the text block is 28 tall: no room is left for a description.
        const auto withText = renderWithDescription ("Warm and round, with a slow filter sweep.", 56, theme);
        const auto without = renderWithDescription ({}, 56, theme);
        int differing = 0;
        for (int y = 0; y < 56; ++y)
            for (int x = 0; x < 302; ++x)
                differing += withText.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
        // Not a single pixel may differ at height 56.
        EXPECT_EQ (differing, 0);

        // Taller, the same description is drawn below the name.
        const auto tallWithText = renderWithDescription ("Warm and round, with a slow filter sweep.", 90, theme);
        const auto tallWithout = renderWithDescription ({}, 90, theme);
        int differingBelowName = 0, differingAbove = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 302; ++x)
                (y >= 55 ? differingBelowName : differingAbove) += tallWithText.getPixelAt (x, y) != tallWithout.getPixelAt (x, y) ? 1 : 0;
        EXPECT_GT (differingBelowName, 50);
        EXPECT_EQ (differingAbove, 0);
    }
}

TEST_F (PresetBrowserPaintTest, NarrowBrowserDrawsOnlyItsArrows)
{
    // At the smallest window size the browser is 77 wide: no plate width is left for text.
    auto state = current();
    state.currentPresetName = "A name long enough to spill anywhere it could";
    processor.presetManager.setCurrentPreset (state);
    // At width 77 the arrows take the whole strip.
    browser.setSize (77, 56);
    const auto image = ComponentImage::render (browser, ComponentImage::Theme::dark);

    EXPECT_GT (countNear (image, { 5, 8, 32, 40 }, juce::Colour (0xfff2fbff), 24), 20);
    // This area, from x 47 to 72, holds the right chevron in the narrow strip.
    EXPECT_GT (countNear (image, { 47, 8, 25, 40 }, juce::Colour (0xfff2fbff), 24), 20);
    // The dark theme's category colour must be absent everywhere in the image.
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colour (0xff5dffb7), 60), 0) << "no category text";
}
