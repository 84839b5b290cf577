// The about box, the quick tour and the donation prompt: what they say, how they answer, and how
// they open over the editor.

#include "HeaderActionFixture.h"

#include <gtest/gtest.h>

using namespace HeaderActionSupport;

// The header actions' fixture, named for this file: its tests are listed under that name.
using DialogTest = HeaderActionEditor;

//==============================================================================
namespace
{
    struct ExpectedButton
    {
        const char* text;
        int value;
        int keyCode;   // 0: no key
    };

    // Checks a description's buttons in order, pairing each with the expected entry at the same
    // index. The size assertion is fatal, so on a mismatch it returns from this helper before the
    // loop can index past the shorter list, and the calling test goes on.
    void expectButtons (const DialogDescription& d, std::vector<ExpectedButton> expected)
    {
        ASSERT_EQ (d.buttons.size(), expected.size()) << d.title;
        for (size_t i = 0; i < expected.size(); ++i)
        {
            // Names the dialog and the button's index, so a failure shows which button of which
            // dialog differs.
            SCOPED_TRACE (d.title + " button " + juce::String ((int) i));
            EXPECT_EQ (d.buttons[i].text, expected[i].text);
            EXPECT_EQ (d.buttons[i].value, expected[i].value);
            // A key code of 0 means the button must have no valid key at all. Otherwise its key
            // must equal the KeyPress built from that code alone, with no modifiers.
            if (expected[i].keyCode == 0)
                EXPECT_FALSE (d.buttons[i].key.isValid());
            else
                EXPECT_EQ (d.buttons[i].key, juce::KeyPress (expected[i].keyCode));
        }
    }
}

// Checks the about box's fixed wording for the first two paragraphs. The thanks paragraph is
// checked only by its line count and a few phrases, so it can be reworded within those limits.
TEST (Dialogs, AboutBox)
{
    const auto d = EditorDialogs::aboutBox();
    EXPECT_EQ (d.title, aboutTitle);
    ASSERT_EQ (d.paragraphs.size(), 4);
    EXPECT_EQ (d.paragraphs[0], "Orbelune\nVisual subtractive synth lab.");
    EXPECT_EQ (d.paragraphs[1], "A free, educational synth from Velko Labs. Built so beginners can\n"
                                "see what they are doing, hear it immediately, and learn each\n"
                                "control through the visual lab.");

    // The thanks: two lines, crediting the one person who built it and inviting a coffee.
    EXPECT_EQ (juce::StringArray::fromLines (d.paragraphs[2]).size(), 2);
    EXPECT_TRUE (d.paragraphs[2].startsWith ("Thank you"));
    EXPECT_TRUE (d.paragraphs[2].contains ("built by one developer at Velko Labs"));
    EXPECT_TRUE (d.paragraphs[2].contains ("coffee to keep the lab going"));

    // The contact paragraph is the shared site string followed by a fixed separator and a contact
    // address.
    EXPECT_EQ (d.paragraphs[3], site + "  |  hello@velkolabs.example");
    // message() joins the paragraphs with a blank line. For example, the first paragraph's "…lab."
    // is followed by "\n\n" and then by "A free,", the start of the second paragraph.
    EXPECT_TRUE (d.message().startsWith ("Orbelune\nVisual subtractive synth lab.\n\nA free,"));

    // Close is the Return button and gives 0. The other two have no key and give 1 and 2, in the
    // order they are listed.
    expectButtons (d, { { "Close", 0, juce::KeyPress::returnKey },
                        { "Buy us a coffee", 1, 0 },
                        { "Visit site", 2, 0 } });
}

