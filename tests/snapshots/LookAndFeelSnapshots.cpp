/*
 * Draws the look and feel's widgets by hosting real JUCE components on a Board and painting the
 * board, while the glass panel, the title fallback and the tooltip are drawn as free functions
 * through ComponentImage::draw. A Board owns its children and sets its BasicLookAndFeel on itself,
 * so every child it adds paints through that look and feel without setting it one by one. Every
 * picture, whichever path draws it, sits on editorBackground for its theme so the pictures can be
 * compared with each other.
 */
#include "editor/BasicLookAndFeel.h"
#include "editor/GlassPanel.h"

#include "SnapshotRegistry.h"

#include <memory>
#include <vector>

// The glass panel, the brand title and every drawing of the look and feel, in both themes, on the
// editor's background colour, as a person would see them.
namespace
{
    using ComponentImage::Theme;

    // One fixed colour per theme, shared by every picture in this file.
    juce::Colour editorBackground (Theme theme)
    {
        return juce::Colour (theme == Theme::light ? 0xffeef1f5 : 0xff070a10);
    }

    /** A row of widgets drawn through one look and feel in the given theme. */
    struct Board : public juce::Component
    {
        // The theme is set on the look and feel before it is attached, so the first paint already
        // uses it.
        Board (Theme theme, int width, int height)
        {
            lookAndFeel.setLightTheme (theme == Theme::light);
            setLookAndFeel (&lookAndFeel);
            setSize (width, height);
        }

        // Children are deleted first and the board then drops its look and feel, so no component
        // still refers to lookAndFeel when that member is destroyed.
        ~Board() override
        {
            children.clear();
            setLookAndFeel (nullptr);
        }

        // Builds the widget from the forwarded arguments, places it and adds it as a visible
        // child, keeping ownership in children; the returned reference stays valid for the board's
        // life because each widget lives on the heap and the vector only moves pointers.
        template <typename ComponentType, typename... Args>
        ComponentType& add (juce::Rectangle<int> bounds, Args&&... args)
        {
            auto component = std::make_unique<ComponentType> (std::forward<Args> (args)...);
            auto& ref = *component;
            ref.setBounds (bounds);
            addAndMakeVisible (ref);
            children.push_back (std::move (component));
            return ref;
        }

        // Declared before children, so members are destroyed in the reverse order and the widgets
        // go before the look and feel they draw with.
        BasicLookAndFeel lookAndFeel;
        std::vector<std::unique_ptr<juce::Component>> children;
    };

    juce::Image renderBoard (Board& board, Theme theme)
    {
        return ComponentImage::render (board, theme, editorBackground (theme));
    }
}

ORBELUNE_SNAPSHOT ("glass-panel")
{
    Snapshots::writeBothThemes (folder, "glass-panel", [] (Theme theme)
    {
        return ComponentImage::draw (340, 200, theme, [] (juce::Graphics& g)
        {
            // The panel is inset 20 on the left and top of the 340 x 200 image: 20 + 300 = 320
            // leaves 20 on the right, and 20 + 150 = 170 leaves 30 below.
            drawGlassPanel (g, { 20.0f, 20.0f, 300.0f, 150.0f }, 7.0f);
        }, editorBackground (theme));
    });
}

ORBELUNE_SNAPSHOT ("brand-title")
{
    Snapshots::writeBothThemes (folder, "brand-title", [] (Theme theme)
    {
        BrandTitleComponent title;
        title.setSize (632, 108);
        return ComponentImage::render (title, theme, editorBackground (theme));
    });

    // The typeset word mark that shows when the embedded image cannot be decoded.
    Snapshots::writeBothThemes (folder, "brand-title-fallback", [] (Theme theme)
    {
        return ComponentImage::draw (632, 108, theme, [] (juce::Graphics& g)
        {
            // Same 632 x 108 area as the component picture above.
            BrandTitleComponent::drawTitle (g, 632, 108, juce::Image());
        }, editorBackground (theme));
    });
}

ORBELUNE_SNAPSHOT ("laf-buttons")
{
    Snapshots::writeBothThemes (folder, "laf-buttons", [] (Theme theme)
    {
        Board board (theme, 620, 60);
        // Each of the three button states is drawn once with the toggle off and once with it on.
        const struct { const char* caption; bool on; juce::Button::ButtonState state; } buttons[] = {
            { "Off", false, juce::Button::buttonNormal },
            { "Hovered", false, juce::Button::buttonOver },
            { "Down", false, juce::Button::buttonDown },
            { "On", true, juce::Button::buttonNormal },
            { "On hovered", true, juce::Button::buttonOver },
            { "On down", true, juce::Button::buttonDown },
        };

        int x = 10;
        for (const auto& b : buttons)
        {
            auto& button = board.add<juce::TextButton> ({ x, 14, 92, 30 }, b.caption);
            button.setToggleState (b.on, juce::dontSendNotification);
            // setState forces the hover or pressed look without any mouse.
            button.setState (b.state);
            // Buttons are 92 wide on a 100 step, leaving an 8 gap; the sixth ends at 10 + 5 * 100
            // + 92 = 602, inside the 620 board.
            x += 100;
        }
        return renderBoard (board, theme);
    });
}

