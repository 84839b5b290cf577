#include "ComponentImage.h"
#include "ComponentProbes.h"
#include "ProcessorFixture.h"
#include "RecordingGraphics.h"
#include "WindowSystem.h"
#include "XmlTestInputs.h"

#include "editor/PresetBrowser.h"
#include "editor/UserPresetReader.h"

#include <chrono>
#include <climits>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
void runMessagesFor (int milliseconds)
{
    WindowSystem::pumpFor (milliseconds);
}

/** True when a menu was open; closes it and lets its windows go, as the message loop would. */
bool closeOpenMenus()
{
    const auto wasOpen = juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    juce::PopupMenu::dismissAllActiveMenus();
    runMessagesFor (30);
    return wasOpen;
}

using ComponentProbes::RepaintCounter;

std::string presetText (const std::string& rootAttributes, const std::string& parameters)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<OrbelunePreset plugin=\"Velko Orbelune\" "
           + rootAttributes + ">\r\n  <Parameters>\r\n" + parameters + "  </Parameters>\r\n</OrbelunePreset>\r\n";
}

std::string parameterLine (const std::string& id, const std::string& value)
{
    return "    <Parameter id=\"" + id + "\" value=\"" + value + "\"/>\r\n";
}

/** A valid preset that sets noise.level to 0.25, padded with a comment to exactly `size` bytes. */
std::string presetOfSize (size_t size)
{
    auto text = presetText ("presetName=\"Padded\"", parameterLine ("noise.level", "0.25"));
    const std::string open = "<!--", close = "-->";
    text += open + std::string (size - text.size() - open.size() - close.size(), 'x') + close;
    return text;
}

bool sameCurrentPreset (const CurrentPreset& a, const CurrentPreset& b)
{
    return a.currentFactoryIndex == b.currentFactoryIndex && a.currentPresetName == b.currentPresetName
        && a.currentCategory == b.currentCategory && a.currentDescription == b.currentDescription
        && a.userPresetFile == b.userPresetFile && a.isFactoryPreset == b.isFactoryPreset;
}

/** Reads on another thread and stops waiting after 5 s, so a reader that blocks (on a named pipe
    that nothing writes to) fails its row instead of hanging the run. The file is then opened for
    writing and closed again, which lets a reader blocked in opening a pipe go on to its end. */
template <typename Read>
auto withDeadline (const juce::File& file, Read&& read)
{
    auto reading = std::async (std::launch::async, std::forward<Read> (read));

    if (reading.wait_for (std::chrono::seconds (5)) == std::future_status::timeout)
    {
        ADD_FAILURE() << "reading " << file.getFileName() << " has not come back after 5 s";

        if (const auto writer = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close (writer);
    }

    return reading.get();
}

/** The items of one menu level, submenus included as items. */
std::vector<const juce::PopupMenu::Item*> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<const juce::PopupMenu::Item*> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        items.push_back (&it.getItem());
    return items;
}

const juce::PopupMenu* subMenuNamed (const juce::PopupMenu& menu, const juce::String& name)
{
    for (const auto* item : itemsOf (menu))
        if (item->text == name && item->subMenu != nullptr)
            return item->subMenu.get();
    return nullptr;
}
} // namespace

class PresetBrowserTest : public ProcessorFixture
{
public:
    void SetUp() override
    {
        ProcessorFixture::SetUp();
        WindowSystem::installXErrorHandler();
        presetFolder().deleteRecursively();
        browser.setSize (300, 56);
        browser.setVisible (true);
    }

    void TearDown() override
    {
        closeOpenMenus();
        presetFolder().deleteRecursively();
    }

    juce::File presetFolder() const { return processor.presetManager.getUserPresetDirectory(); }

    juce::File writePreset (const juce::String& fileName, const std::string& text)
    {
        presetFolder().createDirectory();
        const auto file = presetFolder().getChildFile (fileName);
        // replaceWithData deletes the file when given no data.
        EXPECT_TRUE (text.empty() ? file.create().wasOk() : file.replaceWithData (text.data(), text.size()));
        return file;
    }

    CurrentPreset current() const { return processor.presetManager.getCurrentPreset(); }