// The tour's steps are compared word for word. Each continuation line is indented three spaces, so
// it sits under the text after the "N. " number.
TEST (Dialogs, QuickTour)
{
    const auto d = EditorDialogs::quickTour();
    EXPECT_EQ (d.title, tourTitle);

    const juce::StringArray expected {
        "1. Pick a preset (top centre arrows).",
        "2. Look at the BUILD tab in the visual lab. That is the exact\n   wave shape your two oscillators are producing right now.",
        "3. Switch the lab to OUTPUT to see what comes out the other end,\n   or SPECTRUM to see the frequency content.",
        "4. Hold a note while you turn the FILTER CUTOFF slider slowly.\n   Watch OUTPUT or SPECTRUM reshape. You are seeing subtractive\n"
        "   synthesis happen in real time.",
        "5. The HINT button (top right) keeps a per-control explanation\n   panel open. Hover any control to learn what it does.",
        "6. SYNC locks the LFO to your DAW tempo. INIT resets to a clean\n   patch. PANIC stops all stuck notes.",
        "That is the whole synth. Now go play."
    };
    // StringArray equality compares every paragraph in order, so adding, removing or reordering a
    // step fails here.
    EXPECT_EQ (d.paragraphs, expected);
    expectButtons (d, { { "Got it", 0, juce::KeyPress::returnKey },
                        { "Open full manual", 1, 0 } });
}

// The donation prompt is the only dialog that binds Escape: Escape goes to "Maybe later" (0) and
// Return goes to the coffee button (1).
TEST (Dialogs, DonationPrompt)
{
    const auto d = EditorDialogs::donationPrompt();
    EXPECT_EQ (d.title, promptTitle);
    // Single "\n" breaks fall inside a paragraph, and "\n\n" separates paragraphs, so the message
    // has three paragraphs.
    EXPECT_EQ (d.message(), "Orbelune is free, and it stays free.\n\n"
                            "If it has helped you learn or make something,\na coffee keeps the lab humming.\n\n"
                            "No pressure. The plugin keeps working either way.");
    expectButtons (d, { { "Maybe later", 0, juce::KeyPress::escapeKey },
                        { "Buy us a coffee", 1, juce::KeyPress::returnKey } });
}

TEST (Dialogs, WindowCarriesTheDescription)
{
    // Building a real AlertWindow needs a display, so the test is skipped without one.
    if (! prepareWindowSystem())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    for (const auto& d : { EditorDialogs::aboutBox(), EditorDialogs::quickTour(), EditorDialogs::donationPrompt() })
    {
        SCOPED_TRACE (d.title);
        const auto window = EditorDialogs::createWindow (d);
        EXPECT_EQ (window->getName(), d.title);
        EXPECT_EQ (window->getAlertType(), juce::MessageBoxIconType::NoIcon);
        EXPECT_EQ (window->getText().getText(), d.message());
        // The text component must be a direct child of the window itself.
        EXPECT_EQ (window->getText().getParentComponent(), window.get());
        // This assertion is fatal, so the loop never indexes d.buttons past its end when the
        // counts differ.
        ASSERT_EQ (window->getNumButtons(), (int) d.buttons.size());

        for (int i = 0; i < window->getNumButtons(); ++i)
        {
            auto* button = window->getButton (i);
            EXPECT_EQ (button->getButtonText(), d.buttons[(size_t) i].text);
            // Each button's command ID equals its value in the description. The next test expects
            // these same values back as the dialogs' results.
            EXPECT_EQ (button->getCommandID(), d.buttons[(size_t) i].value);
            // Buttons without a valid key are not checked here, so this test does not show that
            // they lack a shortcut.
            if (d.buttons[(size_t) i].key.isValid())
            {
                EXPECT_TRUE (button->isRegisteredForShortcut (d.buttons[(size_t) i].key));
            }
        }
    }
}

//==============================================================================
namespace
{
    // -1 means no answer yet. Every expected result is 0 or more, so the wait below can tell that
    // an answer has arrived.
    int dialogResult = -1;
    // The dialog callback is a plain function, so it hands the result over through this file-level
    // variable.
    void recordDialogResult (int result) { dialogResult = result; }

