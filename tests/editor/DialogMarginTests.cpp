// Every dialog's buttons sit inside its card: read off the window as drawn, over the editor at
// every size the host can choose and in both themes, the card shows between the buttons (shadow
// included) and its border below and beside them.

#include "HeaderActionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace HeaderActionSupport;

namespace
{
constexpr int minimumGap = 8;

/** How many pixels of the card lie between a button's drawing and the next thing drawn (the card's
    border), walking by `step` from `edge`, the button's last pixel that way. A button may leave a
    few pixels at its edge undrawn (the card shows there), so its drawing is found first, walking
    back in. 0 when the button's drawing runs straight into something other than the card. */
int cardPixelsBeyond (const juce::Image& image, juce::Point<int> edge, juce::Point<int> step, juce::Colour card)
{
    const auto isCard = [&] (juce::Point<int> p) { return ComponentImage::channelDistance (image.getPixelAt (p.x, p.y), card) <= 8; };
    const auto inside = [&] (juce::Point<int> p) { return image.getBounds().contains (p); };

    auto p = edge;
    for (int i = 0; i < 6 && isCard (p); ++i)
        p -= step;

    int gap = 0;
    for (p += step; inside (p) && isCard (p); p += step)
        ++gap;

    return inside (p) ? gap : 0;   // the card must end in its border, not in the image's edge
}

/** The narrowest gap between the dialog's buttons and its card's border: below every button, and
    to the left of the first and the right of the last. */
int narrowestGap (const juce::Image& image, juce::AlertWindow& dialog, juce::Colour card)
{
    int narrowest = 1 << 20;
    for (int i = 0; i < dialog.getNumButtons(); ++i)
    {
        const auto button = dialog.getButton (i)->getBounds();
        for (int x = button.getX() + 10; x < button.getRight() - 10; x += 3)
            narrowest = std::min (narrowest, cardPixelsBeyond (image, { x, button.getBottom() - 1 }, { 0, 1 }, card));
    }

    const auto first = dialog.getButton (0)->getBounds();
    const auto last = dialog.getButton (dialog.getNumButtons() - 1)->getBounds();
    for (int dy = -4; dy <= 4; dy += 4)
    {
        narrowest = std::min (narrowest, cardPixelsBeyond (image, { first.getX(), first.getCentreY() + dy }, { -1, 0 }, card));
        narrowest = std::min (narrowest, cardPixelsBeyond (image, { last.getRight() - 1, last.getCentreY() + dy }, { 1, 0 }, card));
    }
    return narrowest;
}
} // namespace

class DialogMargin : public HeaderActionEditor {};

TEST_F (DialogMargin, ButtonsLeaveTheCardShowingBeforeItsBorderAtEverySizeInBothThemes)
{
    for (bool light : { false, true })
    {
        newInstance();
        setParameter ("ui.theme", light ? 1.0f : 0.0f);
        openQuietEditor();
        const auto card = juce::Colour (light ? 0xfff7f9fc : 0xff0e1629);

        for (const auto& d : everyDialog)
        {
            int narrowest = 1 << 20, atDefaultSize = 0;

            for (int percent = 85; percent <= 125; percent += 5)
            {
                SCOPED_TRACE (juce::String (d.title) + " at " + juce::String (percent) + " %, " + (light ? "light" : "dark"));
                setParameter ("ui.size", (float) percent);
                Access::tick (*editor);
                ASSERT_EQ (editor->getWidth(), juce::roundToInt (15.0f * (float) percent));

                d.show (*editor);
                const auto dialogs = Access::openDialogs (*editor);
                ASSERT_EQ (dialogs.size(), 1u);
                auto& dialog = *dialogs.front();

                const auto image = ComponentImage::renderArea (*editor, light ? ComponentImage::Theme::light : ComponentImage::Theme::dark,
                                                               dialog.getBounds(), juce::Colours::black);
                const auto gap = narrowestGap (image, dialog, card);
                EXPECT_GE (gap, minimumGap);

                narrowest = std::min (narrowest, gap);
                if (percent == 100)
                    atDefaultSize = gap;

                EXPECT_EQ (closeDialogs(), juce::StringArray { d.title });
            }

            const auto key = juce::String (d.title).retainCharacters ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ")
                             + (light ? "Light" : "Dark");
            RecordProperty ((key + "GapAt100").toStdString(), atDefaultSize);
            RecordProperty ((key + "NarrowestGap").toStdString(), narrowest);
        }
    }
}
