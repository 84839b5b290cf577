#include "PluginEditor.h"

#include "BinaryData.h"
#include "EditorPalette.h"
#include "SectionBuilders.h"
#include "processor/DebugLog.h"
#include "processor/ParameterLayout.h"

#include <cmath>

namespace
{
constexpr int baseWidth = 1500;
constexpr int baseHeight = 960;

// Below the usual size the window is narrower and lower than the fixed measures of the layout
// assume. The word mark's strip gives up width first (it is mostly empty around the word mark), so
// the preset browser keeps its width; the visual lab gives up height first, so the section rows
// keep theirs and every card, switch and the Master knob stay whole. With hints off, the room the
// hint panel leaves goes back to the lab first, up to its usual height, and only then to the rows.
constexpr int brandStripWidth = 640;
constexpr int minBrandStripWidth = 360;     // the word mark (about 252) and the tag line still fit
constexpr int labHeight = 300;
constexpr int minLabHeight = 150;           // tabs and a plot that still reads
constexpr int hintPanelHeight = 76;
constexpr int hintPanelGap = 10;            // between the hint panel and the sections

juce::Image decodeMakerLogo (bool light)
{
    // The dark rendition reads on the light theme, the light rendition on the dark one.
    if (light)
        return juce::ImageFileFormat::loadFrom (BinaryData::velko_logo_chrome_dark_png,
                                                (size_t) BinaryData::velko_logo_chrome_dark_pngSize);

    return juce::ImageFileFormat::loadFrom (BinaryData::velko_logo_chrome_light_png,
                                            (size_t) BinaryData::velko_logo_chrome_light_pngSize);
}
} // namespace

MoraventAudioProcessorEditor::MoraventAudioProcessorEditor (MoraventAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processorRef (p),
      waveformDisplay (p.scopeBuffer, p.apvts)
{
    DebugLog::write ("Editor constructor begin");

    setLookAndFeel (&basicLookAndFeel);
    applyThemeFlags();

    makerLogo.setImagePlacement (juce::RectanglePlacement (juce::RectanglePlacement::centred
                                                           | juce::RectanglePlacement::onlyReduceInSize));
    makerLogo.setTooltip (WebLinks::makerName);
    addAndMakeVisible (makerLogo);
    updateLogoForTheme();

    addAndMakeVisible (brandTitle);
    addAndMakeVisible (presetBrowser);
    addAndMakeVisible (hintPanel);

    initButton.setTooltip ("Reset to the clear Init Patch.");
    addAndMakeVisible (initButton);

    panicButton.setTooltip ("Stops any notes that may be hanging.");
    addAndMakeVisible (panicButton);

    themeButton.setClickingTogglesState (false);
    addAndMakeVisible (themeButton);
    updateThemeButton();

    settingsButton.setTooltip ("Open Orbelune settings, preset actions, theme, and UI size.");
    addAndMakeVisible (settingsButton);

    installHeaderActions();

    hintToggle.setTooltip ("Turn educational hints on or off.");
    addAndMakeVisible (hintToggle);
    hintAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processorRef.apvts, ID::uiHints, hintToggle);

    syncToggle.setTooltip ("Lock the LFO rate to the host tempo using the selected division.");
    addAndMakeVisible (syncToggle);
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processorRef.apvts, ID::lfoSync, syncToggle);

    const auto domain = WebLinks::siteDomain();
    footerLink.setButtonText (juce::String (WebLinks::makerName) + "  |  " + domain);
    footerLink.setURL (WebLinks::homePage());
    footerLink.setColour (juce::HyperlinkButton::textColourId, EditorPalette::footerLink.forTheme (false));
    footerLink.setFont (juce::Font (juce::FontOptions (12.0f)), false, juce::Justification::centredRight);
    footerLink.setTooltip ("Open " + domain);
    addAndMakeVisible (footerLink);

    auto addSection = [this] (std::unique_ptr<SectionComponent> panel)
    {
        addAndMakeVisible (*panel);
        sectionPanels.push_back (std::move (panel));
    };
    addSection (createOscillatorSection (1));
    addSection (createOscillatorSection (2));
    addSection (createMixerSection());
    addSection (createFilterSection());
    addSection (createEnvelopeSection ("Amp Envelope", false));
    addSection (createEnvelopeSection ("Filter Envelope", true));
    addSection (createLFOSection());
    addSection (createVoiceMasterSection());

    addAndMakeVisible (waveformDisplay);

    // The children other than the visual lab change only when they repaint themselves (a value, a
    // hover, a new hint or caption), when the theme changes (see applyThemeFlags) or, for the
    // preset browser, when the preset it shows changes (see timerCallback). So each keeps its last
    // rendering, drawn over a copy of the background beneath it, and a repaint around it
    // composites that instead of drawing it again. The visual lab keeps its static layers the same
    // way.
    waveformDisplay.setBackdrop (&backgroundLayer);
    setPaintCachesEnabled (true);

    setSize (baseWidth, baseHeight);
    startTimerHz (8);

    DebugLog::write ("Editor constructor end");
}

