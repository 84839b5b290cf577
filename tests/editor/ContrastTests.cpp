// Every text the editor draws reaches 4.5:1 (WCAG 2) against the surface it is drawn on, in both
// themes. Each row pairs a text colour with the surfaces under it; a translucent text or surface is
// composited onto what lies beneath it, down to the editor's background, and a gradient counts by
// every colour it passes through, so the text reads wherever the layout puts it.

#include "ComponentImage.h"
#include "EditorTestAccess.h"
#include "QuietProcessor.h"
#include "WcagContrast.h"
#include "WindowSystem.h"
#include "editor/BasicLookAndFeel.h"
#include "editor/EditorDialogs.h"
#include "editor/EditorPalette.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Theme = ComponentImage::Theme;
using Access = EditorTestAccess;
using Surfaces = std::vector<juce::Colour>;
namespace Palette = EditorPalette;

using WcagContrast::ratio;
constexpr double minimumContrast = WcagContrast::minimumForText;

Surfaces overlaid (const Surfaces& under, juce::Colour layer)
{
    Surfaces result;
    for (auto colour : under)
        result.push_back (colour.overlaidWith (layer));
    return result;
}

Surfaces joined (Surfaces a, const Surfaces& b)
{
    a.insert (a.end(), b.begin(), b.end());
    return a;
}

/** The colours of a gradient's stops, each composited onto every colour beneath the gradient. */
template <size_t N>
Surfaces stopsOf (const Palette::GradientStop (&gradient)[N], bool light, const Surfaces& beneath)
{
    Surfaces result;
    for (const auto& stop : gradient)
        for (auto colour : beneath)
            result.push_back (colour.overlaidWith (stop.colour.forTheme (light)));
    return result;
}

Surfaces glass (bool light)
{
    return stopsOf (Palette::glassBody, light, { juce::Colours::black });
}

/** Every other pixel of an area of an image, each way. */
Surfaces pixelsOf (const juce::Image& image, juce::Rectangle<int> area)
{
    Surfaces result;
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); y += 2)
        for (int x = area.getX(); x < area.getRight(); x += 2)
            result.push_back (image.getPixelAt (x, y).withAlpha (1.0f));
    return result;
}

template <typename Draw>
juce::Image drawn (int width, int height, Draw&& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    draw (g);
    return image;
}

struct Row
{
    juce::String text;
    juce::Colour ink;
    Surfaces surfaces;
};

/** Checks each row against its least contrasting surface and names the row, theme and surface that
    fall short. */
void expectLegible (const std::vector<Row>& rows, bool light)
{
    for (const auto& row : rows)
    {
        ASSERT_FALSE (row.surfaces.empty()) << row.text;
        auto worst = row.surfaces.front();
        for (auto surface : row.surfaces)
            if (ratio (row.ink, surface) < ratio (row.ink, worst))
                worst = surface;

        EXPECT_GE (ratio (row.ink, worst), minimumContrast)
            << row.text << " (" << (light ? "light" : "dark") << "): " << row.ink.toDisplayString (true)
            << " on " << worst.toDisplayString (true);
    }
}

} // namespace

//==============================================================================
TEST (Contrast, ContrastIsTheWcagRatioOfTheCompositedText)
{
    EXPECT_NEAR (ratio (juce::Colours::black, juce::Colours::white), 21.0, 1.0e-9);
    EXPECT_NEAR (ratio (juce::Colour (0xff777777), juce::Colours::white), 4.48, 0.01);
    // Half-transparent black on white is the grey it makes there.
    EXPECT_NEAR (ratio (juce::Colour (0x80000000), juce::Colours::white),
                 ratio (juce::Colour (0xff7f7f7f), juce::Colours::white), 0.1);
}

