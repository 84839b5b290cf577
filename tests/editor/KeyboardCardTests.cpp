// The Octave and Semitone cards, whose small keyboard lies behind their text, or, without room for
// it there, in a one-row strip where the cards beside them draw.

#include "ParameterControlFixture.h"
#include "EditorTestAccess.h"
#include "RecordingGraphics.h"
#include "RenderedText.h"
#include "WcagContrast.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

using namespace ParameterControlSupport;

// The parameter controls' fixture, named for this file: its tests are listed under that name.
using KeyboardCardTest = ParameterControls;

TEST_F (KeyboardCardTest, OctaveAndSemitoneCardsDrawAKeyboardBehindTheirLabel)
{
    setPlain ("osc1.octave", 2.0f);
    setPlain ("osc1.fine", 0.0f);
    ParameterSlider octave (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, {});
    ParameterSlider fine (processor.apvts, "osc1.fine", "Fine", "Hint", ControlVisualType::pitch, {});
    octave.setSize (166, 62);
    fine.setSize (166, 62);

    for (auto theme : { Theme::dark, Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        const bool light = theme == Theme::light;
        const auto card = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

        // Keyboard area (9, 7, 148, 28): keys start at y 8 and are 26 high, 14.8 wide.
        const auto image = ComponentImage::render (octave, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (image, 15, 27, juce::Colour (light ? 0xffedf3f8 : 0xff20283b), 8));
        EXPECT_TRUE (ComponentImage::pixelNear (image, 24, 19, juce::Colour (light ? 0xff8893a2 : 0xff05070d), 8));
        // At +2 the marker stands on the keyboard's right edge, x 157.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 157, 20, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 8));
        // The label sits on its backdrop (x 6 to 112, y 4 to 18), over the card and the keys.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 7, 12, over (card, light ? 0xbbf9fbff : 0xcc03070d), 8));
        EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, { 9, 5, 100, 12 },
                                                             over (over (card, light ? 0x66ffffff : 0x22000000),
                                                                   light ? 0xbbf9fbff : 0xcc03070d)), 10); // "Octave"
        // The backdrop runs on under the value, to the card's right end (x 160): the keys there
        // would leave no colour legible for it.
        EXPECT_TRUE (ComponentImage::pixelNear (image, 158, 5, over (card, light ? 0xbbf9fbff : 0xcc03070d), 8));

        // Fine at 0 cents: the marker in the middle of the area below the text.
        const auto fineImage = ComponentImage::render (fine, theme, backdrop);
        EXPECT_TRUE (ComponentImage::pixelNear (fineImage, 83, 23, juce::Colour (light ? 0xff9c8cff : 0xffff4fd8), 8));
        EXPECT_EQ (ComponentImage::countPixelsDifferentFrom (fineImage, { 9, 21, 148, 4 }, card), 4); // only the marker
    }
}

