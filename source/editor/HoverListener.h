#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** Calls back when the pointer enters a widget or any of its children, and reacts to nothing else.
    A control listens to its own widget through one of these rather than through itself: a component
    registered as a mouse listener also runs its own wheel and magnify handlers for the widget's
    events, and those pass the event on to its parent, which then gets every wheel event twice.
    Removes itself from the widget when destroyed, so it must not outlive the widget. */
class HoverListener : private juce::MouseListener
{
public:
    HoverListener (juce::Component& widget, std::function<void()> onEnter);
    ~HoverListener() override;

private:
    void mouseEnter (const juce::MouseEvent&) override;

    juce::Component& widget;
    std::function<void()> onEnter;

    JUCE_DECLARE_NON_COPYABLE (HoverListener)
};
