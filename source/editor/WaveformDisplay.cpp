#include "WaveformDisplay.h"

#include "EditorPalette.h"
#include "GlassPanel.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The lab's panel: a card with rounder corners, a softer shadow and an accent inner rim.
    constexpr CardStyle labCard { 8.0f, 4.0f, { 0x66040910, 0x334b5260 }, EditorPalette::labPanel,
                                  { 0.75f, 8.0f, 1.1f, EditorPalette::cardRim },
                                  { 4.0f, 5.0f, 1.0f, { 0x6657f6ff, 0x5921aef4 } } };

    constexpr float marginX = 18.0f;
    constexpr float marginY = 14.0f;
    constexpr float maxTabHeight = 34.0f;
    constexpr float tabRingThickness = 1.6f;
    constexpr float plotCornerRadius = 5.0f;
    constexpr int tabRowBottom = 48;    // clicks at or above this y pick a tab
    constexpr float traceInset = 12.0f; // the trace area inside the plot
    constexpr int titleHeight = 20;     // the band at the plot's top that holds the view's title
    constexpr float titleClearance = 1.0f;

    // Each view's full scale within the trace area, and the widest line it draws there.
    constexpr float outputAmplitude = 0.42f;    // of the height, above and below the centre
    constexpr float outputGlowWidth = 8.0f;
    constexpr float outputLineWidth = 2.0f;
    constexpr float spectrumHeight = 0.95f;     // of the height, above the bottom, at 0 dB
    constexpr float spectrumLineWidth = 1.4f;
    constexpr float buildAmplitude = 0.38f;
    constexpr float buildGlowWidth = 8.0f;

    /** How high a view draws at full scale: its highest point lies shareBelowTop of the trace
        area's height below the area's top, and its widest line reaches penRadius above that. */
    struct FullScaleReach
    {
        float shareBelowTop;
        float penRadius;
    };

    FullScaleReach fullScaleReach (int view)
    {
        if (view == WaveformDisplay::outputView)
            return { 0.5f - outputAmplitude, 0.5f * outputGlowWidth };
        if (view == WaveformDisplay::spectrumView)
            return { 1.0f - spectrumHeight, 0.5f * spectrumLineWidth };
        return { 0.5f - buildAmplitude, 0.5f * buildGlowWidth };
    }

    const char* const tabCaptions[] = { "BUILD", "OUTPUT", "SPECTRUM" };
    const char* const viewTitles[] = { "BUILT FROM CURRENT OSCILLATORS", "LIVE OUTPUT OSCILLOSCOPE", "LIVE OUTPUT SPECTRUM" };

    int roundToPixel (float value) { return (int) std::lround (value); }
}

WaveformDisplay::WaveformDisplay (const ScopeBuffer& scopeBufferToShow, juce::AudioProcessorValueTreeState& parameterState)
    : scopeBuffer (scopeBufferToShow), apvts (parameterState)
{
    // Room for every point up front, so building the paths never allocates while painting.
    constexpr int coordinatesPerPoint = 3;
    spectrumPath.preallocateSpace (coordinatesPerPoint * (SpectrumAnalysis::numPathPoints + 3));
    for (auto& path : buildPaths)
        path.preallocateSpace (coordinatesPerPoint * BuildWaveform::numPoints);

    setOpaque (false);
    startTimerHz (30);
}

WaveformDisplay::~WaveformDisplay()
{
    stopTimer();
}

juce::String WaveformDisplay::getViewCaption (int view)
{
    return juce::isPositiveAndBelow (view, 3) ? tabCaptions[view] : "";
}

void WaveformDisplay::timerCallback()
{
    // The BUILD view changes only with its parameters (a new view, size or theme repaints by
    // itself): while they stay as painted, there is nothing to draw again.
    if (viewMode == buildView && buildPainted && buildParameters.read() == buildStrokesSettings)
        return;

    repaint();
}

