#pragma once

#include <juce_graphics/juce_graphics.h>

/** A colour written once for each theme: the dark ("Plasma Dark") value and the light ("Studio
    Light") one, as ARGB. */
struct ThemedColour
{
    juce::uint32 dark;
    juce::uint32 light;

    juce::Colour forTheme (bool lightTheme) const noexcept { return juce::Colour (lightTheme ? light : dark); }
};

/** The colours of the texts that the editor's own paints draw, and of the surfaces under them.
    Named once so the paints and the contrast check read the same values: every text here reaches
    4.5:1 (WCAG 2) against the surface it is drawn on, in both themes, and does so as it lands on
    screen, not only as a colour. Small text is anti-aliased: its thin strokes never reach their
    colour, so a small plain text's colour sits well beyond 7:1 (the light theme's values and
    footer link at 11 to 15:1). The light theme's text colours are darker versions (same hue and
    saturation) of its softer drawing colours. */
namespace EditorPalette
{
    //==============================================================================
    // Texts

    /** Titles, labels, preset names, captions and the hint keyboard's semitone label. */
    inline constexpr ThemedColour text { 0xfff2fbff, 0xff3f4754 };

    /** Category and hint titles: the theme's highlight (0xff8a7cff in the light drawings). */
    inline constexpr ThemedColour highlightText { 0xff5dffb7, 0xff4d38ff };

    /** Secondary text: the preset description (the light drawings' muted is 0xff8b928f). */
    inline constexpr ThemedColour mutedText { 0xff91a7c2, 0xff363a38 };

    /** The hint panel's explanation under its title. */
    inline constexpr ThemedColour hintBody { 0xe0f2fbff, 0xc71f2329 };

    /** The hint keyboard's labels of the octaves not selected, over the keys. */
    inline constexpr ThemedColour keyLabel { 0x9ed2dbe6, 0xb4121413 };

    /** A hint keyboard label over its selected keys: dark on the dark theme's lit keys, white on
        the light theme's deep ones. */
    inline constexpr ThemedColour selectedKeyLabel { 0xff03070d, 0xffffffff };

    /** A slider card's value, and a choice card's. */
    inline constexpr ThemedColour sliderValue { 0xffffd36f, 0xff2a261d };
    inline constexpr ThemedColour choiceValue { 0xffffd36f, 0xff342d13 };

    /** The tag line under the word mark, straight on the editor's background. */
    inline constexpr ThemedColour tagLine { 0xeb91a7c2, 0xb8141514 };

    /** The footer's link to the maker's site, straight on the editor's background. */
    inline constexpr ThemedColour footerLink { 0xd1d5dde3, 0xff1f2329 };

    /** The visual lab's tab captions and its plot title. */
    inline constexpr ThemedColour selectedTab { 0xffdffcff, 0xff465161 };
    inline constexpr ThemedColour unselectedTab { 0xff93a2b7, 0xff4a5363 };
    inline constexpr ThemedColour plotTitle { 0x88ffffff, 0xff465161 };

    //==============================================================================
    // Surfaces under them

    /** The glass card's diagonal gradient, from its top-left corner to its bottom-right one. */
    struct GradientStop
    {
        double position;
        ThemedColour colour;
    };

    inline constexpr GradientStop glassBody[] { { 0.0,  { 0xff202a42, 0xfffbfaf8 } },
                                                { 0.46, { 0xff121a2c, 0xfff3f5f8 } },
                                                { 0.78, { 0xff0d111c, 0xffdce2ea } },
                                                { 1.0,  { 0xff070a11, 0xffd8dde6 } } };

    /** The plate of a control card and of the preset browser, over a glass card. */
    inline constexpr ThemedColour cardFill { 0xeb03070d, 0xddfbfcff };
    inline constexpr ThemedColour cardOutline { 0x5c2fc7ff, 0x4c32b9ff };

    /** Behind the label and value of a card whose keyboard drawing fills it. */
    inline constexpr ThemedColour textBackdrop { 0xcc03070d, 0xbbf9fbff };

    /** A section's title band, a gradient between these two over its glass card. */
    inline constexpr ThemedColour sectionBandStart { 0x3d2fc7ff, 0x2e32b9ff };
    inline constexpr ThemedColour sectionBandEnd { 0x297864ff, 0x1fd8ff8a };

    /** The hint panel's picture box, over its glass card. */
    inline constexpr ThemedColour pictureBox { 0x8802070d, 0x88ffffff };

