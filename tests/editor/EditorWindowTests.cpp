/*
 * Tests for the editor window: its layout at each size step with hints on and off, the header and
 * footer captions, tooltips and link, how it follows theme and hint changes, its hint panel, its
 * log lines and what it paints. Each test opens editors on the fixture's processor and sets
 * parameters through `set`, as a host would. It then calls `Access::tick` to make the editor apply
 * them, and checks bounds, colours or sampled pixels. Several checks expect nothing to change
 * before that tick, so the order is: set the value, check the old state, tick, check the new
 * state. Theme checks also read the global `activeLightTheme`, which `paintEditor` seeds with a
 * chosen starting value so the test can see the editor's paint write its own theme there.
 */
#include "ComponentImage.h"
#include "EditorTestAccess.h"
#include "QuietProcessor.h"
#include "RecordingGraphics.h"
#include "WindowSystem.h"

#include "editor/ParameterCombo.h"
#include "editor/ParameterSlider.h"
#include "editor/ParameterToggle.h"
#include "processor/DebugLog.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Access = EditorTestAccess;

namespace
{
// Fixture that gives each test a fresh `QuietProcessor`, so parameter values never carry over
// between tests.
class EditorWindowTest : public ::testing::Test
{
protected:
    // Writes a plain (unnormalised) value, as the host would, so editors on this processor see it
    // as an outside change.
    void set (const char* id, float plainValue) { Parameters::setParameterPlainValue (processor.apvts, id, plainValue); }

    // Heap-allocated so a test can destroy the editor at a chosen point; it must be destroyed
    // before `processor`, which the fixture declares and therefore outlives it.
    std::unique_ptr<MoraventAudioProcessorEditor> openEditor()
    {
        return std::make_unique<MoraventAudioProcessorEditor> (processor);
    }

    /** What the editor's own paint pass draws, starting from the other theme's flag so the test sees
        the editor set it. */
    static juce::Image paintEditor (MoraventAudioProcessorEditor& editor, bool startFlag)
    {
        // Seeding the global with the opposite of the editor's theme means that a matching value
        // afterwards can only have come from this paint.
        activeLightTheme = startFlag;
        // One pixel per editor point at scale 1, cleared to transparent, so pixel coordinates
        // equal editor coordinates.
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        editor.paintEntireComponent (g, true);
        return image;
    }

    // Averages perceived brightness over every third pixel in each direction; used for coarse
    // theme checks rather than exact colours.
    static float meanBrightness (const juce::Image& image, juce::Rectangle<int> area)
    {
        double sum = 0.0;
        for (int y = area.getY(); y < area.getBottom(); y += 3)
            for (int x = area.getX(); x < area.getRight(); x += 3)
                sum += image.getPixelAt (x, y).getPerceivedBrightness();
        // The divisor counts the samples taken: (w + 2) / 3 is the number of x values stepped by
        // 3. For the 1464 x 362 sections area that is 488 x 121 samples.
        return (float) (sum / ((area.getWidth() + 2) / 3 * ((area.getHeight() + 2) / 3)));
    }

    /** The editor's own lines from the log file, without their time stamps. */
    static juce::StringArray editorLogLines()
    {
        juce::StringArray lines;
        // Reads the whole log file, so lines from earlier editors in the same run are included;
        // callers count lines beforehand and drop that many.
        for (const auto& line : juce::StringArray::fromLines (DebugLog::getLogFile().loadFileAsString()))
        {
            // Takes the text after the first " | " separator, which drops the time stamp; a line
            // without it becomes empty and is skipped.
            const auto message = line.fromFirstOccurrenceOf (" | ", false, false);
            if (message.startsWith ("Editor ") || message == "createEditor")
                lines.add (message);
        }
        return lines;
    }

    QuietProcessor processor;
};

// One row of the layout table: a name for failure messages, the component, and its expected bounds
// with hints on and off. A hidden hint panel is expected to have empty bounds.
struct Bounds
{
    const char* name;
    juce::Component* component;
    juce::Rectangle<int> hintsOn, hintsOff;
};
} // namespace

