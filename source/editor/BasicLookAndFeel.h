#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The editor's look and feel: keeps JUCE's colour ids in step with the theme (dark "Plasma Dark"
    or light "Studio Light") for the widgets JUCE draws itself, and draws the header's text buttons,
    switch-style toggles, combo boxes, horizontal sliders, the rotary knob, and the frames of the
    dialogs and popup menus shown over the editor. Everything else is juce::LookAndFeel_V4's.
    Message thread only. */
class BasicLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BasicLookAndFeel();
    ~BasicLookAndFeel() override;

    /** Switches the theme and rewrites the colour-id table at once. Repaints nothing: widgets show
        the new colours when they are next painted. */
    void setLightTheme (bool light);

    /** The text colour of a switch-style toggle, on or off, in the theme given. */
    static juce::Colour toggleTextColour (bool light, bool on);

    /** True for the button that Return presses: a dialog's default answer. */
    static bool isDefaultButton (const juce::Button& button);

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;

    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPos, float minSliderPos, float maxSliderPos,
                           juce::Slider::SliderStyle, juce::Slider&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                           juce::Slider&) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;

    /** The card a dialog is drawn on, within the dialog's bounds: the margin left around it holds
        the card's shadow. */
    static juce::Rectangle<float> dialogCardArea (juce::Rectangle<int> dialogBounds);

    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;

private:
    bool lightTheme = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicLookAndFeel)
};
