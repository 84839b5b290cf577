/*
 * Paints the hint strip in layers: a glass backdrop, then, when the title and visual type select a
 * picture, a framed box holding that picture and its caption, and last the title and a body of at
 * most two lines. The picture and layout are recomputed on every paint from the current fields and
 * size, so the editor only has to set the fields and repaint.
 */
#include "HintPanel.h"

#include "EditorPalette.h"
#include "GlassPanel.h"
#include "HintDrawings.h"

HintPanel::HintPanel() = default;
HintPanel::~HintPanel() = default;

void HintPanel::paint (juce::Graphics& g)
{
    drawGlassPanel (g, getLocalBounds().toFloat(), 7.0f);

    const auto picture = HintDrawings::pictureFor (visualType, title);
    const auto layout = HintDrawings::layoutFor (getWidth(), getHeight(), picture);

    if (picture != HintDrawings::Picture::none)
    {
        const auto box = layout.picture.toFloat();
        g.setColour (EditorPalette::pictureBox.forTheme (activeLightTheme));
        g.fillRoundedRectangle (box, 6.0f);
        // The outline uses a smaller alpha in the light theme (0x38) than in the dark one (0x57).
        g.setColour (EditorPalette::accent.forTheme (activeLightTheme).withAlpha ((juce::uint8) (activeLightTheme ? 0x38 : 0x57)));
        g.drawRoundedRectangle (box, 6.0f, 1.0f);

        HintDrawings::drawPicture (g, layout, picture, title, value);

        g.setColour (EditorPalette::text.forTheme (activeLightTheme));
        g.setFont (juce::FontOptions (10.0f, juce::Font::bold));
        g.drawFittedText (HintDrawings::captionFor (picture), layout.captionArea, juce::Justification::centred, 1);
    }

    // The title and body are drawn with or without a picture; their areas come from the layout
    // chosen for that picture.
    g.setColour (EditorPalette::highlightText.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (13.5f, juce::Font::bold));
    g.drawFittedText (title, layout.titleArea, juce::Justification::centredLeft, 1);

    g.setColour (EditorPalette::hintBody.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (13.0f, juce::Font::plain));
    g.drawFittedText (body, layout.bodyArea, juce::Justification::centredLeft, 2);
}
