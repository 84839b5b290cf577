/*
 * Drives PresetManager on a real parameter state and checks what a host would observe. The fixture
 * attaches a HostRecorder, and it deletes the vendor's application-data folder before and after
 * each test, so every test starts without a preset folder. Loading factory presets is checked as
 * one gesture per sound parameter, in layout order. Further tests cover saving under legal,
 * size-checked file names with all-ASCII escaped XML, listing and deleting user presets, and
 * reading the current preset from another thread while loads and writes run. Helpers like
 * makeUserPresetCurrent, folderEntries and savedPresetName set up state or inspect the folder
 * without going through the manager.
 */
#include "ExpectedFactoryPresets.h"
#include "ParameterHost.h"
#include "editor/UserPresetReader.h"
#include "processor/DebugLog.h"
#include "processor/ParameterLayout.h"
#include "processor/PresetManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace
{
//==============================================================================
/** A parameter state from the plug-in's layout with a preset manager on it. */
struct PresetTestProcessor final : public ParameterHost
{
    // Declared after the base class, so apvts already exists when the manager is built on it.
    PresetManager presetManager { apvts };
};

/** Records what the host would see: gestures and value changes, by parameter index. */
struct HostRecorder final : public juce::AudioProcessorListener
{
    // Counts every value change the host would receive and runs an optional hook inside that
    // callback.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        ++changes;

        if (onChange != nullptr)
            onChange();
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    // Records the index of each gesture begin, so a test can compare the order against the
    // layout's sound parameters.
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { begun.push_back (index); }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++ends; }

    std::vector<int> begun;
    int ends = 0;
    int changes = 0;
    std::function<void()> onChange;
};

//==============================================================================
class PresetManagerTest : public ::testing::Test
{
public:
    // The folder is removed before the listener is added, so no preset left by an earlier run is
    // seen.
    void SetUp() override
    {
        removePresetFolders();
        processor.addListener (&host);
    }

    void TearDown() override
    {
        processor.removeListener (&host);
        removePresetFolders();
    }

    // Deletes the whole vendor folder under the user's application data directory, recursively,
    // including the preset folder inside it.
    static void removePresetFolders()
    {
        juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("Velko Audio Labs")
            .deleteRecursively();
    }

    PresetManager& manager()           { return processor.presetManager; }
    juce::File folder()                { return manager().getUserPresetDirectory(); }
    float plain (const juce::String& id) { return Parameters::getParameterPlainValue (processor.apvts, id); }

    /** Every name in the preset folder, files and folders alike, so stray files show up too. */
    juce::String folderEntries()
    {
        juce::StringArray names;

        for (const auto& entry : folder().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());

        // Sorting makes the joined list independent of the order the file system returns entries
        // in.
        names.sort (false);
        return names.joinIntoString (" | ");
    }

    // Makes a user preset current without saving anything; the file defaults to none and the
    // factory index to 0.
    void makeUserPresetCurrent (const juce::String& name, const juce::File& file = {}, int factoryIndex = 0)
    {
        CurrentPreset user;
        user.currentFactoryIndex = factoryIndex;
        user.currentPresetName = name;
        user.currentCategory = "User";
        user.currentDescription = "User preset saved from Orbelune.";
        user.userPresetFile = file;
        user.isFactoryPreset = false;
        manager().setCurrentPreset (user);
    }

    // Maps soundParameterIds to host indices in the same order, to match against
    // HostRecorder::begun.
    std::vector<int> soundParameterIndices()
    {
        std::vector<int> indices;

        for (const auto* id : soundParameterIds)
            indices.push_back (processor.apvts.getParameter (id)->getParameterIndex());

        return indices;
    }

    // Clears the counters but leaves the onChange hook in place.
    void resetHost()
    {
        host.begun.clear();
        host.ends = 0;
        host.changes = 0;
    }

    PresetTestProcessor processor;
    HostRecorder host;
};

