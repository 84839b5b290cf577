/*
 * Draws the current preset's category, name and description on a glass plate between two arrows,
 * and lets the user change presets. A click on either arrow calls panic and then steps to the
 * previous or next factory preset, wrapping around; a click between them opens an asynchronous
 * menu of factory presets grouped by category, user preset files, and save and delete actions. The
 * menu's choice returns through a callback that holds a SafePointer and is mapped back from item
 * IDs to a table or folder index. paint and textRows both start from plateArea, so the text rows
 * sit inside the drawn plate.
 */
#include "PresetBrowser.h"

#include "EditorPalette.h"
#include "GlassPanel.h"
#include "UserPresetReader.h"

namespace
{
// Width of each arrow's drawn area; clicks are judged by arrowClickWidth instead.
constexpr float arrowAreaWidth = 42.0f;
constexpr float cornerRadius = 7.0f;

/** The plate that holds the text: the strip between the arrows' areas, 8 in from every side. */
juce::Rectangle<float> plateArea (float w, float h)
{
    // The right area takes only what the left leaves. With w = 300 and h = 56 the plate is x 50, y
    // 8, width 200, height 40. With w = 50 the right area is 8 wide and the plate's width clamps
    // to 0.
    const auto leftWidth = juce::jmin (w, arrowAreaWidth);
    const auto rightWidth = juce::jmin (w - leftWidth, arrowAreaWidth);
    return { leftWidth + 8.0f, 8.0f, juce::jmax (0.0f, w - leftWidth - rightWidth - 16.0f), juce::jmax (0.0f, h - 16.0f) };
}

/** The distinct categories of the factory table, each where it first occurs, sorted ignoring case. */
juce::StringArray factoryCategories()
{
    juce::StringArray categories;

    // StringArray::contains compares with case by default, so names differing only in case stay
    // separate categories.
    for (const auto& preset : PresetManager::factoryPresets())
        if (! categories.contains (preset.category))
            categories.add (preset.category);

    categories.sort (true);
    return categories;
}
} // namespace

PresetBrowser::PresetBrowser (MoraventAudioProcessor& processor)
    : processorRef (processor)
{
}

PresetBrowser::~PresetBrowser() = default;

int PresetBrowser::previousFactoryIndex (int currentIndex, int count) noexcept
{
    jassert (count > 0);
    // With count 10: index 5 gives 4, while 0 and any negative index (no factory preset loaded)
    // give 9. An index of 15, past the end, is clamped first and also gives 9.
    return currentIndex <= 0 ? count - 1 : juce::jmin (currentIndex, count) - 1;
}

int PresetBrowser::nextFactoryIndex (int currentIndex, int count) noexcept
{
    jassert (count > 0);

    // A negative index would give a negative remainder; in 64 bits the step cannot overflow.
    if (currentIndex < 0)
        return 0;

    // With count 10, index 9 wraps to 0. The step from the int maximum does not overflow.
    return (int) (((juce::int64) currentIndex + 1) % count);
}

void PresetBrowser::mouseDown (const juce::MouseEvent& event)
{
    // Both are read at each click, so a table or preset change since the last paint is honoured.
    const auto count = (int) PresetManager::factoryPresets().size();
    const auto currentIndex = processorRef.presetManager.getCurrentPreset().currentFactoryIndex;

    if (event.x < arrowClickWidth)
    {
        // Runs even when the table is empty, before any load, so notes of the old sound are
        // stopped.
        processorRef.panic();

        if (count > 0)
            processorRef.presetManager.loadFactoryPreset (previousFactoryIndex (currentIndex, count));
    }
    else if (event.x > getWidth() - arrowClickWidth)
    {
        processorRef.panic();

        if (count > 0)
            processorRef.presetManager.loadFactoryPreset (nextFactoryIndex (currentIndex, count));
    }
    else
    {
        showPresetMenu();
    }

    // Shows the new preset at once rather than waiting for the editor's timer to notice it.
    repaint();
}