    std::vector<float> soundValues()
    {
        std::vector<float> values;
        for (const auto* id : soundParameterIds)
            values.push_back (parameter (id));
        return values;
    }

    void click (int x)
    {
        const auto source = juce::Desktop::getInstance().getMainMouseSource();
        const auto now = juce::Time::getCurrentTime();
        const juce::Point<float> position ((float) x, 28.0f);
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
        ASSERT_GT (activeVoiceCount(), 0);
    }

    /** Chooses a menu id and returns the number of repaints it asked for. */
    int choose (int id)
    {
        int repaints = 0;
        browser.setCachedComponentImage (new RepaintCounter (repaints));
        repaints = 0;  // installing the counter repaints once by itself
        browser.handlePresetMenuResult (id);
        browser.setCachedComponentImage (nullptr);
        return repaints;
    }

    static int countOf (const juce::String& text, const juce::String& part)
    {
        int count = 0;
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
        const auto logLinesBefore = countOf (logText(), "loadFactoryPreset");

        click (c.x);

        const auto now = current();
        EXPECT_EQ (now.currentFactoryIndex, c.expectedIndex);
        EXPECT_EQ (now.currentPresetName, PresetManager::factoryPresets()[(size_t) c.expectedIndex].name);
        EXPECT_TRUE (now.isFactoryPreset);
        // The arrows stop the sound first; the menu does not, it only opens.
        EXPECT_EQ (activeVoiceCount() == 0, c.zone != Zone::menu);
        EXPECT_EQ (closeOpenMenus(), c.zone == Zone::menu);
        // The arrows load through the manager alone, so nothing is logged for the load.
        EXPECT_EQ (countOf (logText(), "loadFactoryPreset"), logLinesBefore);
        processor.panic();
    }
}

TEST_F (PresetBrowserTest, ArrowsStepFromTheLastFactoryPresetWhileAUserPresetIsCurrent)
{
    processor.presetManager.loadFactoryPreset (3);
    processor.presetManager.markUserPresetLoaded ("Mine", "User", "Mine.", presetFolder().getChildFile ("Mine.orbelunepreset"));

    click (299);

    EXPECT_EQ (current().currentFactoryIndex, 4);
    EXPECT_TRUE (current().isFactoryPreset);
    EXPECT_EQ (current().userPresetFile, juce::File());
}