// Files are compared by full path name, so two empty files compare equal.
void expectSameCurrent (const CurrentPreset& expected, const CurrentPreset& actual)
{
    EXPECT_EQ (expected.currentFactoryIndex, actual.currentFactoryIndex);
    EXPECT_EQ (expected.currentPresetName, actual.currentPresetName);
    EXPECT_EQ (expected.currentCategory, actual.currentCategory);
    EXPECT_EQ (expected.currentDescription, actual.currentDescription);
    EXPECT_EQ (expected.userPresetFile.getFullPathName(), actual.userPresetFile.getFullPathName());
    EXPECT_EQ (expected.isFactoryPreset, actual.isFactoryPreset);
}

// The two markers tell a file without the attribute apart from one that fails to parse.
juce::String savedPresetName (const juce::File& file)
{
    const auto xml = juce::XmlDocument::parse (file);
    return xml != nullptr ? xml->getStringAttribute ("presetName", "<missing>") : juce::String ("<unreadable>");
}

// Values pass through the parameters' normalised form, so allow float rounding but nothing a typo could hide in.
double tolerance (double expected) { return 1.0e-4 + 1.0e-6 * std::abs (expected); }

} // namespace

TEST_F (PresetManagerTest, EachFactoryPresetReachesTheParametersAsOneGestureEach)
{
    // The editor's own settings belong to no preset, so non-default values must survive every load.
    Parameters::setParameterPlainValue (processor.apvts, "ui.hints", 0.0f);
    Parameters::setParameterPlainValue (processor.apvts, "ui.theme", 1.0f);
    Parameters::setParameterPlainValue (processor.apvts, "ui.size", 110.0f);

    for (size_t i = 0; i < expectedPresets().size(); ++i)
    {
        SCOPED_TRACE ("preset " + std::to_string (i));
        const auto& expected = expectedPresets()[i];

        resetHost();
        manager().loadFactoryPreset ((int) i);

        ASSERT_EQ (expected.values.size(), soundParameterIds.size());

        for (size_t v = 0; v < soundParameterIds.size(); ++v)
            EXPECT_NEAR (plain (soundParameterIds[v]), expected.values[v], tolerance (expected.values[v])) << soundParameterIds[v];

        // One begin per sound parameter, in layout order, and 33 ends: the three UI parameters get
        // no gesture.
        EXPECT_EQ (host.begun, soundParameterIndices());
        EXPECT_EQ (host.ends, 33);

        const auto current = manager().getCurrentPreset();
        EXPECT_EQ (current.currentFactoryIndex, (int) i);
        EXPECT_EQ (current.currentPresetName, juce::String (expected.name));
        EXPECT_EQ (current.currentCategory, juce::String (expected.category));
        EXPECT_EQ (current.currentDescription, juce::String (expected.description));
        // A factory preset has no file, so its path is empty.
        EXPECT_EQ (current.userPresetFile.getFullPathName(), "");
        EXPECT_TRUE (current.isFactoryPreset);
    }

    EXPECT_NEAR (plain ("ui.hints"), 0.0, 1.0e-6);
    EXPECT_NEAR (plain ("ui.theme"), 1.0, 1.0e-6);
    EXPECT_NEAR (plain ("ui.size"), 110.0, 1.0e-4);
}

TEST_F (PresetManagerTest, NewManagerStartsAtInitAndPresetZeroIsExactlyTheDefaults)
{
    // A default-constructed CurrentPreset must equal the manager's starting state, and building
    // the manager creates no folder.
    const CurrentPreset atConstruction;
    expectSameCurrent (atConstruction, manager().getCurrentPreset());
    EXPECT_EQ (atConstruction.currentPresetName, "Init Patch");
    EXPECT_EQ (atConstruction.currentDescription, "A clean saw oscillator with a wide-open filter.");
    EXPECT_FALSE (folder().exists());

    manager().loadFactoryPreset (0);

    // After preset 0, every parameter, UI ones included, sits at its default value.
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        ASSERT_NE (ranged, nullptr);
        EXPECT_FLOAT_EQ (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
    }

    EXPECT_EQ (manager().getCurrentPreset().currentPresetName, "Init Patch");
}