juce::PopupMenu PresetBrowser::createPresetMenu() const
{
    const auto& presets = PresetManager::factoryPresets();
    const auto current = processorRef.presetManager.getCurrentPreset();

    juce::PopupMenu factoryMenu;

    for (const auto& category : factoryCategories())
    {
        juce::PopupMenu categoryMenu;

        // Presets keep table order inside a category, and each item ID is firstFactoryItemId plus
        // the table index, which handlePresetMenuResult subtracts again.
        for (size_t i = 0; i < presets.size(); ++i)
        {
            if (presets[i].category != category)
                continue;

            const auto index = (int) i;
            categoryMenu.addItem (firstFactoryItemId + index, presets[i].name, true,
                                  current.isFactoryPreset && current.currentFactoryIndex == index);
        }

        factoryMenu.addSubMenu (category, categoryMenu);
    }

    juce::PopupMenu userMenu;
    const auto files = processorRef.presetManager.getUserPresetFiles();

    for (int i = 0; i < files.size(); ++i)
    {
        const auto& file = files.getReference (i);
        // A user file is ticked only while a user preset is loaded and its full path matches,
        // ignoring case.
        const auto ticked = ! current.isFactoryPreset
                            && file.getFullPathName().equalsIgnoreCase (current.userPresetFile.getFullPathName());
        userMenu.addItem (firstUserItemId + i, file.getFileNameWithoutExtension(), true, ticked);
    }

    // A disabled placeholder, so the User submenu is never empty.
    if (files.isEmpty())
        userMenu.addItem (noUserPresetsItemId, "No user presets", false, false);

    juce::PopupMenu menu;
    menu.addSubMenu ("Factory", factoryMenu);
    menu.addSubMenu ("User", userMenu);
    menu.addSeparator();
    menu.addItem (saveItemId, "Save current as user preset", true, false);
    // Deleting is offered only while a user preset is current.
    menu.addItem (deleteItemId, "Delete current user preset", ! current.isFactoryPreset, false);
    return menu;
}

std::function<void (int)> PresetBrowser::createMenuCallback()
{
    // The menu outlives this call; if the browser is destroyed while it is open, the result is
    // dropped.
    return [safeThis = juce::Component::SafePointer<PresetBrowser> (this)] (int result)
    {
        if (auto* browser = safeThis.getComponent())
            browser->handlePresetMenuResult (result);
    };
}

void PresetBrowser::showPresetMenu()
{
    // In the editor's look and feel, so the menu matches the theme shown.
    auto menu = createPresetMenu();
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), createMenuCallback());
}

void PresetBrowser::handlePresetMenuResult (int result)
{
    // JUCE reports 0 when the menu is dismissed without a choice.
    if (result == 0)
        return;

    if (result == saveItemId)
        processorRef.presetManager.saveCurrentAsUserPreset();
    else if (result == deleteItemId)
        processorRef.presetManager.deleteCurrentUserPreset();
    else if (result >= firstFactoryItemId && result <= lastFactoryItemId)
        processorRef.loadFactoryPreset (result - firstFactoryItemId);
    else if (result >= firstUserItemId && result <= lastUserItemId)
        loadUserPreset (result - firstUserItemId);

    repaint();
}

void PresetBrowser::loadUserPreset (int index)
{
    // The list is read again: the index counts in the folder as it is now, not as the menu showed it.
    const auto files = processorRef.presetManager.getUserPresetFiles();

    // A file removed since the menu was shown can leave the index past the end; nothing loads
    // then.
    if (! juce::isPositiveAndBelow (index, files.size()))
        return;

    UserPresetReader::load (processorRef.presetManager, files.getReference (index));
}