TEST_F (PresetBrowserTest, SteppingFromAnyIndexStaysInsideTheTable)
{
    const struct { int index, previous, next; } cases[] = {
        { 0, 16, 1 },  { 1, 0, 2 },    { 15, 14, 16 },  { 16, 15, 0 },
        { -1, 16, 0 }, { -40, 16, 0 }, { INT_MIN, 16, 0 },
        { 17, 16, 1 }, { 40, 16, 7 },  { INT_MAX, 16, (int) (((long long) INT_MAX + 1) % 17) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE ("index " + std::to_string (c.index));
        EXPECT_EQ (PresetBrowser::previousFactoryIndex (c.index, 17), c.previous);
        EXPECT_EQ (PresetBrowser::nextFactoryIndex (c.index, 17), c.next);
    }

    // Through the browser: an out-of-range index (as a crafted state could leave) still steps.
    auto state = current();
    state.currentFactoryIndex = -5;
    processor.presetManager.setCurrentPreset (state);
    click (0);
    EXPECT_EQ (current().currentFactoryIndex, 16);
}

//==============================================================================
TEST_F (PresetBrowserTest, MenuListsFactoryPresetsByCategoryWithTheCurrentOneTicked)
{
    processor.presetManager.loadFactoryPreset (2);
    const auto menu = browser.createPresetMenu();

    const auto top = itemsOf (menu);
    ASSERT_EQ (top.size(), 5u);
    EXPECT_EQ (top[0]->text, "Factory");
    EXPECT_EQ (top[1]->text, "User");
    EXPECT_TRUE (top[2]->isSeparator);
    EXPECT_EQ (top[3]->itemID, 1);
    EXPECT_EQ (top[3]->text, "Save current as user preset");
    EXPECT_TRUE (top[3]->isEnabled);
    EXPECT_EQ (top[4]->itemID, 2);
    EXPECT_EQ (top[4]->text, "Delete current user preset");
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
    EXPECT_EQ (seenIndices.size(), presets.size());
    EXPECT_EQ (ticked, 1);

    const auto* user = subMenuNamed (menu, "User");
    ASSERT_NE (user, nullptr);
    const auto userItems = itemsOf (*user);
    ASSERT_EQ (userItems.size(), 1u);
    EXPECT_EQ (userItems[0]->itemID, 2999);
    EXPECT_EQ (userItems[0]->text, "No user presets");
    EXPECT_FALSE (userItems[0]->isEnabled);
}

TEST_F (PresetBrowserTest, MenuListsUserFilesSortedWithTheCurrentOneTicked)
{
    for (const auto* name : { "b", "A", "C" })
        writePreset (juce::String (name) + ".orbelunepreset", presetText ("presetName=\"" + std::string (name) + "\"", {}));

    browser.handlePresetMenuResult (2001);  // "b", the second in sorted order
    ASSERT_EQ (current().currentPresetName, "b");

    // The tick compares full paths ignoring case.
    auto state = current();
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

    for (juce::PopupMenu::MenuItemIterator it (*subMenuNamed (menu, "Factory"), true); it.next();)
        EXPECT_FALSE (it.getItem().isTicked) << it.getItem().text;

    EXPECT_TRUE (itemsOf (menu)[4]->isEnabled) << "delete is enabled while a user preset is current";
}

//==============================================================================
TEST_F (PresetBrowserTest, MenuResultsActAndRepaintExceptWhenDismissed)
{
    processor.presetManager.loadFactoryPreset (3);
    const auto before = current();
    const auto valuesBefore = soundValues();
    const auto logBefore = logText();

    EXPECT_EQ (choose (0), 0) << "a dismissed menu does not repaint";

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

    EXPECT_EQ (choose (1500), 1);
    EXPECT_EQ (current().currentFactoryIndex, 16) << "clamped by the processor";

    // 1 saves, 2000 + i loads the i-th file, 2 deletes the current user preset's file.
    EXPECT_EQ (choose (1), 1);
    const auto saved = current();
    ASSERT_FALSE (saved.isFactoryPreset);
    ASSERT_TRUE (saved.userPresetFile.existsAsFile());
    const auto savedValues = soundValues();

    processor.presetManager.loadFactoryPreset (0);
    ASSERT_NE (soundValues(), savedValues);
    EXPECT_EQ (choose (2000), 1);
    EXPECT_EQ (soundValues(), savedValues);
    EXPECT_EQ (current().currentPresetName, saved.currentPresetName);
    EXPECT_EQ (current().userPresetFile, saved.userPresetFile);
    EXPECT_EQ (current().currentFactoryIndex, 0);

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
    ASSERT_EQ (itemsOf (*subMenuNamed (menu, "User")).size(), 2u);

    // The last file vanished while the menu was open: its index is now past the end.
    ASSERT_TRUE (b.deleteFile());
    browser.handlePresetMenuResult (2001);
    EXPECT_TRUE (sameCurrentPreset (current(), before));

    // An earlier place loads whichever file holds it now.
    writePreset ("b.orbelunepreset", presetText ("presetName=\"B\"", parameterLine ("noise.level", "0.2")));
    ASSERT_TRUE (a.deleteFile());
    browser.handlePresetMenuResult (2000);
    EXPECT_EQ (current().currentPresetName, "B");
    EXPECT_FLOAT_EQ (parameter ("noise.level"), 0.2f);
}

TEST_F (PresetBrowserTest, MenuCallbackDoesNothingOnceTheBrowserIsGone)
{
    auto owned = std::make_unique<PresetBrowser> (processor);
    auto callback = owned->createMenuCallback();

    callback (1);
    ASSERT_FALSE (current().isFactoryPreset) << "while the browser lives the callback saves";
    processor.presetManager.loadFactoryPreset (0);
    presetFolder().deleteRecursively();

    owned.reset();
    const auto before = current();
    callback (1);
    callback (1007);

    EXPECT_FALSE (presetFolder().exists());
    EXPECT_TRUE (sameCurrentPreset (current(), before));
}

//==============================================================================
TEST_F (PresetBrowserTest, UserPresetFilesAreReadWithTheirChecksAndFallbacks)
{
    using Maker = std::function<juce::File (PresetBrowserTest&)>;
    using UserPresetReader::ReadResult;
    const auto text = [] (std::string content)
    {
        return Maker ([content] (PresetBrowserTest& t) { return t.writePreset ("Case File.orbelunepreset", content); });
    };

    const std::string noiseQuarter = parameterLine ("noise.level", "0.25");
    // Well formed and far below the size cap: only the nesting bound refuses it.
    const std::string deepNesting = presetText ("presetName=\"Deep\"", noiseQuarter + juce::String::repeatedString ("<a>", 40).toStdString()
                                                                      + juce::String::repeatedString ("</a>", 40).toStdString());

    const struct
    {
        const char* what;
        Maker make;
        bool loads;
        const char* name = "";
        const char* category = "User";
        const char* description = "User preset loaded from disk.";
        std::vector<std::pair<const char*, float>> changes = {};
        ReadResult read = ReadResult::read;
    } cases[] = {
        { "empty file", text (""), false },
        { "not XML", text ("this is not a preset"), false },
        { "wrong root", text ("<OtherPreset presetName=\"X\"><Parameters>" + noiseQuarter + "</Parameters></OtherPreset>"), false },
        { "no Parameters", text ("<OrbelunePreset presetName=\"Bare\"/>"), true, "Bare" },
        { "missing and non-numeric values read as 0",
          text (presetText ("presetName=\"Zeros\"", "    <Parameter id=\"noise.level\"/>\r\n" + parameterLine ("osc1.level", "loud"))),
          true, "Zeros", "User", "User preset loaded from disk.", { { "noise.level", 0.0f }, { "osc1.level", 0.0f } } },
        { "infinite values mean an end of the range, NaN changes nothing",
          text (presetText ("presetName=\"Inf\"", parameterLine ("noise.level", "nan") + parameterLine ("osc1.level", "-inf")
                                                       + parameterLine ("filter.cutoff", "1e999") + parameterLine ("lfo.rate", "INF")
                                                       + parameterLine ("osc1.fine", "-1e300"))),
          true, "Inf", "User", "User preset loaded from disk.",
          { { "osc1.level", 0.0f }, { "filter.cutoff", 20000.0f }, { "lfo.rate", 20.0f }, { "osc1.fine", -100.0f } } },
        { "present but empty texts stay empty",
          text (presetText ("presetName=\"\" category=\"\" description=\"\"", noiseQuarter)),
          true, "", "", "", { { "noise.level", 0.25f } } },
        { "absent presetName gives the file name", text (presetText ("category=\"Pads\" description=\"Soft.\"", noiseQuarter)),
          true, "Case File", "Pads", "Soft.", { { "noise.level", 0.25f } } },
        { "unknown and missing ids are skipped",
          text (presetText ("presetName=\"Odd\"", parameterLine ("no.such", "1") + "    <Parameter value=\"0.7\"/>\r\n" + noiseQuarter)),
          true, "Odd", "User", "User preset loaded from disk.", { { "noise.level", 0.25f } } },
        { "only the first Parameters counts",
          text ("<OrbelunePreset presetName=\"Two\"><Parameters>" + noiseQuarter + "</Parameters><Parameters>"
                + parameterLine ("osc1.level", "0.1") + "</Parameters></OrbelunePreset>"),
          true, "Two", "User", "User preset loaded from disk.", { { "noise.level", 0.25f } } },
        { "exactly at the size cap", text (presetOfSize (64 * 1024)), true, "Padded", "User", "User preset loaded from disk.",
          { { "noise.level", 0.25f } } },
        { "one byte over the size cap", text (presetOfSize (64 * 1024 + 1)), false, "", "", "", {}, ReadResult::tooLarge },
        { "nested deeper than any preset", text (deepNesting), false },
        { "a link to a preset file",
          [] (PresetBrowserTest& t)
          {
              const auto target = t.writePreset ("Target.txt", presetText ("presetName=\"Linked\"", parameterLine ("noise.level", "0.25")));
              const auto link = t.presetFolder().getChildFile ("Link.orbelunepreset");
              EXPECT_TRUE (target.createSymbolicLink (link, true));
              return link;
          },
          true, "Linked", "User", "User preset loaded from disk.", { { "noise.level", 0.25f } } },
        { "a folder with the extension",
          [] (PresetBrowserTest& t)
          {
              const auto folder = t.presetFolder().getChildFile ("Folder.orbelunepreset");
              EXPECT_TRUE (folder.createDirectory());
              return folder;
          },
          false, "", "", "", {}, ReadResult::notRegularFile },
        { "a link to a device that never ends",
          [] (PresetBrowserTest& t)
          {
              t.presetFolder().createDirectory();
              const auto link = t.presetFolder().getChildFile ("Zero.orbelunepreset");
              EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (link, true));
              return link;
          },
          false, "", "", "", {}, ReadResult::notRegularFile },
        { "a named pipe no one writes to",
          [] (PresetBrowserTest& t)
          {
              t.presetFolder().createDirectory();
              const auto pipe = t.presetFolder().getChildFile ("Pipe.orbelunepreset");
              EXPECT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
              return pipe;
          },
          false, "", "", "", {}, ReadResult::notRegularFile },
        { "a link to a file larger than the cap whose size the system does not report",
          [] (PresetBrowserTest& t)
          {
              // The kernel's symbol table runs to megabytes, yet claims a size of 0, as every file
              // under /proc does: only reading past the cap tells.
              const juce::File symbols ("/proc/kallsyms");
              EXPECT_EQ (symbols.getSize(), 0);
              std::ifstream in (symbols.getFullPathName().toStdString(), std::ios::binary);
              std::vector<char> head ((size_t) UserPresetReader::maxFileBytes + 1);
              in.read (head.data(), (std::streamsize) head.size());
              EXPECT_EQ ((size_t) in.gcount(), head.size());

              t.presetFolder().createDirectory();
              const auto link = t.presetFolder().getChildFile ("Symbols.orbelunepreset");
              EXPECT_TRUE (symbols.createSymbolicLink (link, true));
              return link;
          },
          false, "", "", "", {}, ReadResult::tooLarge },
        { "a missing file", [] (PresetBrowserTest& t) { return t.presetFolder().getChildFile ("Gone.orbelunepreset"); },
          false, "", "", "", {}, ReadResult::cannotOpen },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        presetFolder().deleteRecursively();
        processor.presetManager.loadFactoryPreset (7);
        setParameter ("noise.level", 0.5f);
        setParameter ("osc1.level", 0.5f);
        const auto before = current();
        const auto valuesBefore = soundValues();

        const auto file = c.make (*this);
        EXPECT_EQ (withDeadline (file, [&] { return UserPresetReader::load (processor.presetManager, file); }), c.loads);
        // Why a file is refused, for the rows where the file system, not the text, is at fault.
        EXPECT_EQ (withDeadline (file, [&] { return UserPresetReader::readFile (file).result; }), c.read);

        auto expectedValues = valuesBefore;
        for (const auto& [id, value] : c.changes)
            expectedValues[(size_t) (std::find_if (soundParameterIds.begin(), soundParameterIds.end(),
                                                   [id = id] (const char* s) { return juce::String (s) == id; })
                                     - soundParameterIds.begin())] = value;

        const auto values = soundValues();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], expectedValues[i], 1.0e-5f) << soundParameterIds[i];

        if (! c.loads)
        {
            EXPECT_TRUE (sameCurrentPreset (current(), before));
            continue;
        }

        const auto now = current();
        EXPECT_EQ (now.currentPresetName, c.name);
        EXPECT_EQ (now.currentCategory, c.category);
        EXPECT_EQ (now.currentDescription, c.description);
        EXPECT_EQ (now.userPresetFile, file);
        EXPECT_FALSE (now.isFactoryPreset);
        EXPECT_EQ (now.currentFactoryIndex, 7) << "the factory index is kept";
    }
}

