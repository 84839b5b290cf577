#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A stand-in for the window that holds a component: it collects the areas the component asks to
    have repainted, as a window does between two frames, and can paint just those areas. */
class RepaintRecorder
{
public:
    explicit RepaintRecorder (juce::Component& contentToHold)
        : content (contentToHold)
    {
        window.setBounds (0, 0, 4000, 3000);    // room for every size the content may take
        window.addAndMakeVisible (content);
        window.setVisible (true);
        window.setCachedComponentImage (new Collector (*this));
    }

    ~RepaintRecorder()
    {
        window.setCachedComponentImage (nullptr);
        window.removeChildComponent (&content);
    }

    /** The areas asked for since the last clear(), in the content's coordinates. */
    juce::RectangleList<int> dirtyArea() const
    {
        auto area = dirty;
        area.offsetAll (-content.getPosition());
        return area;
    }

    void clear() { dirty.clear(); }

    /** Paints the areas asked for into the image, as the window would, and clears them. */
    void paintDirtyArea (juce::Image& image)
    {
        if (! dirty.isEmpty())
        {
            juce::Graphics g (image);
            g.reduceClipRegion (dirtyArea());
            content.paintEntireComponent (g, true);
        }

        clear();
    }

private:
    struct Collector : public juce::CachedComponentImage
    {
        explicit Collector (RepaintRecorder& ownerToUse) : owner (ownerToUse) {}

        void paint (juce::Graphics&) override {}
        bool invalidateAll() override { owner.dirty.add (owner.window.getLocalBounds()); return true; }
        bool invalidate (const juce::Rectangle<int>& area) override { owner.dirty.add (area); return true; }
        void releaseResources() override {}

        RepaintRecorder& owner;
    };

    juce::Component& content;
    juce::Component window;
    juce::RectangleList<int> dirty;
};