void PresetBrowser::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    drawGlassPanel (g, { 0.0f, 0.0f, w, h }, cornerRadius);

    const auto leftWidth = juce::jmin (w, arrowAreaWidth);
    const auto rightWidth = juce::jmin (w - leftWidth, arrowAreaWidth);
    const auto plate = plateArea (w, h);

    // At the smallest window size the arrows take the whole width; an empty plate's outline would
    // otherwise show as a stray line beside the right arrow.
    if (! plate.isEmpty())
    {
        g.setColour (EditorPalette::cardFill.forTheme (activeLightTheme));
        g.fillRoundedRectangle (plate, cornerRadius);
        g.setColour (EditorPalette::cardOutline.forTheme (activeLightTheme));
        g.drawRoundedRectangle (plate, cornerRadius, 1.0f);
    }

    // Each chevron sits 5 in from its area's sides and 8 from top and bottom; widths clamp at 0
    // when the window is small.
    drawChevron (g, { 5.0f, 8.0f, juce::jmax (0.0f, leftWidth - 10.0f), juce::jmax (0.0f, h - 16.0f) }, true);
    drawChevron (g, { w - rightWidth + 5.0f, 8.0f, juce::jmax (0.0f, rightWidth - 10.0f), juce::jmax (0.0f, h - 16.0f) }, false);

    const auto current = processorRef.presetManager.getCurrentPreset();
    const auto rows = textRows (getWidth(), getHeight());

    g.setFont (juce::FontOptions (11.5f, juce::Font::bold));
    g.setColour (EditorPalette::highlightText.forTheme (activeLightTheme));
    g.drawFittedText (current.currentCategory.toUpperCase(), rows.category, juce::Justification::centredLeft, 1);

    g.setFont (juce::FontOptions (17.0f, juce::Font::bold));
    g.setColour (EditorPalette::text.forTheme (activeLightTheme));
    g.drawFittedText (current.currentPresetName, rows.name, juce::Justification::centredLeft, 1);

    g.setFont (juce::FontOptions (11.5f, juce::Font::plain));
    g.setColour (EditorPalette::mutedText.forTheme (activeLightTheme));
    g.drawFittedText (current.currentDescription, rows.description, juce::Justification::centredLeft, 2);
}

PresetBrowser::TextRows PresetBrowser::textRows (int width, int height) noexcept
{
    const auto plate = plateArea ((float) width, (float) height);

    // The plate rounded to whole pixels, less 12 at each side and 6 at top and bottom.
    juce::Rectangle<int> text (juce::roundToInt (plate.getX()) + 12, 14,
                               juce::jmax (0, juce::roundToInt (plate.getWidth()) - 24),
                               juce::jmax (0, juce::roundToInt (plate.getHeight()) - 12));

    TextRows rows;
    // Rows fill in order and take only what is left. With width 300 and height 56, text is 28
    // high: category 16, name 12, description 0. With height 90, the rows are 16, 25 and 21.
    rows.category = text.removeFromTop (juce::jmin (text.getHeight(), 16));
    rows.name = text.removeFromTop (juce::jmin (text.getHeight(), 25));
    rows.description = text;
    return rows;
}

void drawChevron (juce::Graphics& g, juce::Rectangle<float> area, bool pointsLeft)
{
    const auto centre = area.getCentre();
    // s is half the chevron's height, capped at 13, and dx sets its depth. With an area 40 high, s
    // = 12.8 and dx is about 7.9. A positive dx puts the middle point left of the ends, so the tip
    // points left.
    const auto s = juce::jmin (0.32f * area.getHeight(), 13.0f);
    const auto dx = (pointsLeft ? 0.62f : -0.62f) * s;

    juce::Path chevron;
    chevron.startNewSubPath (centre.x + dx, centre.y - s);
    chevron.lineTo (centre.x - dx, centre.y);
    chevron.lineTo (centre.x + dx, centre.y + s);

    g.setColour (EditorPalette::text.forTheme (activeLightTheme));
    g.strokePath (chevron, juce::PathStrokeType (2.1f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