    /** A keyboard card's small keyboard, under its text backdrop: the bed, the keys and the
        highlight over the key the value points at. */
    inline constexpr ThemedColour miniKeyBed { 0x22000000, 0x66ffffff };
    inline constexpr ThemedColour miniWhiteKey { 0xff20283b, 0xffedf3f8 };
    inline constexpr ThemedColour miniBlackKey { 0xff05070d, 0xff8893a2 };
    inline constexpr ThemedColour miniKeyHighlight { 0x942fc7ff, 0xff1c86d1 };

    /** The small keyboard's keys under its highlight: its white keys take the one-row keyboard's
        marked colour (keyStripMarkedKey), its black keys this one. Each stands 3:1 (WCAG 2) or more
        from the plain keys of its kind, in both themes; the light theme's highlight, between them,
        is as dark as its marked white keys, so the mark reads as one block on the pale keys. */
    inline constexpr ThemedColour miniMarkedBlackKey { 0xff1d7699, 0xff0b3a66 };

    /** The one-row keyboard a keyboard card draws below its text when its keys have no room behind
        it: the bed that shows between the keys, the keys, and the keys of the current setting.
        The marked keys stand 3:1 (WCAG 2) or more from the others, and the keys from the gaps, in
        both themes. */
    inline constexpr ThemedColour keyStripGap { 0xff010205, 0xff6b7788 };
    inline constexpr ThemedColour keyStripKey { 0xff4f5b75, 0xffffffff };
    inline constexpr ThemedColour keyStripMarkedKey { 0xff2fc7ff, 0xff1c86d1 };

    /** The hint keyboard's white keys, top and bottom of their gradient, not selected and selected,
        and its black keys. The selected keys stand 3:1 (WCAG 2) or more from the others of their
        kind at every height, in both themes: lit in the dark theme, deepened in the light one. */
    inline constexpr ThemedColour whiteKeyTop { 0xff263047, 0xfff7faff };
    inline constexpr ThemedColour whiteKeyBottom { 0xff111827, 0xffd7dee8 };
    inline constexpr ThemedColour selectedWhiteKeyTop { 0xff3cc4f0, 0xff1877bb };
    inline constexpr ThemedColour selectedWhiteKeyBottom { 0xff2a9fd0, 0xff145f96 };
    inline constexpr ThemedColour blackKey { 0xff02050a, 0xff667180 };
    inline constexpr ThemedColour selectedBlackKey { 0xff1d7699, 0xff06203a };

    /** The halo behind the hint keyboard's selected octave, showing between its keys: as light (dark
        theme) or as deep (light theme) as the keys, so the octave's label reads across the gaps. */
    inline constexpr ThemedColour selectedOctaveHalo { 0xcc2fc7ff, 0xff145f96 };

    /** The visual lab's panel (a diagonal gradient, translucent in the dark theme over the editor's
        background), its tabs over it, and its opaque plot. */
    inline constexpr GradientStop labPanel[] { { 0.0,  { 0xee121827, 0xfff7f8fb } },
                                               { 0.45, { 0xee1b2436, 0xffeef2f6 } },
                                               { 1.0,  { 0xee05070c, 0xffdce2eb } } };
    inline constexpr ThemedColour selectedTabFill { 0x3357f6ff, 0x3340b8ff };
    inline constexpr ThemedColour unselectedTabFill { 0x11000000, 0x11ffffff };
    inline constexpr ThemedColour plotFill { 0xff050a12, 0xfff9fbfe };

    //==============================================================================
    // Drawing colours that several paints share

    /** The drawings' accent: the hint picture's frame, its curves and the word mark's fallback
        gradient (the cards' outline and the section bands are tints of it). */
    inline constexpr ThemedColour accent { 0xff2fc7ff, 0xff32b9ff };

    /** The marker that shows where a value stands in a drawing: the fine-tune line, the mini
        keyboard's current key and the hint keyboard's centre. */
    inline constexpr ThemedColour markerPink { 0xffff4fd8, 0xff9c8cff };

    /** The light outer rim of the glass cards and of the visual lab's panel. */
    inline constexpr ThemedColour cardRim { 0x44ffffff, 0xddffffff };

    /** The ring of what is chosen: a button that is on, a dialog's default button, the lab's
        selected view. It stands at 3:1 or more against the surfaces around it, so the choice reads
        without colour vision; the light theme's accent is far too pale for that, so the ring there
        is a darker shade of it. */
    inline constexpr ThemedColour onRing { 0xd92fc7ff, 0xff0071ad };
}