TEST_F (PresetBrowserTest, PresetsWithAnyNameReadBackAsSaved)
{
    // JUCE writes a character XML cannot hold as a character reference; it reads back as U+FFFD.
    juce::Random random (1107);

    for (int i = 0; i < 100; ++i)
    {
        SCOPED_TRACE (i);
        auto state = current();
        state.currentPresetName = XmlTestInputs::randomText (random, 30);
        processor.presetManager.setCurrentPreset (state);
        for (const auto* id : soundParameterIds)
            if (random.nextInt (3) == 0)
                setParameter (id, processor.apvts.getParameter (id)->convertFrom0to1 (random.nextFloat()));

        processor.presetManager.saveCurrentAsUserPreset();
        const auto saved = current();
        ASSERT_FALSE (saved.isFactoryPreset);
        const auto savedValues = soundValues();

        processor.presetManager.loadFactoryPreset (random.nextInt (17));
        ASSERT_TRUE (UserPresetReader::load (processor.presetManager, saved.userPresetFile));

        EXPECT_EQ (current().currentPresetName, XmlTestInputs::asReadBack (saved.currentPresetName));
        const auto values = soundValues();
        for (size_t k = 0; k < values.size(); ++k)
            EXPECT_NEAR (values[k], savedValues[k], 1.0e-5f * std::max (1.0f, std::abs (savedValues[k]))) << soundParameterIds[k];
        saved.userPresetFile.deleteFile();
    }
}