//==============================================================================
TEST_F (EditorWindowTest, LayoutAt100PercentWithHintsOnAndOff)
{
    auto editor = openEditor();
    auto& e = *editor;
    // The layout tests below index sections 0 to 7 and read row and column from the index, so they
    // depend on exactly eight.
    ASSERT_EQ (Access::numSections (e), 8u);

    const std::vector<Bounds> table {
        { "brandTitle", &Access::brandTitle (e), { 22, 26, 632, 108 }, { 22, 26, 632, 108 } },
        { "presetBrowser", &Access::presetBrowser (e), { 668, 52, 302, 56 }, { 668, 52, 302, 56 } },
        { "hintToggle", &Access::hintToggle (e), { 984, 62, 76, 36 }, { 984, 62, 76, 36 } },
        { "syncToggle", &Access::syncToggle (e), { 1068, 62, 76, 36 }, { 1068, 62, 76, 36 } },
        { "initButton", &Access::initButton (e), { 1152, 62, 64, 36 }, { 1152, 62, 64, 36 } },
        { "panicButton", &Access::panicButton (e), { 1224, 62, 70, 36 }, { 1224, 62, 70, 36 } },
        { "themeButton", &Access::themeButton (e), { 1302, 62, 78, 36 }, { 1302, 62, 78, 36 } },
        { "settingsButton", &Access::settingsButton (e), { 1388, 62, 90, 36 }, { 1388, 62, 90, 36 } },
        { "waveformDisplay", &Access::waveformDisplay (e), { 18, 154, 1464, 300 }, { 18, 154, 1464, 300 } },
        { "hintPanel", &Access::hintPanel (e), { 18, 464, 1464, 76 }, { 0, 0, 0, 0 } },
        { "makerLogo", &Access::makerLogo (e), { 18, 918, 132, 24 }, { 18, 918, 132, 24 } },
        { "footerLink", &Access::footerLink (e), { 1212, 918, 270, 24 }, { 1212, 918, 270, 24 } },
    };
    // Left edges of the four section columns at 100 %: each is 368 apart, a 358-wide section plus
    // a 10-point gap.
    const int columns[] { 18, 386, 754, 1122 };

    for (const bool hints : { true, false })
    {
        SCOPED_TRACE (hints ? "hints on" : "hints off");
        set ("ui.hints", hints ? 1.0f : 0.0f);
        // The hint switch only takes effect at the tick, so bounds are read after it.
        Access::tick (e);

        EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1500, 960));
        EXPECT_EQ (Access::hintPanel (e).isVisible(), hints);
        for (const auto& row : table)
            EXPECT_EQ (row.component->getBounds(), hints ? row.hintsOn : row.hintsOff) << row.name;

        // Sections 0 to 3 form the first row and 4 to 7 the second, column `i % 4`. With hints on,
        // row 1 starts at 550, below the lab (154 + 300) plus a 10 gap, the hint panel (76) and
        // another 10 gap. With hints off, the panel's 86 points are split between the two rows:
        // 176 + 43 = 219.
        for (size_t i = 0; i < 8; ++i)
        {
            const auto y = i < 4 ? (hints ? 550 : 464) : (hints ? 736 : 693);
            EXPECT_EQ (Access::section (e, i).getBounds(),
                       juce::Rectangle<int> (columns[i % 4], y, 358, hints ? 176 : 219)) << "section " << i;
        }
    }

    EXPECT_EQ (Access::section (e, 0).getTitle(), "Oscillator 1");
    EXPECT_EQ (Access::section (e, 3).getTitle(), "Filter");
    EXPECT_EQ (Access::section (e, 4).getTitle(), "Amp Envelope");
    EXPECT_EQ (Access::section (e, 7).getTitle(), "Voice / Master");
}

