/*
 * Sends only mouse-enter events from a widget and its children to a callback, registering on
 * construction and unregistering on destruction.
 */
#include "HoverListener.h"

HoverListener::HoverListener (juce::Component& widgetToWatch, std::function<void()> callback)
    : widget (widgetToWatch),
      onEnter (std::move (callback))
{
    widget.addMouseListener (this, true);
}

HoverListener::~HoverListener()
{
    widget.removeMouseListener (this);
}

void HoverListener::mouseEnter (const juce::MouseEvent&)
{
    if (onEnter)
        onEnter();
}