MoraventAudioProcessorEditor::~MoraventAudioProcessorEditor()
{
    DebugLog::write ("Editor destructor");
    stopTimer();
    setLookAndFeel (nullptr);
}

//==============================================================================
bool MoraventAudioProcessorEditor::isLightThemeParameterOn() const
{
    return Parameters::getParameterPlainValue (processorRef.apvts, ID::uiTheme) > 0.5f;
}

bool MoraventAudioProcessorEditor::areHintsOn() const
{
    return Parameters::getParameterPlainValue (processorRef.apvts, ID::uiHints) > 0.5f;
}

template <typename Function>
void MoraventAudioProcessorEditor::forEachBufferedChild (Function&& function)
{
    for (auto* child : { static_cast<juce::Component*> (&brandTitle), static_cast<juce::Component*> (&makerLogo),
                         static_cast<juce::Component*> (&presetBrowser), static_cast<juce::Component*> (&hintPanel),
                         static_cast<juce::Component*> (&initButton), static_cast<juce::Component*> (&panicButton),
                         static_cast<juce::Component*> (&themeButton), static_cast<juce::Component*> (&settingsButton),
                         static_cast<juce::Component*> (&hintToggle), static_cast<juce::Component*> (&syncToggle),
                         static_cast<juce::Component*> (&footerLink) })
        function (*child);

    for (auto& panel : sectionPanels)
        function (*panel);
}

void MoraventAudioProcessorEditor::applyThemeFlags()
{
    const auto light = isLightThemeParameterOn();
    activeLightTheme = light;
    basicLookAndFeel.setLightTheme (light);

    if (waveformDisplay.lightTheme != light)
    {
        waveformDisplay.lightTheme = light;
        waveformDisplay.repaint();
    }

    // Everything was drawn in the other theme: the buffered children render again, and the whole
    // window repaints.
    if (bufferedChildrenTheme != (light ? 1 : 0))
    {
        bufferedChildrenTheme = light ? 1 : 0;
        backgroundLayer.invalidate();
        forEachBufferedChild ([] (juce::Component& child) { child.repaint(); });
        repaint();
    }
}

void MoraventAudioProcessorEditor::refreshTheme()
{
    applyThemeFlags();
    updateLogoForTheme();
    updateThemeButton();
}

void MoraventAudioProcessorEditor::updateLogoForTheme()
{
    const auto light = isLightThemeParameterOn() ? 1 : 0;
    if (lastLogoTheme == light)
        return;

    lastLogoTheme = light;
    makerLogo.setImage (decodeMakerLogo (light == 1));
}

void MoraventAudioProcessorEditor::updateThemeButton()
{
    const auto light = isLightThemeParameterOn();
    themeButton.setButtonText (light ? "Dark" : "Light");
    themeButton.setToggleState (light, juce::dontSendNotification);
    themeButton.setTooltip (light ? "Switch to the dark plasma UI." : "Switch to the light studio UI.");
    footerLink.setColour (juce::HyperlinkButton::textColourId, EditorPalette::footerLink.forTheme (light));
}

//==============================================================================
void MoraventAudioProcessorEditor::timerCallback()
{
    if (heartbeatCount < 20)
    {
        ++heartbeatCount;
        DebugLog::write ("Editor heartbeat " + juce::String (heartbeatCount));
    }

    // nearbyint rounds halves to even under the default rounding mode.
    const auto percent = (int) std::nearbyint (Parameters::getParameterPlainValue (processorRef.apvts, ID::uiSize));
    if (percent != lastUiScalePercent)
    {
        lastUiScalePercent = percent;
        const auto scale = (float) percent / 100.0f;
        setSize (juce::roundToInt ((float) baseWidth * scale), juce::roundToInt ((float) baseHeight * scale));
        repaint();
    }

    // Only what changed is repainted: a new size, a new theme (applyThemeFlags) and a new hint
    // state repaint the whole window, the controls and the hint panel repaint themselves when
    // their values change, and the preset browser when the preset it shows changed.
    refreshTheme();
    repaintPresetBrowserIfChanged();

    if (hintPanel.isVisible() != areHintsOn())
    {
        resized();
        repaint();
    }

    // A host may build editors it never shows: only one on screen counts as a launch.
    if (! firstLaunchChecked && isShowing())
    {
        firstLaunchChecked = true;
        maybeShowFirstLaunchPrompts();
    }
}

