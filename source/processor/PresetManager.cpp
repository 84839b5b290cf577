#include "PresetManager.h"
#include "DebugLog.h"
#include "ParameterLayout.h"
#include "XmlReader.h"

#include <algorithm>

namespace
{
constexpr const char* presetFileExtension = ".orbelunepreset";
constexpr const char* untitledName = "Untitled Orbelune Patch";
constexpr const char* userCategory = "User";
constexpr const char* userDescription = "User preset saved from Orbelune.";
constexpr size_t maxLegalNameBytes = 255 - 13 - 15;  // file name limit, temporary file's addition, extension

juce::ValueTree createPresetTree (juce::AudioProcessorValueTreeState& apvts, const juce::String& presetName)
{
    juce::ValueTree root (PresetManager::presetFileRoot);
    root.setProperty (PresetManager::presetFilePlugin, "Velko Orbelune", nullptr);
    root.setProperty (PresetManager::presetFileVersion, "1.0.0", nullptr);
    root.setProperty (PresetManager::presetFileName, presetName, nullptr);
    root.setProperty (PresetManager::presetFileCategory, userCategory, nullptr);
    root.setProperty (PresetManager::presetFileAuthor, "User", nullptr);
    root.setProperty (PresetManager::presetFileDescription, userDescription, nullptr);

    juce::ValueTree parameters (PresetManager::presetFileParameters);

    for (const auto* id : soundParameterIds)
    {
        if (apvts.getParameter (id) == nullptr)
            continue;

        juce::ValueTree parameter (PresetManager::presetFileParameter);
        parameter.setProperty (PresetManager::presetFileParameterId, juce::String (id), nullptr);
        parameter.setProperty (PresetManager::presetFileParameterValue, (double) Parameters::getParameterPlainValue (apvts, id), nullptr);
        parameters.appendChild (parameter, nullptr);
    }

    root.appendChild (parameters, nullptr);
    return root;
}

/*  File::getChildFile would read a name starting with "~" as a path in some user's home folder, so
    the path is put together by hand and then checked to be a direct child of the preset folder.
    The extension is appended rather than substituted so that "Lead 1.2" and "Lead 1.7" stay two files. */
juce::File presetFileFor (const juce::File& folder, const juce::String& legalName)
{
    const auto fileName = legalName + presetFileExtension;
    const juce::File file (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);

    if (file.getParentDirectory() != folder || file.getFileName() != fileName)
        return {};

    return file;
}

/** What XmlElement::writeTo (File) does with a document, for bytes made beforehand: they go to a
    temporary file beside the target, which replaces the target only once all of them are flushed,
    so a failed write leaves any older file untouched and no temporary file behind. */
bool replaceFileWith (const juce::File& file, const juce::MemoryOutputStream& bytes)
{
    juce::TemporaryFile temporary (file);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (bytes.getData(), bytes.getDataSize()))
            return false;

        out.flush();

        if (out.getStatus().failed())
            return false;
    }

    return temporary.overwriteTargetFileWithTemporary();
}
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& state)
    : apvts (state)
{
}

void PresetManager::loadFactoryPreset (int index)
{
    const auto& presets = factoryPresets();

    if (presets.empty())
        return;

    const auto clamped = juce::jlimit (0, (int) presets.size() - 1, index);
    const auto& preset = presets[(size_t) clamped];

    // The index changes first so that anything reacting to the parameter changes sees the new program.
    {
        const juce::ScopedLock sl (currentLock);
        current.currentFactoryIndex = clamped;
    }

    // Listeners run inside these calls, so the lock must not be held here.
    for (const auto& value : preset.values)
        Parameters::setParameterPlainValue (apvts, value.parameterId, value.plainValue);

    const juce::ScopedLock sl (currentLock);
    current.currentPresetName = preset.name;
    current.currentCategory = preset.category;
    current.currentDescription = preset.description;
    current.userPresetFile = juce::File();
    current.isFactoryPreset = true;
}

