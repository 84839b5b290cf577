#include "ComponentImage.h"
#include "ComponentProbes.h"
#include "ParameterHost.h"
#include "RecordingGraphics.h"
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

float sineAtBin (int index, int bin)
{
    return (float) std::sin (juce::MathConstants<double>::twoPi * bin * index / SpectrumAnalysis::fftSize);
}

// The trace area at 1464 x 300: (30, 66, 1404, 202).
constexpr int traceLeft = 30;
constexpr int traceTop = 66;
constexpr int traceWidth = 1404;
constexpr int traceHeight = 202;
constexpr float traceCentre = traceTop + 0.5f * traceHeight;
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

//==============================================================================
TEST (SpectrumAnalysis, LevelMapsMagnitudeOver1024OntoMinus80To0Decibels)
{
    const std::pair<float, float> cases[] = {
        { 0.0f, 0.0f },
        { -5.0f, 0.0f },
        { std::nanf (""), 0.0f },
        { 1024.0f * 1.0e-5f, 0.0f },    // -100 dB: below the floor
        { 1024.0f * 1.0e-4f, 0.0f },    // -80 dB
        { 1024.0f * 0.01f, 0.5f },      // -40 dB
        { 1024.0f, 1.0f },              // 0 dB
        { 4096.0f, 1.0f },              // above 0 dB is held at 1
    };

    for (auto [magnitude, level] : cases)
        EXPECT_NEAR (SpectrumAnalysis::levelFromMagnitude (magnitude), level, 1.0e-5f) << magnitude;
}

struct SpectrumRig
{
    void update() { SpectrumAnalysis::update (snapshot.data(), fftData.data(), smoothed.data(), fft, window); }

    std::array<float, SpectrumAnalysis::fftSize> snapshot {};
    std::array<float, 2 * SpectrumAnalysis::fftSize> fftData {};
    std::array<float, SpectrumAnalysis::numBins> smoothed {};
    juce::dsp::FFT fft { SpectrumAnalysis::fftOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) SpectrumAnalysis::fftSize, juce::dsp::WindowingFunction<float>::hann, true };
};

TEST (SpectrumAnalysis, FullScaleSineOnBin64ReadsAbout0DecibelsAndSmoothsTowardsIt)
{
    SpectrumRig rig;
    for (int i = 0; i < SpectrumAnalysis::fftSize; ++i)
        rig.snapshot[(size_t) i] = sineAtBin (i, 64);

    rig.update();
    EXPECT_NEAR (rig.smoothed[64], 0.45f, 1.0e-3f);
    EXPECT_LT (rig.smoothed[40], 0.1f);       // far from the sine: no energy above the floor

    for (int n = 1; n < 10; ++n)
        rig.update();
    EXPECT_NEAR (rig.smoothed[64], 1.0f - std::pow (0.55f, 10.0f), 1.0e-3f);   // 0.99747
}

TEST (SpectrumAnalysis, SilenceDecaysEveryLevelBy055PerUpdate)
{
    SpectrumRig rig;
    for (int k = 0; k < SpectrumAnalysis::numBins; ++k)
        rig.smoothed[(size_t) k] = (float) k / SpectrumAnalysis::numBins;
    const auto before = rig.smoothed;

    rig.update();
    for (int k = 0; k < SpectrumAnalysis::numBins; ++k)
        ASSERT_FLOAT_EQ (rig.smoothed[(size_t) k], 0.55f * before[(size_t) k]) << k;
}