void MoraventAudioProcessorEditor::repaintPresetBrowserIfChanged()
{
    const auto current = processorRef.presetManager.getCurrentPreset();
    if (current.currentCategory == presetShownCategory && current.currentPresetName == presetShownName
        && current.currentDescription == presetShownDescription)
        return;

    presetShownCategory = current.currentCategory;
    presetShownName = current.currentPresetName;
    presetShownDescription = current.currentDescription;
    presetBrowser.repaint();
}

void MoraventAudioProcessorEditor::resized()
{
    if (heartbeatCount == 0)
        DebugLog::write ("Editor resized width=" + juce::String (getWidth()) + " height=" + juce::String (getHeight()));

    // An open dialog stays centred over the window when ID::uiSize changes under it.
    for (auto* dialog : dialogOwner.openDialogs())
        dialog->setCentrePosition (getLocalBounds().getCentre());

    auto area = getLocalBounds().reduced (18);

    const auto missingWidth = juce::jmax (0, baseWidth - getWidth());
    const auto missingHeight = juce::jmax (0, baseHeight - getHeight());

    auto header = area.removeFromTop (124);
    brandTitle.setBounds (header.removeFromLeft (juce::jmax (minBrandStripWidth, brandStripWidth - missingWidth))
                                .reduced (4, 8));

    for (auto [component, width] : { std::pair<juce::Component*, int> { &settingsButton, 98 },
                                     { &themeButton, 86 },
                                     { &panicButton, 78 },
                                     { &initButton, 72 },
                                     { &syncToggle, 84 },
                                     { &hintToggle, 84 } })
        component->setBounds (header.removeFromRight (width).reduced (4, 44));

    presetBrowser.setBounds (header.reduced (10, 34));

    const auto hints = areHintsOn();
    const auto labWithHints = juce::jmax (minLabHeight, labHeight - missingHeight);
    const auto labWithoutHints = juce::jmax (labWithHints, juce::jmin (labHeight, labWithHints + hintPanelHeight + hintPanelGap));

    area.removeFromTop (12);
    waveformDisplay.setBounds (area.removeFromTop (hints ? labWithHints : labWithoutHints));
    area.removeFromTop (10);

    hintPanel.setVisible (hints);
    if (hints)
    {
        hintPanel.setBounds (area.removeFromTop (hintPanelHeight));
        area.removeFromTop (hintPanelGap);
    }
    else
    {
        hintPanel.setBounds ({});
    }

    auto footer = area.removeFromBottom (24);
    footerLink.setBounds (footer.removeFromRight (270));
    makerLogo.setBounds (footer.removeFromLeft (132));

    if (sectionPanels.size() < 8)
        return;

    area.removeFromBottom (6);
    const auto rowHeight = (area.getHeight() - 10) / 2;
    const auto columnWidth = (area.getWidth() - 30) / 4;

    auto row1 = area.removeFromTop (rowHeight);
    area.removeFromTop (10);
    auto row2 = area;

    for (size_t i = 0; i < 8; ++i)
    {
        auto& row = i < 4 ? row1 : row2;
        sectionPanels[i]->setBounds (row.removeFromLeft (columnWidth));
        row.removeFromLeft (10);
    }
}

//==============================================================================
void MoraventAudioProcessorEditor::paint (juce::Graphics& g)
{
    if (! firstPaintLogged)
    {
        DebugLog::write ("Editor first paint");
        firstPaintLogged = true;
    }

    applyThemeFlags();
    const auto light = activeLightTheme;

    const juce::Graphics::ScopedSaveState state (g);
    excludeOpaqueChildren (g);

    const auto drawLayers = [this, light] (juce::Graphics& layer)
    {
        paintBackgroundLayers (layer, (float) getWidth(), (float) getHeight(), light);
    };

    if (! paintCachesEnabled)
    {
        drawLayers (g);
        return;
    }

    // The layers depend only on size, theme (see applyThemeFlags) and display scale: rendered once,
    // then composited.
    backgroundLayer.paint (g, *this, getLocalBounds(), drawLayers);
}

void MoraventAudioProcessorEditor::excludeOpaqueChildren (juce::Graphics& g)
{
    if (paintCachesEnabled)
    {
        // Each kept child, and the visual lab's kept layer, holds a copy of the background beneath
        // it (the background layer is its backdrop) and is opaque. Only the large ones are left
        // out of the clip: every hole costs the clip some work, more than the small ones save.
        const auto excludeKept = [this, &g] (juce::Component& child)
        {
            if (child.isVisible() && child.getAlpha() >= 1.0f && getLocalBounds().contains (child.getBounds()))
                g.excludeClipRegion (child.getBounds());
        };

        for (auto& panel : sectionPanels)
            excludeKept (*panel);
        excludeKept (hintPanel);
        excludeKept (waveformDisplay);
        return;
    }

    // Drawn directly, a glass panel's body is opaque from its rounded rim inwards (corners of 7
    // points), and the visual lab's plot inside its own rounded edge.
    constexpr int glassRim = 8;

    const auto excludeGlass = [&g] (const juce::Component& child)
    {
        if (child.isVisible())
            g.excludeClipRegion (child.getBounds().reduced (glassRim));
    };

    for (const auto& panel : sectionPanels)
        excludeGlass (*panel);
    excludeGlass (hintPanel);
    excludeGlass (presetBrowser);

    if (waveformDisplay.isVisible())
        g.excludeClipRegion (waveformDisplay.getOpaqueArea() + waveformDisplay.getPosition());
}

