#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** What a dialog shows: its title, its paragraphs and its buttons in order, each with the value it
    answers and its key (an invalid KeyPress for none). Built apart from the window so it can be
    checked without showing anything. */
struct DialogDescription
{
    struct Button
    {
        juce::String text;
        int value = 0;
        juce::KeyPress key;
    };

    juce::String title;
    juce::StringArray paragraphs;
    std::vector<Button> buttons;

    /** The paragraphs joined with an empty line between each two. */
    juce::String message() const;
};

namespace EditorDialogs
{
    DialogDescription aboutBox();
    DialogDescription quickTour();
    DialogDescription donationPrompt();

    /** A result handler that captures nothing, so it can touch no component. */
    using ResultHandler = void (*) (int result);

    /** Builds the alert window of a description without showing it. */
    std::unique_ptr<juce::AlertWindow> createWindow (const DialogDescription& description);

    /** Shows the dialog modally without blocking: it takes the keyboard focus, calls onResult with
        the value of the button (or key) that closed it, and JUCE deletes it once closed. The pointer
        returned stays valid only until then. */
    juce::AlertWindow* show (const DialogDescription& description, ResultHandler onResult);
}
