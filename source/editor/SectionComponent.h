#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** A titled glass panel that owns a group of parameter controls and lays them out in a grid that
    adapts to the number of controls and to the panel's width. */
class SectionComponent : public juce::Component
{
public:
    explicit SectionComponent (const juce::String& title);
    ~SectionComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Makes the control a visible child and appends it to the grid; the section owns it from then on. */
    void addControl (std::unique_ptr<juce::Component> control);

    const juce::String& getTitle() const noexcept                    { return title; }
    int getNumControls() const noexcept                               { return (int) controls.size(); }
    juce::Component* getControl (int index) const noexcept;

    /** Where control `index` of `numControls` goes in a section of the given size, in whole pixels.
        Empty when there are no controls. */
    static juce::Rectangle<int> cellBounds (int width, int height, int numControls, int index);

    /** The number of grid columns for `numControls` controls in a section `width` pixels wide. */
    static int columnsFor (int numControls, int width) noexcept;

private:
    juce::String title;
    std::vector<std::unique_ptr<juce::Component>> controls;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionComponent)
};