TEST_F (EditorWindowTest, HeaderAndFooterCarryTheirCaptionsTooltipsAndLink)
{
    auto editor = openEditor();
    auto& e = *editor;

    // Tooltips show only while a tooltip window exists: the editor carries its own.
    juce::TooltipWindow* tooltipWindow = nullptr;
    // The tooltip window is found among the editor's direct children; if more than one existed,
    // the last one would be checked.
    for (auto* child : e.getChildren())
        if (auto* window = dynamic_cast<juce::TooltipWindow*> (child))
            tooltipWindow = window;
    ASSERT_NE (tooltipWindow, nullptr);
    // It stays hidden until a tooltip is actually shown.
    EXPECT_FALSE (tooltipWindow->isVisible());

    struct Caption { juce::Button* button; const char* text; const char* tooltip; };
    for (const auto& c : { Caption { &Access::initButton (e), "Init", "Reset to the clear Init Patch." },
                           Caption { &Access::panicButton (e), "Panic", "Stops any notes that may be hanging." },
                           Caption { &Access::themeButton (e), "Light", "Switch to the light studio UI." },
                           Caption { &Access::settingsButton (e), "Settings", "Open Orbelune settings, preset actions, theme, and UI size." },
                           Caption { &Access::hintToggle (e), "Hint", "Turn educational hints on or off." },
                           Caption { &Access::syncToggle (e), "Sync", "Lock the LFO rate to the host tempo using the selected division." } })
    {
        EXPECT_EQ (c.button->getButtonText(), c.text);
        EXPECT_EQ (c.button->getTooltip(), c.tooltip) << c.text;
        EXPECT_TRUE (c.button->isVisible()) << c.text;
    }
    // The theme button does not flip its own toggle on click; its toggle state is set from the
    // theme parameter, as the theme test checks.
    EXPECT_FALSE (Access::themeButton (e).getClickingTogglesState());

    auto& link = Access::footerLink (e);
    EXPECT_EQ (link.getButtonText(), "Velko Audio Labs  |  velkolabs.example");
    EXPECT_EQ (link.getTooltip(), "Open velkolabs.example");
    EXPECT_EQ (Access::makerLogo (e).getTooltip(), "Velko Audio Labs");

    juce::StringArray opened;
    // Swaps in an opener that records URLs instead of opening them, keeping the previous one so it
    // can be restored at 370.
    auto previous = WebLinks::setOpener ([&opened] (const juce::URL& url) { opened.add (url.toString (true)); });
    link.triggerClick();  // posted: runs when the message loop next turns
    // The click is delivered through the message loop, so the test turns the loop until the
    // recording opener has been called.
    WindowSystem::pumpUntil ([&opened] { return ! opened.isEmpty(); });
    WebLinks::setOpener (std::move (previous));
    EXPECT_EQ (opened, juce::StringArray { "https://velkolabs.example" });

    // The "Sync" toggle and its parameter follow each other both ways.
    set ("lfo.sync", 1.0f);
    EXPECT_TRUE (Access::syncToggle (e).getToggleState());
    // Sends a synchronous notification, so the parameter is written before the next line reads it.
    Access::syncToggle (e).setToggleState (false, juce::sendNotificationSync);
    EXPECT_EQ (Parameters::getParameterPlainValue (processor.apvts, "lfo.sync"), 0.0f);
}

