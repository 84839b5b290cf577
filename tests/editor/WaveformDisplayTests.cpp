#include "ComponentImage.h"
#include "ComponentProbes.h"
#include "ParameterHost.h"
#include "RecordingGraphics.h"
#include "VisualLabGeometry.h"
#include "WindowSystem.h"
#include "editor/BuildWaveform.h"
#include "editor/SpectrumAnalysis.h"
#include "editor/TraceOutline.h"
#include "editor/WaveformDisplay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace
{
using ComponentImage::Theme;

constexpr int displayWidth = 1464;   // the display's size in the editor
constexpr int displayHeight = 300;

void clickAt (WaveformDisplay& display, int x, int y)
{
    const auto position = juce::Point<float> ((float) x, (float) y);
    const auto now = juce::Time::getCurrentTime();
    display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {},
                                         0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &display, &display, now, position, now, 1, false));
}

/** A display on its own scope ring and the plug-in's parameter layout. */
struct DisplayRig
{
    DisplayRig() { display.setBounds (0, 0, displayWidth, displayHeight); }

    void showView (int view) { clickAt (display, view * displayWidth / 3 + 10, 20); }

    juce::Image render (Theme theme)
    {
        display.lightTheme = theme == Theme::light;
        return ComponentImage::render (display, theme);
    }

    void setParameter (const char* id, float plainValue) { Parameters::setParameterPlainValue (parameters.apvts, id, plainValue); }

    ScopeBuffer ring;
    ParameterHost parameters;
    WaveformDisplay display { ring, parameters.apvts };
};

void fillRing (ScopeBuffer& ring, int writeIndex, const std::function<float (int oldestFirstIndex)>& valueAt)
{
    for (int i = 0; i < ScopeBuffer::size; ++i)
        ring.samples[(size_t) ((writeIndex + i) % ScopeBuffer::size)].store (valueAt (i));
    ring.writeIndex.store (writeIndex);
}

using namespace VisualLabGeometry;
} // namespace

//==============================================================================
TEST (WaveformDisplayClicks, TabRowPicksByThirdsOfTheWholeWidthAndBelowItCyclesTheView)
{
    struct Case { int width; int startView; int x; int y; int expected; };
    const Case cases[] = {
        { 301, 2, 0, 0, 0 },       // top-left corner: first tab
        { 301, 0, 99, 48, 0 },     // last pixel of the first click tab, lowest row of the tab row
        { 301, 0, 100, 48, 1 },
        { 301, 0, 200, 10, 2 },
        { 301, 0, 300, 10, 2 },    // the spare right pixel picks the third tab, not a fourth
        { 1464, 0, 488, 30, 1 },   // click tabs are 488 wide, though drawn tabs start at 22, 498, 974
        { 1464, 0, 1463, 30, 2 },
        { 301, 0, 150, 49, 1 },    // below the tab row the view cycles wherever the click lands
        { 301, 1, 10, 49, 2 },
        { 301, 2, 290, 200, 0 },   // from SPECTRUM back to BUILD
        { 2, 0, 1, 0, 1 },         // narrower than three pixels: the click tab counts as one pixel
        { 2, 0, 1, 49, 1 },
    };

    for (const auto& c : cases)
    {
        DisplayRig rig;
        rig.display.setBounds (0, 0, 301, displayHeight);
        clickAt (rig.display, c.startView * 100, 0);
        ASSERT_EQ (rig.display.getViewMode(), c.startView);

        rig.display.setBounds (0, 0, c.width, displayHeight);
        clickAt (rig.display, c.x, c.y);
        EXPECT_EQ (rig.display.getViewMode(), c.expected) << "width " << c.width << ", click at " << c.x << ", " << c.y;
    }
}

TEST (WaveformDisplayClicks, NewDisplayStartsOnBuildInTheDarkTheme)
{
    DisplayRig rig;
    EXPECT_EQ (rig.display.getViewMode(), 0);
    EXPECT_FALSE (rig.display.lightTheme);
    EXPECT_FALSE (rig.display.isOpaque());
}

