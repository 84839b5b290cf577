// The visual lab's selected view is marked by more than its hue: read off the window as drawn, at
// every size the host can choose and in both themes, the selected tab stands apart from the
// others at 3:1 or more all along its width, and every caption still reads at 4.5:1 on its own tab.

#include "ComponentImage.h"
#include "EditorTestAccess.h"
#include "QuietProcessor.h"
#include "RenderedText.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
using Access = EditorTestAccess;

/** The editor's window over the visual lab's bounds only, as a component of its own, so a test
    renders (and measures text in) what the learner sees there without drawing the whole window. */
struct LabOnWindow : juce::Component
{
    explicit LabOnWindow (MoraventAudioProcessorEditor& e) : editor (e) {}

    void update() { setBounds (Access::waveformDisplay (editor).getBounds()); }

    void paint (juce::Graphics& g) override
    {
        g.setOrigin (-getPosition());
        editor.paintEntireComponent (g, true);
    }

    MoraventAudioProcessorEditor& editor;
};

/** The lab's tabs as drawn: three equal tabs along its top inside an 18 by 14 pixel margin, at most
    34 high, each inset by 4 and 3. */
juce::Rectangle<int> drawnTab (juce::Component& lab, int i)
{
    const auto width = (float) lab.getWidth() - 36.0f;
    const auto height = std::min ((float) lab.getHeight() - 28.0f, 34.0f);
    return juce::Rectangle<float> (18.0f + (float) i * width / 3.0f, 14.0f, width / 3.0f, height)
        .reduced (4.0f, 3.0f).getSmallestIntegerContainer();
}

void showView (WaveformDisplay& lab, int view)
{
    const auto position = drawnTab (lab, view).getCentre().toFloat();
    const auto now = juce::Time::getCurrentTime();
    lab.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f,
                                     0.0f, 0.0f, 0.0f, &lab, &lab, now, position, now, 1, false));
}

/** How far the selected tab stands apart from an unselected one: compared pixel by pixel at the
    same place in each tab, every column across the tab's width (its rounded ends aside) holds a
    pixel that differs from the other tab's by this contrast or more. Rows where either caption has
    ink are left out: there the captions differ by their words, not by a mark. */
double markContrast (const juce::Image& image, juce::Rectangle<int> selected, juce::Rectangle<int> other,
                     const std::vector<juce::Rectangle<int>>& captionInk)
{
    const auto isCaptionRow = [&] (int y)
    {
        return std::any_of (captionInk.begin(), captionInk.end(), [y] (auto ink) { return y >= ink.getY() - 1 && y <= ink.getBottom(); });
    };

    auto weakestColumn = 1.0e9;
    for (int dx = 6; dx < selected.getWidth() - 6; ++dx)
    {
        auto strongest = 1.0;
        for (int y = selected.getY() - 1; y <= selected.getBottom(); ++y)
            if (! isCaptionRow (y))
                strongest = std::max (strongest, WcagContrast::ratio (image.getPixelAt (selected.getX() + dx, y),
                                                                      image.getPixelAt (other.getX() + dx, y)));
        weakestColumn = std::min (weakestColumn, strongest);
    }
    return weakestColumn;
}
} // namespace

TEST (LabTabMark, TheSelectedViewStandsApartAtThreeToOneAndEveryCaptionStaysLegible)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);
    // Drawn directly: a kept rendering of the lab would hold its captions in both renderings.
    Access::setPaintCachesEnabled (editor, false);
    auto& lab = Access::waveformDisplay (editor);
    LabOnWindow window (editor);

    for (bool light : { false, true })
    {
        double weakestMark = 1.0e9, weakestCaption = 1.0e9;

        for (int percent = 85; percent <= 125; percent += 5)
        {
            for (bool hints : { true, false })   // the lab is lower with the hint panel shown
            {
                SCOPED_TRACE (testing::Message() << percent << " %, " << (light ? "light" : "dark") << (hints ? "" : ", hints off"));
                Parameters::setParameterPlainValue (processor.apvts, ID::uiSize, (float) percent);
                Parameters::setParameterPlainValue (processor.apvts, ID::uiTheme, light ? 1.0f : 0.0f);
                Parameters::setParameterPlainValue (processor.apvts, ID::uiHints, hints ? 1.0f : 0.0f);
                Access::tick (editor);
                window.update();

                for (int view = 0; view < 3; ++view)
                {
                    showView (lab, view);
                    ASSERT_EQ (lab.getViewMode(), view);
                    SCOPED_TRACE (WaveformDisplay::getViewCaption (view) + " selected");

                    // Each caption on its own tab, as it lands on screen.
                    const auto textless = RenderedText::renderWithoutText (window, juce::Colours::black);
                    std::vector<juce::Rectangle<int>> captionInk;
                    for (int i = 0; i < 3; ++i)
                    {
                        const auto m = RenderedText::measure (window, textless, drawnTab (lab, i), juce::Colours::black);
                        ASSERT_GT (m.runs, 0) << "no caption on tab " << i;
                        EXPECT_GE (m.ratio, WcagContrast::minimumForText)
                            << "caption " << i << ": " << m.stroke.toDisplayString (false) << " on " << m.surface.toDisplayString (false);
                        weakestCaption = std::min (weakestCaption, m.ratio);
                        captionInk.push_back (m.inkBox);
                    }

                    // The mark, against each of the other two tabs.
                    const auto image = ComponentImage::render (window, light ? ComponentImage::Theme::light : ComponentImage::Theme::dark,
                                                               juce::Colours::black);
                    for (int other = 0; other < 3; ++other)
                    {
                        if (other == view)
                            continue;

                        const auto contrast = markContrast (image, drawnTab (lab, view), drawnTab (lab, other), captionInk);
                        EXPECT_GE (contrast, 3.0) << "against tab " << other;
                        weakestMark = std::min (weakestMark, contrast);
                    }
                }
            }
        }

        RecordProperty (light ? "lightWeakestMark" : "darkWeakestMark", juce::String (weakestMark, 2).toStdString());
        RecordProperty (light ? "lightWeakestCaption" : "darkWeakestCaption", juce::String (weakestCaption, 2).toStdString());
    }
}