TEST_F (EditorWindowTest, EverySizeStepScalesWindowBrowserAndSections)
{
    // From 100 % up the extra width goes to the browser and the columns, the extra height to the
    // section rows. Below 100 % the word mark's strip gives up width, so the browser keeps its 302,
    // and the visual lab gives up height, so the rows keep their 176. With hints off, the hint
    // panel's 86 go back to the lab first, up to its 300, and only the rest to the rows.
    struct Step { int percent, width, height, titleWidth, browserWidth, labHeight, columnWidth, row1Y, row1Height, row2Y, row2Height; };
    struct Table { bool hints; std::vector<Step> steps; };
    const Table tables[] {
        { true, {
            { 85, 1275, 816, 407, 302, 156, 302, 406, 176, 592, 176 },
            { 90, 1350, 864, 482, 302, 204, 321, 454, 176, 640, 176 },
            { 95, 1425, 912, 557, 302, 252, 339, 502, 176, 688, 176 },
            { 100, 1500, 960, 632, 302, 300, 358, 550, 176, 736, 176 },
            { 105, 1575, 1008, 632, 377, 300, 377, 550, 200, 760, 200 },
            { 110, 1650, 1056, 632, 452, 300, 396, 550, 224, 784, 224 },
            { 115, 1725, 1104, 632, 527, 300, 414, 550, 248, 808, 248 },
            { 120, 1800, 1152, 632, 602, 300, 433, 550, 272, 832, 272 },
            { 125, 1875, 1200, 632, 677, 300, 452, 550, 296, 856, 296 },
        } },
        { false, {
            { 85, 1275, 816, 407, 302, 242, 302, 406, 176, 592, 176 },
            { 90, 1350, 864, 482, 302, 290, 321, 454, 176, 640, 176 },
            { 95, 1425, 912, 557, 302, 300, 339, 464, 195, 669, 195 },
            { 100, 1500, 960, 632, 302, 300, 358, 464, 219, 693, 219 },
            { 125, 1875, 1200, 632, 677, 300, 452, 464, 339, 813, 339 },
        } },
    };

    auto editor = openEditor();
    auto& e = *editor;

    // The hint state is set once per table and the size changes under it, so both paths into each
    // size are covered.
    for (const auto& [hints, steps] : tables)
    {
        set ("ui.hints", hints ? 1.0f : 0.0f);

        for (const auto& step : steps)
        {
            SCOPED_TRACE (juce::String (step.percent) + (hints ? " % hints on" : " % hints off"));
            set ("ui.size", (float) step.percent);
            Access::tick (e);

            EXPECT_EQ (e.getWidth(), step.width);
            EXPECT_EQ (e.getHeight(), step.height);
            EXPECT_EQ (Access::brandTitle (e).getBounds(), juce::Rectangle<int> (22, 26, step.titleWidth, 108));
            // The browser sits 36 to the right of the title strip: 632 + 36 = 668 at 100 %.
            EXPECT_EQ (Access::presetBrowser (e).getBounds(), juce::Rectangle<int> (step.titleWidth + 36, 52, step.browserWidth, 56));
            EXPECT_EQ (Access::settingsButton (e).getRight(), step.width - 22);
            EXPECT_EQ (Access::waveformDisplay (e).getBounds(), juce::Rectangle<int> (18, 154, step.width - 36, step.labHeight));
            // The hint panel sits 10 below the lab's bottom, 154 + labHeight, so its top is 164 +
            // labHeight. Hidden, it reports empty bounds.
            EXPECT_EQ (Access::hintPanel (e).getBounds(), hints ? juce::Rectangle<int> (18, 164 + step.labHeight, step.width - 36, 76)
                                                                : juce::Rectangle<int>());
            EXPECT_EQ (Access::footerLink (e).getBottom(), step.height - 18);

            for (size_t i = 0; i < 8; ++i)
            {
                const auto& section = Access::section (e, i);
                // Columns are one section width plus a 10 gap apart, starting 18 in. For 120 %
                // that is 18, 461, 904, 1347.
                EXPECT_EQ (section.getX(), 18 + (int) (i % 4) * (step.columnWidth + 10)) << "section " << i;
                EXPECT_EQ (section.getWidth(), step.columnWidth) << "section " << i;
                EXPECT_EQ (section.getY(), i < 4 ? step.row1Y : step.row2Y) << "section " << i;
                EXPECT_EQ (section.getHeight(), i < 4 ? step.row1Height : step.row2Height) << "section " << i;
            }
            // The second row ends 6 points above the footer at every size and hint state, so
            // height changes never leave or eat space at the bottom.
            EXPECT_EQ (Access::section (e, 7).getBottom() + 6, Access::footerLink (e).getY());
        }
    }
}