//==============================================================================
TEST (WaveformDisplayOutput, TraceRunsOldestFirstFromTheWriteIndex)
{
    DisplayRig rig;
    rig.showView (WaveformDisplay::outputView);

    // Write index 100: ring entry 100 is the oldest. Oldest half at +1, newest half at -1.
    fillRing (rig.ring, 100, [] (int i) { return i < ScopeBuffer::size / 2 ? 1.0f : -1.0f; });
    const auto image = rig.render (Theme::dark);

    const auto line = juce::Colour (0xfff4feff);
    const auto amplitude = 0.42f * traceHeight;
    const auto highRow = (int) std::floor (traceCentre - amplitude);     // fully inside the 2-pixel line
    const auto lowRow = (int) std::floor (traceCentre + amplitude);
    const auto leftQuarter = traceLeft + traceWidth / 4;
    const auto rightQuarter = traceLeft + 3 * traceWidth / 4;

    EXPECT_TRUE (ComponentImage::pixelNear (image, leftQuarter, highRow, line));
    EXPECT_TRUE (ComponentImage::pixelNear (image, rightQuarter, lowRow, line));
    EXPECT_FALSE (ComponentImage::pixelNear (image, leftQuarter, lowRow, line, 60));
    EXPECT_FALSE (ComponentImage::pixelNear (image, rightQuarter, highRow, line, 60));
}

TEST (WaveformDisplayOutput, SilentRingDrawsAFlatLineOnTheCentreInBothThemes)
{
    for (auto [theme, line] : { std::pair { Theme::dark, juce::Colour (0xfff4feff) },
                                std::pair { Theme::light, juce::Colour (0xff3f5966) } })
    {
        DisplayRig rig;
        rig.showView (WaveformDisplay::outputView);
        const auto image = rig.render (theme);

        for (int x : { traceLeft + 2, 500, 1000, traceLeft + traceWidth - 2 })
        {
            EXPECT_TRUE (ComponentImage::pixelNear (image, x, (int) traceCentre - 1, line)) << x;
            EXPECT_TRUE (ComponentImage::pixelNear (image, x, (int) traceCentre, line)) << x;
            EXPECT_FALSE (ComponentImage::pixelNear (image, x, (int) traceCentre - 20, line, 60)) << x;
        }
    }
}

/** Top of the spectrum's stroke (its warm colour stands out from the cool fill and plot) in one
    column of a dark-theme image, or -1. */
int spectrumTopInColumn (const juce::Image& image, int x)
{
    for (int y = traceTop - 4; y < traceTop + traceHeight; ++y)
        if (image.getPixelAt (x, y).getRed() > 150 && image.getPixelAt (x, y).getBlue() < 160)
            return y;
    return -1;
}

TEST (WaveformDisplaySpectrum, SmoothingRunsOnlyWhileTheSpectrumIsShownAndResumesWhereItLeft)
{
    DisplayRig rig;
    fillRing (rig.ring, 0, [] (int i) { return sineAtBin (i, 64); });
    const auto peakX = traceLeft + (int) std::lround (128.0 / 511.0 * traceWidth);   // point 128 shows bin 64
    const auto topFor = [] (float level) { return (float) (traceTop + traceHeight) - level * traceHeight * 0.95f; };

    rig.showView (WaveformDisplay::spectrumView);
    EXPECT_NEAR (spectrumTopInColumn (rig.render (Theme::dark), peakX), topFor (0.45f), 2.5f);

    rig.showView (WaveformDisplay::buildView);
    for (int i = 0; i < 5; ++i)
        rig.render (Theme::dark);

    rig.showView (WaveformDisplay::spectrumView);
    EXPECT_NEAR (spectrumTopInColumn (rig.render (Theme::dark), peakX), topFor (1.0f - 0.55f * 0.55f), 2.5f);
}