TEST_F (PresetManagerTest, IndexOutsideTheTableIsClampedToItsEnds)
{
    // Index 5 loads a real preset first, so the clamped -3 must actually move back to preset 0.
    manager().loadFactoryPreset (5);
    manager().loadFactoryPreset (-3);
    EXPECT_EQ (manager().getCurrentPreset().currentFactoryIndex, 0);
    EXPECT_EQ (manager().getCurrentPreset().currentPresetName, "Init Patch");
    EXPECT_NEAR (plain ("osc1.octave"), 0.0, 1.0e-6);

    // 99 clamps to 16, the last entry of the table.
    manager().loadFactoryPreset (99);
    EXPECT_EQ (manager().getCurrentPreset().currentFactoryIndex, 16);
    EXPECT_EQ (manager().getCurrentPreset().currentPresetName, "Airwave Drone");
    EXPECT_NEAR (plain ("amp.attack"), 2.2, tolerance (2.2));
}

TEST_F (PresetManagerTest, ListenersSeeTheNewIndexAndCanReadTheFieldsFromAnotherThreadDuringALoad)
{
    std::vector<int> indexSeenByListener;
    std::atomic<bool> otherThreadRead { false };
    bool readWhileListenerRan = false;
    std::thread reader;

    // The hook runs inside parameter callbacks of the load, so the current preset must already
    // carry the new index on the first change.
    host.onChange = [&]
    {
        indexSeenByListener.push_back (manager().getCurrentPreset().currentFactoryIndex);

        // The reader thread starts only once, on the first change; later changes just record the
        // index.
        if (reader.joinable())
            return;

        // A host thread asking for the state while a listener runs must not be kept waiting.
        reader = std::thread ([&] { manager().getCurrentPreset(); otherThreadRead = true; });

        // Waits up to 200 × 5 ms = 1 s for the other thread's read to finish while this callback
        // is still running.
        for (int i = 0; i < 200 && ! otherThreadRead; ++i)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));

        readWhileListenerRan = otherThreadRead;
    };

    manager().loadFactoryPreset (13);
    // The hook is cleared before joining, so no further change can touch the finished thread.
    host.onChange = nullptr;
    reader.join();

    EXPECT_TRUE (readWhileListenerRan);
    ASSERT_FALSE (indexSeenByListener.empty());

    for (auto index : indexSeenByListener)
        EXPECT_EQ (index, 13);
}

//==============================================================================
TEST_F (PresetManagerTest, SavingAFactoryPresetAddsTheUserSuffixOnceAndKeepsTheIndex)
{
    manager().loadFactoryPreset (5);
    // A factory preset saves under its name plus " User" and becomes the current user preset.
    manager().saveCurrentAsUserPreset();

    const auto file = folder().getChildFile ("Gravity Bass User.orbelunepreset");
    EXPECT_EQ (folderEntries(), "Gravity Bass User.orbelunepreset");
    EXPECT_EQ (savedPresetName (file), "Gravity Bass User");

    auto expected = manager().getCurrentPreset();
    EXPECT_EQ (expected.currentFactoryIndex, 5);
    EXPECT_EQ (expected.currentPresetName, "Gravity Bass User");
    EXPECT_EQ (expected.currentCategory, "User");
    EXPECT_EQ (expected.currentDescription, "User preset saved from Orbelune.");
    EXPECT_EQ (expected.userPresetFile.getFullPathName(), file.getFullPathName());
    EXPECT_FALSE (expected.isFactoryPreset);

    // The saved preset is now current, so saving again replaces its own file.
    Parameters::setParameterPlainValue (processor.apvts, "filter.cutoff", 333.0f);
    manager().saveCurrentAsUserPreset();

    EXPECT_EQ (folderEntries(), "Gravity Bass User.orbelunepreset");
    EXPECT_EQ (savedPresetName (file), "Gravity Bass User");
    EXPECT_TRUE (file.loadFileAsString().contains ("<Parameter id=\"filter.cutoff\" value=\"333.0\"/>"));
    // Saving over the current file leaves the current preset as it was after the first save.
    expectSameCurrent (expected, manager().getCurrentPreset());
}