namespace
{
/** What a keyboard card shows of its keys, read off its rendering without text: down the middle of
    its first white key, and down its first black key where the second white key lies under it.
    Counted below the text row (y 18 and lower). */
struct KeysSeen
{
    int whiteRows = 0;          // first white key, below the text
    int blackRows = 0;          // first black key, below the text
    int whiteRowsUnderBlack = 0;
    int marksOnCard = 0;        // pixels of the card's inside, outside its drawing strip, that are not its plain fill
};

KeysSeen readKeys (ParameterSlider& card, Theme theme, int whiteKeys)
{
    const bool light = theme == Theme::light;
    ComponentImage::useTheme (theme);
    const auto image = RenderedText::renderWithoutText (card, backdrop).image;
    const auto layout = card.getCardLayout();
    const auto cardFill = over (backdrop, light ? 0xddfbfcff : 0xeb03070d);

    KeysSeen seen;
    seen.marksOnCard = ComponentImage::countPixelsDifferentFrom (image, layout.card.toNearestInt().reduced (3), cardFill, 6)
                     - ComponentImage::countPixelsDifferentFrom (image, layout.visualArea.getSmallestIntegerContainer()
                                                                            .getIntersection (layout.card.toNearestInt().reduced (3)),
                                                                 cardFill, 6);

    if (! layout.keyboardBehindText)
        return seen;

    const juce::Colour white (light ? 0xffedf3f8 : 0xff20283b);
    const juce::Colour black (light ? 0xff8893a2 : 0xff05070d);
    const auto keys = layout.visualArea;
    const auto keyWidth = keys.getWidth() / (float) whiteKeys;
    const auto boundary = keys.getX() + keyWidth;   // the first black key's centre
    const auto whiteColumn = (int) (keys.getX() + 0.5f * keyWidth);
    // Right of the gap between the white keys, left of the black key's right edge.
    const auto blackColumn = (int) (boundary + 0.5f * (0.5f + 0.26f * keyWidth));

    for (int y = 18; y < juce::roundToInt (keys.getBottom()) - 1; ++y)
    {
        seen.whiteRows += ComponentImage::pixelNear (image, whiteColumn, y, white, 10) ? 1 : 0;

        const auto pixel = image.getPixelAt (blackColumn, y);
        if (ComponentImage::channelDistance (pixel, black) < ComponentImage::channelDistance (pixel, white))
        {
            ++seen.blackRows;
            seen.whiteRowsUnderBlack = 0;
        }
        else
        {
            ++seen.whiteRowsUnderBlack;
        }
    }

    return seen;
}

/** Pixels of a card's drawing strip (its mini visual's area below the text) that are not its plain
    fill, in a rendering without text. */
int marksInStrip (ParameterSlider& card, Theme theme)
{
    ComponentImage::useTheme (theme);
    const auto image = RenderedText::renderWithoutText (card, backdrop).image;
    const auto cardFill = over (backdrop, theme == Theme::light ? 0xddfbfcff : 0xeb03070d);
    return ComponentImage::countPixelsDifferentFrom (image, card.getCardLayout().visualArea.getSmallestIntegerContainer(), cardFill, 6);
}

/** What a one-row keyboard shows along the middle row of its strip: the keys between its gaps (the
    bed's colour at the strip's left end), the plain keys' colour (the commonest), the marked keys'
    (the commonest of the others), and where the marked keys lie. */
struct StripSeen
{
    int keys = 0;
    int markedKeys = 0;
    double keysAgainstGaps = 0.0;
    double markedAgainstKeys = 0.0;
    float markedCentre = -1.0f;     // 0 at the strip's left end, 1 at its right end
};

StripSeen readStrip (ParameterSlider& card, Theme theme)
{
    ComponentImage::useTheme (theme);
    const auto image = RenderedText::renderWithoutText (card, backdrop).image;
    const auto area = card.getCardLayout().visualArea.getSmallestIntegerContainer();
    const auto y = area.getCentreY();
    const auto gap = image.getPixelAt (area.getX(), y);
    const auto isGap = [&] (juce::Colour c) { return ComponentImage::channelDistance (c, gap) <= 12; };

    std::map<juce::uint32, int> counts;
    for (int x = area.getX(); x < area.getRight(); ++x)
        if (const auto c = image.getPixelAt (x, y); ! isGap (c))
            ++counts[c.getARGB()];

    StripSeen seen;
    if (counts.empty())
        return seen;

    const auto commonest = [&] (auto&& accept)
    {
        juce::uint32 best = 0;
        int bestCount = 0;
        for (const auto& [argb, count] : counts)
            if (count > bestCount && accept (juce::Colour (argb)))
                best = argb, bestCount = count;
        return juce::Colour (best);
    };

    const auto key = commonest ([] (juce::Colour) { return true; });
    const auto isMarked = [&] (juce::Colour c) { return ! isGap (c) && ComponentImage::channelDistance (c, key) > 40; };
    const auto marked = commonest (isMarked);
    seen.keysAgainstGaps = WcagContrast::ratio (key, gap);
    seen.markedAgainstKeys = WcagContrast::ratio (marked, key);

    int markedPixels = 0;
    float markedSum = 0.0f;
    bool inKey = false, inMarked = false;
    for (int x = area.getX(); x < area.getRight(); ++x)
    {
        const auto c = image.getPixelAt (x, y);
        seen.keys += ! isGap (c) && ! inKey ? 1 : 0;
        seen.markedKeys += isMarked (c) && ! inMarked ? 1 : 0;
        inKey = ! isGap (c);
        inMarked = isMarked (c);

        if (inMarked)
        {
            ++markedPixels;
            markedSum += (float) x + 0.5f;
        }
    }

    if (markedPixels > 0)
        seen.markedCentre = (markedSum / (float) markedPixels - (float) area.getX()) / (float) area.getWidth();

    return seen;
}

/** The label's and the value's lines as the card paints them: each one's font and the baseline
    origin of its first glyph. */
std::vector<std::pair<juce::Font, juce::Point<float>>> textLines (ParameterSlider& card)
{
    RecordingGraphics recorder;
    juce::Graphics g (recorder);
    card.paint (g);

    std::vector<std::pair<juce::Font, juce::Point<float>>> lines;
    for (const auto& op : recorder.opsOfKind (RecordingGraphics::Kind::drawGlyphs))
        lines.emplace_back (op.font, op.area.getTopLeft());
    return lines;
}
} // namespace