//==============================================================================
TEST (WaveformDisplayPaint, PanelTabsPlotGridAndTitleInBothThemes)
{
    struct Case { Theme theme; juce::uint32 plot; juce::uint32 grid; };
    const Case cases[] = { { Theme::dark, 0xff050a12, 0x22d8fbff }, { Theme::light, 0xfff9fbfe, 0x334f6174 } };

    for (const auto& c : cases)
    {
        for (int view = 0; view < 3; ++view)
        {
            DisplayRig rig;
            rig.showView (view);
            const auto image = rig.render (c.theme);
            const auto plot = juce::Colour (c.plot);
            const auto where = juce::String (ComponentImage::themeName (c.theme)) + " view " + juce::String (view);

            // The plot (18, 54, 1428, 226) outside the trace area, and one grid line of each axis.
            EXPECT_TRUE (ComponentImage::pixelNear (image, 24, 274, plot)) << where;
            EXPECT_TRUE (ComponentImage::pixelNear (image, 100, 92, plot.overlaidWith (juce::Colour (c.grid)))) << where;
            EXPECT_TRUE (ComponentImage::pixelNear (image, 375, 270, plot.overlaidWith (juce::Colour (c.grid)))) << where;
            EXPECT_TRUE (ComponentImage::pixelNear (image, 375, 60, plot)) << where;   // grid stops 8 pixels short

            // Each caption inside its drawn tab (468 x 28 at x 22, 498, 974, y 17) and the title.
            for (int tab = 0; tab < 3; ++tab)
                EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 22 + tab * 476, 17, 468, 28 },
                                                                     image.getPixelAt (30 + tab * 476, 20)), 20) << where;
            EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 26, 54, 300, 20 }, plot), 20) << where;

            // The selected tab is tinted: it differs from the same spot of the next tab.
            const auto selected = image.getPixelAt (30 + view * 476, 22);
            const auto other = image.getPixelAt (30 + ((view + 1) % 3) * 476, 22);
            EXPECT_GT (ComponentImage::channelDistance (selected, other), 8) << where;
        }
    }
}

TEST (WaveformDisplayPaint, PanelIsACardWithItsOwnShadowGradientAndRimsInBothThemes)
{
    struct Case { Theme theme; juce::uint32 shadow; juce::uint32 stops[3]; juce::uint32 rim; juce::uint32 accentRim; };
    const Case cases[] = { { Theme::dark, 0x66040910, { 0xee121827, 0xee1b2436, 0xee05070c }, 0x44ffffff, 0x6657f6ff },
                           { Theme::light, 0x334b5260, { 0xfff7f8fb, 0xffeef2f6, 0xffdce2eb }, 0xddffffff, 0x5921aef4 } };
    const juce::Rectangle<float> bounds (0.0f, 0.0f, (float) displayWidth, (float) displayHeight);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (ComponentImage::themeName (c.theme));
        DisplayRig rig;
        rig.display.setLayerCachingEnabled (false);   // the panel reaches the recorder, not a kept image
        rig.display.lightTheme = c.theme == Theme::light;

        RecordingGraphics recorder;
        juce::Graphics g (recorder);
        rig.display.paint (g);

        // The card comes first: shadow, body, outer rim, accent rim; the tabs and plot follow.
        const auto fills = recorder.opsOfKind (RecordingGraphics::Kind::fillRoundedRectangle);
        const auto outlines = recorder.opsOfKind (RecordingGraphics::Kind::drawRoundedRectangle);
        ASSERT_GE (fills.size(), 2u);
        ASSERT_GE (outlines.size(), 2u);

        EXPECT_EQ (fills[0].area, bounds.translated (0.0f, 4.0f));
        EXPECT_EQ (fills[0].fill.colour.getARGB(), c.shadow);

        EXPECT_EQ (fills[1].area, bounds);
        ASSERT_TRUE (fills[1].fill.isGradient());
        const auto& body = *fills[1].fill.gradient;
        EXPECT_FALSE (body.isRadial);
        EXPECT_EQ (body.point1, bounds.getTopLeft());
        EXPECT_EQ (body.point2, bounds.getBottomRight());
        ASSERT_EQ (body.getNumColours(), 3);
        const double positions[] = { 0.0, 0.45, 1.0 };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR (body.getColourPosition (i), positions[i], 1.0e-6);
            EXPECT_EQ (body.getColour (i).getARGB(), c.stops[i]);
        }

        EXPECT_EQ (outlines[0].area, bounds.reduced (0.75f));
        EXPECT_EQ (outlines[0].fill.colour.getARGB(), c.rim);
        EXPECT_FLOAT_EQ (outlines[0].lineThickness, 1.1f);
        EXPECT_EQ (outlines[1].area, bounds.reduced (4.0f));
        EXPECT_EQ (outlines[1].fill.colour.getARGB(), c.accentRim);
        EXPECT_FLOAT_EQ (outlines[1].lineThickness, 1.0f);

        EXPECT_FLOAT_EQ (fills[0].cornerSize, 8.0f);
        EXPECT_FLOAT_EQ (fills[1].cornerSize, 8.0f);
        EXPECT_FLOAT_EQ (outlines[0].cornerSize, 8.0f);
        EXPECT_FLOAT_EQ (outlines[1].cornerSize, 5.0f);
    }
}