TEST (Contrast, TextsOnCardsPanelsAndPicturesReachTheMinimum)
{
    for (bool light : { false, true })
    {
        auto t = [light] (const ThemedColour& c) { return c.forTheme (light); };

        const auto card = overlaid (glass (light), t (Palette::cardFill));
        const auto band = joined (overlaid (glass (light), t (Palette::sectionBandStart)),
                                  overlaid (glass (light), t (Palette::sectionBandEnd)));
        const auto pictureBox = overlaid (glass (light), t (Palette::pictureBox));

        // A keyboard card's text row lies over the keys, the bed and the highlight, under its backdrop.
        auto keys = joined ({ t (Palette::miniWhiteKey), t (Palette::miniBlackKey) }, overlaid (card, t (Palette::miniKeyBed)));
        keys = joined (keys, overlaid (keys, t (Palette::miniKeyHighlight)));
        const auto keyboardCardText = joined (card, overlaid (keys, t (Palette::textBackdrop)));

        // The hint keyboard's labels lie over the keys' lower halves and the gaps between them.
        const auto hintKeys = joined ({ t (Palette::whiteKeyTop), t (Palette::whiteKeyBottom) }, pictureBox);
        const auto selectedHintKeys = joined ({ t (Palette::selectedWhiteKeyTop), t (Palette::selectedWhiteKeyBottom) },
                                              overlaid (pictureBox, t (Palette::selectedOctaveHalo)));

        const std::vector<Row> rows {
            { "section title on its band", t (Palette::text), band },
            { "preset category", t (Palette::highlightText), card },
            { "preset name", t (Palette::text), card },
            { "preset description", t (Palette::mutedText), card },
            { "control label", t (Palette::text), card },
            { "slider value", t (Palette::sliderValue), card },
            { "choice value", t (Palette::choiceValue), card },
            { "keyboard card label", t (Palette::text), keyboardCardText },
            { "keyboard card value", t (Palette::sliderValue), keyboardCardText },
            { "switch text in a section, off", BasicLookAndFeel::toggleTextColour (light, false), glass (light) },
            { "switch text in a section, on", BasicLookAndFeel::toggleTextColour (light, true), glass (light) },
            { "hint title", t (Palette::highlightText), glass (light) },
            { "hint body", t (Palette::hintBody), glass (light) },
            { "hint picture caption", t (Palette::text), pictureBox },
            { "hint octave label", t (Palette::keyLabel), hintKeys },
            { "hint selected octave label", t (Palette::selectedKeyLabel), selectedHintKeys },
            { "hint semitone label", t (Palette::text), hintKeys },
            { "hint semitone label on its selected key", t (Palette::selectedKeyLabel),
              { t (Palette::selectedWhiteKeyTop), t (Palette::selectedWhiteKeyBottom) } },
            { "lab plot title", t (Palette::plotTitle), { t (Palette::plotFill) } },
        };

        expectLegible (rows, light);
    }
}

TEST (Contrast, TextsOnTheEditorsBackgroundReachTheMinimumAtEverySize)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);

    for (int percent : { 85, 100, 125 })
    {
        Parameters::setParameterPlainValue (processor.apvts, "ui.size", (float) percent);
        Access::tick (editor);
        SCOPED_TRACE (testing::Message() << percent << " %");

        for (bool light : { false, true })
        {
            auto t = [light] (const ThemedColour& c) { return c.forTheme (light); };

            const auto background = drawn (editor.getWidth(), editor.getHeight(), [&] (juce::Graphics& g)
            {
                Access::paintBackgroundLayers (editor, g, (float) editor.getWidth(), (float) editor.getHeight(), light);
            });
            const auto under = [&background] (juce::Component& c) { return pixelsOf (background, c.getBounds()); };

            auto& title = Access::brandTitle (editor);
            const auto tagLineTop = juce::roundToInt (BrandTitleComponent::stripHeight ((float) title.getHeight()));
            const auto tagLine = pixelsOf (background, title.getBounds().withTrimmedTop (tagLineTop));

            // The lab's tabs lie on its panel, translucent in the dark theme, over the background.
            auto& lab = Access::waveformDisplay (editor);
            const auto labPanel = stopsOf (Palette::labPanel, light, pixelsOf (background, lab.getBounds().withHeight (48)));

            const auto header = joined (under (Access::hintToggle (editor)), under (Access::syncToggle (editor)));

            const std::vector<Row> rows {
                { "tag line", t (Palette::tagLine), tagLine },
                { "footer link", t (Palette::footerLink), under (Access::footerLink (editor)) },
                { "header switch text, off", BasicLookAndFeel::toggleTextColour (light, false), header },
                { "header switch text, on", BasicLookAndFeel::toggleTextColour (light, true), header },
                { "lab tab, selected", t (Palette::selectedTab), overlaid (labPanel, t (Palette::selectedTabFill)) },
                { "lab tab, not selected", t (Palette::unselectedTab), overlaid (labPanel, t (Palette::unselectedTabFill)) },
            };

            expectLegible (rows, light);
        }
    }
}

