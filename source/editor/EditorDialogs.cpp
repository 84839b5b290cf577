#include "EditorDialogs.h"

#include "BasicLookAndFeel.h"
#include "WebLinks.h"

#include <algorithm>
#include <cmath>

juce::String DialogDescription::message() const
{
    return paragraphs.joinIntoString ("\n\n");
}

namespace EditorDialogs
{
    static const juce::KeyPress noKey;
    static const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    static const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

    // Room below the last line, part of the text's own height.
    constexpr int bottomMargin = 14;

    // From the text's room to the buttons, and from the buttons to the card's border below them.
    constexpr int textToButtons = 10;
    constexpr int buttonsToBorder = 16;

    DialogDescription aboutBox()
    {
        return { "About Orbelune",
                 { "Orbelune\nVisual subtractive synth lab.",
                   "A free, educational synth from Velko Labs. Built so beginners can\n"
                   "see what they are doing, hear it immediately, and learn each\n"
                   "control through the visual lab.",
                   "Thank you for trying Orbelune. It was built by one developer at Velko Labs.\n"
                   "If it helped you, buy us a coffee to keep the lab going.",
                   juce::String (WebLinks::siteUrl) + "  |  " + WebLinks::contactEmail },
                 { { "Close", 0, returnKey },
                   { "Buy us a coffee", 1, noKey },
                   { "Visit site", 2, noKey } } };
    }

    DialogDescription quickTour()
    {
        return { "Orbelune, the 90-second tour",
                 { "1. Pick a preset (top centre arrows).",
                   "2. Look at the BUILD tab in the visual lab. That is the exact\n"
                   "   wave shape your two oscillators are producing right now.",
                   // The learner switches the view before being asked to watch the new ones.
                   "3. Switch the lab to OUTPUT to see what comes out the other end,\n"
                   "   or SPECTRUM to see the frequency content.",
                   // BUILD draws the oscillators from their settings alone: what the filter does
                   // shows only in the sound, so the learner plays a note and watches the views of it.
                   "4. Hold a note while you turn the FILTER CUTOFF slider slowly.\n"
                   "   Watch OUTPUT or SPECTRUM reshape. You are seeing subtractive\n"
                   "   synthesis happen in real time.",
                   // The editor's controls are sliders, choices and switches: only Master is a knob.
                   "5. The HINT button (top right) keeps a per-control explanation\n"
                   "   panel open. Hover any control to learn what it does.",
                   "6. SYNC locks the LFO to your DAW tempo. INIT resets to a clean\n"
                   "   patch. PANIC stops all stuck notes.",
                   "That is the whole synth. Now go play." },
                 { { "Got it", 0, returnKey },
                   { "Open full manual", 1, noKey } } };
    }

    DialogDescription donationPrompt()
    {
        return { "Enjoying Orbelune?",
                 { "Orbelune is free, and it stays free.",
                   "If it has helped you learn or make something,\na coffee keeps the lab humming.",
                   "No pressure. The plugin keeps working either way." },
                 { { "Maybe later", 0, escapeKey },
                   { "Buy us a coffee", 1, returnKey } } };
    }

    //==============================================================================
    DialogText::DialogText (const juce::String& textToShow)
        : text (textToShow)
    {
        setInterceptsMouseClicks (false, false);
        setFont (juce::Font (juce::FontOptions (16.0f)));
    }

    void DialogText::setFont (const juce::Font& font)
    {
        juce::AttributedString attributed;
        attributed.setJustification (juce::Justification::topLeft);
        attributed.append (text, font, findColour (juce::AlertWindow::textColourId));

        // No width limit: each line is as long as it is written, and the layout's width is the
        // longest line's. The component takes that size (rounded up), so it holds every line whole.
        layout.createLayout (attributed, 1.0e6f);
        setSize ((int) std::ceil (layout.getWidth()) + 2, (int) std::ceil (layout.getHeight()) + bottomMargin);
    }