TEST_F (KeyboardCardTest, ShowsItsKeysOrLooksAndDrawsLikeItsNeighbours)
{
    // A keyboard card shows its keys only where they read as keys below its text: at least 16
    // points of white keys below the text row, the black keys ending well above the white ones.
    // Otherwise it is laid out as the plain cards beside it (Fine and Level: their label font and
    // place, their value's), with nothing of the keys around its text, and it draws wherever they
    // draw: a one-row keyboard in their drawing's strip, keys between dark gaps, the current
    // setting's keys marked at 3:1 or more against the others. The Octave and Semitone cards of
    // the editor at every size, hints on and off, and cards at the threshold: 62 points high shows
    // 16 points of keys below the text, 61 would show 15 (its neighbours draw there), 44 leaves
    // its neighbours no drawing.
    struct Case { int percent; bool hints; int height; bool keys; bool neighboursDraw; };
    const Case cases[] = {
        { 85, true, 0, false, false },  { 85, false, 0, false, false },
        { 90, true, 0, false, false },  { 90, false, 0, false, false },
        { 95, true, 0, false, false },  { 95, false, 0, false, false },
        { 100, true, 0, false, false }, { 100, false, 0, false, false },
        { 105, true, 0, false, false }, { 105, false, 0, false, true },
        { 110, true, 0, true, true },   { 110, false, 0, true, true },
        { 115, true, 0, true, true },   { 115, false, 0, true, true },
        { 120, true, 0, true, true },   { 120, false, 0, true, true },
        { 125, true, 0, true, true },   { 125, false, 0, true, true },
        { 0, true, 62, true, true },    { 0, true, 61, false, true },   { 0, true, 44, false, false },
    };

    // At their highest values, so the highlight and marker stand at the right end, off the keys read.
    setPlain ("osc1.octave", 2.0f);
    setPlain ("osc1.semitone", 12.0f);
    MoraventAudioProcessorEditor editor (processor);

    for (const auto& c : cases)
    {
        std::vector<ParameterSlider*> cards, neighbours;
        std::vector<std::unique_ptr<ParameterSlider>> standalone;

        if (c.height > 0)
        {
            standalone.push_back (std::make_unique<ParameterSlider> (processor.apvts, "osc1.octave", "Octave", "Hint", ControlVisualType::pitch, nullptr));
            standalone.push_back (std::make_unique<ParameterSlider> (processor.apvts, "osc1.fine", "Fine", "Hint", ControlVisualType::pitch, nullptr));
            standalone.push_back (std::make_unique<ParameterSlider> (processor.apvts, "osc1.level", "Level", "Hint", ControlVisualType::level, nullptr));
            for (auto& control : standalone)
                control->setSize (166, c.height);
            cards.push_back (standalone[0].get());
            neighbours = { standalone[1].get(), standalone[2].get() };
        }
        else
        {
            setPlain ("ui.size", (float) c.percent);
            setPlain ("ui.hints", c.hints ? 1.0f : 0.0f);
            EditorTestAccess::tick (editor);
            for (int i = 0; auto* control = EditorTestAccess::section (editor, 0).getControl (i); ++i)
                if (auto* slider = dynamic_cast<ParameterSlider*> (control))
                    (slider->getLabel() == "Fine" || slider->getLabel() == "Level" ? neighbours : cards).push_back (slider);
            ASSERT_EQ (cards.size(), 2u);
            ASSERT_EQ (neighbours.size(), 2u);
        }

        for (auto* card : cards)
        {
            for (auto theme : { Theme::dark, Theme::light })
            {
                SCOPED_TRACE (testing::Message() << card->getLabel() << " " << card->getWidth() << "x" << card->getHeight() << " at "
                                                 << c.percent << " %, hints " << (c.hints ? "on" : "off") << ", "
                                                 << ComponentImage::themeName (theme));
                EXPECT_EQ (card->getCardLayout().keyboardBehindText, c.keys);

                const auto seen = readKeys (*card, theme, card->getLabel() == "Octave" ? 10 : 14);

                if (c.keys)
                {
                    EXPECT_GE (seen.whiteRows, 16);
                    EXPECT_GE (seen.blackRows, 4);
                    EXPECT_GE (seen.whiteRowsUnderBlack, 3);
                    EXPECT_LT (seen.blackRows + 3, seen.whiteRows);
                }
                else
                {
                    EXPECT_EQ (seen.marksOnCard, 0) << "keys show around the text";

                    // Laid out as its neighbours: the label and the value in their fonts, where
                    // theirs are (both are left-aligned at the same x, baselines at the same y).
                    const auto lines = textLines (*card);
                    const auto neighbourLines = textLines (*neighbours.front());
                    ASSERT_EQ (lines.size(), 2u);
                    ASSERT_EQ (neighbourLines.size(), 2u);
                    EXPECT_FLOAT_EQ (lines[0].first.getHeight(), neighbourLines[0].first.getHeight());
                    EXPECT_EQ (lines[0].first.isBold(), neighbourLines[0].first.isBold());
                    EXPECT_FLOAT_EQ (lines[0].second.x, neighbourLines[0].second.x);
                    EXPECT_FLOAT_EQ (lines[0].second.y, neighbourLines[0].second.y);
                    EXPECT_FLOAT_EQ (lines[1].first.getHeight(), neighbourLines[1].first.getHeight());
                    EXPECT_FLOAT_EQ (lines[1].second.y, neighbourLines[1].second.y);
                }

                // Where Fine and Level draw, so does a keyboard card; where they do not, neither does it.
                for (auto* neighbour : neighbours)
                    EXPECT_EQ (marksInStrip (*neighbour, theme) > 0, c.neighboursDraw) << neighbour->getLabel();

                if (! c.keys)
                {
                    if (c.neighboursDraw)
                    {
                        EXPECT_GT (marksInStrip (*card, theme), 0) << "an empty box beside drawings";
                        const auto strip = readStrip (*card, theme);
                        EXPECT_GE (strip.keys, 10);
                        EXPECT_GE (strip.keysAgainstGaps, 3.0);
                        EXPECT_GE (strip.markedAgainstKeys, 3.0);
                        EXPECT_GT (strip.markedCentre, 0.8f);   // the highest setting: the right end
                    }
                    else
                    {
                        EXPECT_EQ (marksInStrip (*card, theme), 0);
                    }
                }
            }
        }
    }
}