    struct DialogAnswer
    {
        // Holds the factory rather than a description, so each case builds a fresh description.
        DialogDescription (*describe)();
        const char* buttonText;   // clicked when not null
        int keyCode;              // pressed otherwise
        int expected;
    };
}

TEST (Dialogs, RealDialogsAnswerByButtonAndKey)
{
    if (! prepareWindowSystem())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    // Escape on the about box gives 0, the same as Close, even though the about box binds only
    // Return. On the donation prompt, Return gives 1 and Escape gives 0.
    const DialogAnswer answers[] {
        { EditorDialogs::aboutBox,       nullptr,           juce::KeyPress::returnKey, 0 },
        { EditorDialogs::aboutBox,       nullptr,           juce::KeyPress::escapeKey, 0 },
        { EditorDialogs::aboutBox,       "Buy us a coffee", 0,                         1 },
        { EditorDialogs::aboutBox,       "Visit site",      0,                         2 },
        { EditorDialogs::quickTour,      nullptr,           juce::KeyPress::returnKey, 0 },
        { EditorDialogs::quickTour,      "Open full manual", 0,                        1 },
        { EditorDialogs::donationPrompt, nullptr,           juce::KeyPress::escapeKey, 0 },
        { EditorDialogs::donationPrompt, nullptr,           juce::KeyPress::returnKey, 1 },
        { EditorDialogs::donationPrompt, "Maybe later",     0,                         0 },
    };

    // A window standing in for the editor: the dialogs open inside it.
    juce::Component parent;
    // The parent is 1500 px wide, the editor's width at 100 % (15 px per percent).
    parent.setSize (1500, 960);
    // The parent is put on the desktop so the dialogs open inside a real window; each dialog is
    // checked to be showing.
    parent.addToDesktop (0);
    parent.setVisible (true);
    // One owner serves every case. Each answered dialog must leave its list, which is checked at
    // the end of each case.
    EditorDialogs::DialogOwner owner;

    for (const auto& a : answers)
    {
        const auto description = a.describe();
        SCOPED_TRACE (description.title + " " + (a.buttonText != nullptr ? juce::String (a.buttonText)
                                                                              : juce::KeyPress (a.keyCode).getTextDescription()));
        // Reset so a result left from the previous case cannot satisfy the wait.
        dialogResult = -1;
        // The SafePointer clears itself when the window is deleted, which is how the wait sees
        // that the window has gone.
        juce::Component::SafePointer<juce::AlertWindow> window (owner.show (parent, description, recordDialogResult));
        ASSERT_NE (window.getComponent(), nullptr);
        EXPECT_TRUE (window->isCurrentlyModal());
        EXPECT_TRUE (window->isShowing());

        // Clicks the named button when a text is given, and presses the key otherwise.
        answer (*window, a.buttonText, a.keyCode);

        // Waits for both the result and the window's deletion, without assuming which comes first.
        EXPECT_TRUE (pumpUntil ([&] { return dialogResult != -1 && window == nullptr; }));
        EXPECT_EQ (dialogResult, a.expected);
        EXPECT_TRUE (owner.openDialogs().empty());
    }
}

