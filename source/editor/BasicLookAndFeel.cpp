/*
 * Draws buttons, switches, combo boxes, sliders, knobs, dialogs and popup menus in a dark or light
 * theme. setLightTheme stores the theme in lightTheme and registers JUCE colour IDs, which
 * components and drawAlertBox and drawPopupMenuBackground read back through findColour. The draw
 * methods otherwise take colours from a fixed per-theme palette, or choose between two literal
 * values with pick. The constructor selects the dark theme, so every colour ID is set before any
 * paint, and colours read while painting follow the last setLightTheme call.
 */
#include "BasicLookAndFeel.h"

#include "EditorPalette.h"

namespace
{
    // The tallest switch track: the height a header toggle (36 points) gets.
    constexpr float maxSwitchTrackHeight = 20.0f;

    // One theme's gradient ends (top, bottom), two accents, a muted tone and the text colour.
    struct Palette
    {
        juce::Colour top, bottom, accent, secondAccent, muted, text;
    };

    // Both palettes are function-local statics built on the first call; callers hold a const
    // reference, not a copy.
    const Palette& paletteFor (bool light)
    {
        static const Palette dark { juce::Colour (0xff242d48), juce::Colour (0xff070a11), juce::Colour (0xff2fc7ff),
                                    juce::Colour (0xff7864ff), juce::Colour (0xff91a7c2), juce::Colour (0xfff2fbff) };
        static const Palette lightPalette { juce::Colour (0xfffbfcff), juce::Colour (0xffd4dae4), juce::Colour (0xff34b8ff),
                                            juce::Colour (0xffb7ff5a), juce::Colour (0xff8a92a0), juce::Colour (0xff3e4654) };
        return light ? lightPalette : dark;
    }

    // Chooses between two ARGB literals by theme, for colours that are not in the palette.
    juce::Colour pick (bool light, juce::uint32 dark, juce::uint32 lightValue)
    {
        return juce::Colour (light ? lightValue : dark);
    }

    // Shared by buttons and combo boxes.
    constexpr float cornerRadius = 7.0f;
    // Half the linear slider's 7-point track height, so the track's ends are fully round.
    constexpr float trackCorner = 3.5f;
}

BasicLookAndFeel::BasicLookAndFeel()
{
    setLightTheme (false);
}

BasicLookAndFeel::~BasicLookAndFeel() = default;

void BasicLookAndFeel::setLightTheme (bool light)
{
    lightTheme = light;

    // Each entry gives the dark value, then the light one; only the value for the chosen theme is
    // stored.
    const auto set = [this, light] (int colourId, juce::uint32 dark, juce::uint32 lightValue)
    {
        setColour (colourId, pick (light, dark, lightValue));
    };

    set (juce::ResizableWindow::backgroundColourId, 0xff070a10, 0xffeef1f5);
    set (juce::Label::textColourId, 0xfff2fbff, 0xff3e4654);
    set (juce::ComboBox::backgroundColourId, 0xff070a10, 0xffeceff3);
    set (juce::ComboBox::textColourId, 0xfff2fbff, 0xff3e4654);
    set (juce::ComboBox::outlineColourId, 0x802fc7ff, 0x6b34b8ff);
    set (juce::TextButton::buttonColourId, 0xff070a10, 0xffeceff3);
    // A button's text reaches 7:1 on each of its fills, the tinted one of a default or "on" button too.
    set (juce::TextButton::textColourOffId, 0xfff2fbff, 0xff363d49);
    set (juce::TextButton::textColourOnId, 0xfff2fbff, 0xff363d49);
    set (juce::ToggleButton::textColourId, 0xfff2fbff, 0xff3e4654);
    set (juce::Slider::thumbColourId, 0xff2fc7ff, 0xff34b8ff);
    set (juce::Slider::trackColourId, 0xad2fc7ff, 0xad34b8ff);
    set (juce::Slider::backgroundColourId, 0xff111827, 0xffccd3de);
    set (juce::Slider::textBoxTextColourId, 0xfff2fbff, 0xff3e4654);
    set (juce::Slider::textBoxBackgroundColourId, 0xcc05080f, 0x88ffffff);
    set (juce::Slider::textBoxOutlineColourId, 0x592fc7ff, 0x5934b8ff);
    set (juce::Slider::textBoxHighlightColourId, 0x402fc7ff, 0x4034b8ff);

    // Dialogs and popup menus shown over the editor.
    set (juce::AlertWindow::backgroundColourId, 0xff0e1629, 0xfff7f9fc);
    set (juce::AlertWindow::textColourId, 0xfff2fbff, 0xff3e4654);
    set (juce::AlertWindow::outlineColourId, 0x992fc7ff, 0x8034b8ff);
    set (juce::PopupMenu::backgroundColourId, 0xff0e1629, 0xfff7f9fc);
    set (juce::PopupMenu::textColourId, 0xfff2fbff, 0xff3e4654);
    set (juce::PopupMenu::headerTextColourId, EditorPalette::highlightText.dark, EditorPalette::highlightText.light);
    set (juce::PopupMenu::highlightedBackgroundColourId, 0x662fc7ff, 0x4d34b8ff);
    set (juce::PopupMenu::highlightedTextColourId, 0xffffffff, 0xff1f2631);

    // JUCE's own tooltip (white text on its blue), with the blue deepened enough to hold the text.
    set (juce::TooltipWindow::backgroundColourId, 0xff276b86, 0xff276b86);
}