TEST (Contrast, LookAndFeelTextColoursReachTheMinimumOnTheirSurfaces)
{
    if (! WindowSystem::installXErrorHandler())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    BasicLookAndFeel lookAndFeel;
    auto dialog = EditorDialogs::createWindow (EditorDialogs::aboutBox());
    dialog->setLookAndFeel (&lookAndFeel);

    juce::TextButton button ("Close");
    button.setSize (120, 28);

    for (bool light : { false, true })
    {
        lookAndFeel.setLightTheme (light);
        dialog->updateLayoutForLookAndFeel();
        auto id = [&lookAndFeel] (int colourId) { return lookAndFeel.findColour (colourId); };

        // The dialog's card with its glow, well inside its rounded outline.
        juce::TextLayout noTitle;
        const auto card = pixelsOf (drawn (dialog->getWidth(), dialog->getHeight(), [&] (juce::Graphics& g)
        {
            lookAndFeel.drawAlertBox (g, *dialog, {}, noTitle);
        }), dialog->getLocalBounds().reduced (20));

        // A disabled menu item is drawn at half strength on purpose: legibility rules exempt inactive
        // controls, and the dimming is what tells the learner the item cannot be chosen.
        const auto menu = pixelsOf (drawn (200, 300, [&] (juce::Graphics& g)
        {
            lookAndFeel.drawPopupMenuBackground (g, 200, 300);
        }), { 2, 2, 196, 296 });

        // A button's body in each of its states, drawn on the dialog's card (its corners let the
        // card show through) and on the header's darkest or lightest background.
        auto buttonBodies = [&] (juce::Colour beneath, bool isOn)
        {
            Surfaces bodies;
            button.setToggleState (isOn, juce::dontSendNotification);
            for (bool hovered : { false, true })
                for (bool down : { false, true })
                    bodies = joined (bodies, pixelsOf (drawn (120, 28, [&] (juce::Graphics& g)
                    {
                        g.fillAll (beneath);
                        lookAndFeel.drawButtonBackground (g, button, {}, hovered, down);
                    }), { 6, 4, 108, 18 }));
            return bodies;
        };
        const auto offButtons = joined (buttonBodies (card.front(), false), buttonBodies (card.back(), false));
        const auto onButtons = joined (buttonBodies (card.front(), true), buttonBodies (card.back(), true));

        const std::vector<Row> rows {
            { "dialog text", id (juce::AlertWindow::textColourId), card },
            { "button text, off", id (juce::TextButton::textColourOffId), offButtons },
            { "button text, on or default", id (juce::TextButton::textColourOnId), onButtons },
            { "menu item", id (juce::PopupMenu::textColourId), menu },
            { "menu section header", id (juce::PopupMenu::headerTextColourId), menu },
            { "highlighted menu item", id (juce::PopupMenu::highlightedTextColourId),
              overlaid (menu, id (juce::PopupMenu::highlightedBackgroundColourId)) },
            { "tooltip", id (juce::TooltipWindow::textColourId), { id (juce::TooltipWindow::backgroundColourId) } },
            { "combo box text", id (juce::ComboBox::textColourId),
              pixelsOf (drawn (120, 28, [&] (juce::Graphics& g)
              {
                  juce::ComboBox box;
                  lookAndFeel.drawComboBox (g, 120, 28, false, 0, 0, 0, 0, box);
              }), { 4, 4, 80, 20 }) },
            { "label", id (juce::Label::textColourId), { id (juce::ResizableWindow::backgroundColourId) } },
            { "master knob value", id (juce::Slider::textBoxTextColourId),
              overlaid (glass (light), id (juce::Slider::textBoxBackgroundColourId)) },
        };

        expectLegible (rows, light);
    }

    dialog->setLookAndFeel (nullptr);
}
