#include "ParameterSlider.h"

#include "ControlDrawings.h"
#include "EditorPalette.h"
#include "GlassPanel.h"
#include "processor/ParameterLayout.h"

ParameterSlider::ParameterSlider (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                                  const juce::String& labelText, const juce::String& hint,
                                  ControlVisualType type, HintCallback callback)
    : ParameterControl (apvts, parameterId, labelText, hint, type, std::move (callback)),
      isMasterKnob (parameterId == ID::masterVolume),
      // The pointer may enter the control straight onto its slider (or the knob's text box): that
      // too shows the hint.
      sliderHover (slider, [this] { reportHint(); })
{
    // Set before the text box exists: JUCE copies the slider's tooltip onto the box only when it
    // makes the box (here, and again whenever a new look and feel remakes it).
    slider.setTooltip (hintText);

    if (isMasterKnob)
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 92, 22);
    }
    else
    {
        slider.setSliderStyle (juce::Slider::LinearHorizontal);
        slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    }

    slider.setRotaryParameters (juce::MathConstants<float>::pi * 1.18f,
                                juce::MathConstants<float>::pi * 2.82f, true);

    slider.onValueChange = [this]
    {
        reportHint();
        repaint();
    };
    addAndMakeVisible (slider);

    attachment = bindWidget<juce::AudioProcessorValueTreeState::SliderAttachment> (apvts, slider);

    // JUCE's attachment sets a double-click return of its own as it binds: this one comes after
    // it, so that the reset (to the default, also by an Alt-click) is the one set here.
    if (parameter != nullptr)
        slider.setDoubleClickReturnValue (true, parameter->convertFrom0to1 (parameter->getDefaultValue()),
                                          juce::ModifierKeys::altModifier);
}

void ParameterSlider::parentHierarchyChanged()
{
    matchTextBoxToLookAndFeel();
}

void ParameterSlider::matchTextBoxToLookAndFeel()
{
    if (! isMasterKnob)
        return;

    for (auto* child : slider.getChildren())
    {
        if (auto* box = dynamic_cast<juce::Label*> (child))
        {
            // The same colours JUCE's createSliderTextBox gives a rotary slider's box.
            const auto text = slider.findColour (juce::Slider::textBoxTextColourId);
            const auto background = slider.findColour (juce::Slider::textBoxBackgroundColourId);
            const auto outline = slider.findColour (juce::Slider::textBoxOutlineColourId);

            box->setColour (juce::Label::textColourId, text);
            box->setColour (juce::Label::backgroundColourId, background);
            box->setColour (juce::Label::outlineColourId, outline);
            box->setColour (juce::TextEditor::textColourId, text);
            box->setColour (juce::TextEditor::backgroundColourId, background.withAlpha (1.0f));
            box->setColour (juce::TextEditor::outlineColourId, outline);
            box->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
        }
    }
}

