#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <utility>

/** The maker's web site and the pages the plug-in opens in the browser. Every address is built from
    the one site constant below; page parameters go through juce::URL, which percent-escapes them. */
namespace WebLinks
{
    /** The one site constant: scheme and host of the maker's web site. */
    inline constexpr const char* siteUrl = "https://velkolabs.example";

    inline constexpr const char* makerName = "Velko Audio Labs";
    inline constexpr const char* contactEmail = "hello@velkolabs.example";

    /** The host name of siteUrl ("velkolabs.example"). */
    juce::String siteDomain();

    juce::URL homePage();
    juce::URL manualPage();

    /** The donation page, with the query key "from" telling where the visitor came from. */
    juce::URL donationPage (const juce::String& from);

    /** Opens a page in the system's browser through the current opener; the outcome is ignored. */
    void open (const juce::URL& url);

    /** Something that opens a page: the default launches the system's browser; tests record instead. */
    using Opener = std::function<void (const juce::URL&)>;

    /** Replaces the opener (an empty one restores the default) and returns the one it replaced.
        Message thread only, like open(). */
    Opener setOpener (Opener newOpener);
}