TEST_F (EditorWindowTest, AtEverySizeEveryControlStaysWhole)
{
    // The smallest a control may get, whatever the size and the hint switch:
    constexpr float labelRowFloor = 10.5f;      // a card's text row holds its label font
    // At 85 % the browser is 302 wide, which leaves 302 - 96 = 206 between the two 48-point
    // arrows, above the floor of 200 checked below.
    constexpr int labelWidthFloor = 55;         // and is as wide as three columns give it at 110 %
    constexpr float switchTrackFloor = 12.0f;   // a switch's track as a 36-point cell gives it
    constexpr float switchTrackWidth = 36.0f;
    constexpr int sliderFloor = 14;             // a slider's strip shows its whole thumb
    constexpr int knobFloor = 50;               // the Master knob's face and arc
    constexpr int browserMenuZoneFloor = 200;   // between the arrows: the preset's category and name
    // At 85 % with hints on the lab is 156 tall, the smallest any table step gives it.
    constexpr int labFloor = 150;

    // The switch's track, as the look and feel draws it at the button's size: its first fill.
    const auto switchTrack = [] (juce::ToggleButton& button)
    {
        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        button.getLookAndFeel().drawToggleButton (g, button, false, false);
        const auto fills = recorder.opsOfKind (RecordingGraphics::Kind::fillRoundedRectangle);
        // Returns an empty rectangle if the look and feel drew no rounded fill, so every size
        // check on the track then fails instead of crashing.
        return fills.empty() ? juce::Rectangle<float>() : fills.front().area;
    };

    auto editor = openEditor();
    auto& e = *editor;

    for (const bool hints : { true, false })
    {
        for (int percent = 85; percent <= 125; percent += 5)
        {
            SCOPED_TRACE (juce::String (percent) + (hints ? " % hints on" : " % hints off"));
            set ("ui.hints", hints ? 1.0f : 0.0f);
            set ("ui.size", (float) percent);
            Access::tick (e);
            // Guards the loop: if the size step did not apply, every floor below would be checked
            // at the wrong size, so the test stops here.
            ASSERT_EQ (e.getWidth(), juce::roundToInt (15.0f * (float) percent));

            EXPECT_GE (Access::waveformDisplay (e).getHeight(), labFloor);
            // Subtracts the two 48-point arrow zones at the browser's ends to get the width left
            // for the preset's text.
            EXPECT_GE (Access::presetBrowser (e).getWidth() - 2 * 48, browserMenuZoneFloor);
            EXPECT_EQ (Access::presetBrowser (e).getHeight(), 56);

            for (auto* toggle : { &Access::hintToggle (e), &Access::syncToggle (e) })
                EXPECT_EQ (switchTrack (*toggle).getHeight(), 20.0f) << toggle->getButtonText();

            for (size_t s = 0; s < 8; ++s)
            {
                auto& section = Access::section (e, s);
                for (int i = 0; i < section.getNumControls(); ++i)
                {
                    auto* control = section.getControl (i);
                    SCOPED_TRACE (section.getTitle() + " #" + juce::String (i));

                    if (auto* slider = dynamic_cast<ParameterSlider*> (control))
                    {
                        const auto card = slider->getCardLayout();
                        const auto widget = slider->getSlider().getBounds();
                        // The label row must fit both the absolute floor and the font the card
                        // actually uses, whichever is larger.
                        EXPECT_GE ((float) card.labelArea.getHeight(), juce::jmax (labelRowFloor, card.labelFontHeight));
                        EXPECT_EQ (card.valueArea.getHeight(), card.labelArea.getHeight());
                        EXPECT_GE (card.labelArea.getWidth(), labelWidthFloor);
                        EXPECT_TRUE (card.card.contains (card.labelArea.toFloat())) << card.labelArea.toString();
                        EXPECT_TRUE (card.card.contains (card.valueArea.toFloat())) << card.valueArea.toString();
                        EXPECT_LE (card.card.getBottom(), (float) widget.getY());   // the card ends above its widget

                        if (slider->isMasterKnobControl())
                        {
                            // The knob's face comes from the look and feel's slider layout, not
                            // from the component's bounds, so space lost to text boxes counts
                            // against the floor.
                            const auto face = slider->getLookAndFeel().getSliderLayout (slider->getSlider()).sliderBounds;
                            EXPECT_GE (juce::jmin (face.getWidth(), face.getHeight()), knobFloor);
                        }
                        else
                        {
                            EXPECT_GE (widget.getHeight(), sliderFloor);
                        }
                    }
                    else if (auto* combo = dynamic_cast<ParameterCombo*> (control))
                    {
                        // The choice card: 42 points at most, its label row 4 in from its top and bottom.
                        const auto cardHeight = juce::jmin (combo->getHeight(), 42) - 4;
                        // Derives the label row from the combo's height: with 42 the card is 38
                        // and the row min(30, 14) = 14. A combo 23 tall gives 19 - 8 = 11, which
                        // passes; one 22 tall gives 10, which fails the 10.5 floor.
                        EXPECT_GE ((float) juce::jmin (cardHeight - 8, 14), labelRowFloor);
                    }
                    else if (auto* toggle = dynamic_cast<ParameterToggle*> (control))
                    {
                        const auto track = switchTrack (toggle->getToggleButton());
                        EXPECT_GE (track.getHeight(), switchTrackFloor);
                        EXPECT_EQ (track.getWidth(), switchTrackWidth);
                        EXPECT_TRUE (toggle->getToggleButton().getLocalBounds().toFloat().contains (track));
                    }
                    else
                    {
                        // Any control type not handled above fails the test, so a new kind of
                        // control cannot pass without its own checks.
                        ADD_FAILURE() << "unknown control";
                    }
                }
            }
        }
    }
}