//==============================================================================
TEST_F (DialogTest, DialogsOpenCentredOverTheEditorInItsThemeWithEveryLineWhole)
{
    // The dialog's card where no text is: left of the text column, below the top glow.
    const auto cardColour = [] (const juce::Image& image, juce::Component& dialog)
    {
        // Samples 20 px in from the dialog's left edge at its vertical centre.
        return image.getPixelAt (dialog.getX() + 20, dialog.getBounds().getCentreY());
    };

    // The smallest and the largest window; the dark and the light theme.
    for (const auto& [percent, light] : { std::pair { 85, false }, std::pair { 125, true } })
    {
        // Each dialog gets a new instance, so no state from an earlier dialog carries over.
        for (const auto& d : everyDialog)
        {
            SCOPED_TRACE (juce::String (d.title) + " at " + juce::String (percent) + " %");
            newInstance();
            setParameter ("ui.size", (float) percent);
            setParameter ("ui.theme", light ? 1.0f : 0.0f);
            openQuietEditor();   // its first tick applies the size
            // The editor's width is 15 px per percent: 85 % gives 1275 and 125 % gives 1875.
            ASSERT_EQ (editor->getWidth(), juce::roundToInt (15.0f * (float) percent));

            d.show (*editor);
            const auto dialogs = Access::openDialogs (*editor);
            ASSERT_EQ (dialogs.size(), 1u);
            auto& dialog = *dialogs.front();

            // Over the editor's own window, centred on it: never a window of its own, behind the host's.
            EXPECT_EQ (dialog.getName(), d.title);
            EXPECT_EQ (dialog.getParentComponent(), editor.get());
            EXPECT_FALSE (dialog.isOnDesktop());
            EXPECT_TRUE (dialog.isShowing());
            EXPECT_TRUE (dialog.isCurrentlyModal());
            EXPECT_TRUE (editor->getLocalBounds().contains (dialog.getBounds()));
            // A tolerance of 1 px allows for rounding when the editor's and the dialog's sizes
            // differ by an odd amount.
            EXPECT_LE (dialog.getBounds().getCentre().getDistanceFrom (editor->getLocalBounds().getCentre()), 1.0f);

            // One line of layout for every written line: no word wraps onto a line of its own, and
            // the dialog holds the text whole.
            const auto& text = dialog.getText();
            // A wrapped line would add a layout line beyond the written ones and fail this check.
            EXPECT_EQ (text.getLayout().getNumLines(), juce::StringArray::fromLines (text.getText()).size());
            EXPECT_LE (text.getLayout().getWidth(), (float) text.getWidth());
            // The text must keep at least 8 px from the dialog's left and right edges.
            EXPECT_TRUE (dialog.getLocalBounds().reduced (8, 0).contains (text.getBounds())) << text.getBounds().toString();

            const auto image = ComponentImage::render (*editor, light ? ComponentImage::Theme::light : ComponentImage::Theme::dark);
            // The pixel must be near the theme's card colour. On failure, the colour actually
            // found is printed.
            EXPECT_TRUE (ComponentImage::pixelNear (image, dialog.getX() + 20, dialog.getBounds().getCentreY(),
                                                    juce::Colour (light ? 0xfff7f9fc : 0xff0e1629)))
                << cardColour (image, dialog).toDisplayString (true);
            const auto textArea = text.getBounds() + dialog.getPosition();
            // The text area needs more than 20 differing pixels per line in total; for example, 7
            // lines need more than 140.
            EXPECT_GT (ComponentImage::countPixelsDifferentFrom (image, textArea, cardColour (image, dialog)),
                       text.getLayout().getNumLines() * 20) << "the text is not drawn";

            // The host changes the window's size under the open dialog: it stays centred on it.
            setParameter ("ui.size", 110.0f);
            // The tick applies the new size: 110 % gives 1650 px.
            Access::tick (*editor);
            ASSERT_EQ (editor->getWidth(), 1650);
            EXPECT_LE (dialog.getBounds().getCentre().getDistanceFrom (editor->getLocalBounds().getCentre()), 1.0f);

            // Exactly this dialog, and no other, must have been closed.
            EXPECT_EQ (closeDialogs(), juce::StringArray { d.title });
        }
    }
}