using KeyboardCardStrip = ParameterControls;

TEST_F (KeyboardCardStrip, MarksTheKeysOfTheCurrentSetting)
{
    // The one-row keyboard of a card 175 by 59 (the editor's at 105 % with hints off): Semitone
    // marks one key of 25, one per semitone from -12 to +12; Octave marks the seven keys of one
    // octave of five, from -2 to +2. The marked keys' centre stands at the setting's place. A card
    // too narrow for keys 3 pixels wide shows one key per octave.
    struct Case { const char* id; const char* label; float plain; int width, keys, markedKeys; float centre; };
    const Case cases[] = {
        { "osc1.semitone", "Semitone", -12.0f, 175, 25, 1, 0.5f / 25.0f },
        { "osc1.semitone", "Semitone", 0.0f, 175, 25, 1, 12.5f / 25.0f },
        { "osc1.semitone", "Semitone", 7.0f, 175, 25, 1, 19.5f / 25.0f },
        { "osc1.semitone", "Semitone", 12.0f, 175, 25, 1, 24.5f / 25.0f },
        { "osc1.octave", "Octave", -2.0f, 175, 35, 7, 0.1f },
        { "osc1.octave", "Octave", -1.0f, 175, 35, 7, 0.3f },
        { "osc1.octave", "Octave", 0.0f, 175, 35, 7, 0.5f },
        { "osc1.octave", "Octave", 2.0f, 175, 35, 7, 0.9f },
        { "osc1.octave", "Octave", 1.0f, 80, 5, 1, 0.7f },
    };

    for (const auto& c : cases)
    {
        setPlain (c.id, c.plain);
        ParameterSlider card (processor.apvts, c.id, c.label, "Hint", ControlVisualType::pitch, {});
        card.setSize (c.width, 59);
        ASSERT_TRUE (card.getCardLayout().keysInStrip);

        for (auto theme : { Theme::dark, Theme::light })
        {
            SCOPED_TRACE (testing::Message() << c.label << " " << c.plain << " " << c.width << " wide, " << ComponentImage::themeName (theme));
            const auto strip = readStrip (card, theme);
            EXPECT_EQ (strip.keys, c.keys);
            EXPECT_EQ (strip.markedKeys, c.markedKeys);
            // Within a third of a key of the key's or the octave's centre.
            EXPECT_NEAR (strip.markedCentre, c.centre, 1.0f / 3.0f / (float) c.keys);
            EXPECT_GE (strip.markedAgainstKeys, 3.0);
        }
    }
}