TEST_F (EditorWindowTest, ThemeParameterIsFollowedWithinOneTickWithoutNewLayout)
{
    auto editor = openEditor();
    auto& e = *editor;
    Access::tick (e);

    auto& button = Access::themeButton (e);
    auto& lookAndFeel = Access::lookAndFeel (e);
    // Averages brightness only over pixels with alpha above 200, sampling every fourth pixel, so
    // the transparent background does not dilute the result.
    const auto logoBrightness = [&]  // of the logo's opaque pixels
    {
        const auto logo = Access::makerLogo (e).getImage();
        double sum = 0.0;
        int count = 0;
        for (int y = 0; y < logo.getHeight(); y += 4)
            for (int x = 0; x < logo.getWidth(); x += 4)
                if (const auto pixel = logo.getPixelAt (x, y); pixel.getAlpha() > 200)
                {
                    sum += pixel.getPerceivedBrightness();
                    ++count;
                }
        // Returns -1 when no opaque pixel was found, which fails the later "brighter than 0.6"
        // checks.
        return count > 0 ? (float) (sum / count) : -1.0f;
    };

    EXPECT_FALSE (activeLightTheme);
    EXPECT_EQ (button.getButtonText(), "Light");
    EXPECT_EQ (button.getTooltip(), "Switch to the light studio UI.");
    EXPECT_FALSE (button.getToggleState());
    EXPECT_EQ (Access::footerLink (e).findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xd1d5dde3));
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xff070a10));
    ASSERT_TRUE (Access::makerLogo (e).getImage().isValid());
    EXPECT_GT (logoBrightness(), 0.6f);  // the light rendition on the dark theme

    const juce::Rectangle<int> sections (18, 550, 1464, 362);
    // The rectangle covers both section rows at 100 % with hints on, from 550 to 912.
    EXPECT_LT (meanBrightness (paintEditor (e, false), sections), 0.35f);

    // A layout would put this back; the theme change must not run one.
    const auto titleBounds = Access::brandTitle (e).getBounds();
    // Moves the title to a marker position. Any layout pass would put it back, so finding the
    // marker after the tick shows that the theme change ran none.
    Access::brandTitle (e).setBounds (1, 2, 3, 4);

    set ("ui.theme", 1.0f);
    // The parameter has changed but the editor only reacts at its tick, so the button still shows
    // the old caption.
    EXPECT_EQ (button.getButtonText(), "Light");  // nothing moves before the tick
    Access::tick (e);

    EXPECT_TRUE (activeLightTheme);
    EXPECT_EQ (lookAndFeel.findColour (juce::ResizableWindow::backgroundColourId), juce::Colour (0xffeef1f5));
    EXPECT_EQ (lookAndFeel.findColour (juce::TextButton::textColourOffId), juce::Colour (0xff363d49));
    EXPECT_TRUE (Access::waveformDisplay (e).lightTheme);
    EXPECT_EQ (button.getButtonText(), "Dark");
    EXPECT_EQ (button.getTooltip(), "Switch to the dark plasma UI.");
    EXPECT_TRUE (button.getToggleState());
    EXPECT_EQ (Access::footerLink (e).findColour (juce::HyperlinkButton::textColourId), juce::Colour (0xff1f2329));
    // Checks which logo rendition the editor last loaded.
    EXPECT_EQ (Access::lastLogoTheme (e), 1);
    EXPECT_LT (logoBrightness(), 0.4f);  // the dark rendition on the light theme
    EXPECT_EQ (Access::brandTitle (e).getBounds(), juce::Rectangle<int> (1, 2, 3, 4));
    // Restores the real bounds so later paints in this test are not affected by the marker.
    Access::brandTitle (e).setBounds (titleBounds);

    // The panels that keep their last rendering between ticks show the new theme too.
    EXPECT_GT (meanBrightness (paintEditor (e, true), sections), 0.6f);

    set ("ui.theme", 0.0f);
    Access::tick (e);
    EXPECT_FALSE (activeLightTheme);
    EXPECT_EQ (button.getButtonText(), "Light");
    EXPECT_FALSE (button.getToggleState());
    EXPECT_FALSE (Access::waveformDisplay (e).lightTheme);
    EXPECT_GT (logoBrightness(), 0.6f);
}

TEST_F (EditorWindowTest, HintSwitchShowsAndHidesThePanelAtTheNextTick)
{
    auto editor = openEditor();
    auto& e = *editor;
    auto& hintToggle = Access::hintToggle (e);
    // A new editor starts with hints on.
    ASSERT_TRUE (Access::hintPanel (e).isVisible());
    ASSERT_TRUE (hintToggle.getToggleState());

    // Setting the toggle writes the parameter at once, but the panel stays visible until the next
    // tick applies it.
    hintToggle.setToggleState (false, juce::sendNotificationSync);  // the user's click on "Hint"
    EXPECT_EQ (Parameters::getParameterPlainValue (processor.apvts, "ui.hints"), 0.0f);
    EXPECT_TRUE (Access::hintPanel (e).isVisible());

    Access::tick (e);
    EXPECT_FALSE (Access::hintPanel (e).isVisible());
    // These are the hints-off bounds from the layout table: the panel's 86 points go to the rows.
    EXPECT_EQ (Access::section (e, 0).getBounds(), juce::Rectangle<int> (18, 464, 358, 219));

    // A change from the host moves the switch immediately; the layout still waits for the tick.
    set ("ui.hints", 1.0f);  // from the host
    EXPECT_TRUE (hintToggle.getToggleState());
    Access::tick (e);
    EXPECT_TRUE (Access::hintPanel (e).isVisible());
    EXPECT_EQ (Access::section (e, 0).getBounds(), juce::Rectangle<int> (18, 550, 358, 176));
}