void MoraventAudioProcessorEditor::setPaintCachesEnabled (bool enabled)
{
    paintCachesEnabled = enabled;
    backgroundLayer.release();

    forEachBufferedChild ([this, enabled] (juce::Component& child)
    {
        child.setCachedComponentImage (enabled ? new PixelAlignedComponentCache (child, &backgroundLayer) : nullptr);
    });

    waveformDisplay.setLayerCachingEnabled (enabled);
    repaint();
}

void MoraventAudioProcessorEditor::paintBackgroundLayers (juce::Graphics& g, float w, float h, bool light) const
{
    const auto all = juce::Rectangle<float> (0.0f, 0.0f, w, h);

    juce::ColourGradient base (juce::Colour (light ? 0xfff3f6fb : 0xff0b1224), 0.0f, 0.0f,
                               juce::Colour (light ? 0xffd5dde7 : 0xff050810), w, h, false);
    if (light)
        base.addColour (0.5, juce::Colour (0xffe7ecf3));
    else
        base.addColour (0.45, juce::Colour (0xff141d36));
    g.setGradientFill (base);
    g.fillRect (all);

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (light ? 0xa0ffffff : 0x36a0e8ff), 0.0f,
                                                       juce::Colour (light ? 0x00ffffff : 0x00a0e8ff), 0.35f * h));
    g.fillRect (juce::Rectangle<float> (0.0f, 0.0f, w, 0.35f * h));

    if (! light)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0x00ff4fd8), 0.75f * h,
                                                           juce::Colour (0x24ff4fd8), h));
        g.fillRect (juce::Rectangle<float> (0.0f, 0.75f * h, w, 0.25f * h));
    }

    g.setGradientFill (juce::ColourGradient (juce::Colour (0x00000000), w / 2.0f, h / 2.0f,
                                             juce::Colour (light ? 0x32000000 : 0x56000000), w, h, true));
    g.fillRect (all);
}

//==============================================================================
void MoraventAudioProcessorEditor::setHint (const juce::String& title, const juce::String& text,
                                            ControlVisualType type, float value)
{
    if (! areHintsOn())
        return;

    hintPanel.title = title;
    hintPanel.body = text;
    hintPanel.visualType = type;
    hintPanel.value = juce::jlimit (0.0f, 1.0f, value);
    hintPanel.repaint();
}

//==============================================================================
HintCallback MoraventAudioProcessorEditor::makeHintCallback()
{
    return [this] (const juce::String& title, const juce::String& text, ControlVisualType type, float value)
    {
        setHint (title, text, type, value);
    };
}

std::unique_ptr<SectionComponent> MoraventAudioProcessorEditor::createOscillatorSection (int oscillatorNumber)
{
    return SectionBuilders::createOscillatorSection (processorRef.apvts, oscillatorNumber, makeHintCallback());
}

std::unique_ptr<SectionComponent> MoraventAudioProcessorEditor::createMixerSection()
{
    return SectionBuilders::createMixerSection (processorRef.apvts, makeHintCallback());
}

std::unique_ptr<SectionComponent> MoraventAudioProcessorEditor::createFilterSection()
{
    return SectionBuilders::createFilterSection (processorRef.apvts, makeHintCallback());
}

std::unique_ptr<SectionComponent> MoraventAudioProcessorEditor::createEnvelopeSection (const juce::String& title, bool isFilterEnvelope)
{
    return SectionBuilders::createEnvelopeSection (processorRef.apvts, title, isFilterEnvelope, makeHintCallback());
}

std::unique_ptr<SectionComponent> MoraventAudioProcessorEditor::createLFOSection()
{
    return SectionBuilders::createLFOSection (processorRef.apvts, makeHintCallback());
}

std::unique_ptr<SectionComponent> MoraventAudioProcessorEditor::createVoiceMasterSection()
{
    return SectionBuilders::createVoiceMasterSection (processorRef.apvts, makeHintCallback());
}

//==============================================================================
// The processor includes no editor header, so its editor factory lives on the editor's side.
juce::AudioProcessorEditor* MoraventAudioProcessor::createEditor()
{
    DebugLog::write ("createEditor");
    return new MoraventAudioProcessorEditor (*this);
}