#include <algorithm>

namespace
{
/** The keys of a keyboard card's small keyboard as rendered, without text: along a row through
    the white keys below the black ones, and a row through the black keys, the pixels wholly inside
    a key's body, sorted by kind and by whether they lie wholly under the highlight or wholly clear
    of it, leaving out the marker's line. Each set's middle colour (by luminance) stands for it. */
struct MarkedKeysSeen
{
    juce::Colour white, markedWhite, black, markedBlack;
    bool seesMarkedWhite = false, seesMarkedBlack = false;
};

MarkedKeysSeen readMarkedKeys (ParameterSlider& card, Theme theme, int whiteKeys, float value)
{
    ComponentImage::useTheme (theme);
    const auto image = RenderedText::renderWithoutText (card, backdrop).image;
    const auto area = card.getCardLayout().visualArea;

    // The drawing's geometry: keys below a 1-point margin, black keys over the top 56 % on every
    // white-key boundary of the piano's groups of two and three, the highlight 0.88 of a white key
    // wide, centred on the value's place.
    const auto top = area.getY() + 1.0f;
    const auto kh = area.getHeight() - 2.0f;
    const auto kw = area.getWidth() / (float) whiteKeys;
    const auto px = area.getX() + value * area.getWidth();
    const auto markerX = juce::roundToInt (px);
    const auto highlight = juce::Range<float> (px - 0.44f * kw, px + 0.44f * kw)
                               .getIntersectionWith ({ area.getX(), area.getRight() });
    std::vector<juce::Range<float>> whiteBodies, blackBodies;
    for (int i = 0; i < whiteKeys; ++i)
        whiteBodies.push_back (juce::Range<float>::withStartAndLength (area.getX() + (float) i * kw + 0.5f, kw - 2.0f));
    for (int b : { 1, 2, 4, 5, 6, 8, 9, 11, 12, 13 })
        if (b < whiteKeys)
            blackBodies.push_back (juce::Range<float>::withStartAndLength (area.getX() + ((float) b - 0.26f) * kw, 0.52f * kw));

    const auto wholly = [] (juce::Range<float> range, int column)
    {
        return range.getStart() <= (float) column && (float) column + 1.0f <= range.getEnd();
    };
    const auto clear = [] (juce::Range<float> range, int column)
    {
        return (float) column + 1.0f <= range.getStart() || range.getEnd() <= (float) column;
    };
    const auto middle = [] (std::vector<juce::Colour> colours)
    {
        if (colours.empty())
            return juce::Colour();
        std::sort (colours.begin(), colours.end(), [] (auto a, auto b)
                   { return WcagContrast::relativeLuminance (a) < WcagContrast::relativeLuminance (b); });
        return colours[colours.size() / 2];
    };

    std::vector<juce::Colour> white, markedWhite, black, markedBlack;
    const auto whiteRow = juce::roundToInt (top + 0.8f * kh);
    const auto blackRow = juce::roundToInt (top + 0.3f * kh);

    for (int column = (int) area.getX(); column < (int) area.getRight(); ++column)
    {
        if (column == markerX)
            continue;

        const auto inBody = [&] (const auto& bodies)
        {
            return std::any_of (bodies.begin(), bodies.end(), [&] (auto body) { return wholly (body, column); });
        };

        if (inBody (whiteBodies))
        {
            if (wholly (highlight, column))
                markedWhite.push_back (image.getPixelAt (column, whiteRow));
            else if (clear (highlight, column))
                white.push_back (image.getPixelAt (column, whiteRow));
        }

        if (inBody (blackBodies))
        {
            if (wholly (highlight, column))
                markedBlack.push_back (image.getPixelAt (column, blackRow));
            else if (clear (highlight, column))
                black.push_back (image.getPixelAt (column, blackRow));
        }
    }

    MarkedKeysSeen seen;
    seen.white = middle (white);
    seen.markedWhite = middle (markedWhite);
    seen.black = middle (black);
    seen.markedBlack = middle (markedBlack);
    seen.seesMarkedWhite = ! markedWhite.empty();
    seen.seesMarkedBlack = ! markedBlack.empty();
    return seen;
}
} // namespace

