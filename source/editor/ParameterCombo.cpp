/*
 * Builds a choice card around a hidden combo box. The combo box holds the choice list and the
 * parameter binding, clicks on the card step through its items, and paint reads the label, the
 * choice text and the icon index back from it and from the parameter. cardLayout is a static
 * function of size alone, so the card's geometry can be computed without a component.
 */
#include "ParameterCombo.h"

#include "ControlDrawings.h"
#include "EditorPalette.h"
#include "GlassPanel.h"

ParameterCombo::ParameterCombo (juce::AudioProcessorValueTreeState& apvts, const juce::String& parameterId,
                                const juce::String& labelText, const juce::String& hint,
                                ControlVisualType type, HintCallback callback)
    : ParameterControl (apvts, parameterId, labelText, hint, type, std::move (callback))
{
    comboBox.setTooltip (hintText);
    comboBox.setJustificationType (juce::Justification::centred);

    // Item IDs are index + 1 because a combo box treats ID 0 as no selection. A parameter that is
    // not a choice parameter leaves the list empty, and mouseDown then does nothing.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        for (int i = 0; i < choice->choices.size(); ++i)
            comboBox.addItem (choice->choices[i], i + 1);

    // The attachment notifies synchronously, so every change of the selection repaints the card.
    comboBox.onChange = [this] { repaint(); };
    addChildComponent (comboBox);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);

    // The attachment is made after the items exist, so it can select the item that matches the
    // parameter's current value.
    attachment = bindWidget<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (apvts, comboBox);
}

void ParameterCombo::mouseDown (const juce::MouseEvent&)
{
    const auto count = comboBox.getNumItems();
    if (count < 1)
        return;

    // If no item matches the selected ID (for example when nothing is selected), index stays 0 and
    // the click selects the second item. With three items and index 2, (2 + 1) % 3 = 0 wraps back
    // to the first item.
    const auto selectedId = comboBox.getSelectedId();
    int index = 0;
    for (int i = 0; i < count; ++i)
    {
        if (comboBox.getItemId (i) == selectedId)
        {
            index = i;
            break;
        }
    }

    // Synchronous: the attachment has written the new choice, as one complete gesture, on return.
    comboBox.setSelectedId (comboBox.getItemId ((index + 1) % count), juce::sendNotificationSync);
    reportHint();
}

int ParameterCombo::getChoiceIndex() const
{
    // convertFrom0to1 maps the normalised value to the plain one. For a choice parameter with four
    // choices, 0.667 gives about 2.0, which rounds to index 2.
    if (parameter != nullptr)
        return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));

    return comboBox.getSelectedItemIndex();
}

ParameterCombo::CardLayout ParameterCombo::cardLayout (int width, int height) noexcept
{
    const auto w = (float) width;
    const auto h = (float) height;

    // Example for a 120 × 50 control: cw 116, ch 38 (the height is capped at 42), iw 102, ih 30,
    // rh 14, vw 64. This gives a label at (9,6,102,14), the choice at (49,21,60,14) and the icon
    // at (9,20,38,16).
    const auto cw = juce::jmax (0.0f, w - 4.0f);
    const auto ch = juce::jmax (0.0f, juce::jmin (h, 42.0f) - 4.0f);
    const auto iw = juce::jmax (0.0f, cw - 14.0f);
    const auto ih = juce::jmax (0.0f, ch - 8.0f);
    const auto rh = juce::jmin (ih, 14.0f);
    const auto vw = juce::jmin (iw, 64.0f);

    CardLayout layout;
    layout.card = { 2.0f, 2.0f, cw, ch };
    layout.labelArea = juce::Rectangle<float> (9.0f, 6.0f, iw, rh).toNearestInt();
    layout.choiceArea = juce::Rectangle<float> (11.0f + iw - vw, 7.0f + rh,
                                                juce::jmax (0.0f, vw - 4.0f), juce::jmax (0.0f, ih - rh - 2.0f)).toNearestInt();
    layout.iconArea = { 9.0f, 6.0f + rh, iw - vw, ih - rh };
    return layout;
}

void ParameterCombo::paint (juce::Graphics& g)
{
    const auto layout = getCardLayout();

    g.setColour (EditorPalette::cardFill.forTheme (activeLightTheme));
    g.fillRoundedRectangle (layout.card, 6.0f);
    g.setColour (EditorPalette::cardOutline.forTheme (activeLightTheme));
    g.drawRoundedRectangle (layout.card, 6.0f, 1.0f);

    g.setColour (EditorPalette::text.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (10.5f, juce::Font::bold));
    g.drawFittedText (label, layout.labelArea, juce::Justification::centredLeft, 1);

    g.setColour (EditorPalette::choiceValue.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (9.5f));
    g.drawFittedText (comboBox.getText(), layout.choiceArea, juce::Justification::centredRight, 1);

    ControlDrawings::drawComboIcon (g, layout.iconArea, visualType,
                                    parameter != nullptr ? parameter->getParameterID() : juce::String(),
                                    getChoiceIndex());
}

void ParameterCombo::resized()
{
    // The box covers the whole card but stays hidden, so clicks reach this card's mouseDown and
    // not the box.
    comboBox.setBounds (getLocalBounds());
}
