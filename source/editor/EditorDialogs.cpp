#include "EditorDialogs.h"

#include "WebLinks.h"

juce::String DialogDescription::message() const
{
    return paragraphs.joinIntoString ("\n\n");
}

namespace EditorDialogs
{
    static const juce::KeyPress noKey;
    static const juce::KeyPress returnKey (juce::KeyPress::returnKey);
    static const juce::KeyPress escapeKey (juce::KeyPress::escapeKey);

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
                   "3. Turn the FILTER CUTOFF knob slowly. Watch BUILD reshape.\n"
                   "   You are seeing subtractive synthesis happen in real time.",
                   "4. Switch the lab to OUTPUT to see what comes out the other end,\n"
                   "   or SPECTRUM to see the frequency content.",
                   "5. The HINT button (top right) keeps a per-control explanation\n"
                   "   panel open. Hover any knob to learn what it does.",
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

    std::unique_ptr<juce::AlertWindow> createWindow (const DialogDescription& description)
    {
        auto window = std::make_unique<juce::AlertWindow> (description.title,
                                                            description.message(),
                                                            juce::MessageBoxIconType::NoIcon,
                                                            nullptr);
        for (const auto& button : description.buttons)
            window->addButton (button.text, button.value, button.key);

        return window;
    }

    juce::AlertWindow* show (const DialogDescription& description, ResultHandler onResult)
    {
        jassert (onResult != nullptr);
        auto* window = createWindow (description).release();
        window->enterModalState (true, juce::ModalCallbackFunction::create (onResult), true);

        // JUCE hands the focus to the first button, and a focused button answers Return itself: the
        // button that Return belongs to takes the focus, so Return gives its answer.
        for (size_t i = 0; i < description.buttons.size(); ++i)
            if (description.buttons[i].key == returnKey)
                if (auto* button = window->getButton ((int) i))
                    button->grabKeyboardFocus();

        return window;
    }
}