ParameterSlider::CardLayout ParameterSlider::cardLayout (int width, int height, bool masterKnob, bool keyboardCard) noexcept
{
    CardLayout layout;
    const auto w = (float) width;
    const auto h = (float) height;

    // The bottom 20 points belong to the slider's strip; the master knob sits below a 40-point card.
    const auto cardHeight = masterKnob ? juce::jmin (h, 40.0f) : h - juce::jmin (h, 20.0f);
    const auto cw = juce::jmax (0.0f, w - 4.0f);
    const auto ch = juce::jmax (0.0f, cardHeight - 4.0f);

    // A keyboard card draws its keys behind a smaller label.
    const auto inset = keyboardCard ? 3.0f : 4.0f;
    const auto rowLimit = keyboardCard ? 12.0f : 14.0f;
    const auto tw = juce::jmax (0.0f, cw - 14.0f);
    const auto ih = juce::jmax (0.0f, ch - 2.0f * inset);
    const auto rh = juce::jmin (ih, rowLimit);
    const auto vw = juce::jmin (tw, 48.0f);
    const auto lw = tw - vw;

    layout.labelFontHeight = keyboardCard ? 9.5f : 10.5f;

    if (rh >= layout.labelFontHeight)
    {
        const auto ty = inset + 2.0f;
        layout.card = { 2.0f, 2.0f, cw, ch };
        layout.labelArea = juce::Rectangle<float> (9.0f, ty, lw, rh).toNearestInt();
        layout.valueArea = juce::Rectangle<float> (9.0f + lw, ty, vw, rh).toNearestInt();

        if (keyboardCard)
        {
            const juce::Rectangle<float> keys { 9.0f, 7.0f, juce::jmax (0.0f, cw - 14.0f), juce::jmax (0.0f, ch - 10.0f) };
            // The keys run under the value as well: no one colour reads on both their white and their
            // black, so the value gets the label's backdrop too.
            const juce::Rectangle<float> backdrop { 6.0f, ty - 1.0f, tw + 6.0f, rh + 2.0f };

            // The keys read as keys only where enough of them shows below the text: the black keys
            // ending visibly above the white ones, with white below them. The black keys cover the
            // top 56 % of the keys, so 16 points of white keys below the backdrop leave about 4 of
            // black keys and 11 of white under them. Less (the tips of the black keys over a thin
            // white band) reads as noise, not as a keyboard.
            constexpr float minKeysBelowText = 16.0f;
            const auto whiteKeysBottom = keys.getBottom() - 1.0f;   // the keys leave 1 point at the bottom

            if (whiteKeysBottom - backdrop.getBottom() < minKeysBelowText)
            {
                // Such a card looks like the cards beside it (their label font and place), and
                // draws wherever they draw: a one-row keyboard in their drawing's strip, the
                // current setting's keys marked. A smaller label over an empty band would look
                // unfinished next to them.
                auto plain = cardLayout (width, height, masterKnob, false);
                plain.keysInStrip = ! plain.compact;
                return plain;
            }

            layout.keyboardBehindText = true;
            layout.visualArea = keys;
            layout.textBackdrop = backdrop;
        }
        else
        {
            layout.visualArea = { 9.0f, ty + rh + 1.0f, tw, juce::jmax (0.0f, ih - rh - 2.0f) };
        }

        return layout;
    }

    // Compact: the card reaches down to the slider's strip (the bottom 18 points) and holds one full
    // text row 1 point in from its top and bottom, in the usual label font; a drawing would have no
    // room.
    constexpr float compactRow = 14.0f;
    const auto aboveStrip = masterKnob ? cardHeight : h - juce::jmin (h, 18.0f);
    const auto compactHeight = juce::jmin (juce::jmax (0.0f, aboveStrip - 2.0f), compactRow + 2.0f);
    const auto row = juce::jmax (0.0f, compactHeight - 2.0f);

    layout.compact = true;
    layout.labelFontHeight = 10.5f;
    layout.card = { 2.0f, 2.0f, cw, compactHeight };
    layout.labelArea = juce::Rectangle<float> (9.0f, 3.0f, lw, row).toNearestInt();
    layout.valueArea = juce::Rectangle<float> (9.0f + lw, 3.0f, vw, row).toNearestInt();
    return layout;
}

ParameterSlider::CardLayout ParameterSlider::getCardLayout() const noexcept
{
    const bool keyboardCard = visualType == ControlVisualType::pitch && (label == "Octave" || label == "Semitone");
    return cardLayout (getWidth(), getHeight(), isMasterKnob, keyboardCard);
}

void ParameterSlider::paint (juce::Graphics& g)
{
    // The theme may have changed since the last paint; the look and feel tells no one.
    matchTextBoxToLookAndFeel();

    const auto layout = getCardLayout();

    g.setColour (EditorPalette::cardFill.forTheme (activeLightTheme));
    g.fillRoundedRectangle (layout.card, 6.0f);
    g.setColour (EditorPalette::cardOutline.forTheme (activeLightTheme));
    g.drawRoundedRectangle (layout.card, 6.0f, 1.0f);

    const auto value = parameter != nullptr ? parameter->getValue() : 0.0f;

    if (layout.keyboardBehindText)
    {
        drawMiniVisual (g, layout.visualArea, value);

        g.setColour (EditorPalette::textBackdrop.forTheme (activeLightTheme));
        g.fillRoundedRectangle (layout.textBackdrop, 3.0f);
    }

    g.setColour (EditorPalette::text.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (layout.labelFontHeight, juce::Font::bold));
    g.drawFittedText (label, layout.labelArea, juce::Justification::centredLeft, 1);

    const auto valueText = parameter != nullptr ? parameter->getText (value, 16) : juce::String();
    g.setColour (EditorPalette::sliderValue.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (9.5f));
    g.drawFittedText (valueText, layout.valueArea, juce::Justification::centredRight, 1);

    if (layout.keysInStrip)
        ControlDrawings::drawKeyStrip (g, layout.visualArea, value, label);
    else if (! layout.keyboardBehindText)
        drawMiniVisual (g, layout.visualArea, value);
}

void ParameterSlider::drawMiniVisual (juce::Graphics& g, juce::Rectangle<float> area, float normalisedValue)
{
    ControlDrawings::drawMiniVisual (g, area, normalisedValue, visualType, label);
}

void ParameterSlider::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (isMasterKnob)
    {
        const auto top = juce::jmin (h, 40);
        slider.setBounds (0, top + 1, juce::jmax (0, w), juce::jmax (0, h - top - 2));
    }
    else
    {
        const auto strip = juce::jmin (h, 18);
        slider.setBounds (12, h - strip + 1, juce::jmax (0, w - 24), juce::jmax (0, strip - 2));
    }
}