void WaveformDisplay::mouseDown (const juce::MouseEvent& event)
{
    if (event.y > tabRowBottom)
    {
        viewMode = (viewMode + 1) % 3;
    }
    else
    {
        const auto clickTabWidth = std::max (1, getWidth() / 3);
        viewMode = std::clamp (event.x / clickTabWidth, 0, 2);
    }

    repaint();
}

juce::Colour WaveformDisplay::themed (juce::uint32 dark, juce::uint32 light) const noexcept
{
    return juce::Colour (lightTheme ? light : dark);
}

juce::Rectangle<float> WaveformDisplay::plotArea() const noexcept
{
    const auto contentHeight = std::max (0.0f, (float) getHeight() - 2.0f * marginY);
    const auto tabHeight = std::min (contentHeight, maxTabHeight);
    return { marginX, marginY + tabHeight + 6.0f, std::max (0.0f, (float) getWidth() - 2.0f * marginX),
             std::max (0.0f, contentHeight - tabHeight - 12.0f) };
}

juce::Rectangle<int> WaveformDisplay::titleArea() const noexcept
{
    const auto plotPixels = plotArea().toNearestInt();
    return plotPixels.reduced (8, 0).withHeight (std::min (titleHeight, plotPixels.getHeight()));
}

juce::Rectangle<float> WaveformDisplay::traceArea (int view) const noexcept
{
    auto area = plotArea().reduced (traceInset);

    // On a short plot a full-scale trace would reach into the title: the area then starts lower,
    // just far enough that the view's highest point and the line drawn through it stay below the
    // title band. On a tall one nothing moves.
    const auto reach = fullScaleReach (view);
    const auto lowestPenTop = (float) titleArea().getBottom() + titleClearance + reach.penRadius;
    const auto lowestTop = (lowestPenTop - reach.shareBelowTop * area.getBottom()) / (1.0f - reach.shareBelowTop);

    if (lowestTop > area.getY())
        area.setTop (std::min (lowestTop, area.getBottom()));

    return area;
}

juce::Rectangle<int> WaveformDisplay::getOpaqueArea() const
{
    // The plot is filled opaque inside corners of 5 points.
    return plotArea().reduced (plotCornerRadius + 1.0f).getLargestIntegerWithin().toNearestInt();
}

void WaveformDisplay::setLayerCachingEnabled (bool enabled)
{
    layerCachingEnabled = enabled;
    background.release();
    repaint();
}

void WaveformDisplay::strokeInto (juce::Path& stroke, const juce::Path& path, const juce::PathStrokeType& type, float pixelScale)
{
    type.createStrokedPath (stroke, path, {}, pixelScale);
}

void WaveformDisplay::paint (juce::Graphics& g)
{
    snapshot = scopeBuffer.copyOldestFirst();

    const auto pixelScale = g.getInternalContext().getPhysicalPixelScaleFactor();
    drawBackground (g);

    const auto view = viewMode == buildView ? buildView : viewMode == outputView ? outputView : spectrumView;

    if (view == buildView)
        paintBuild (g, traceArea (view), pixelScale);
    else if (view == outputView)
        paintOutput (g, traceArea (view), pixelScale);
    else
        paintSpectrum (g, traceArea (view), pixelScale);

    g.setColour (EditorPalette::plotTitle.forTheme (lightTheme));
    g.setFont (juce::FontOptions (11.0f, juce::Font::bold));
    g.drawText (viewTitles[view], titleArea(), juce::Justification::centredLeft, true);
}

void WaveformDisplay::drawBackground (juce::Graphics& g)
{
    if (! layerCachingEnabled)
    {
        paintBackground (g);
        return;
    }

    if (backgroundView != viewMode || backgroundLight != lightTheme)
    {
        backgroundView = viewMode;
        backgroundLight = lightTheme;
        background.invalidate();
    }

    background.paint (g, *this, getLocalBounds(), [this] (juce::Graphics& layer) { paintBackground (layer); });
}

