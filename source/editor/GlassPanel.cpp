#include "GlassPanel.h"

bool activeLightTheme = false;

void drawGlassPanel (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius)
{
    g.setColour (themeColour (0xaa000000, 0x2a4b5260));
    g.fillRoundedRectangle (area.translated (0.0f, 3.0f), cornerRadius);

    juce::ColourGradient body (themeColour (0xff202a42, 0xfffbfaf8), area.getTopLeft(),
                               themeColour (0xff070a11, 0xffd8dde6), area.getBottomRight(), false);
    body.addColour (0.46, themeColour (0xff121a2c, 0xfff3f5f8));
    body.addColour (0.78, themeColour (0xff0d111c, 0xffdce2ea));
    g.setGradientFill (body);
    g.fillRoundedRectangle (area, cornerRadius);

    g.setColour (themeColour (0x44ffffff, 0xddffffff));
    g.drawRoundedRectangle (area.reduced (0.5f), cornerRadius, 1.0f);

    g.setColour (themeColour (0x7035455d, 0x9ec5ccd7));
    g.drawRoundedRectangle (area.reduced (3.0f), cornerRadius - 2.0f, 1.0f);
}