TEST (SpectrumAnalysis, QuadraticBinMapSkipsTheMeanAndEndsOnBin1023)
{
    const std::pair<int, int> pointToBin[] = { { 0, 1 }, { 19, 1 }, { 20, 2 }, { 255, 255 }, { 256, 257 }, { 511, 1023 } };
    for (auto [point, bin] : pointToBin)
        EXPECT_EQ (SpectrumAnalysis::binForPoint (point), bin) << point;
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
BuildWaveform::Settings oscillator1 (int wave, double ratio = 1.0)
{
    BuildWaveform::Settings settings;
    settings.oscillators[0] = { true, 1.0f, wave, ratio };
    return settings;
}

TEST (BuildWaveform, SumIsThreeQuartersOfTheOscillatorsAndNoiseLimitedToOne)
{
    auto noiseOnly = BuildWaveform::Settings {};
    noiseOnly.noise = 1.0f;

    auto twoSquares = oscillator1 (3);
    twoSquares.oscillators[1] = { true, 1.0f, 3, 1.0 };

    auto offButLoud = BuildWaveform::Settings {};
    offButLoud.oscillators[0] = { false, 1.0f, 2, 1.0 };

    struct Case { const char* name; BuildWaveform::Settings settings; double t; float osc1; float osc2; float sum; };
    const Case cases[] = {
        { "saw starts at -1", oscillator1 (2), 0.0, -1.0f, 0.0f, -0.75f },
        { "saw a quarter into its first cycle", oscillator1 (2), 0.125, -0.5f, 0.0f, -0.375f },
        { "saw's second cycle starts at mid width", oscillator1 (2), 0.5, -1.0f, 0.0f, -0.75f },
        { "saw just before its wrap", oscillator1 (2), 0.4995, 0.998f, 0.0f, 0.7485f },
        { "octave up: four cycles, sine peak at 1/16", oscillator1 (0, 2.0), 1.0 / 16.0, 1.0f, 0.0f, 0.75f },
        { "untuned sine peak at 1/8", oscillator1 (0), 1.0 / 8.0, 1.0f, 0.0f, 0.75f },
        { "triangle", oscillator1 (1), 0.125, 0.0f, 0.0f, 0.0f },
        { "noise at t = 0", noiseOnly, 0.0, 0.0f, 0.0f, 0.75f * 0.6777778f },
        { "in-phase squares clip high", twoSquares, 0.1, 1.0f, 1.0f, 1.0f },
        { "in-phase squares clip low", twoSquares, 0.3, -1.0f, -1.0f, -1.0f },
        { "an oscillator that is off draws 0", offButLoud, 0.2, 0.0f, 0.0f, 0.0f },
        { "an unknown wave index draws 0", oscillator1 (7), 0.2, 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        const auto point = BuildWaveform::pointAt (c.settings, c.t);
        EXPECT_NEAR (point.osc1, c.osc1, 1.0e-4f) << c.name;
        EXPECT_NEAR (point.osc2, c.osc2, 1.0e-4f) << c.name;
        EXPECT_NEAR (point.sum, c.sum, 1.0e-4f) << c.name;
    }
}

TEST (BuildWaveform, TuningFromParametersFineTuneHundredCentsEqualsOneSemitone)
{
    ParameterHost host;
    const BuildWaveform::ParameterSource source (host.apvts);
    const auto set = [&] (const char* id, float value) { Parameters::setParameterPlainValue (host.apvts, id, value); };

    set ("osc1.fine", 100.0f);
    const auto byFine = source.read().oscillators[0].ratio;
    set ("osc1.fine", 0.0f);
    set ("osc1.semitone", 1.0f);
    EXPECT_NEAR (source.read().oscillators[0].ratio, byFine, 1.0e-9);
    EXPECT_NEAR (byFine, std::pow (2.0, 1.0 / 12.0), 1.0e-6);

    set ("osc1.semitone", 0.0f);
    set ("osc1.octave", 1.0f);
    set ("osc1.wave", 3.0f);
    set ("osc2.on", 1.0f);
    set ("osc2.level", 0.25f);
    set ("noise.level", 0.5f);
    const auto settings = source.read();
    EXPECT_DOUBLE_EQ (settings.oscillators[0].ratio, 2.0);
    EXPECT_EQ (settings.oscillators[0].wave, 3);
    EXPECT_TRUE (settings.oscillators[1].on);
    EXPECT_FLOAT_EQ (settings.oscillators[1].level, 0.25f);
    EXPECT_FLOAT_EQ (settings.noise, 0.5f);
}

/** A parameter layout that holds only oscillator 1's wave and level: the other eleven identifiers
    the view reads name no parameter in it. */
static juce::AudioProcessorValueTreeState::ParameterLayout partialLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "osc1.wave", 1 }, "Wave",
                                                              juce::StringArray { "Sine", "Triangle", "Saw", "Square" }, 3));
    layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "osc1.level", 1 }, "Level", 0.0f, 1.0f, 0.7f));
    return layout;
}