TEST_F (EditorWindowTest, SetHintClampsTheValueAndIsIgnoredWhileHintsAreOff)
{
    auto editor = openEditor();
    auto& e = *editor;
    auto& panel = Access::hintPanel (e);

    struct Case { float given, stored; };
    for (const auto c : { Case { 1.7f, 1.0f }, Case { -0.3f, 0.0f }, Case { 0.25f, 0.25f } })
    {
        // The value is clamped to 0..1: 1.7 is stored as 1 and -0.3 as 0, while 0.25 passes
        // through unchanged.
        e.setHint ("Cutoff", "Where the filter starts to cut.", ControlVisualType::filter, c.given);
        EXPECT_EQ (panel.value, c.stored) << "given " << c.given;
    }
    EXPECT_EQ (panel.title, "Cutoff");
    EXPECT_EQ (panel.body, "Where the filter starts to cut.");
    EXPECT_EQ (panel.visualType, ControlVisualType::filter);

    set ("ui.hints", 0.0f);
    // This call comes while hints are off, so it must leave the panel's title, body, type and
    // value as they were.
    e.setHint ("Resonance", "Other text.", ControlVisualType::level, 0.9f);
    set ("ui.hints", 1.0f);
    Access::tick (e);

    EXPECT_TRUE (panel.isVisible());
    EXPECT_EQ (panel.title, "Cutoff");
    EXPECT_EQ (panel.body, "Where the filter starts to cut.");
    EXPECT_EQ (panel.visualType, ControlVisualType::filter);
    EXPECT_EQ (panel.value, 0.25f);
}

TEST_F (EditorWindowTest, OpensShowingTheLastSliderHintOnlyWithHintsOn)
{
    // Touching the master volume from outside before the editor exists makes a new editor open
    // with the "Master" hint.
    set ("master.volume", 0.5f);
    {
        auto editor = openEditor();
        EXPECT_EQ (Access::hintPanel (*editor).title, "Master");
    }

    set ("ui.hints", 0.0f);
    auto editor = openEditor();
    // With hints off, a new editor keeps the hint a default-constructed panel starts with.
    EXPECT_EQ (Access::hintPanel (*editor).title, HintPanel().title);  // its starting hint
    EXPECT_FALSE (Access::hintPanel (*editor).isVisible());
}

TEST_F (EditorWindowTest, LogTellsOneWindowsLifeAndAStoredSizeWaitsForTheFirstTick)
{
    // Stores 125 % before the editor exists; the editor still opens at 100 % and adopts the stored
    // size only at its first tick.
    set ("ui.size", 125.0f);
    // Counts the editor's lines already in the shared log, so only this window's lines are
    // compared below.
    const auto before = editorLogLines().size();

    // Goes through the processor's own factory, which is what writes the "createEditor" log line.
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (dynamic_cast<MoraventAudioProcessorEditor*> (editor.get()), nullptr);
    auto& e = static_cast<MoraventAudioProcessorEditor&> (*editor);
    EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1500, 960));

    paintEditor (e, false);
    // Paints twice, but the expected log holds a single "first paint" line.
    paintEditor (e, false);
    // Runs 22 ticks; the expected log holds 20 heartbeat lines, numbered from 1.
    for (int i = 0; i < 22; ++i)
    {
        Access::tick (e);
        if (i == 0)
        {
            EXPECT_EQ (e.getBounds(), juce::Rectangle<int> (0, 0, 1875, 1200));
        }
    }
    // Destroys the editor before the log is read, so its destructor line is included.
    editor.reset();

    juce::StringArray expected { "createEditor", "Editor constructor begin", "Editor resized width=1500 height=960",
                                 "Editor constructor end", "Editor first paint" };
    for (int n = 1; n <= 20; ++n)
        expected.add ("Editor heartbeat " + juce::String (n));
    expected.add ("Editor destructor");

    auto lines = editorLogLines();
    lines.removeRange (0, before);
    EXPECT_EQ (lines, expected);
}