// On, the text is the palette's text colour at alpha 0xf5 (about 96 % opaque); off, it is a fixed
// colour at alpha 0xb8 (about 72 %).
juce::Colour BasicLookAndFeel::toggleTextColour (bool light, bool on)
{
    // Off, the text is softened by its alpha; in the light theme its ink is darkened to match, so
    // that it still reads on the light background behind the switch.
    if (on)
        return paletteFor (light).text.withAlpha ((juce::uint8) 0xf5);

    return juce::Colour (light ? 0xb8161a20 : 0xb8f2fbff);
}

// A button bound to the Return key counts as its dialog's default.
bool BasicLookAndFeel::isDefaultButton (const juce::Button& button)
{
    return button.isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey));
}

void BasicLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                             bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The colour argument is ignored: fills come from the palette, so every button follows the
    // theme.
    const auto& p = paletteFor (lightTheme);
    const auto body = button.getLocalBounds().toFloat().reduced (0.75f);
    // A dialog's default button (the one Return presses) wears the accent fill and ring of a
    // button that is on, so the answer Return gives is the one that stands out.
    const bool on = button.getToggleState() || isDefaultButton (button);

    // Pressed and not on, both ends are the bottom colour, so the body flattens to one tone.
    auto start = shouldDrawButtonAsDown ? p.bottom : p.top;
    auto end = p.bottom;

    if (on)
    {
        // On, each end is an accent with the theme's gradient end laid over it: for example, the
        // top colour at alpha 0xb2 (about 70 %) over the accent at 0x7a (dark) or 0x57 (light).
        start = p.accent.withAlpha ((juce::uint8) (lightTheme ? 0x57 : 0x7a)).overlaidWith (p.top.withAlpha ((juce::uint8) 0xb2));
        end = p.secondAccent.withAlpha ((juce::uint8) (lightTheme ? 0x42 : 0x5c)).overlaidWith (p.bottom.withAlpha ((juce::uint8) 0xb8));
    }

    // Hover brightens only the top of the gradient.
    if (shouldDrawButtonAsHighlighted)
        start = start.brighter (lightTheme ? 0.04f : 0.12f);

    // The shadow is the body shape shifted 3 points down, drawn first so the body covers all of it
    // but the lower edge.
    g.setColour (pick (lightTheme, 0x75000000, 0x29000000));
    g.fillRoundedRectangle (body.translated (0.0f, 3.0f), cornerRadius);

    g.setGradientFill (juce::ColourGradient (start, body.getX(), body.getY(),
                                             end, body.getX(), body.getY() + body.getHeight(), false));
    g.fillRoundedRectangle (body, cornerRadius);

    // On buttons get the 1.6-point ring; others get a thinner muted outline.
    if (on)
    {
        g.setColour (EditorPalette::onRing.forTheme (lightTheme));
        g.drawRoundedRectangle (body, cornerRadius, 1.6f);
    }
    else
    {
        g.setColour (p.muted.withAlpha ((juce::uint8) 0x61));
        g.drawRoundedRectangle (body, cornerRadius, 1.0f);
    }
}

void BasicLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button,
                                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    const auto& p = paletteFor (lightTheme);
    const bool on = button.getToggleState();

    auto area = button.getLocalBounds().toFloat().reduced (2.0f);
    // The switch takes up to 42 points on the left, and the label gets what remains of area.
    const auto switchArea = area.removeFromLeft (juce::jmin (42.0f, area.getWidth()));
    // A tall cell (a large window, or hints off) would otherwise stretch the switch into a knob far
    // wider than its track: past the height a header toggle gets, the track keeps its height and
    // stays centred in the switch area.
    auto track = switchArea.reduced (3.0f, 6.0f);
    track = track.withSizeKeepingCentre (track.getWidth(), juce::jmin (track.getHeight(), maxSwitchTrackHeight));
    // A radius of half the height makes a pill; for example, a 40-point cell gives 36 after the
    // 2-point inset, 24 after the track's 6-point inset, then the 20-point cap.
    const auto trackRadius = track.getHeight() * 0.5f;

    g.setColour (pick (lightTheme, 0xff05080e, 0xffd3d9e2));
    g.fillRoundedRectangle (track, trackRadius);
    g.setColour (p.accent.withAlpha ((juce::uint8) 0x6b));
    g.drawRoundedRectangle (track, trackRadius, 1.0f);

    // The knob sits 2 points inside the track on every side, so a 20-point track gives a 16-point
    // knob, at the right end when on and the left when off; jmax keeps a tiny track from producing
    // a negative size.
    const auto knobSize = juce::jmax (0.0f, track.getHeight() - 4.0f);
    const auto knobX = on ? track.getRight() - 2.0f - knobSize : track.getX() + 2.0f;

    // On shows the accent; hover or press only lightens the knob of a switch that is off.
    if (on)
        g.setColour (p.accent);
    else if (shouldDrawButtonAsHighlighted || shouldDrawButtonAsDown)
        g.setColour (pick (lightTheme, 0x55ffffff, 0xddffffff));
    else
        g.setColour (p.muted);

    g.fillEllipse (knobX, track.getY() + 2.0f, knobSize, knobSize);

    g.setFont (juce::FontOptions (13.0f, juce::Font::bold));
    g.setColour (toggleTextColour (lightTheme, on));
    // The label fills the area right of the switch and ends with an ellipsis if it is too long.
    g.drawText (button.getButtonText(), area.toNearestInt(), juce::Justification::centredLeft, true);
}

void BasicLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                     int, int, int, int, juce::ComboBox& box)
{
    const auto& p = paletteFor (lightTheme);
    const auto w = (float) width;
    const auto h = (float) height;
    // Inset by half a point, so the outline is drawn inside the box rather than clipped at its
    // edges.
    const juce::Rectangle<float> body (0.5f, 0.5f, w - 1.0f, h - 1.0f);

    // Held down, the gradient starts and ends at the bottom colour, giving a flat, pressed look.
    g.setGradientFill (juce::ColourGradient (isButtonDown ? p.bottom : p.top, 0.0f, 0.0f,
                                             p.bottom, 0.0f, h, false));
    g.fillRoundedRectangle (body, cornerRadius);

    // Read from the box, so a colour set on one box overrides the theme's.
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (body, cornerRadius, 1.1f);

    // The arrow is a 10-by-7 triangle whose right tip is 13 points from the right edge and whose
    // centre sits just below mid-height; for example, at h = 30 it spans y 13.1 to 20.1.
    const auto arrowY = 0.52f * h;
    juce::Path arrow;
    arrow.addTriangle (w - 23.0f, arrowY - 2.5f, w - 13.0f, arrowY - 2.5f, w - 18.0f, arrowY + 4.5f);
    g.setColour (p.accent);
    g.fillPath (arrow);
}

void BasicLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPos, float minSliderPos, float maxSliderPos,
                                         juce::Slider::SliderStyle style, juce::Slider& slider)
{
    // Only the horizontal linear style is custom; every other style keeps LookAndFeel_V4's
    // drawing.
    if (style != juce::Slider::LinearHorizontal)
    {
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos,
                                                style, slider);
        return;
    }

    const auto& p = paletteFor (lightTheme);

    // Width kept at 0 or more so that limiting the position to the track stays well defined.
    const juce::Rectangle<float> track ((float) x + 6.0f, (float) y + ((float) height - 7.0f) / 2.0f,
                                        juce::jmax (0.0f, (float) width - 12.0f), 7.0f);

    g.setColour (pick (lightTheme, 0x57000000, 0x1f000000));
    // The shadow is the track shifted 1.2 points down, under the track itself.
    g.fillRoundedRectangle (track.translated (0.0f, 1.2f), trackCorner);

    g.setGradientFill (juce::ColourGradient (pick (lightTheme, 0xff04080e, 0xffe6ebf1), track.getTopLeft(),
                                             pick (lightTheme, 0xff171d2d, 0xffcfd6df), track.getBottomRight(), false));
    g.fillRoundedRectangle (track, trackCorner);

    // Clamping keeps the value fill inside the track, so its width runs from 0 to the track's full
    // width.
    const auto thumbX = juce::jlimit (track.getX(), track.getRight(), sliderPos);
    const auto value = track.withWidth (thumbX - track.getX());
    g.setGradientFill (juce::ColourGradient (p.accent, value.getTopLeft(), p.secondAccent, value.getBottomRight(), false));
    g.fillRoundedRectangle (value, trackCorner);

    g.setColour (pick (lightTheme, 0x47ffffff, 0xd1ffffff));
    g.drawRoundedRectangle (track.reduced (0.5f), trackCorner, 1.0f);

    // The thumb is 4 points shorter than the slider, at most 14 and never negative; for example,
    // height 16 gives 12.
    const auto thumbSize = juce::jmax (0.0f, juce::jmin ((float) height - 4.0f, 14.0f));
    const auto thumb = juce::Rectangle<float> (thumbSize, thumbSize).withCentre ({ thumbX, track.getCentreY() });

    g.setColour (pick (lightTheme, 0x85000000, 0x2e000000));
    g.fillEllipse (thumb.translated (0.0f, 1.4f));

    g.setGradientFill (juce::ColourGradient (pick (lightTheme, 0xff78f5ff, 0xffffffff), thumb.getTopLeft(),
                                             pick (lightTheme, 0xff2b5cff, 0xff42bfff), thumb.getBottomRight(), false));
    g.fillEllipse (thumb);

    g.setColour (pick (lightTheme, 0xccdffcff, 0x88000000));
    g.drawEllipse (thumb.reduced (0.5f), 1.0f);
}

void BasicLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                         float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                         juce::Slider&)
{
    const auto& p = paletteFor (lightTheme);
    // The knob is the largest square centred in the bounds, inset 3 points twice.
    const auto bounds = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (3.0f);
    const auto side = juce::jmin (bounds.getWidth(), bounds.getHeight());
    const auto knob = juce::Rectangle<float> (side, side).withCentre (bounds.getCentre()).reduced (3.0f);
    const auto r = knob.getWidth() * 0.5f;
    const auto cx = knob.getCentreX();
    const auto cy = knob.getCentreY();
    // The angle moves linearly from start to end with the proportion; for example, 0.5 gives the
    // middle of the sweep.
    const auto angle = rotaryStartAngle + sliderPosProportional * (rotaryEndAngle - rotaryStartAngle);

    g.setColour (pick (lightTheme, 0x88000000, 0x33000000));
    g.fillEllipse (knob.translated (0.0f, lightTheme ? 5.0f : 4.0f));

    juce::ColourGradient body (p.top, knob.getTopLeft(), p.bottom, knob.getBottomRight(), false);
    body.addColour (0.45, pick (lightTheme, 0xff18223a, 0xffe9edf5));
    g.setGradientFill (body);
    g.fillEllipse (knob);

    const juce::PathStrokeType::JointStyle joint = juce::PathStrokeType::curved;
    const juce::PathStrokeType::EndCapStyle cap = juce::PathStrokeType::rounded;

    juce::Path backgroundArc;
    // The background arc covers the full sweep, and the value arc covers start to the current
    // angle; both have radius r + 5, so they ring the knob outside its edge.
    backgroundArc.addCentredArc (cx, cy, r + 5.0f, r + 5.0f, 0.0f, rotaryStartAngle, rotaryEndAngle, true);
    g.setColour (pick (lightTheme, 0x332fc7ff, 0x55c5ccd7));
    g.strokePath (backgroundArc, juce::PathStrokeType (4.2f, joint, cap));

    juce::Path valueArc;
    valueArc.addCentredArc (cx, cy, r + 5.0f, r + 5.0f, 0.0f, rotaryStartAngle, angle, true);
    g.setGradientFill (juce::ColourGradient (p.accent, knob.getTopLeft(), p.secondAccent, knob.getBottomRight(), false));
    g.strokePath (valueArc, juce::PathStrokeType (4.8f, joint, cap));

    juce::ColourGradient capFill (pick (lightTheme, 0xffdce8ff, 0xffffffff), knob.getTopLeft(),
                                  pick (lightTheme, 0xff111827, 0xffc7cfdc), knob.getBottomRight(), false);
    capFill.addColour (0.35, pick (lightTheme, 0xff303a61, 0xfff1f4f9));
    g.setGradientFill (capFill);
    // The cap is inset by a fifth of the radius; the two rings at 0.23 r and 0.36 r give it a rim
    // and an inner edge.
    g.fillEllipse (knob.reduced (0.2f * r));

    g.setColour (pick (lightTheme, 0x55ffffff, 0xddffffff));
    g.drawEllipse (knob.reduced (0.23f * r), 1.0f);
    g.setColour (pick (lightTheme, 0x66000000, 0x26000000));
    g.drawEllipse (knob.reduced (0.36f * r), 1.0f);

    juce::Path pointer;
    // The pointer is built pointing up from the origin, then rotated by the angle and moved to the
    // centre; with r = 40 it runs from 26 to 4.4 points above the centre.
    pointer.addRoundedRectangle (-2.0f, 14.0f - r, 4.0f, 0.54f * r, 2.0f);
    g.setColour (pick (lightTheme, 0xfff5fdff, 0xff566170));
    g.fillPath (pointer, juce::AffineTransform::rotation (angle).translated (cx, cy));

    g.setColour (pick (lightTheme, 0xbf02050a, 0x44000000));
    // A dark dot covers the centre, where the pointer's inner end would otherwise show.
    g.fillEllipse (cx - 4.5f, cy - 4.5f, 9.0f, 9.0f);
}

void BasicLookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                     juce::TextLayout& textLayout)
{
    constexpr float dialogCorner = 10.0f;
    const auto& p = paletteFor (lightTheme);

    // The card leaves a margin for its shadow, which lifts it off the editor behind it. The shadow
    // is a few widening outlines, cheap enough for the editor's full repaints.
    const auto body = dialogCardArea (alert.getLocalBounds());
    constexpr int shadowSteps = 8;
    // Drawn largest first, so the smaller steps stack over it and the shadow darkens toward the
    // card; the outermost step (i = 8) grows the card by 7.2 points, with a corner of 18.
    for (int i = shadowSteps; i > 0; --i)
    {
        g.setColour (juce::Colour (lightTheme ? 0x0a000000u : 0x18000000u));
        g.fillRoundedRectangle (body.expanded ((float) i * 0.9f).translated (0.0f, 3.0f), dialogCorner + (float) i);
    }

    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (body, dialogCorner);

    // The editor's top glow, inside the card.
    g.setGradientFill (juce::ColourGradient::vertical (p.accent.withAlpha ((juce::uint8) (lightTheme ? 0x10 : 0x1c)), body.getY(),
                                                       p.accent.withAlpha ((juce::uint8) 0), body.getY() + 70.0f));
    // The glow is 70 points tall, or the card's height if the card is shorter.
    g.fillRoundedRectangle (body.withHeight (juce::jmin (body.getHeight(), 70.0f)), dialogCorner);

    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (body, dialogCorner, 1.5f);

    // The title, in the theme's text colour even when the theme changed after it was laid out.
    const auto text = alert.findColour (juce::AlertWindow::textColourId);
    for (int i = 0; i < textLayout.getNumLines(); ++i)
        for (auto* run : textLayout.getLine (i).runs)
            run->colour = text;

    // The text starts 30 points below the dialog's top and keeps the card's width; its height
    // never goes below 0.
    textLayout.draw (g, juce::Rectangle<float> (body.getX(), 30.0f, body.getWidth(),
                                                juce::jmax (0.0f, body.getHeight() - 30.0f)));
}

// Margins for the shadow: 8 points on each side, 4 at the top and 10 at the bottom; for example,
// 400 by 200 gives a card at (8, 4) that is 384 by 186.
juce::Rectangle<float> BasicLookAndFeel::dialogCardArea (juce::Rectangle<int> dialogBounds)
{
    return dialogBounds.toFloat().withTrimmedTop (4.0f).reduced (8.0f, 0.0f).withTrimmedBottom (10.0f);
}

void BasicLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    const auto& p = paletteFor (lightTheme);
    const auto area = juce::Rectangle<int> (width, height).toFloat();

    // Taken from the colour ID, so the menu follows the last setLightTheme call.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));

    // The glow fades from the top over 60 points, or over the whole menu if the menu is shorter.
    g.setGradientFill (juce::ColourGradient::vertical (p.accent.withAlpha ((juce::uint8) (lightTheme ? 0x0c : 0x16)), 0.0f,
                                                       p.accent.withAlpha ((juce::uint8) 0), juce::jmin (area.getHeight(), 60.0f)));
    g.fillRect (area.withHeight (juce::jmin (area.getHeight(), 60.0f)));

    g.setColour (p.accent.withAlpha ((juce::uint8) (lightTheme ? 0x73 : 0x80)));
    // A 1-point accent border around the whole menu.
    g.drawRect (area, 1.0f);
}
