#pragma once

#include "BuildWaveform.h"
#include "PixelAlignedCache.h"
#include "SpectrumAnalysis.h"
#include "TraceOutline.h"
#include "processor/ScopeBuffer.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

/** The visual lab: the waveform the oscillator settings build ("BUILD"), the live output as an
    oscilloscope trace ("OUTPUT") and its smoothed spectrum ("SPECTRUM"), chosen by tabs along the
    top and repainted 30 times a second. Message thread only; it shares nothing with the audio
    thread but the scope ring, which it reads without a lock. */
class WaveformDisplay : public juce::Component,
                        private juce::Timer
{
public:
    WaveformDisplay (const ScopeBuffer& scopeBufferToShow, juce::AudioProcessorValueTreeState& parameterState);
    ~WaveformDisplay() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    enum ViewMode { buildView = 0, outputView = 1, spectrumView = 2 };

    /** The view shown: 0 "BUILD", 1 "OUTPUT", 2 "SPECTRUM". */
    int getViewMode() const noexcept { return viewMode; }

    /** The caption of a view's tab, by which the learner (and the quick tour) names it. */
    static juce::String getViewCaption (int view);

    /** The part of the display that its paint covers with opaque colour (the plot inside its
        rounded corners): what lies behind it is never seen. */
    juce::Rectangle<int> getOpaqueArea() const;

    /** Keeps the panel, tabs, plot and grid as an image on whole device pixels (on, the default),
        or draws them afresh at every paint (off; tests compare the two). */
    void setLayerCachingEnabled (bool enabled);

    /** The opaque layer the display is drawn over (its parent's background), copied into the kept
        image so that the image is opaque and composites as a plain copy. Null: none. */
    void setBackdrop (const PixelAlignedLayer* layerBeneath) noexcept { background.setBackdrop (layerBeneath); }

private:
    void timerCallback() override;

    const ScopeBuffer& scopeBuffer;
    juce::AudioProcessorValueTreeState& apvts;
    std::array<float, ScopeBuffer::size> snapshot {};
    std::array<float, 2 * SpectrumAnalysis::fftSize> fftData {};
    std::array<float, SpectrumAnalysis::numBins> smoothedSpectrum {};
    juce::dsp::FFT forwardFFT { SpectrumAnalysis::fftOrder };
    juce::dsp::WindowingFunction<float> window { (size_t) SpectrumAnalysis::fftSize,
                                                 juce::dsp::WindowingFunction<float>::hann, true };
    int viewMode = buildView;

public:
    /** True while the light theme is shown; written by the editor when it re-themes. */
    bool lightTheme = false;

private:
    juce::Colour themed (juce::uint32 dark, juce::uint32 light) const noexcept;
    juce::Rectangle<float> plotArea() const noexcept;
    juce::Rectangle<int> titleArea() const noexcept;            // the view's title, over the plot's top
    juce::Rectangle<float> traceArea (int view) const noexcept; // where a view draws, below the title
    void paintBackground (juce::Graphics& g) const;
    void drawBackground (juce::Graphics& g);
    void paintOutput (juce::Graphics& g, juce::Rectangle<float> traceArea, float pixelScale);
    void paintSpectrum (juce::Graphics& g, juce::Rectangle<float> traceArea, float pixelScale);
    void paintBuild (juce::Graphics& g, juce::Rectangle<float> traceArea, float pixelScale);

    /** Strokes `path` the way juce::Graphics::strokePath does, into storage kept between paints. */
    static void strokeInto (juce::Path& stroke, const juce::Path& path, const juce::PathStrokeType& type, float pixelScale);

    BuildWaveform::ParameterSource buildParameters { apvts };

    // What does not change from one frame to the next is kept rather than drawn again: the panel,
    // tabs, plot and grid as an image at the display's pixel scale, and the BUILD view's strokes
    // until a parameter, the size or the scale changes. Paths keep their storage between paints.
    PixelAlignedLayer background { false };
    int backgroundView = -1;
    bool backgroundLight = false;
    bool layerCachingEnabled = true;

    // The live traces are filled as outlines built column by column (see TraceOutline), not
    // stroked joint by joint.
    TraceOutline outliner;
    juce::Path spectrumPath, glowOutline, lineOutline;

    std::array<juce::Path, 3> buildPaths;           // oscillator 1, oscillator 2, sum
    std::array<juce::Path, 4> buildStrokes;         // in stroke order: osc 1, osc 2, sum glow, sum line
    BuildWaveform::Settings buildStrokesSettings;
    juce::Rectangle<float> buildStrokesArea;
    float buildStrokesScale = 0.0f;
    bool buildPainted = false;                      // the BUILD view shows buildStrokesSettings

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WaveformDisplay)
};