juce::ValueTree PresetManager::readUserPresetBytes (const void* data, size_t numBytes)
{
    if (numBytes > (size_t) maxUserPresetFileBytes)
        return {};

    const auto tree = XmlReader::parseTree (data, numBytes, (size_t) maxUserPresetFileBytes);
    return tree.hasType (presetFileRoot) ? tree : juce::ValueTree();
}

juce::File PresetManager::getUserPresetDirectory() const
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velko Audio Labs")
        .getChildFile ("Velko Orbelune")
        .getChildFile ("Presets");
}

juce::Array<juce::File> PresetManager::getUserPresetFiles() const
{
    // JUCE's wildcard match is case-sensitive on Linux, so the extension is checked here instead,
    // which lets "X.ORBELUNEPRESET" in as on every other system.
    auto files = getUserPresetDirectory().findChildFiles (juce::File::findFiles, false, "*");
    files.removeIf ([] (const juce::File& file) { return ! file.hasFileExtension (presetFileExtension); });

    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
    {
        return a.getFullPathName().compareIgnoreCase (b.getFullPathName()) < 0;
    });

    return files;
}

void PresetManager::saveCurrentAsUserPreset()
{
    auto saved = getCurrentPreset();

    auto name = saved.currentPresetName.trim();

    if (name.isEmpty())
        name = untitledName;

    // A user preset keeps its own name, so re-saving it replaces its own file.
    if (saved.isFactoryPreset)
        name << " User";

    // The file is made whole before anything is written, and read back as the preset browser would
    // read it: a file it refuses would replace one that loads (the file is named after the preset).
    const auto xml = createPresetTree (apvts, name).createXml();

    if (xml == nullptr)
        return;

    juce::MemoryOutputStream bytes;
    xml->writeTo (bytes);

    if (! readUserPresetBytes (bytes.getData(), bytes.getDataSize()).isValid())
    {
        const auto size = bytes.getDataSize();
        DebugLog::write ("saveCurrentAsUserPreset refused: "
                         + (size > (size_t) maxUserPresetFileBytes
                                ? "the file would be " + juce::String (size) + " bytes, over the preset reader's limit of "
                                      + juce::String (maxUserPresetFileBytes)
                                : juce::String ("the preset reader would not read the file back")));
        return;
    }

    const auto folder = getUserPresetDirectory();

    if (folder.createDirectory().failed())
        return;

    auto legalName = juce::File::createLegalFileName (name);

    // createLegalFileName counts characters, but a file name is limited to 255 bytes, and the file
    // is saved through a temporary file whose name is 13 bytes longer than the target's ("_temp" and
    // up to 8 hex digits): with long names in a non-ASCII script that temporary file could not be made.
    while (legalName.getNumBytesAsUTF8() > maxLegalNameBytes)
        legalName = legalName.dropLastCharacters (1);

    if (legalName.isEmpty() || legalName == "." || legalName == "..")
        legalName = untitledName;

    const auto file = presetFileFor (folder, legalName);

    if (file == juce::File() || ! replaceFileWith (file, bytes))
        return;

    markUserPresetLoaded (name, userCategory, userDescription, file);
}

void PresetManager::deleteCurrentUserPreset()
{
    const auto snapshot = getCurrentPreset();

    if (snapshot.isFactoryPreset
        || ! snapshot.userPresetFile.existsAsFile()
        || ! snapshot.userPresetFile.hasFileExtension (presetFileExtension)
        || ! snapshot.userPresetFile.deleteFile())
        return;

    loadFactoryPreset (snapshot.currentFactoryIndex);
}

CurrentPreset PresetManager::getCurrentPreset() const
{
    const juce::ScopedLock sl (currentLock);
    return current;
}

void PresetManager::setCurrentPreset (const CurrentPreset& newCurrent)
{
    const juce::ScopedLock sl (currentLock);
    current = newCurrent;
}

void PresetManager::markUserPresetLoaded (const juce::String& name, const juce::String& category,
                                          const juce::String& description, const juce::File& file)
{
    auto loaded = getCurrentPreset();
    loaded.currentPresetName = name;
    loaded.currentCategory = category;
    loaded.currentDescription = description;
    loaded.userPresetFile = file;
    loaded.isFactoryPreset = false;
    setCurrentPreset (loaded);
}