TEST (BuildWaveform, IdentifierThatNamesNoParameterReadsAsZero)
{
    EXPECT_EQ (BuildWaveform::rawValue (nullptr), 0.0f);

    ParameterHost host { partialLayout() };
    ASSERT_EQ (host.apvts.getRawParameterValue ("osc1.on"), nullptr);

    const auto settings = BuildWaveform::ParameterSource (host.apvts).read();
    EXPECT_FALSE (settings.oscillators[0].on);   // "osc1.on" missing: off, though its level is there
    EXPECT_EQ (settings.oscillators[0].wave, 3);
    EXPECT_FLOAT_EQ (settings.oscillators[0].level, 0.7f);
    EXPECT_DOUBLE_EQ (settings.oscillators[0].ratio, 1.0);
    EXPECT_FALSE (settings.oscillators[1].on);
    EXPECT_EQ (settings.oscillators[1].level, 0.0f);
    EXPECT_EQ (settings.noise, 0.0f);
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

//==============================================================================
namespace
{
/** A scope trace of 2048 samples across the trace area's width. */
struct TraceCase
{
    const char* name;
    std::function<float (int)> sample;
};

/** Draws the trace both ways into images of the trace area at a display scale, over the plot's
    colour: stroked joint by joint through every sample, and filled as its outline. */
std::pair<juce::Image, juce::Image> drawTraceBothWays (const TraceCase& c, float lineWidth, bool roundEnds, float scale)
{
    const juce::Rectangle<float> area (12.0f, 12.0f, (float) traceWidth, (float) traceHeight);
    const auto centre = area.getCentreY();
    const auto amplitude = 0.42f * area.getHeight();
    const auto pointAt = [&] (int i)
    {
        return juce::Point<float> (area.getX() + area.getWidth() * (float) i / (float) (ScopeBuffer::size - 1),
                                   centre - c.sample (i) * amplitude);
    };

    const auto draw = [&] (auto&& drawTrace)
    {
        juce::Image image (juce::Image::ARGB, (int) std::ceil ((area.getRight() + 12.0f) * scale),
                           (int) std::ceil ((area.getBottom() + 12.0f) * scale), true, juce::SoftwareImageType());
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff050a12));
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colour (0xfff4feff));
        drawTrace (g);
        return image;
    };

    const auto stroked = draw ([&] (juce::Graphics& g)
    {
        juce::Path path;
        path.startNewSubPath (pointAt (0));
        for (int i = 1; i < ScopeBuffer::size; ++i)
            path.lineTo (pointAt (i));
        g.strokePath (path, roundEnds ? juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                                      : juce::PathStrokeType (lineWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    });

    const auto outlined = draw ([&] (juce::Graphics& g)
    {
        TraceOutline outliner;
        juce::Path outline;
        outliner.addTo (outline, ScopeBuffer::size, pointAt, area.getX(), area.getRight(), lineWidth,
                        roundEnds ? TraceOutline::Ends::round : TraceOutline::Ends::flat, scale, lineWidth > 4.0f ? 1 : 2);
        g.fillPath (outline);
    });

    return { stroked, outlined };
}

const TraceCase traceCases[] = {
    { "chord", [] (int i) { const auto t = (double) i / 48000.0 * 4.0;
                            return (float) (0.3 * std::sin (juce::MathConstants<double>::twoPi * 261.6 * t)
                                            + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 329.6 * t + 1.0)
                                            + 0.3 * std::sin (juce::MathConstants<double>::twoPi * 392.0 * t + 2.0)); } },
    { "bright saw", [] (int i) { return 2.0f * (float) std::fmod (i / 37.3, 1.0) - 1.0f; } },
    { "square", [] (int i) { return (i / 150) % 2 == 0 ? 0.8f : -0.8f; } },
    { "noise", [] (int i) { return (float) std::sin (i * 12.9898) * 0.9f; } },
    { "silence", [] (int) { return 0.0f; } },
    { "one-sample peaks", [] (int i) { return i == 700 || i == 1023 ? 1.0f : (i == 1500 ? -1.0f : 0.0f); } },
};
} // namespace

// The live traces are filled as outlines rather than stroked joint by joint; to the eye they must
// be the same lines: the same ink (no line drawn thicker or thinner), in the same places (only
// the joints' antialiasing and the 2-wide line's mitred corners may differ).
TEST (TraceOutline, LooksLikeTheStrokedPolylineThroughEverySample)
{
    for (const auto& c : traceCases)
    {
        for (auto [width, round] : { std::pair { 8.0f, true }, std::pair { 2.0f, false } })
        {
            for (auto scale : { 1.0f, 1.25f, 2.0f })
            {
                const auto [stroked, outlined] = drawTraceBothWays (c, width, round, scale);
                const auto plot = juce::Colour (0xff050a12);
                int inked = 0, farApart = 0;
                double strokedInk = 0.0, outlinedInk = 0.0;

                for (int y = 0; y < stroked.getHeight(); ++y)
                {
                    for (int x = 0; x < stroked.getWidth(); ++x)
                    {
                        const auto a = stroked.getPixelAt (x, y);
                        const auto b = outlined.getPixelAt (x, y);
                        strokedInk += a.getRed() - plot.getRed();
                        outlinedInk += b.getRed() - plot.getRed();
                        inked += a.getRed() > 40 ? 1 : 0;
                        farApart += ComponentImage::channelDistance (a, b) > 96 ? 1 : 0;
                    }
                }

                const auto where = juce::String (c.name) + ", " + juce::String (width) + " wide, scale " + juce::String (scale);
                EXPECT_NEAR (outlinedInk / strokedInk, 1.0, 0.02) << where;
                EXPECT_LE (farApart, inked / 20) << where << ": " << farApart << " of " << inked;
            }
        }
    }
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
