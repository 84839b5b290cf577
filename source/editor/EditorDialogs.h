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

    /** A dialog's paragraphs, laid out on exactly the lines they are written with: the component is
        as wide as the longest line, so no line wraps. (An AlertWindow's own message is balanced to
        a narrower width, which leaves single words on lines of their own.) */
    class DialogText : public juce::Component
    {
    public:
        explicit DialogText (const juce::String& text);

        /** Lays the text out again in the font given and takes the size it needs. */
        void setFont (const juce::Font& font);

        const juce::TextLayout& getLayout() const noexcept { return layout; }
        const juce::String& getText() const noexcept { return text; }

        void paint (juce::Graphics& g) override;

    private:
        juce::String text;
        juce::TextLayout layout;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogText)
    };

    /** The alert window of a description: its title, its paragraphs in a DialogText and its
        buttons, drawn with the look and feel of the component it is shown in. */
    class DialogWindow : public juce::AlertWindow
    {
    public:
        explicit DialogWindow (const DialogDescription& description);
        ~DialogWindow() override;

        DialogText& getText() noexcept { return text; }

        /** Takes the text's font from the look and feel in force now and lays the window out again
            (sizes and button places). */
        void updateLayoutForLookAndFeel();

    protected:
        void lookAndFeelChanged() override;

    private:
        void placeButtonsOnCard();

        DialogText text;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogWindow)
    };

    /** Builds the window of a description without showing it. */
    std::unique_ptr<DialogWindow> createWindow (const DialogDescription& description);

    /** The dialogs shown over one component (the editor). Each is a modal child of that component,
        centred on it and drawn with its look and feel, so it opens over the host's window of the
        plug-in and never behind it. JUCE deletes a dialog once it is answered; one still open when
        this object goes (the host closed the editor) is deleted with it, and its callback then
        receives 0. Popup menus still open then are dismissed too (they answer 0): they draw with the
        editor's look and feel, which goes with the editor. */
    class DialogOwner
    {
    public:
        DialogOwner() = default;
        ~DialogOwner();

        /** Shows the dialog modally without blocking: it takes the keyboard focus and calls onResult
            with the value of the button (or key) that closed it. The pointer returned stays valid
            only until the dialog is closed. */
        DialogWindow* show (juce::Component& parent, const DialogDescription& description, ResultHandler onResult);

        /** The dialogs open now, oldest first. */
        std::vector<DialogWindow*> openDialogs() const;

    private:
        std::vector<juce::Component::SafePointer<DialogWindow>> dialogs;

        JUCE_DECLARE_NON_COPYABLE (DialogOwner)
    };
}
