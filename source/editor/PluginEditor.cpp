#include "PluginEditor.h"

#include "BinaryData.h"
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
// keep theirs and every card, switch and the Master knob stay whole.
constexpr int brandStripWidth = 640;
constexpr int minBrandStripWidth = 360;     // the word mark (about 252) and the tag line still fit
constexpr int labHeight = 300;
constexpr int minLabHeight = 150;           // tabs and a plot that still reads

constexpr juce::uint32 footerLinkDark = 0xd1d5dde3;
constexpr juce::uint32 footerLinkLight = 0xff53606e;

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
    hintAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processorRef.apvts, "ui.hints", hintToggle);

    syncToggle.setTooltip ("Lock the LFO rate to the host tempo using the selected division.");
    addAndMakeVisible (syncToggle);
    syncAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (processorRef.apvts, "lfo.sync", syncToggle);

    const auto domain = WebLinks::siteDomain();
    footerLink.setButtonText (juce::String (WebLinks::makerName) + "  |  " + domain);
    footerLink.setURL (WebLinks::homePage());
    footerLink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (footerLinkDark));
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

    // These children change only when they repaint themselves (a control's value or hover, a new
    // hint) or when the theme changes (see applyThemeFlags), so each keeps its last rendering and
    // the 8 Hz full repaint composites it instead of drawing it again. The preset browser is left
    // out: it shows the preset state, which has no listener, at each repaint.
    brandTitle.setBufferedToImage (true);
    hintPanel.setBufferedToImage (true);
    for (auto& panel : sectionPanels)
        panel->setBufferedToImage (true);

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
    return Parameters::getParameterPlainValue (processorRef.apvts, "ui.theme") > 0.5f;
}

bool MoraventAudioProcessorEditor::areHintsOn() const
{
    return Parameters::getParameterPlainValue (processorRef.apvts, "ui.hints") > 0.5f;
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

    // The buffered children were rendered in the other theme: render them again.
    if (bufferedChildrenTheme != (light ? 1 : 0))
    {
        bufferedChildrenTheme = light ? 1 : 0;
        brandTitle.repaint();
        hintPanel.repaint();
        for (auto& panel : sectionPanels)
            panel->repaint();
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
    footerLink.setColour (juce::HyperlinkButton::textColourId, juce::Colour (light ? footerLinkLight : footerLinkDark));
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
    const auto percent = (int) std::nearbyint (Parameters::getParameterPlainValue (processorRef.apvts, "ui.size"));
    if (percent != lastUiScalePercent)
    {
        lastUiScalePercent = percent;
        const auto scale = (float) percent / 100.0f;
        setSize (juce::roundToInt ((float) baseWidth * scale), juce::roundToInt ((float) baseHeight * scale));
    }

    refreshTheme();
    repaint();

    if (hintPanel.isVisible() != areHintsOn())
        resized();

    // A host may build editors it never shows: only one on screen counts as a launch.
    if (! firstLaunchChecked && isShowing())
    {
        firstLaunchChecked = true;
        maybeShowFirstLaunchPrompts();
    }
}

void MoraventAudioProcessorEditor::resized()
{
    if (heartbeatCount == 0)
        DebugLog::write ("Editor resized width=" + juce::String (getWidth()) + " height=" + juce::String (getHeight()));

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

    area.removeFromTop (12);
    waveformDisplay.setBounds (area.removeFromTop (juce::jmax (minLabHeight, labHeight - missingHeight)));
    area.removeFromTop (10);

    const auto hints = areHintsOn();
    hintPanel.setVisible (hints);
    if (hints)
    {
        hintPanel.setBounds (area.removeFromTop (76));
        area.removeFromTop (10);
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

    // The layers depend only on size and theme: render them once at the display's scale and blit.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto cacheWidth = juce::jmax (1, juce::roundToInt ((float) getWidth() * scale));
    const auto cacheHeight = juce::jmax (1, juce::roundToInt ((float) getHeight() * scale));

    if (backgroundCache.isNull() || backgroundCache.getWidth() != cacheWidth || backgroundCache.getHeight() != cacheHeight
        || backgroundCacheLight != light || ! juce::approximatelyEqual (backgroundCacheScale, scale))
    {
        backgroundCache = juce::Image (juce::Image::RGB, cacheWidth, cacheHeight, false, juce::SoftwareImageType());
        juce::Graphics cacheGraphics (backgroundCache);
        cacheGraphics.addTransform (juce::AffineTransform::scale (scale));
        paintBackgroundLayers (cacheGraphics, (float) getWidth(), (float) getHeight(), light);
        backgroundCacheLight = light;
        backgroundCacheScale = scale;
    }

    if (juce::approximatelyEqual (scale, 1.0f))
        g.drawImageAt (backgroundCache, 0, 0);
    else
        g.drawImage (backgroundCache, getLocalBounds().toFloat());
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