void WaveformDisplay::paintBackground (juce::Graphics& g) const
{
    drawCard (g, getLocalBounds().toFloat(), labCard, lightTheme);

    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto contentWidth = std::max (0.0f, w - 2.0f * marginX);
    const auto contentHeight = std::max (0.0f, h - 2.0f * marginY);
    const auto tabHeight = std::min (contentHeight, maxTabHeight);
    const auto tabWidth = contentWidth / 3.0f;

    g.setFont (juce::FontOptions (13.0f, juce::Font::bold));
    for (int i = 0; i < 3; ++i)
    {
        const auto selected = i == viewMode;
        const auto tab = juce::Rectangle<float> (marginX + (float) i * tabWidth, marginY, tabWidth, tabHeight).reduced (4.0f, 3.0f);
        g.setColour ((selected ? EditorPalette::selectedTabFill : EditorPalette::unselectedTabFill).forTheme (lightTheme));
        g.fillRoundedRectangle (tab, 4.0f);

        // The view shown wears the ring of a button that is on: its tint alone is a hue that
        // greyscale, or a colour-blind eye, cannot tell from its neighbours'.
        if (selected)
        {
            g.setColour (EditorPalette::onRing.forTheme (lightTheme));
            g.drawRoundedRectangle (tab.reduced (0.5f * tabRingThickness), 4.0f, tabRingThickness);
        }

        g.setColour ((selected ? EditorPalette::selectedTab : EditorPalette::unselectedTab).forTheme (lightTheme));
        g.drawText (tabCaptions[i], tab.toNearestInt(), juce::Justification::centred, true);
    }

    const auto plot = plotArea();
    g.setColour (EditorPalette::plotFill.forTheme (lightTheme));
    g.fillRoundedRectangle (plot, plotCornerRadius);

    g.setColour (themed (0x22d8fbff, 0x334f6174));
    if (plot.getRight() - 8.0f > plot.getX() + 8.0f)
        for (int i = 1; i <= 5; ++i)
            g.drawHorizontalLine (roundToPixel (plot.getY() + plot.getHeight() * (float) i / 6.0f),
                                  plot.getX() + 8.0f, plot.getRight() - 8.0f);

    if (plot.getBottom() - 8.0f > plot.getY() + 8.0f)
        for (int i = 1; i <= 7; ++i)
            g.drawVerticalLine (roundToPixel (plot.getX() + plot.getWidth() * (float) i / 8.0f),
                                plot.getY() + 8.0f, plot.getBottom() - 8.0f);
}

void WaveformDisplay::paintOutput (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale)
{
    const auto centre = area.getY() + 0.5f * area.getHeight();
    const auto amplitude = outputAmplitude * area.getHeight();
    const auto lastIndex = (float) (ScopeBuffer::size - 1);
    const auto pointAt = [&] (int i)
    {
        return juce::Point<float> (area.getX() + area.getWidth() * (float) i / lastIndex,
                                   centre - snapshot[(size_t) i] * amplitude);
    };

    // The glow: 8 wide with round ends; the line: 2 wide, ending square at both edges.
    glowOutline.clear();
    outliner.addTo (glowOutline, ScopeBuffer::size, pointAt, area.getX(), area.getRight(), outputGlowWidth,
                    TraceOutline::Ends::round, pixelScale, 1);
    g.setColour (themed (0x3d57f6ff, 0x2e21aef4));
    g.fillPath (glowOutline);

    lineOutline.clear();
    outliner.addTo (lineOutline, ScopeBuffer::size, pointAt, area.getX(), area.getRight(), outputLineWidth,
                    TraceOutline::Ends::flat, pixelScale, 2);
    g.setColour (themed (0xfff4feff, 0xff3f5966));
    g.fillPath (lineOutline);
}

