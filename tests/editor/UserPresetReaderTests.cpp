/*
 * Tests UserPresetReader, which reads a user preset file from disk into the preset manager. The
 * tests cover malformed or oddly valued texts, files at and over the size cap, links, a folder, a
 * device, a pipe, a missing file, random names, binary attributes and an external entity. Each
 * test works on PresetFileFixture's processor and writes files with its helpers. It then compares
 * the current preset and the sound parameter values before and after UserPresetReader::load. A
 * refused file must leave both unchanged, while a loaded one sets the texts and the file and keeps
 * the factory index.
 */
#include "MemoryUse.h"
#include "PresetFileFixture.h"
#include "XmlTestInputs.h"

#include "editor/UserPresetReader.h"

#include <chrono>
#include <fstream>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** A valid preset that sets noise.level to 0.25, padded with a comment to exactly `size` bytes. */
std::string presetOfSize (size_t size)
{
    // The padding comment fills the text out to exactly size bytes. A text of T bytes padded to
    // 65536 gets 65536 - T - 7 x's between "<!--" and "-->", so size must be at least T + 7.
    auto text = presetText ("presetName=\"Padded\"", parameterLine ("noise.level", "0.25"));
    const std::string open = "<!--", close = "-->";
    text += open + std::string (size - text.size() - open.size() - close.size(), 'x') + close;
    return text;
}

/** Reads on another thread and stops waiting after 5 s, so a reader that blocks (on a named pipe
    that nothing writes to) fails its row instead of hanging the run. The file is then opened for
    writing and closed again, which lets a reader blocked in opening a pipe go on to its end. */
template <typename Read>
auto withDeadline (const juce::File& file, Read&& read)
{
    // std::launch::async forces a separate thread, so the wait below can time out while the read
    // is still blocked.
    auto reading = std::async (std::launch::async, std::forward<Read> (read));

    if (reading.wait_for (std::chrono::seconds (5)) == std::future_status::timeout)
    {
        ADD_FAILURE() << "reading " << file.getFileName() << " has not come back after 5 s";

        // A non-blocking open for writing gives a reader blocked in opening the pipe its writer,
        // and the immediate close gives it end of file, so it can finish.
        if (const auto writer = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); writer >= 0)
            ::close (writer);
    }

    // get still waits for the read after a timeout: the failure is recorded first, and the open
    // above lets a blocked pipe read end.
    return reading.get();
}
} // namespace

/** The preset browser's reading of a user preset file, which comes from outside: the checks on the
    file, the fallbacks of its text and what its content can and cannot do. */
using UserPresetReaderTest = PresetFileFixture;