TEST_F (PresetManagerTest, NamesBecomeLegalFileNamesDirectlyInsideThePresetFolder)
{
    struct Case
    {
        juce::String currentName;
        bool factoryCurrent;
        juce::String expectedFileName;
        juce::String expectedPresetName;
    };

    // 200 one-byte characters, cut to 128 in the file name.
    const juce::String longName = juce::String::repeatedString ("x", 200);
    // 115 copies of U+00E9, each two bytes in UTF-8.
    const auto twoByteName = juce::String::repeatedString (juce::String::charToString ((juce::juce_wchar) 0xe9), 115);

    // Names are trimmed, and a blank name becomes the default untitled name. Factory names gain "
    // User". Characters that are illegal in file names are dropped from the file name only, while
    // the stored preset name keeps them. A file name that ends up empty, "." or ".." falls back to
    // the untitled name.
    const Case cases[] {
        { "   ",        true,  "Untitled Orbelune Patch User.orbelunepreset", "Untitled Orbelune Patch User" },
        { "   ",        false, "Untitled Orbelune Patch.orbelunepreset",      "Untitled Orbelune Patch" },
        { "  Soft Pad ", false, "Soft Pad.orbelunepreset",                    "Soft Pad" },
        { "???",        false, "Untitled Orbelune Patch.orbelunepreset",      "???" },
        { ".",          false, "Untitled Orbelune Patch.orbelunepreset",      "." },
        { "..",         false, "Untitled Orbelune Patch.orbelunepreset",      ".." },
        { "A/B Pad",    false, "AB Pad.orbelunepreset",                       "A/B Pad" },
        { longName,     false, longName.substring (0, 128) + ".orbelunepreset", longName },
        // 115 two-byte characters fit the name limit, but not the temporary file's 13 bytes more.
        { twoByteName,  false, twoByteName.substring (0, 113) + ".orbelunepreset", twoByteName },
        { "Lead 1.2",   false, "Lead 1.2.orbelunepreset",                     "Lead 1.2" },
        // A leading "~" would otherwise be read as someone's home folder.
        { "~",          false, "~.orbelunepreset",                            "~" },
        { "~root",      false, "~root.orbelunepreset",                        "~root" },
        { "~/Escape",   false, "~Escape.orbelunepreset",                      "~/Escape" },
        { "../Escape",  false, "..Escape.orbelunepreset",                     "../Escape" },
        { "~",          true,  "~ User.orbelunepreset",                       "~ User" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (("name \"" + c.currentName + "\"").toStdString());
        // Each case starts without a folder, so folderEntries shows only that case's file.
        removePresetFolders();

        if (c.factoryCurrent)
        {
            // A default-constructed CurrentPreset with only its name changed plays the factory
            // case here.
            auto factory = CurrentPreset();
            factory.currentPresetName = c.currentName;
            manager().setCurrentPreset (factory);
        }
        else
        {
            makeUserPresetCurrent (c.currentName);
        }

        manager().saveCurrentAsUserPreset();

        EXPECT_EQ (folderEntries(), c.expectedFileName);

        const auto current = manager().getCurrentPreset();
        // The file must sit directly in the preset folder, never in a folder made from parts of
        // the name.
        EXPECT_EQ (current.userPresetFile.getParentDirectory().getFullPathName(), folder().getFullPathName());
        EXPECT_EQ (current.userPresetFile.getFileName(), c.expectedFileName);
        EXPECT_EQ (current.currentPresetName, c.expectedPresetName);
        EXPECT_EQ (savedPresetName (current.userPresetFile), c.expectedPresetName);
    }
}

// The text after the last point is part of the name, not an extension to replace, so the two names
// give two files.
TEST_F (PresetManagerTest, NamesThatDifferAfterTheLastPointSaveToTwoFiles)
{
    makeUserPresetCurrent ("Lead 1.2");
    manager().saveCurrentAsUserPreset();
    makeUserPresetCurrent ("Lead 1.7");
    manager().saveCurrentAsUserPreset();

    EXPECT_EQ (folderEntries(), "Lead 1.2.orbelunepreset | Lead 1.7.orbelunepreset");
    EXPECT_EQ (savedPresetName (folder().getChildFile ("Lead 1.2.orbelunepreset")), "Lead 1.2");
    EXPECT_EQ (savedPresetName (folder().getChildFile ("Lead 1.7.orbelunepreset")), "Lead 1.7");
}

TEST_F (PresetManagerTest, PresetNameIsEscapedAndTheFileStaysAscii)
{
    // The name holds a non-ASCII character and the XML specials &, < and >.
    const auto name = juce::String::fromUTF8 ("Caf\xc3\xa9 & <Bass>");
    makeUserPresetCurrent (name);
    manager().saveCurrentAsUserPreset();

    // The file name keeps é and & but drops < and >.
    const auto file = folder().getChildFile (juce::String::fromUTF8 ("Caf\xc3\xa9 & Bass.orbelunepreset"));
    ASSERT_TRUE (file.existsAsFile());

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const std::string text (static_cast<const char*> (bytes.getData()), bytes.getSize());

    // é is written as a numeric character reference, and &, < and > as entities.
    EXPECT_NE (text.find ("presetName=\"Caf&#233; &amp; &lt;Bass&gt;\""), std::string::npos) << text;

    for (auto byte : text)
        EXPECT_LT ((unsigned char) byte, 0x80u);

    EXPECT_EQ (savedPresetName (file), name);
}

TEST_F (PresetManagerTest, SaveChangesNothingWhenThePresetFolderCannotBeMade)
{
    // Root ignores permissions, so a regular file where the folder belongs is what makes it unwritable.
    ASSERT_TRUE (folder().getParentDirectory().createDirectory().wasOk());
    // The preset folder's path is taken by a plain file.
    ASSERT_TRUE (folder().replaceWithText ("not a folder"));

    manager().loadFactoryPreset (3);
    const auto before = manager().getCurrentPreset();

    manager().saveCurrentAsUserPreset();

    expectSameCurrent (before, manager().getCurrentPreset());
    EXPECT_TRUE (folder().existsAsFile());
    EXPECT_EQ (folder().loadFileAsString(), "not a folder");
    // The parent still holds only that one file, so no temporary file was left behind.
    EXPECT_EQ (folder().getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST_F (PresetManagerTest, FailedReplacementKeepsTheCurrentPresetAndLeavesNoTemporaryFile)
{
    // A non-empty folder under the target's name cannot be replaced by the written file.
    const auto blocker = folder().getChildFile ("Init Patch User.orbelunepreset");
    ASSERT_TRUE (blocker.getChildFile ("keep").create().wasOk());

    manager().loadFactoryPreset (0);
    const auto before = manager().getCurrentPreset();

    manager().saveCurrentAsUserPreset();

    expectSameCurrent (before, manager().getCurrentPreset());
    // Only the blocking folder remains: the temporary file was removed after the failed replace.
    EXPECT_EQ (folderEntries(), "Init Patch User.orbelunepreset");
    EXPECT_TRUE (blocker.getChildFile ("keep").existsAsFile());
}

TEST_F (PresetManagerTest, SaveThePresetReaderWouldRefuseWritesNothing)
{
    // JUCE's writer spells each of these characters in 8 and 6 bytes: names that preset files of
    // about 24 KB and 11 KB bring make saved files of about 67 KB, over the reader's cap.
    const struct { const char* what; juce::String name; juce::String fileName; } cases[] {
        { "8,200 x U+4E2D", juce::String::repeatedString (juce::String::fromUTF8 ("\xe4\xb8\xad"), 8200),
          juce::String::repeatedString (juce::String::fromUTF8 ("\xe4\xb8\xad"), 75) + ".orbelunepreset" },
        { "11,000 x '\"'", juce::String::repeatedString ("\"", 11000), "Untitled Orbelune Patch.orbelunepreset" },
    };

    // Reads the whole debug log and keeps the lines that contain the given text.
    const auto linesSaying = [] (const juce::String& text)
    {
        juce::StringArray lines;
        lines.addLines (DebugLog::getLogFile().loadFileAsString());
        juce::StringArray found;
        for (const auto& line : lines)
            if (line.contains (text))
                found.add (line);
        return found;
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        removePresetFolders();
        // The factory load comes first, so the user state made next carries factory index 2.
        manager().loadFactoryPreset (2);
        makeUserPresetCurrent (c.name, {}, 2);
        const auto before = manager().getCurrentPreset();
        // The refusal count before this case, so the two refusals below can be counted on their
        // own.
        const auto logged = linesSaying ("saveCurrentAsUserPreset refused").size();

        // Without a preset folder: not even the folder is made.
        manager().saveCurrentAsUserPreset();
        expectSameCurrent (before, manager().getCurrentPreset());
        EXPECT_FALSE (folder().exists());

        // Over a file of that name: the file stays as it was, and nothing is left beside it.
        const auto existing = folder().getChildFile (c.fileName);
        ASSERT_TRUE (existing.create().wasOk());
        ASSERT_TRUE (existing.replaceWithText ("an older preset"));

        manager().saveCurrentAsUserPreset();
        expectSameCurrent (before, manager().getCurrentPreset());
        EXPECT_EQ (existing.loadFileAsString(), "an older preset");
        EXPECT_EQ (folderEntries(), c.fileName);

        // Each refusal says why, in one line.
        const auto lines = linesSaying ("saveCurrentAsUserPreset refused");
        ASSERT_EQ (lines.size(), logged + 2);
        // The newest refusal names the size limit as the reason.
        EXPECT_TRUE (lines[lines.size() - 1].contains ("over the preset reader's limit of 65536")) << lines[lines.size() - 1];
    }
}

TEST_F (PresetManagerTest, NameJustInsideTheReadersCapSavesAndLoadsBack)
{
    // Each U+4E2D of the name is 8 bytes of the file ("&#20013;"); one more than fits is refused.
    const auto character = juce::String::fromUTF8 ("\xe4\xb8\xad");
    // Makes a user preset of count copies of the character current, saves it and returns the file
    // it became.
    const auto saveNameOf = [&] (int count)
    {
        makeUserPresetCurrent (juce::String::repeatedString (character, count));
        manager().saveCurrentAsUserPreset();
        return manager().getCurrentPreset().userPresetFile;
    };

    const auto one = saveNameOf (1);
    ASSERT_TRUE (one.existsAsFile());
    // Each extra character adds 8 bytes, so fits = 1 + (cap − size of the one-character file) / 8.
    // With a cap of 65,536 and a 1,000-byte file, fits = 1 + 64,536 / 8 = 8,068.
    const auto fits = 1 + (int) ((PresetManager::maxUserPresetFileBytes - one.getSize()) / 8);
    ASSERT_TRUE (one.deleteFile());

    const auto file = saveNameOf (fits);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_LE (file.getSize(), PresetManager::maxUserPresetFileBytes);
    // The saved file is within 8 bytes of the cap, so one more character would go over it.
    EXPECT_GT (file.getSize(), PresetManager::maxUserPresetFileBytes - 8);

    // Another factory preset is loaded first, so the read-back must really come from the file.
    manager().loadFactoryPreset (9);
    ASSERT_TRUE (UserPresetReader::load (manager(), file));
    EXPECT_EQ (manager().getCurrentPreset().currentPresetName, juce::String::repeatedString (character, fits));
    EXPECT_EQ (manager().getCurrentPreset().userPresetFile, file);

    juce::MemoryBlock saved;
    ASSERT_TRUE (file.loadFileAsData (saved));
    // One character too many is refused and leaves the saved file byte-for-byte unchanged.
    saveNameOf (fits + 1);
    juce::MemoryBlock after;
    ASSERT_TRUE (file.loadFileAsData (after));
    EXPECT_EQ (after, saved);
}

TEST_F (PresetManagerTest, SavedFileMatchesTheGoldenFileByteForByte)
{
    // Preset 6 wraps the root's attributes before "category" and holds float texts such as the
    // snapped LFO rate, whose nearest single-precision value is not that of 5.8.
    manager().loadFactoryPreset (6);
    manager().saveCurrentAsUserPreset();

    const auto bytesOf = [] (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return std::string (static_cast<const char*> (block.getData()), block.getSize());
    };

    // ORBELUNE_TEST_DATA_DIR is a compile definition that points at the test data folder.
    const auto golden = bytesOf (juce::File (ORBELUNE_TEST_DATA_DIR).getChildFile ("MoonlitMonoLeadUser.orbelunepreset"));
    // A missing golden file would read as empty, so this stops the comparison from passing on two
    // empty strings.
    ASSERT_FALSE (golden.empty());
    EXPECT_EQ (bytesOf (folder().getChildFile ("Moonlit Mono Lead User.orbelunepreset")), golden);
}

//==============================================================================
TEST_F (PresetManagerTest, ListingIsCaseInsensitivelySortedAndHoldsOnlyPresetFilesOfTheFolder)
{
    // Listing works before the folder exists and returns nothing.
    EXPECT_TRUE (manager().getUserPresetFiles().isEmpty());
    EXPECT_FALSE (folder().exists());
    EXPECT_EQ (folder().getFullPathName(),
               juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                   .getChildFile ("Velko Audio Labs/Velko Orbelune/Presets").getFullPathName());

    // Only regular files directly in the folder whose extension matches, in any case, may be
    // listed. Hidden ones are included; the text file and the file in a subfolder are not.
    for (const auto* name : { "b.orbelunepreset", "A.orbelunepreset", "C.orbelunepreset", "D.ORBELUNEPRESET",
                              "_z.orbelunepreset", ".hidden.orbelunepreset", "notes.txt", "sub/inner.orbelunepreset" })
        ASSERT_TRUE (folder().getChildFile (name).create().wasOk()) << name;

    // A directory named like a preset file must not be listed.
    ASSERT_TRUE (folder().getChildFile ("x.orbelunepreset").createDirectory().wasOk());

    juce::StringArray listed;

    for (const auto& file : manager().getUserPresetFiles())
    {
        EXPECT_EQ (file.getParentDirectory().getFullPathName(), folder().getFullPathName());
        listed.add (file.getFileName());
    }

    // Upper- and lower-case names interleave, and "_z" sorts after the letters.
    EXPECT_EQ (listed.joinIntoString (" "),
               ".hidden.orbelunepreset A.orbelunepreset b.orbelunepreset C.orbelunepreset D.ORBELUNEPRESET _z.orbelunepreset");
}

//==============================================================================
TEST_F (PresetManagerTest, DeletingTheCurrentUserPresetReappliesTheLastFactoryPreset)
{
    manager().loadFactoryPreset (7);
    manager().saveCurrentAsUserPreset();
    const auto file = manager().getCurrentPreset().userPresetFile;
    ASSERT_TRUE (file.existsAsFile());

    // These changes move both checked values away from preset 7, so the reapply below must restore
    // them.
    Parameters::setParameterPlainValue (processor.apvts, "filter.cutoff", 300.0f);
    Parameters::setParameterPlainValue (processor.apvts, "osc1.wave", 0.0f);
    resetHost();

    manager().deleteCurrentUserPreset();

    EXPECT_FALSE (file.exists());
    // Reapplying the factory preset reaches the host as one gesture per sound parameter, in layout
    // order.
    EXPECT_EQ (host.begun, soundParameterIndices());
    EXPECT_NEAR (plain ("filter.cutoff"), 1800.0, tolerance (1800.0));
    EXPECT_NEAR (plain ("osc1.wave"), 3.0, 1.0e-6);

    const auto current = manager().getCurrentPreset();
    EXPECT_EQ (current.currentFactoryIndex, 7);
    EXPECT_EQ (current.currentPresetName, "Waterline Arp");
    EXPECT_EQ (current.currentCategory, "Motion");
    EXPECT_EQ (current.userPresetFile.getFullPathName(), "");
    EXPECT_TRUE (current.isFactoryPreset);
}

TEST_F (PresetManagerTest, DeleteDoesNothingUnlessACurrentUserPresetFileCanBeRemoved)
{
    struct Case
    {
        const char* what;
        std::function<juce::File (PresetManagerTest&)> arrange; // returns the entry that must survive
    };

    // Each case leaves a current preset that delete must refuse: factory, a file that is gone, a
    // folder, or the wrong extension.
    const Case cases[] {
        { "factory preset current", [] (PresetManagerTest& t)
          {
              // Saving here makes a file while the factory preset is current; the later factory
              // load makes it not current, so it must survive.
              t.manager().saveCurrentAsUserPreset();
              const auto file = t.manager().getCurrentPreset().userPresetFile;
              t.manager().loadFactoryPreset (2);
              return file;
          } },
        { "file removed by hand", [] (PresetManagerTest& t)
          {
              t.manager().saveCurrentAsUserPreset();
              // The file is removed behind the manager's back; the empty File returned means there
              // is nothing left to check.
              t.manager().getCurrentPreset().userPresetFile.deleteFile();
              return juce::File();
          } },
        { "file is a folder", [] (PresetManagerTest& t)
          {
              const auto dir = t.folder().getChildFile ("Pad.orbelunepreset");
              dir.createDirectory();
              t.makeUserPresetCurrent ("Pad", dir, 4);
              return dir;
          } },
        { "file lacks the extension", [] (PresetManagerTest& t)
          {
              const auto notes = t.folder().getChildFile ("Pad.txt");
              notes.create();
              t.makeUserPresetCurrent ("Pad", notes, 4);
              return notes;
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        removePresetFolders();
        manager().loadFactoryPreset (1);

        const auto survivor = c.arrange (*this);
        // The cutoff is changed after arrange, so a reload done by delete would show as a value
        // other than 300.
        Parameters::setParameterPlainValue (processor.apvts, "filter.cutoff", 300.0f);
        const auto before = manager().getCurrentPreset();
        resetHost();

        manager().deleteCurrentUserPreset();

        expectSameCurrent (before, manager().getCurrentPreset());
        EXPECT_TRUE (host.begun.empty());
        EXPECT_NEAR (plain ("filter.cutoff"), 300.0, tolerance (300.0));

        // A case that returns an empty File has no entry to check.
        if (survivor != juce::File())
        {
            EXPECT_TRUE (survivor.exists());
        }
    }
}

//==============================================================================
TEST_F (PresetManagerTest, ReaderOnAnotherThreadAlwaysGetsAConsistentCopy)
{
    CurrentPreset first;
    first.currentFactoryIndex = 3;
    // Long strings here keep their characters in a separate allocation, so a half-copied state
    // would show as a mismatch.
    first.currentPresetName = "First name that is long enough to live on the heap";
    first.currentCategory = "Pad";
    first.currentDescription = "First description";

    CurrentPreset second;
    second.currentFactoryIndex = 11;
    second.currentPresetName = "Second";
    second.currentCategory = "User";
    second.currentDescription = "Second description, also long enough to need its own allocation";
    second.userPresetFile = folder().getChildFile ("Second.orbelunepreset");
    second.isFactoryPreset = false;

    const auto matches = [] (const CurrentPreset& a, const CurrentPreset& b)
    {
        return a.currentFactoryIndex == b.currentFactoryIndex && a.currentPresetName == b.currentPresetName
            && a.currentCategory == b.currentCategory && a.currentDescription == b.currentDescription
            && a.userPresetFile == b.userPresetFile && a.isFactoryPreset == b.isFactoryPreset;
    };

    manager().setCurrentPreset (first);
    std::atomic<bool> stop { false };
    std::atomic<int> torn { 0 }, reads { 0 };

    std::thread reader ([&]
    {
        while (! stop)
        {
            const auto copy = manager().getCurrentPreset();

            // A copy that matches neither state is a torn read.
            if (! matches (copy, first) && ! matches (copy, second))
                ++torn;

            ++reads;
        }
    });

    // 20000 writes alternate between the two states while the reader copies.
    for (int i = 0; i < 20000; ++i)
        manager().setCurrentPreset ((i % 2) == 0 ? second : first);

    // Guarantees at least 1000 reads, even if the writer loop finished before the reader got far.
    while (reads < 1000)
        std::this_thread::yield();

    stop = true;
    reader.join();

    EXPECT_EQ (torn.load(), 0);
}