TEST (WaveformDisplayPaint, BuildViewDrawsTheSumAtThreeQuartersOfASaw)
{
    DisplayRig rig;
    rig.setParameter ("osc1.level", 0.3f);
    rig.render (Theme::dark);   // the kept strokes must follow the parameters painted next

    rig.setParameter ("osc1.wave", 2.0f);
    rig.setParameter ("osc1.level", 1.0f);
    rig.setParameter ("osc1.on", 1.0f);
    rig.setParameter ("osc2.on", 0.0f);
    rig.setParameter ("noise.level", 0.0f);
    const auto image = rig.render (Theme::dark);

    // At t = 0.125 the saw is at -0.5: the sum line sits 0.75 * 0.5 * 0.38 * th below the centre.
    const auto x = traceLeft + (int) std::lround (0.125 * traceWidth);
    const auto sumY = (int) std::floor (traceCentre + 0.375f * 0.38f * traceHeight);
    EXPECT_TRUE (ComponentImage::pixelNear (image, x, sumY, juce::Colour (0xffe9feff), 12));
    EXPECT_FALSE (ComponentImage::pixelNear (image, x, (int) traceCentre, juce::Colour (0xffe9feff), 60));
}

TEST (WaveformDisplayPaint, KeptBackgroundFollowsThemeTabAndPixelDensity)
{
    DisplayRig rig;
    rig.render (Theme::dark);

    auto image = rig.render (Theme::light);
    EXPECT_TRUE (ComponentImage::pixelNear (image, 24, 274, juce::Colour (0xfff9fbfe)));

    const auto unselectedTab = image.getPixelAt (506, 22);
    rig.showView (WaveformDisplay::outputView);
    image = rig.render (Theme::light);
    EXPECT_GT (ComponentImage::channelDistance (image.getPixelAt (506, 22), unselectedTab), 8);

    // At twice the pixel density the grid stays a crisp line two pixels high, not a scaled-up one.
    rig.display.lightTheme = false;
    ComponentImage::useTheme (Theme::dark);
    juce::Image doubled (juce::Image::ARGB, 2 * displayWidth, 2 * displayHeight, true, juce::SoftwareImageType());
    {
        juce::Graphics g (doubled);
        g.addTransform (juce::AffineTransform::scale (2.0f));
        rig.display.paintEntireComponent (g, true);
    }

    const auto plot = juce::Colour (0xff050a12);
    const auto grid = plot.overlaidWith (juce::Colour (0x22d8fbff));
    EXPECT_TRUE (ComponentImage::pixelNear (doubled, 200, 183, plot, 2));
    EXPECT_TRUE (ComponentImage::pixelNear (doubled, 200, 184, grid, 2));
    EXPECT_TRUE (ComponentImage::pixelNear (doubled, 200, 185, grid, 2));
    EXPECT_TRUE (ComponentImage::pixelNear (doubled, 200, 186, plot, 2));
}

TEST (WaveformDisplayOutput, ASingleSamplePeakReachesItsFullHeight)
{
    // 2048 samples over 1404 pixels: a peak one sample wide falls between columns; it must still
    // be drawn to its top, the line there in full colour.
    for (int peakIndex : { 700, 701, 1023 })
    {
        DisplayRig rig;
        rig.showView (WaveformDisplay::outputView);
        fillRing (rig.ring, 0, [peakIndex] (int i) { return i == peakIndex ? 1.0f : 0.0f; });
        const auto image = rig.render (Theme::dark);

        const auto peakX = traceLeft + (int) std::floor ((float) traceWidth * (float) peakIndex / (ScopeBuffer::size - 1));
        const auto topRow = (int) std::floor (traceCentre - 0.42f * traceHeight);
        const auto linePixelsIn = [&] (int row)
        {
            int count = 0;
            for (int x = peakX - 3; x <= peakX + 3; ++x)
                count += image.getPixelAt (x, row).getRed() > 100 ? 1 : 0;   // the line's colour, not the glow's
            return count;
        };

        EXPECT_GE (linePixelsIn (topRow), 1) << peakIndex;          // the tip
        EXPECT_GE (linePixelsIn (topRow + 2), 2) << peakIndex;      // the peak's two sides under it
        EXPECT_EQ (linePixelsIn (topRow - 2), 0) << peakIndex;      // and nothing above it
    }
}