using KeyboardCardMark = ParameterControls;

TEST_F (KeyboardCardMark, MarkedKeysStandApartFromThePlainKeysOfTheirKind)
{
    // The keyboard behind an Octave or Semitone card's text, as the editor shows it at 110 and
    // 125 %: the keys under the highlight stand 3:1 (WCAG 2) or more from the plain keys of their
    // kind, white against white and black against black, in both themes, so the current setting
    // reads without colour, and the card's texts keep 4.5:1 over them. Settings at both ends, in
    // the middle and between, some of them with a black key under the highlight.
    struct Case { const char* id; const char* label; float plain; int whiteKeys; bool blackMarked; };
    const Case cases[] = {
        { "osc1.semitone", "Semitone", 0.0f, 14, false },
        { "osc1.semitone", "Semitone", 7.0f, 14, false },
        { "osc1.semitone", "Semitone", -5.0f, 14, false },
        { "osc1.octave", "Octave", -2.0f, 10, false },
        { "osc1.octave", "Octave", -1.0f, 10, true },
        { "osc1.octave", "Octave", 1.0f, 10, true },
        { "osc1.octave", "Octave", 2.0f, 10, false },
    };

    MoraventAudioProcessorEditor editor (processor);
    int blackKeysMeasured = 0;

    for (int percent : { 110, 125 })
    {
        setPlain ("ui.size", (float) percent);
        EditorTestAccess::tick (editor);

        for (const auto& c : cases)
        {
            setPlain (c.id, c.plain);
            ParameterSlider* card = nullptr;
            for (int i = 0; auto* control = EditorTestAccess::section (editor, 0).getControl (i); ++i)
                if (auto* slider = dynamic_cast<ParameterSlider*> (control); slider != nullptr && slider->getLabel() == c.label)
                    card = slider;
            ASSERT_NE (card, nullptr);
            ASSERT_TRUE (card->getCardLayout().keyboardBehindText) << percent << " %";
            const auto value = card->getParameter()->getValue();

            for (auto theme : { Theme::dark, Theme::light })
            {
                SCOPED_TRACE (testing::Message() << c.label << " " << c.plain << " at " << percent << " % ("
                                                 << card->getWidth() << "x" << card->getHeight() << "), "
                                                 << ComponentImage::themeName (theme));
                const auto seen = readMarkedKeys (*card, theme, c.whiteKeys, value);
                ASSERT_TRUE (seen.seesMarkedWhite);
                EXPECT_GE (WcagContrast::ratio (seen.markedWhite, seen.white), 3.0)
                    << seen.markedWhite.toDisplayString (false) << " on " << seen.white.toDisplayString (false);

                // The label and the value keep 4.5:1 as drawn, over their backdrop and the marked
                // keys under it (at the ends of the range, under the value).
                const auto layout = card->getCardLayout();
                const auto textless = RenderedText::renderWithoutText (*card, backdrop);
                for (auto area : { layout.labelArea, layout.valueArea })
                {
                    const auto text = RenderedText::measure (*card, textless, area, backdrop);
                    EXPECT_EQ (text.runs, 1);
                    EXPECT_GE (text.ratio, 4.5) << area.toString();
                }

                if (c.blackMarked)
                {
                    ASSERT_TRUE (seen.seesMarkedBlack);
                }

                if (seen.seesMarkedBlack)
                {
                    ++blackKeysMeasured;
                    EXPECT_GE (WcagContrast::ratio (seen.markedBlack, seen.black), 3.0)
                        << seen.markedBlack.toDisplayString (false) << " on " << seen.black.toDisplayString (false);
                }
            }
        }
    }

    EXPECT_GE (blackKeysMeasured, 8);
}
