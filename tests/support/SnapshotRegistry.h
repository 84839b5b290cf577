#pragma once

#include "ComponentImage.h"

#include <functional>
#include <vector>

/** The snapshot program's list of writers. Each snapshot source file registers writers with
    ORBELUNE_SNAPSHOT; scripts/snapshots.sh runs them all, each writing PNG files into a folder. */
namespace Snapshots
{
    using Writer = std::function<void (const juce::File& folder)>;

    struct Entry
    {
        const char* name;
        Writer write;
    };

    inline std::vector<Entry>& entries()
    {
        static std::vector<Entry> list;
        return list;
    }

    struct Registration
    {
        Registration (const char* name, Writer writer) { entries().push_back ({ name, std::move (writer) }); }
    };

    /** Writes one image per theme: <folder>/<name>-dark.png and <folder>/<name>-light.png. The
        function renders the image for the theme it is given. */
    inline void writeBothThemes (const juce::File& folder, const juce::String& name,
                                 const std::function<juce::Image (ComponentImage::Theme)>& renderForTheme)
    {
        for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
            ComponentImage::writePng (renderForTheme (theme),
                                      folder.getChildFile (name + "-" + ComponentImage::themeName (theme) + ".png"));
    }
}

#define ORBELUNE_SNAPSHOT_CONCAT_INNER(a, b) a##b
#define ORBELUNE_SNAPSHOT_CONCAT(a, b) ORBELUNE_SNAPSHOT_CONCAT_INNER (a, b)

/** Registers a snapshot writer: ORBELUNE_SNAPSHOT ("glass-panel") { ... uses folder ... } */
#define ORBELUNE_SNAPSHOT(name)                                                                        \
    static void ORBELUNE_SNAPSHOT_CONCAT (snapshotWriter, __LINE__) (const juce::File& folder);       \
    static const Snapshots::Registration ORBELUNE_SNAPSHOT_CONCAT (snapshotRegistration, __LINE__) (   \
        name, ORBELUNE_SNAPSHOT_CONCAT (snapshotWriter, __LINE__));                                    \
    static void ORBELUNE_SNAPSHOT_CONCAT (snapshotWriter, __LINE__) ([[maybe_unused]] const juce::File& folder)