void WaveformDisplay::paintSpectrum (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale)
{
    SpectrumAnalysis::update (snapshot.data(), fftData.data(), smoothedSpectrum.data(), forwardFFT, window);

    // Point 0 and the last point close the shape on the baseline; the others follow the spectrum.
    const auto numPoints = SpectrumAnalysis::numPathPoints + 2;
    const auto lastLevelPoint = (float) (SpectrumAnalysis::numPathPoints - 1);
    const auto pointAt = [&] (int i)
    {
        if (i == 0)
            return area.getBottomLeft();
        if (i == numPoints - 1)
            return area.getBottomRight();

        const auto j = i - 1;
        const auto level = smoothedSpectrum[(size_t) SpectrumAnalysis::binForPoint (j)];
        return juce::Point<float> (area.getX() + (float) j / lastLevelPoint * area.getWidth(),
                                   area.getBottom() - level * area.getHeight() * spectrumHeight);
    };

    spectrumPath.clear();
    spectrumPath.startNewSubPath (pointAt (0));
    for (int i = 1; i < numPoints; ++i)
        spectrumPath.lineTo (pointAt (i));
    spectrumPath.closeSubPath();

    g.setColour (themed (0x3d57f6ff, 0x2921aef4));
    g.fillPath (spectrumPath);

    // The line, 1.4 wide, runs all round the shape: along the spectrum and up both ends (its
    // outline), and back along the baseline (a band); one fill, so where they meet is drawn once.
    lineOutline.clear();
    outliner.addTo (lineOutline, numPoints, pointAt, area.getX(), area.getRight(), spectrumLineWidth,
                    TraceOutline::Ends::round, pixelScale, 2);
    lineOutline.addRectangle (area.getX() - 0.5f * spectrumLineWidth, area.getBottom() - 0.5f * spectrumLineWidth,
                              area.getWidth() + spectrumLineWidth, spectrumLineWidth);
    g.setColour (themed (0xd1ffc15a, 0xd170808f));
    g.fillPath (lineOutline);
}

void WaveformDisplay::paintBuild (juce::Graphics& g, juce::Rectangle<float> area, float pixelScale)
{
    const auto settings = buildParameters.read();

    if (settings != buildStrokesSettings || area != buildStrokesArea || ! juce::exactlyEqual (pixelScale, buildStrokesScale)
        || buildStrokes[0].isEmpty())
    {
        const auto centre = area.getY() + 0.5f * area.getHeight();
        const auto amplitude = buildAmplitude * area.getHeight();
        const auto lastPoint = (double) (BuildWaveform::numPoints - 1);

        for (auto& path : buildPaths)
            path.clear();

        for (int i = 0; i < BuildWaveform::numPoints; ++i)
        {
            const auto t = (double) i / lastPoint;
            const auto x = area.getX() + (float) t * area.getWidth();
            const auto point = BuildWaveform::pointAt (settings, t);
            const float values[] = { point.osc1, point.osc2, point.sum };

            for (size_t k = 0; k < buildPaths.size(); ++k)
            {
                if (i == 0)
                    buildPaths[k].startNewSubPath (x, centre - values[k] * amplitude);
                else
                    buildPaths[k].lineTo (x, centre - values[k] * amplitude);
            }
        }

        const juce::PathStrokeType thin (2.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        strokeInto (buildStrokes[0], buildPaths[0], thin, pixelScale);
        strokeInto (buildStrokes[1], buildPaths[1], thin, pixelScale);
        strokeInto (buildStrokes[2], buildPaths[2], { buildGlowWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, pixelScale);
        strokeInto (buildStrokes[3], buildPaths[2], { 2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded }, pixelScale);

        buildStrokesSettings = settings;
        buildStrokesArea = area;
        buildStrokesScale = pixelScale;
    }

    buildPainted = true;

    const juce::uint32 colours[][2] = { { 0x3d57f6ff, 0x2e21aef4 }, { 0x38ff4fd8, 0x298d80ff },
                                        { 0x3d63ffb1, 0x2e44c987 }, { 0xffe9feff, 0xff3f5966 } };
    for (size_t k = 0; k < buildStrokes.size(); ++k)
    {
        g.setColour (themed (colours[k][0], colours[k][1]));
        g.fillPath (buildStrokes[k]);
    }
}
