// The pages of the maker's site that the editor opens.

#include "HeaderActionFixture.h"

#include <gtest/gtest.h>

using namespace HeaderActionSupport;

// Every page but the first is checked as the home page's full string with only a path or query
// appended, so all of them share one site.
TEST (WebLinks, PagesAreBuiltFromTheOneSite)
{
    EXPECT_EQ (WebLinks::siteDomain(), "velkolabs.example");
    EXPECT_EQ (WebLinks::homePage().toString (true), site);
    EXPECT_EQ (WebLinks::manualPage().toString (true), site + "/manual/orbelune");
    EXPECT_EQ (WebLinks::donationPage ("orbelune").toString (true), site + "/donate?from=orbelune");
    EXPECT_EQ (WebLinks::donationPage ("orbelune-firstrun").toString (true), site + "/donate?from=orbelune-firstrun");
}

TEST (WebLinks, QueryValuesAreEscapedNotSpliced)
{
    // Spliced in raw, each character would reshape the URL: the space, an ampersand starting a
    // second from, a hash starting a fragment, dots and slashes moving the path.
    const juce::String awkward = "a b&from=x#y/../z?";
    const juce::URL page (WebLinks::donationPage (awkward).toString (true));

    EXPECT_EQ (page.getDomain(), "velkolabs.example");
    EXPECT_EQ (page.getSubPath(), "donate");
    // A single parameter name proves the ampersand and hash did not split the query.
    ASSERT_EQ (page.getParameterNames(), juce::StringArray { "from" });
    EXPECT_EQ (page.getParameterValues()[0], awkward);
}
