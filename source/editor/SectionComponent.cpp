/*
 * Draws a titled glass panel and owns its controls, placing them in a row-major grid below the
 * header. addControl appends a child; resized asks cellBounds for each control's cell by its
 * index, and cellBounds asks columnsFor how many columns the count and width allow. The layout
 * maths are static and depend only on the sizes passed in.
 */
#include "SectionComponent.h"

#include "EditorPalette.h"
#include "GlassPanel.h"

SectionComponent::SectionComponent (const juce::String& sectionTitle)
    : title (sectionTitle)
{
}

SectionComponent::~SectionComponent()
{
    // The controls go from the last added to the first, before the title.
    while (! controls.empty())
        controls.pop_back();
}

void SectionComponent::addControl (std::unique_ptr<juce::Component> control)
{
    // A null control is ignored, so it takes no grid cell and shifts no later index.
    if (control == nullptr)
        return;

    // The control becomes a child before it is stored, so child order matches grid order.
    addAndMakeVisible (*control);
    controls.push_back (std::move (control));
}

juce::Component* SectionComponent::getControl (int index) const noexcept
{
    // A negative or past-the-end index gives nullptr.
    return juce::isPositiveAndBelow (index, (int) controls.size()) ? controls[(size_t) index].get() : nullptr;
}

void SectionComponent::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    drawGlassPanel (g, getLocalBounds().toFloat(), 7.0f);

    // The band is inset 7 px on each side and is at most 22 px high. For example, at 300 × 200 it
    // spans x 7 to 293 and y 6 to 28. Both sizes clamp to 0 in a tiny section.
    const auto hw = juce::jmax (0.0f, w - 14.0f);
    const auto hh = juce::jmax (0.0f, juce::jmin (h, 34.0f) - 12.0f);
    const juce::Rectangle<float> header (7.0f, 6.0f, hw, hh);

    g.setGradientFill (juce::ColourGradient (EditorPalette::sectionBandStart.forTheme (activeLightTheme), header.getTopLeft(),
                                             EditorPalette::sectionBandEnd.forTheme (activeLightTheme), header.getBottomRight(),
                                             false));
    g.fillRoundedRectangle (header, 6.0f);

    g.setColour (EditorPalette::text.forTheme (activeLightTheme));
    g.setFont (juce::FontOptions (15.0f, juce::Font::bold));
    // The title box starts 8 px inside the band's left edge and ends 8 px short of its right edge.
    g.drawFittedText (title,
                      juce::Rectangle<int> (15, 6, juce::jmax (0, juce::roundToInt (hw) - 16),
                                            juce::jmax (0, juce::roundToInt (hh))),
                      juce::Justification::centredLeft, 1);
}

int SectionComponent::columnsFor (int numControls, int width) noexcept
{
    // Zero, one or two controls get that many columns. Zero never reaches the division in
    // cellBounds, which returns early.
    if (numControls <= 2)
        return numControls;

    if (numControls <= 4)
        return width >= 261 ? 2 : 1;

    return width >= 381 ? 3 : 2;
}

juce::Rectangle<int> SectionComponent::cellBounds (int width, int height, int numControls, int index)
{
    // This return also keeps the divisions by columns and rows below from seeing zero.
    if (numControls <= 0)
        return {};

    const auto innerWidth = juce::jmax (0, width - 20);
    const auto innerHeight = juce::jmax (0, height - 20);
    const auto headerHeight = juce::jmin (innerHeight, 34);

    const auto columns = columnsFor (numControls, width);
    const auto rows = (numControls + columns - 1) / columns;

    // For example, width 400, height 200 and six controls give inner size 380 × 180, header 34,
    // three columns and two rows. A cell is (380 − 18 + 6) / 3 = 122 wide and (180 − 34 − 12 + 6)
    // / 2 = 70 high, and control 4 lands at (138, 120).
    const auto cellWidth = (innerWidth - 6 * columns + 6) / columns;
    const auto cellHeight = (innerHeight - headerHeight - 6 * rows + 6) / rows;

    const auto column = index % columns;
    const auto row = index / columns;

    return { 10 + column * (cellWidth + 6),
             headerHeight + 10 + row * (cellHeight + 6),
             juce::jmax (0, cellWidth),
             juce::jmax (0, cellHeight) };
}

void SectionComponent::resized()
{
    const auto numControls = (int) controls.size();

    // Every cell is recomputed from the current size, because a change in width can change the
    // column count.
    for (int i = 0; i < numControls; ++i)
        controls[(size_t) i]->setBounds (cellBounds (getWidth(), getHeight(), numControls, i));
}