    void DialogText::paint (juce::Graphics& g)
    {
        // The text takes the theme's colour at each paint: the theme may change while it is open.
        const auto colour = findColour (juce::AlertWindow::textColourId);
        for (int i = 0; i < layout.getNumLines(); ++i)
            for (auto* run : layout.getLine (i).runs)
                run->colour = colour;

        layout.draw (g, getLocalBounds().toFloat());
    }

    //==============================================================================
    DialogWindow::DialogWindow (const DialogDescription& description)
        : juce::AlertWindow (description.title, {}, juce::MessageBoxIconType::NoIcon, nullptr),
          text (description.message())
    {
        // Rounded corners: the editor shows through them, so the window is not opaque.
        setOpaque (false);

        for (const auto& button : description.buttons)
            addButton (button.text, button.value, button.key);

        addCustomComponent (&text);
        updateLayoutForLookAndFeel();
    }

    DialogWindow::~DialogWindow()
    {
        removeCustomComponent (0);
    }

    void DialogWindow::updateLayoutForLookAndFeel()
    {
        lookAndFeelChanged();
    }

    void DialogWindow::lookAndFeelChanged()
    {
        text.setFont (getLookAndFeel().getAlertWindowMessageFont());
        juce::AlertWindow::lookAndFeelChanged();   // lays the window out around the text's new size
        placeButtonsOnCard();
    }

    void DialogWindow::placeButtonsOnCard()
    {
        // JUCE puts the buttons' lower edge at 95 % of the window's height: on a short dialog that
        // is on the card's border, or below it. They go a fixed step below the text instead, and
        // the window ends a fixed margin below them, whatever its height.
        auto* first = getButton (0);
        if (first == nullptr)
            return;

        const auto buttonsTop = text.getBottom() + textToButtons;
        const auto cardBottomInset = getHeight() - juce::roundToInt (BasicLookAndFeel::dialogCardArea (getLocalBounds()).getBottom());
        const auto height = buttonsTop + first->getHeight() + buttonsToBorder + cardBottomInset;
        setBounds (getBounds().withSizeKeepingCentre (getWidth(), height));

        for (int i = 0; i < getNumButtons(); ++i)
            getButton (i)->setTopLeftPosition (getButton (i)->getX(), buttonsTop);
    }

    std::unique_ptr<DialogWindow> createWindow (const DialogDescription& description)
    {
        return std::make_unique<DialogWindow> (description);
    }

    //==============================================================================
    DialogOwner::~DialogOwner()
    {
        // Deleting a modal component ends its modal state: JUCE then calls its callback with 0,
        // which touches no component, and frees the rest. Nothing is left pointing into the
        // component that is going.
        for (auto& dialog : dialogs)
            delete dialog.getComponent();

        juce::PopupMenu::dismissAllActiveMenus();
    }

    DialogWindow* DialogOwner::show (juce::Component& parent, const DialogDescription& description, ResultHandler onResult)
    {
        jassert (onResult != nullptr);

        dialogs.erase (std::remove_if (dialogs.begin(), dialogs.end(), [] (const auto& d) { return d == nullptr; }),
                       dialogs.end());

        auto* window = createWindow (description).release();
        dialogs.emplace_back (window);

        // A child of the parent from now on: it leaves the desktop before it is ever visible, takes
        // the parent's look and feel and is limited to the parent's size.
        parent.addChildComponent (window);
        window->updateLayoutForLookAndFeel();
        window->setCentrePosition (parent.getLocalBounds().getCentre());
        window->setVisible (true);
        window->enterModalState (true, juce::ModalCallbackFunction::create (onResult), true);

        // JUCE hands the focus to the first button, and a focused button answers Return itself: the
        // button that Return belongs to takes the focus, so Return gives its answer.
        for (size_t i = 0; i < description.buttons.size(); ++i)
            if (description.buttons[i].key == returnKey)
                if (auto* button = window->getButton ((int) i))
                    button->grabKeyboardFocus();

        return window;
    }

    std::vector<DialogWindow*> DialogOwner::openDialogs() const
    {
        std::vector<DialogWindow*> open;
        for (const auto& dialog : dialogs)
            if (auto* window = dialog.getComponent())
                open.push_back (window);
        return open;
    }
}