// Below 100 % the editor gives the lab less height; a full-scale signal must still keep to the
// plot below the view's title (its top 20 rows), and reach up close to it rather than shrink away.
TEST (WaveformDisplayPaint, FullScaleTracesStayBelowTheTitleAtEveryLabHeight)
{
    // The lowest the editor lets the lab get; 85, 90 and 95 % with hints on; 85 and 90 % with
    // hints off; 100 % and above.
    const int labHeights[] = { 150, 156, 204, 252, 242, 290, displayHeight };

    // Loud: a square wave at +-1 in the ring, or two squares at full level building the sum.
    const auto makeLoud = [] (DisplayRig& rig, int view)
    {
        const std::pair<const char*, float> twoSquares[] = { { "osc1.on", 1.0f }, { "osc1.wave", 3.0f }, { "osc1.level", 1.0f },
                                                             { "osc2.on", 1.0f }, { "osc2.wave", 3.0f }, { "osc2.level", 1.0f } };
        if (view == WaveformDisplay::buildView)
            for (const auto& [id, value] : twoSquares)
                rig.setParameter (id, value);
        else
            fillRing (rig.ring, 0, [] (int i) { return (i / 32) % 2 == 0 ? 1.0f : -1.0f; });
    };
    const auto makeQuiet = [] (DisplayRig& rig, int view)
    {
        if (view == WaveformDisplay::buildView)
            for (const auto* id : { "osc1.on", "osc2.on", "noise.level" })
                rig.setParameter (id, 0.0f);
    };

    for (const int height : labHeights)
    {
        for (const int view : { WaveformDisplay::outputView, WaveformDisplay::spectrumView, WaveformDisplay::buildView })
        {
            for (const auto theme : { Theme::dark, Theme::light })
            {
                const auto where = juce::String (height) + " high, view " + juce::String (view) + ", "
                                   + ComponentImage::themeName (theme);

                const auto renderWith = [&] (auto&& prepare)
                {
                    DisplayRig rig;
                    rig.display.setBounds (0, 0, displayWidth, height);
                    rig.showView (view);
                    prepare (rig, view);

                    // The spectrum's smoothing settles on the signal's levels (0 dB and above: 1).
                    for (int i = 0; i < (view == WaveformDisplay::spectrumView ? 24 : 0); ++i)
                        rig.render (theme);

                    return rig.render (theme);
                };

                const auto loud = renderWith (makeLoud);
                const auto quiet = renderWith (makeQuiet);

                // The plot starts at y 54; its title band is the 20 rows below, across its width.
                constexpr int titleTop = 54, titleBottom = 74;
                const auto tracePixelsIn = [&] (int top, int bottom)
                {
                    int count = 0;
                    for (int y = top; y < bottom; ++y)
                        for (int x = 18; x < displayWidth - 18; ++x)
                            count += ComponentImage::channelDistance (loud.getPixelAt (x, y), quiet.getPixelAt (x, y)) > 2 ? 1 : 0;
                    return count;
                };

                EXPECT_EQ (tracePixelsIn (titleTop, titleBottom), 0) << where;
                EXPECT_GT (tracePixelsIn (titleBottom, titleBottom + 16), 100) << where;
            }
        }
    }
}

//==============================================================================
namespace
{
using ComponentProbes::RepaintCounter;
} // namespace

// The BUILD view is drawn from parameters alone: while they stay as painted, its 30 Hz timer has
// nothing to draw again. The live views change with every block of sound and repaint every time.
TEST (WaveformDisplayTimer, BuildViewRepaintsOnlyWhenItsParametersChange)
{
    DisplayRig rig;
    rig.display.setVisible (true);
    rig.render (Theme::dark);

    int repaints = 0;
    rig.display.setCachedComponentImage (new RepaintCounter (repaints));
    repaints = 0;

    WindowSystem::pumpUntil ([] { return false; }, 300);
    EXPECT_EQ (repaints, 0);

    rig.setParameter ("osc1.wave", 3.0f);
    EXPECT_TRUE (WindowSystem::pumpUntil ([&] { return repaints > 0; }, 2000));

    rig.showView (WaveformDisplay::outputView);
    repaints = 0;
    EXPECT_TRUE (WindowSystem::pumpUntil ([&] { return repaints >= 3; }, 2000));

    rig.display.setCachedComponentImage (nullptr);
}