// A single table of rows, each of which makes a file and states what load and readFile must give
// for it.
TEST_F (UserPresetReaderTest, UserPresetFilesAreReadWithTheirChecksAndFallbacks)
{
    using Maker = std::function<juce::File (UserPresetReaderTest&)>;
    using UserPresetReader::ReadResult;
    // Makes a row that writes the given text as "Case File" with the preset extension in the
    // fixture's preset folder.
    const auto text = [] (std::string content)
    {
        return Maker ([content] (UserPresetReaderTest& t) { return t.writePreset ("Case File.orbelunepreset", content); });
    };

    // The parameter line most rows carry, setting noise.level to 0.25.
    const std::string noiseQuarter = parameterLine ("noise.level", "0.25");
    // Well formed and far below the size cap: only the nesting bound refuses it.
    const std::string deepNesting = presetText ("presetName=\"Deep\"", noiseQuarter + juce::String::repeatedString ("<a>", 40).toStdString()
                                                                      + juce::String::repeatedString ("</a>", 40).toStdString());

    // Defaults are what a load gives when the file names no category or description, with no
    // changes and a successful read.
    const struct
    {
        const char* what;
        Maker make;
        bool loads;
        const char* name = "";
        const char* category = "User";
        const char* description = "User preset loaded from disk.";
        std::vector<std::pair<const char*, float>> changes = {};
        // Rows refused only for their text, such as the empty file, keep ReadResult::read, as
        // readFile only reports whether it got the bytes.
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
          [] (UserPresetReaderTest& t)
          {
              // The target lacks the preset extension; only the link's name carries it.
              const auto target = t.writePreset ("Target.txt", presetText ("presetName=\"Linked\"", parameterLine ("noise.level", "0.25")));
              const auto link = t.presetFolder().getChildFile ("Link.orbelunepreset");
              EXPECT_TRUE (target.createSymbolicLink (link, true));
              return link;
          },
          true, "Linked", "User", "User preset loaded from disk.", { { "noise.level", 0.25f } } },
        { "a folder with the extension",
          [] (UserPresetReaderTest& t)
          {
              // A directory bearing the extension must be refused as not a regular file.
              const auto folder = t.presetFolder().getChildFile ("Folder.orbelunepreset");
              EXPECT_TRUE (folder.createDirectory());
              return folder;
          },
          false, "", "", "", {}, ReadResult::notRegularFile },
        { "a link to a device that never ends",
          [] (UserPresetReaderTest& t)
          {
              t.presetFolder().createDirectory();
              const auto link = t.presetFolder().getChildFile ("Zero.orbelunepreset");
              // /dev/zero yields bytes forever; it must be refused as not a regular file rather
              // than read up to the cap.
              EXPECT_TRUE (juce::File ("/dev/zero").createSymbolicLink (link, true));
              return link;
          },
          false, "", "", "", {}, ReadResult::notRegularFile },
        { "a named pipe no one writes to",
          [] (UserPresetReaderTest& t)
          {
              t.presetFolder().createDirectory();
              const auto pipe = t.presetFolder().getChildFile ("Pipe.orbelunepreset");
              // A pipe with no writer blocks whoever opens it for reading; the row expects a
              // refusal as not a regular file, and withDeadline bounds the wait.
              EXPECT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
              return pipe;
          },
          false, "", "", "", {}, ReadResult::notRegularFile },
        { "a link to a file larger than the cap whose size the system does not report",
          [] (UserPresetReaderTest& t)
          {
              // The kernel's symbol table runs to megabytes, yet claims a size of 0, as every file
              // under /proc does: only reading past the cap tells.
              const juce::File symbols ("/proc/kallsyms");
              // Checks the row's premise on this machine: a reported size of 0, yet at least
              // maxUserPresetFileBytes + 1 bytes can be read.
              EXPECT_EQ (symbols.getSize(), 0);
              std::ifstream in (symbols.getFullPathName().toStdString(), std::ios::binary);
              std::vector<char> head ((size_t) PresetManager::maxUserPresetFileBytes + 1);
              in.read (head.data(), (std::streamsize) head.size());
              EXPECT_EQ ((size_t) in.gcount(), head.size());

              t.presetFolder().createDirectory();
              const auto link = t.presetFolder().getChildFile ("Symbols.orbelunepreset");
              EXPECT_TRUE (symbols.createSymbolicLink (link, true));
              return link;
          },
          false, "", "", "", {}, ReadResult::tooLarge },
        { "a missing file", [] (UserPresetReaderTest& t) { return t.presetFolder().getChildFile ("Gone.orbelunepreset"); },
          false, "", "", "", {}, ReadResult::cannotOpen },
    };

    // Each row starts from the same state: an emptied preset folder, factory preset 7, and two
    // sound values moved to 0.5, so any change from it shows.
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
        // Both calls run under the deadline, and readFile's result is checked for every row,
        // including those refused for their text.
        EXPECT_EQ (withDeadline (file, [&] { return UserPresetReader::load (processor.presetManager, file); }), c.loads);
        // Why a file is refused, for the rows where the file system, not the text, is at fault.
        EXPECT_EQ (withDeadline (file, [&] { return UserPresetReader::readFile (file).result; }), c.read);

        auto expectedValues = valuesBefore;
        // Each expected change is written at its id's index in soundParameterIds; every other
        // value must stay as before, even after a load.
        for (const auto& [id, value] : c.changes)
            expectedValues[(size_t) (std::find_if (soundParameterIds.begin(), soundParameterIds.end(),
                                                   [id = id] (const char* s) { return juce::String (s) == id; })
                                     - soundParameterIds.begin())] = value;

        const auto values = soundValues();
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR (values[i], expectedValues[i], 1.0e-5f) << soundParameterIds[i];

        // A refused file must leave the current preset as it was, and the checks of the loaded
        // texts are skipped.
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

