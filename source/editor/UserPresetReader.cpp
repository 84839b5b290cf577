#include "UserPresetReader.h"

#include "processor/ParameterLayout.h"
#include "processor/XmlNesting.h"

#include <filesystem>

namespace UserPresetReader
{
std::optional<juce::String> readText (const juce::File& file)
{
    // Opening a named pipe would block until something writes to it, and a device may never end,
    // so only regular files (or links to them) are opened at all.
    std::error_code error;
    const auto status = std::filesystem::status (file.getFullPathName().toStdString(), error);

    if (error || status.type() != std::filesystem::file_type::regular)
        return std::nullopt;

    juce::FileInputStream in (file);

    if (! in.openedOk())
        return std::nullopt;

    // The size the file system reports is not trusted: reading one byte past the cap is what tells
    // a file that is too large, whatever it claims.
    juce::MemoryBlock bytes;
    const auto read = in.readIntoMemoryBlock (bytes, maxFileBytes + 1);

    if (read > (size_t) maxFileBytes)
        return std::nullopt;

    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
}

bool load (PresetManager& manager, const juce::File& file)
{
    const auto text = readText (file);

    if (! text.has_value())
        return false;

    const auto xml = XmlNesting::parse (*text);

    if (xml == nullptr)
        return false;

    const auto tree = juce::ValueTree::fromXml (*xml);

    if (! tree.isValid() || ! tree.hasType ("OrbelunePreset"))
        return false;

    // Only the first "Parameters" counts. A value that is no number reads as 0, as juce::var reads
    // text; one that is not finite is refused by the writer and leaves its parameter as it was.
    const auto parameters = tree.getChildWithName ("Parameters");

    for (const auto& entry : parameters)
        Parameters::setParameterPlainValue (manager.apvts, entry.getProperty ("id").toString(),
                                            (float) static_cast<double> (entry.getProperty ("value")));

    const auto textOr = [&tree] (const juce::Identifier& name, const juce::String& fallback)
    {
        // An attribute that is present but empty gives an empty string; only a missing one falls back.
        return tree.hasProperty (name) ? tree.getProperty (name).toString() : fallback;
    };

    manager.markUserPresetLoaded (textOr ("presetName", file.getFileNameWithoutExtension()),
                                  textOr ("category", "User"),
                                  textOr ("description", "User preset loaded from disk."),
                                  file);
    return true;
}
}