TEST_F (DialogTest, ClosingTheEditorTakesItsDialogWithIt)
{
    for (const auto& d : everyDialog)
    {
        SCOPED_TRACE (d.title);
        newInstance();
        openQuietEditor();
        // The count is taken before the dialog opens, so any window the dialog leaves behind shows
        // up at the end.
        const auto windowsBefore = juce::TopLevelWindow::getNumTopLevelWindows();

        d.show (*editor);
        ASSERT_EQ (Access::openDialogs (*editor).size(), 1u);
        juce::Component::SafePointer<juce::Component> dialog (Access::openDialogs (*editor).front());
        // Cleared so that any page opened while the editor closes is caught below.
        urls.opened.clear();

        editor.reset();
        // Destroying the editor must delete its dialog at once, not later.
        EXPECT_EQ (dialog.getComponent(), nullptr) << "left behind when the editor went";
        // The modal stack must empty within the given limit.
        EXPECT_TRUE (pumpUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 1000));
        EXPECT_EQ (juce::TopLevelWindow::getNumTopLevelWindows(), windowsBefore);
        EXPECT_TRUE (urls.opened.isEmpty()) << "closed with an answer other than 0";

        // The next window of the plug-in is not blocked by anything the old one left.
        openQuietEditor();
        // The new editor's settings button must not be blocked by a modal component left over from
        // the old editor.
        EXPECT_FALSE (Access::settingsButton (*editor).isCurrentlyBlockedByAnotherModalComponent());
    }
}

TEST_F (DialogTest, DialogAnswersOpenTheirPages)
{
    struct Case
    {
        // Menu IDs 52 and 60 open the about box and the tour, as the titles in the table show.
        int menuId;            // 0: the donation prompt of a fifth opening
        const char* title;
        const char* button;    // clicked when not null
        int keyCode;           // pressed otherwise
        const char* url;
    };

    const Case cases[] {
        { 52, aboutTitle, "Close", 0, nullptr },
        { 52, aboutTitle, "Buy us a coffee", 0, "https://velkolabs.example/donate?from=orbelune" },
        { 52, aboutTitle, "Visit site", 0, "https://velkolabs.example" },
        { 52, aboutTitle, nullptr, juce::KeyPress::returnKey, nullptr },
        { 60, tourTitle, "Got it", 0, nullptr },
        { 60, tourTitle, "Open full manual", 0, "https://velkolabs.example/manual/orbelune" },
        { 60, tourTitle, nullptr, juce::KeyPress::returnKey, nullptr },
        { 0, promptTitle, "Maybe later", 0, nullptr },
        { 0, promptTitle, "Buy us a coffee", 0, "https://velkolabs.example/donate?from=orbelune-firstrun" },
        { 0, promptTitle, nullptr, juce::KeyPress::returnKey, "https://velkolabs.example/donate?from=orbelune-firstrun" },
        { 0, promptTitle, nullptr, juce::KeyPress::escapeKey, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.title) + " " + (c.button != nullptr ? juce::String (c.button) : juce::KeyPress (c.keyCode).getTextDescription()));
        newInstance();
        // The tour is marked as seen. A launch count of 4 makes this opening the fifth, so the
        // donation prompt appears without any menu. A count of 10 does not bring it up, so only
        // the menu's dialog is open at the check below.
        processor->apvts.state.setProperty ("orbeluneTourSeen", true, nullptr);
        processor->apvts.state.setProperty ("orbeluneLaunchCount", c.menuId == 0 ? 4 : 10, nullptr);
        showEditor();
        Access::tick (*editor);

        if (c.menuId != 0)
            Access::handleSettingsMenuResult (*editor, c.menuId);

        // Exactly one dialog is open, and it is the one this case expects.
        ASSERT_EQ (dialogTitles(), juce::StringArray { c.title });
        juce::Component::SafePointer<juce::AlertWindow> dialog (Access::openDialogs (*editor).front());

        // Cleared just before answering, so only the pages opened by this answer are counted.
        urls.opened.clear();
        answer (*dialog, c.button, c.keyCode);
        // Waits until the dialog is deleted before reading the opened pages.
        ASSERT_TRUE (pumpUntil ([&] { return dialog == nullptr; }));
        // Return on the prompt opens the same page as its coffee button, while Escape and the
        // closing buttons open nothing.
        EXPECT_EQ (urls.opened, c.url != nullptr ? juce::StringArray { c.url } : juce::StringArray());
    }
}
