#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Small probes that tests and the snapshot program use to see what JUCE does with components. */
namespace ComponentProbes
{
    /** Counts a component's repaint requests: JUCE hands every repaint to a component's cached image. */
    struct RepaintCounter : public juce::CachedComponentImage
    {
        explicit RepaintCounter (int& countToUse) : count (countToUse) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { ++count; return true; }
        bool invalidate (const juce::Rectangle<int>&) override { ++count; return true; }
        void releaseResources() override {}

        int& count;
    };

    /** The popup menu windows open now, in the order JUCE put them on the desktop. */
    inline juce::Array<juce::Component*> openMenuWindows()
    {
        juce::Array<juce::Component*> menus;
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent (i); c != nullptr && c->getName() == "menu" && c->isVisible())
                menus.add (c);
        return menus;
    }
}
