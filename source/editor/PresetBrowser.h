#pragma once

#include "processor/PluginProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The header strip that names the current preset (category, name, description). Its left and right
    ends step through the factory presets; a click anywhere else opens the preset menu. It keeps no
    copy of the preset state: every paint and every menu reads the preset manager afresh. */
class PresetBrowser : public juce::Component
{
public:
    explicit PresetBrowser (MoraventAudioProcessor& processor);
    ~PresetBrowser() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** The preset menu as it would be shown now: a "Factory" submenu with one submenu per category,
        a "User" submenu with the files on disk, then the save and delete items. */
    juce::PopupMenu createPresetMenu() const;

    /** What the menu does with the chosen item id (0 when it was dismissed). */
    void handlePresetMenuResult (int result);

    /** The callback the shown menu calls: it holds only a safe pointer, so a result that arrives
        after the browser was destroyed (the host closed the window) does nothing. */
    std::function<void (int)> createMenuCallback();

    /** The factory preset the arrows step to, always inside a table of `count` presets (count > 0),
        whatever index is current: the first wraps to the last and the last to the first. */
    static int previousFactoryIndex (int currentIndex, int count) noexcept;
    static int nextFactoryIndex (int currentIndex, int count) noexcept;

    /** The rows of the text block on the browser's plate, from the top: the category, the preset's
        name and its description (which gets no height at the browser's usual 56). */
    struct TextRows
    {
        juce::Rectangle<int> category, name, description;
    };

    static TextRows textRows (int width, int height) noexcept;

    /** Width of the click areas at each end; the arrows are drawn in narrower areas. */
    static constexpr int arrowClickWidth = 48;

    enum MenuIds
    {
        saveItemId = 1,
        deleteItemId = 2,
        firstFactoryItemId = 1000,
        lastFactoryItemId = 1999,
        firstUserItemId = 2000,
        lastUserItemId = 2998,
        noUserPresetsItemId = 2999
    };

private:
    void showPresetMenu();
    void loadUserPreset (int index);

    MoraventAudioProcessor& processorRef;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};

/** The browser's open arrow: a two-stroke chevron centred in the area, pointing left or right. */
void drawChevron (juce::Graphics& g, juce::Rectangle<float> area, bool pointsLeft);