TEST_F (PresetBrowserTest, LoadsAFileTheWriterSaved)
{
    presetFolder().createDirectory();
    const auto file = presetFolder().getChildFile ("Moonlit.orbelunepreset");
    ASSERT_TRUE (juce::File (ORBELUNE_TEST_DATA_DIR "/MoonlitMonoLeadUser.orbelunepreset").copyFileTo (file));
    processor.presetManager.loadFactoryPreset (0);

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

TEST_F (PresetBrowserTest, ExternalEntityNeverReadsAnotherFile)
{
    // The other file declares an entity; a parser that follows the external reference would learn
    // it and put its text into the preset's name.
    const auto secretFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("orbelune-secret-" + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".txt");
    ASSERT_TRUE (secretFile.replaceWithText ("<!ENTITY leak \"TOPSECRET\">"));
    const auto path = secretFile.getFullPathName().toStdString();

    const auto before = current();
    const auto file = writePreset (
        "Entity.orbelunepreset",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE OrbelunePreset [ <!ENTITY % ext SYSTEM \"" + path + "\"> %ext; ]>\n"
        "<OrbelunePreset presetName=\"&leak;\" category=\"&leak;\" description=\"&leak;\">"
        "<Parameters><Parameter id=\"noise.level\" value=\"&leak;\"/></Parameters></OrbelunePreset>");

    // A document type is refused whole, so nothing of the file is taken.
    const auto valuesBefore = soundValues();
    EXPECT_FALSE (UserPresetReader::load (processor.presetManager, file));
    secretFile.deleteFile();

    EXPECT_TRUE (sameCurrentPreset (current(), before));
    EXPECT_EQ (soundValues(), valuesBefore);
}

//==============================================================================
class PresetBrowserPaintTest : public PresetBrowserTest
{
protected:
    juce::Image renderWithDescription (const juce::String& description, int height, ComponentImage::Theme theme)
    {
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
        EXPECT_FALSE (ComponentImage::pixelNear (image, 302 - 26 - 1, 28, juce::Colour (t.chevron), 60));

        // The text plate between the arrow areas, 8 in from them and from the top and bottom,
        // filled and outlined with corner 7 over the glass panel.
        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        browser.paint (g);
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
    browser.setSize (77, 56);
    const auto image = ComponentImage::render (browser, ComponentImage::Theme::dark);

    EXPECT_GT (countNear (image, { 5, 8, 32, 40 }, juce::Colour (0xfff2fbff), 24), 20);
    EXPECT_GT (countNear (image, { 47, 8, 25, 40 }, juce::Colour (0xfff2fbff), 24), 20);
    EXPECT_EQ (countNear (image, image.getBounds(), juce::Colour (0xff5dffb7), 60), 0) << "no category text";
}