TEST_F (EditorWindowTest, ControlChangesFromTheHostShowAtTheNextPaint)
{
    auto editor = openEditor();
    auto& e = *editor;
    Access::tick (e);
    const auto osc1 = Access::section (e, 0).getBounds();

    // Each parameter is set from outside between two paints with no tick in between, so any change
    // in the pixels comes from the controls repainting on their own.
    for (const auto& [id, value] : { std::pair { "osc1.level", 0.1f }, std::pair { "osc1.wave", 3.0f } })
    {
        SCOPED_TRACE (id);
        const auto earlier = paintEditor (e, false);
        set (id, value);
        const auto after = paintEditor (e, false);

        int changed = 0;
        for (int y = osc1.getY(); y < osc1.getBottom(); ++y)
            for (int x = osc1.getX(); x < osc1.getRight(); ++x)
                changed += earlier.getPixelAt (x, y) != after.getPixelAt (x, y) ? 1 : 0;
        // Requires more than 50 changed pixels inside the first oscillator section, more than a
        // stray pixel or two.
        EXPECT_GT (changed, 50);
    }
}

TEST_F (EditorWindowTest, TwoEditorsInDifferentThemesEachPaintTheirOwn)
{
    QuietProcessor lightProcessor;
    Parameters::setParameterPlainValue (lightProcessor.apvts, "ui.theme", 1.0f);

    auto dark = openEditor();
    auto light = std::make_unique<MoraventAudioProcessorEditor> (lightProcessor);

    // Left of x = 18 nothing but the editor's background is drawn, because the lab and sections
    // start there.
    const juce::Rectangle<int> margin (0, 300, 16, 400);    // only the editor's own background
    const juce::Rectangle<int> sections (18, 550, 1464, 362);

    // Two passes show that alternating paints keep giving each editor its own theme, not whichever
    // painted last.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE (pass);
        // Each paint starts from the other theme's flag, so the checks show that each editor sets
        // the shared flag to its own theme every time it paints.
        const auto darkImage = paintEditor (*dark, true);
        EXPECT_FALSE (activeLightTheme);
        const auto lightImage = paintEditor (*light, false);
        EXPECT_TRUE (activeLightTheme);

        EXPECT_LT (meanBrightness (darkImage, margin), 0.2f);
        EXPECT_GT (meanBrightness (lightImage, margin), 0.7f);
        EXPECT_LT (meanBrightness (darkImage, sections), 0.35f);
        EXPECT_GT (meanBrightness (lightImage, sections), 0.6f);
    }
}

TEST_F (EditorWindowTest, BackgroundGradientStopsInBothThemes)
{
    // With hints off the centre falls in the gap between two sections: the editor leaves out of
    // its own paint what its children cover opaquely, and nothing covers that gap.
    set ("ui.hints", 0.0f);
    auto editor = openEditor();
    auto& e = *editor;

    // The editor's own layers only. At the centre the glows have ended and the vignette is clear,
    // so the pixel is the base gradient halfway along its diagonal.
    const auto background = [&e]
    {
        juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        // Calls only the editor's own `paint`, not its children, so the pixels are the background
        // layers alone.
        e.paint (g);
        return image;
    };

    set ("ui.theme", 1.0f);
    const auto light = background();
    // (750, 480) is the window's centre, 1500 x 960 at 100 %. With hints off, x = 750 falls
    // between the second column, which ends at 744, and the third, which starts at 754.
    EXPECT_TRUE (ComponentImage::pixelNear (light, 750, 480, juce::Colour (0xffe7ecf3), 3));

    set ("ui.theme", 0.0f);
    const auto dark = background();
    // Between the stops at 0.45 (0xff141d36) and 1.0 (0xff050810), 1/11 of the way along.
    EXPECT_TRUE (ComponentImage::pixelNear (dark, 750, 480, juce::Colour (0xff131b32), 3));

    // The magenta bottom glow warms the dark theme's lowest rows; the light theme has none.
    EXPECT_GT ((int) dark.getPixelAt (750, 958).getRed(), (int) dark.getPixelAt (750, 480).getRed() + 10);
    // With no bottom glow in the light theme, its bottom rows come out no redder than the centre.
    EXPECT_LT ((int) light.getPixelAt (750, 958).getRed(), (int) light.getPixelAt (750, 480).getRed());
}