TEST_F (UserPresetReaderTest, PresetsWithAnyNameReadBackAsSaved)
{
    // JUCE writes a character XML cannot hold as a character reference; it reads back as U+FFFD.
    juce::Random random (1107);

    // The fixed seed makes the 100 names and value sets the same on every run.
    for (int i = 0; i < 100; ++i)
    {
        SCOPED_TRACE (i);
        auto state = current();
        // The name comes from XmlTestInputs::randomText and is compared after reading through
        // XmlTestInputs::asReadBack.
        state.currentPresetName = XmlTestInputs::randomText (random, 30);
        processor.presetManager.setCurrentPreset (state);
        // About one parameter in three gets a random value, a 0..1 draw converted into its plain
        // range.
        for (const auto* id : soundParameterIds)
            if (random.nextInt (3) == 0)
                setParameter (id, processor.apvts.getParameter (id)->convertFrom0to1 (random.nextFloat()));

        processor.presetManager.saveCurrentAsUserPreset();
        const auto saved = current();
        ASSERT_FALSE (saved.isFactoryPreset);
        const auto savedValues = soundValues();

        // Switching to a random factory preset first means the values checked come from the file,
        // not from what was left after saving.
        processor.presetManager.loadFactoryPreset (random.nextInt (17));
        ASSERT_TRUE (UserPresetReader::load (processor.presetManager, saved.userPresetFile));

        EXPECT_EQ (current().currentPresetName, XmlTestInputs::asReadBack (saved.currentPresetName));
        const auto values = soundValues();
        for (size_t k = 0; k < values.size(); ++k)
            EXPECT_NEAR (values[k], savedValues[k], 1.0e-5f * std::max (1.0f, std::abs (savedValues[k]))) << soundParameterIds[k];
        // Deleting each saved file keeps the folder from growing over the 100 rounds.
        saved.userPresetFile.deleteFile();
    }
}

TEST_F (UserPresetReaderTest, BinaryAttributesAreRefusedWholeWithoutTakingMemory)
{
    processor.presetManager.loadFactoryPreset (7);
    setParameter ("noise.level", 0.5f);
    setParameter ("osc1.level", 0.5f);
    const auto before = current();
    const auto valuesBefore = soundValues();

    // A preset that would set a name and two values, with attributes that JUCE reads as binary
    // data of the size they declare.
    const auto presetWith = [] (const std::string& onParameter, const std::string& onRoot)
    {
        return presetText ("presetName=\"Binary\"" + onRoot, "    <Parameter id=\"noise.level\" value=\"0.25\"" + onParameter
                                                                 + "/>\r\n" + parameterLine ("osc1.level", "0.1"));
    };
    for (const auto& c : XmlTestInputs::binaryAttributeInputs())
    {
        SCOPED_TRACE (c.what);
        const auto file = writePreset ("Binary.orbelunepreset", presetWith (c.onElement, c.onRoots));

        // Only the load runs inside the measurement, so the growth is what reading the file cost
        // at its peak.
        const auto growth = MemoryUse::peakGrowthDuring ([&]
        {
            // Caps the address space at 512 MiB for the load, so an allocation of a declared
            // binary size fails inside the cap; isActive confirms the cap took hold.
            const MemoryUse::AddressSpaceLimit limit (512 * 1024 * 1024);
            ASSERT_TRUE (limit.isActive());
            EXPECT_FALSE (UserPresetReader::load (processor.presetManager, file));
        });

        // Refusing such a file must take less than 32 MiB at its peak.
        EXPECT_LT (growth, (size_t) 32 * 1024 * 1024);
        EXPECT_TRUE (sameCurrentPreset (current(), before));
        EXPECT_EQ (soundValues(), valuesBefore);
    }

    // The same file without them loads: the cases above were refused for them alone.
    ASSERT_TRUE (UserPresetReader::load (processor.presetManager, writePreset ("Binary.orbelunepreset", presetWith ("", ""))));
    // The name and value that the refused rows never applied.
    EXPECT_EQ (current().currentPresetName, "Binary");
    EXPECT_FLOAT_EQ (parameter ("noise.level"), 0.25f);
}

