/*
 * Builds each page address from siteUrl through juce::URL, and sends every page opened through one
 * replaceable opener, created on first use inside currentOpener().
 */
#include "WebLinks.h"

namespace WebLinks
{
    static Opener& currentOpener()
    {
        static Opener opener;
        return opener;
    }

    juce::String siteDomain()
    {
        return juce::URL (siteUrl).getDomain();
    }

    juce::URL homePage()
    {
        return juce::URL (siteUrl);
    }

    juce::URL manualPage()
    {
        return juce::URL (siteUrl).getChildURL ("manual").getChildURL ("orbelune");
    }

    juce::URL donationPage (const juce::String& from)
    {
        return juce::URL (siteUrl).getChildURL ("donate").withParameter ("from", from);
    }

    void open (const juce::URL& url)
    {
        // An empty opener converts to false, so the system browser is used until setOpener
        // installs one.
        if (auto& opener = currentOpener())
            opener (url);
        else
            (void) url.launchInDefaultBrowser();
    }

    Opener setOpener (Opener newOpener)
    {
        // std::exchange moves the new opener in and returns the previous one, which a caller can
        // pass back later to restore it.
        return std::exchange (currentOpener(), std::move (newOpener));
    }
}