ORBELUNE_SNAPSHOT ("laf-toggles")
{
    Snapshots::writeBothThemes (folder, "laf-toggles", [] (Theme theme)
    {
        Board board (theme, 520, 50);
        // The last two entries use the same caption at the same 46 width, one on and one off.
        const struct { const char* caption; bool on; juce::Button::ButtonState state; int width; } toggles[] = {
            { "Hint", false, juce::Button::buttonNormal, 100 },
            { "Hover", false, juce::Button::buttonOver, 110 },
            { "Sync", true, juce::Button::buttonNormal, 100 },
            { "Narrow", true, juce::Button::buttonNormal, 46 },
            { "Narrow", false, juce::Button::buttonNormal, 46 },
        };

        int x = 10;
        for (const auto& t : toggles)
        {
            auto& toggle = board.add<juce::ToggleButton> ({ x, 12, t.width, 26 }, t.caption);
            toggle.setToggleState (t.on, juce::dontSendNotification);
            toggle.setState (t.state);
            // Each step is the toggle's own width plus a 12 gap: x runs 10, 122, 244, 356, 414,
            // and the last ends at 460, inside 520.
            x += t.width + 12;
        }
        return renderBoard (board, theme);
    });
}

ORBELUNE_SNAPSHOT ("laf-combo")
{
    Snapshots::writeBothThemes (folder, "laf-combo", [] (Theme theme)
    {
        Board board (theme, 360, 50);
        for (int i = 0; i < 2; ++i)
        {
            // The two boxes start at 10 and 185; 185 + 165 = 350 fits the 360 board.
            auto& box = board.add<juce::ComboBox> ({ 10 + i * 175, 11, 165, 28 });
            box.addItemList ({ "Sine", "Saw", "Square", "Triangle" }, 1);
            // Item ids start at 1 in list order (Sine 1, Saw 2, Square 3, Triangle 4), so the
            // first box shows Saw and the second Triangle.
            box.setSelectedId (i == 0 ? 2 : 4, juce::dontSendNotification);
        }
        return renderBoard (board, theme);
    });
}

ORBELUNE_SNAPSHOT ("laf-slider")
{
    Snapshots::writeBothThemes (folder, "laf-slider", [] (Theme theme)
    {
        Board board (theme, 420, 120);
        // The values cover both ends and the middle of the range, at three track heights.
        const struct { int height; double value; } rows[] = { { 16, 0.0 }, { 16, 0.35 }, { 16, 1.0 }, { 18, 0.7 }, { 30, 0.5 } };

        int y = 8;
        for (const auto& row : rows)
        {
            auto& slider = board.add<juce::Slider> ({ 10, y, 400, row.height }, juce::Slider::LinearHorizontal,
                                                    juce::Slider::NoTextBox);
            slider.setRange (0.0, 1.0);
            slider.setValue (row.value, juce::dontSendNotification);
            // Each row starts 6 below the bottom of the previous one.
            y += row.height + 6;
        }
        return renderBoard (board, theme);
    });
}

ORBELUNE_SNAPSHOT ("laf-rotary")
{
    Snapshots::writeBothThemes (folder, "laf-rotary", [] (Theme theme)
    {
        Board board (theme, 460, 130);
        // Three knobs at x 10, 120 and 230; the master knob then starts at 340 and ends at 440,
        // inside 460.
        const double values[] = { 0.0, 0.5, 1.0 };

        int x = 10;
        for (double value : values)
        {
            auto& knob = board.add<juce::Slider> ({ x, 15, 100, 100 }, juce::Slider::RotaryHorizontalVerticalDrag,
                                                  juce::Slider::NoTextBox);
            knob.setRange (0.0, 1.0);
            knob.setValue (value, juce::dontSendNotification);
            x += 110;
        }

        // With its text box, as the master knob shows it.
        auto& master = board.add<juce::Slider> ({ x, 5, 100, 120 }, juce::Slider::RotaryHorizontalVerticalDrag,
                                                juce::Slider::TextBoxBelow);
        master.setTextBoxStyle (juce::Slider::TextBoxBelow, false, 70, 20);
        // The 0.01 step also sets how many decimals the text box shows.
        master.setRange (0.0, 1.0, 0.01);
        master.setValue (0.8, juce::dontSendNotification);
        return renderBoard (board, theme);
    });
}

/** The tooltip JUCE shows over the editor, through the editor's look and feel. */
ORBELUNE_SNAPSHOT ("laf-tooltip")
{
    Snapshots::writeBothThemes (folder, "laf-tooltip", [] (Theme theme)
    {
        // No component is involved: a local look and feel both measures and draws the tooltip.
        BasicLookAndFeel lookAndFeel;
        lookAndFeel.setLightTheme (theme == Theme::light);
        const juce::String text ("Open Orbelune settings, preset actions, theme, and UI size.");
        // An empty screen position and an 800 x 200 parent area give the size the text needs.
        const auto size = lookAndFeel.getTooltipBounds (text, {}, { 0, 0, 800, 200 });

        return ComponentImage::draw (size.getWidth() + 20, size.getHeight() + 20, theme, [&] (juce::Graphics& g)
        {
            // The image is the tooltip's size plus 20, and this origin shift leaves a 10 margin on
            // every side.
            g.setOrigin (10, 10);
            lookAndFeel.drawTooltip (g, text, size.getWidth(), size.getHeight());
        }, editorBackground (theme));
    });
}