TEST_F (UserPresetReaderTest, NameFillingAPresetFileSavesInAStateThatRestores)
{
    // The longest name a preset file can bring, made of the character that JUCE's writer spells
    // longest: a '"', which a single-quoted attribute holds raw, is saved as "&quot;".
    const std::string head = "<OrbelunePreset presetName='", tail = "'/>";
    // The name is sized so that the file is exactly maxUserPresetFileBytes long, the largest file
    // the reader accepts.
    const auto nameLength = (size_t) PresetManager::maxUserPresetFileBytes - head.size() - tail.size();
    const auto file = writePreset ("Longest.orbelunepreset", head + std::string (nameLength, '"') + tail);

    processor.presetManager.loadFactoryPreset (12);
    setParameter ("filter.cutoff", 1234.0f);
    setParameter ("ui.theme", 1.0f);
    ASSERT_TRUE (UserPresetReader::load (processor.presetManager, file));
    ASSERT_EQ ((size_t) current().currentPresetName.length(), nameLength);

    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto textBytes = block.getSize() - 9;
    // Each '"' is saved as the six characters "&quot;", so the state's text must be more than six
    // times the name's length.
    EXPECT_GT (textBytes, 6 * nameLength);
    EXPECT_LT (textBytes, (size_t) 1024 * 1024) << "the reader's bound on a state's text";

    // A fresh processor restores from the block; each parameter matched by id, the cutoff's plain
    // value of 1234 and program 12 must all come back.
    MoraventAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    for (auto* saved : processor.getParameters())
    {
        auto* withId = dynamic_cast<juce::RangedAudioParameter*> (saved);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (restored.apvts.getParameter (withId->getParameterID())->getValue(), saved->getValue()) << withId->getParameterID();
    }
    EXPECT_EQ (Parameters::getParameterPlainValue (restored.apvts, "filter.cutoff"), 1234.0f);
    EXPECT_EQ (restored.getCurrentProgram(), 12);
}

TEST_F (UserPresetReaderTest, ExternalEntityNeverReadsAnotherFile)
{
    // The other file declares an entity; a parser that follows the external reference would learn
    // it and put its text into the preset's name.
    const auto secretFile = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                .getChildFile ("orbelune-secret-" + juce::String (juce::Random::getSystemRandom().nextInt64()) + ".txt");
    ASSERT_TRUE (secretFile.replaceWithText ("<!ENTITY leak \"TOPSECRET\">"));
    const auto path = secretFile.getFullPathName().toStdString();

    const auto before = current();
    // The DOCTYPE pulls the other file in as an external parameter entity, and &leak; appears in
    // every text and in a value, so any use of that file would show in the name or the sound.
    const auto file = writePreset (
        "Entity.orbelunepreset",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE OrbelunePreset [ <!ENTITY % ext SYSTEM \"" + path + "\"> %ext; ]>\n"
        "<OrbelunePreset presetName=\"&leak;\" category=\"&leak;\" description=\"&leak;\">"
        "<Parameters><Parameter id=\"noise.level\" value=\"&leak;\"/></Parameters></OrbelunePreset>");

    // A document type is refused whole, so nothing of the file is taken.
    const auto valuesBefore = soundValues();
    EXPECT_FALSE (UserPresetReader::load (processor.presetManager, file));
    // The other file is deleted right after the load, before the checks.
    secretFile.deleteFile();

    EXPECT_TRUE (sameCurrentPreset (current(), before));
    EXPECT_EQ (soundValues(), valuesBefore);
}
