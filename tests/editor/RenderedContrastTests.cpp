// Every text the editor draws reaches 4.5:1 (WCAG 2) as it lands on screen, in both themes: read
// off a rendering at one pixel per point, the text's strongest stroke pixels against the surface
// right under them. Small text is anti-aliased, so this is stricter than the colour it is painted
// in (the palette's own check is in ContrastTests).

#include "ComponentImage.h"
#include "EditorTestAccess.h"
#include "QuietProcessor.h"
#include "RenderedText.h"
#include "WindowSystem.h"
#include "editor/EditorDialogs.h"
#include "editor/HintDrawings.h"
#include "editor/ParameterCombo.h"
#include "editor/ParameterSlider.h"
#include "editor/ParameterToggle.h"
#include "editor/PresetBrowser.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using Access = EditorTestAccess;

/** One text and the area its lines start in (no other text's), in the coordinates of the component
    rendered. */
struct TextOnScreen
{
    juce::String name;
    juce::Rectangle<int> area;
};

juce::Rectangle<int> inEditor (MoraventAudioProcessorEditor& editor, juce::Component& c, juce::Rectangle<int> area)
{
    return editor.getLocalArea (&c, area);
}

/** Every card's label and value, every switch's text and the Master knob's value box. */
void addControls (MoraventAudioProcessorEditor& editor, std::vector<TextOnScreen>& texts)
{
    for (size_t s = 0; s < Access::numSections (editor); ++s)
    {
        auto& section = Access::section (editor, s);
        texts.push_back ({ section.getTitle() + " title", inEditor (editor, section, { 0, 0, section.getWidth(), 34 }) });

        for (int i = 0; auto* control = section.getControl (i); ++i)
        {
            const auto name = section.getTitle() + " / ";

            if (auto* slider = dynamic_cast<ParameterSlider*> (control))
            {
                const auto layout = slider->getCardLayout();
                const auto kind = layout.keyboardBehindText ? juce::String (" (keyboard card)") : juce::String();
                texts.push_back ({ name + slider->getLabel() + " label" + kind, inEditor (editor, *slider, layout.labelArea) });
                texts.push_back ({ name + slider->getLabel() + " value" + kind, inEditor (editor, *slider, layout.valueArea) });

                if (slider->isMasterKnobControl())
                    for (auto* box : slider->getSlider().getChildren())
                        if (dynamic_cast<juce::Label*> (box) != nullptr)
                            texts.push_back ({ name + "Master value box", inEditor (editor, *box, box->getLocalBounds()) });
            }
            else if (auto* combo = dynamic_cast<ParameterCombo*> (control))
            {
                const auto layout = combo->getCardLayout();
                texts.push_back ({ name + combo->getLabel() + " label (choice card)", inEditor (editor, *combo, layout.labelArea) });
                texts.push_back ({ name + combo->getLabel() + " choice (choice card)", inEditor (editor, *combo, layout.choiceArea) });
            }
            else if (auto* toggle = dynamic_cast<ParameterToggle*> (control))
            {
                texts.push_back ({ name + toggle->getLabel() + " (switch)", inEditor (editor, *toggle, toggle->getLocalBounds()) });
            }
        }
    }
}

/** Everything else on the window: header, preset browser, visual lab, hint panel and footer. */
void addFrame (MoraventAudioProcessorEditor& editor, std::vector<TextOnScreen>& texts)
{
    auto& title = Access::brandTitle (editor);
    const auto strip = juce::roundToInt (BrandTitleComponent::stripHeight ((float) title.getHeight()));
    texts.push_back ({ "tag line", title.getBounds().withTrimmedTop (strip) });

    for (juce::Component* button : { (juce::Component*) &Access::hintToggle (editor), (juce::Component*) &Access::syncToggle (editor),
                                     (juce::Component*) &Access::initButton (editor), (juce::Component*) &Access::panicButton (editor),
                                     (juce::Component*) &Access::themeButton (editor), (juce::Component*) &Access::settingsButton (editor) })
        texts.push_back ({ "header " + button->getName() + " " + dynamic_cast<juce::Button&> (*button).getButtonText(), button->getBounds() });

    auto& browser = Access::presetBrowser (editor);
    const auto rows = PresetBrowser::textRows (browser.getWidth(), browser.getHeight());
    texts.push_back ({ "preset category", inEditor (editor, browser, rows.category) });
    texts.push_back ({ "preset name", inEditor (editor, browser, rows.name) });

    // The lab's tabs in thirds of its top, and the view's title at the plot's top, below them.
    auto& lab = Access::waveformDisplay (editor);
    for (int i = 0; i < 3; ++i)
        texts.push_back ({ "lab tab " + juce::String (i), inEditor (editor, lab, { lab.getWidth() * i / 3, 0, lab.getWidth() / 3, 50 }) });
    texts.push_back ({ "lab plot title", inEditor (editor, lab, { 0, 52, lab.getWidth(), 24 }) });

    auto& hint = Access::hintPanel (editor);
    const auto layout = HintDrawings::layoutFor (hint.getWidth(), hint.getHeight(), HintDrawings::pictureFor (hint.visualType, hint.title));
    texts.push_back ({ "hint title", inEditor (editor, hint, layout.titleArea) });
    texts.push_back ({ "hint body", inEditor (editor, hint, layout.bodyArea) });
    if (! layout.captionArea.isEmpty())
        texts.push_back ({ "hint picture caption", inEditor (editor, hint, layout.captionArea) });

    texts.push_back ({ "footer link", Access::footerLink (editor).getBounds() });
}

/** Renders the component without text once, then measures each text on its own against the
    surface under it. */
void expectLegible (juce::Component& component, juce::Colour background, const std::vector<TextOnScreen>& texts)
{
    const auto textless = RenderedText::renderWithoutText (component, background);
    for (const auto& text : texts)
    {
        const auto m = RenderedText::measure (component, textless, text.area, background);
        EXPECT_GT (m.runs, 0) << text.name << ": no text drawn in " << text.area.toString();
        EXPECT_GE (m.ratio, WcagContrast::minimumForText)
            << text.name << ": stroke " << m.stroke.toDisplayString (false) << " on " << m.surface.toDisplayString (false)
            << " in " << m.inkBox.toString();
    }
}
} // namespace

TEST (RenderedContrast, EveryTextOnTheWindowReachesTheMinimumAsDrawn)
{
    QuietProcessor processor;
    Parameters::setParameterPlainValue (processor.apvts, ID::uiHints, 1.0f);
    MoraventAudioProcessorEditor editor (processor);
    // Drawn directly: a kept rendering of a child would hold its text in both renderings.
    Access::setPaintCachesEnabled (editor, false);

    juce::StringArray measured;

    for (int percent : { 85, 100, 125 })
    {
        for (bool light : { false, true })
        {
            SCOPED_TRACE (testing::Message() << percent << " %, " << (light ? "light" : "dark"));
            Parameters::setParameterPlainValue (processor.apvts, ID::uiSize, (float) percent);
            Parameters::setParameterPlainValue (processor.apvts, ID::uiTheme, light ? 1.0f : 0.0f);
            Access::tick (editor);

            std::vector<TextOnScreen> texts;
            addFrame (editor, texts);
            addControls (editor, texts);
            expectLegible (editor, juce::Colours::black, texts);

            for (const auto& text : texts)
                measured.add (text.name);
        }
    }

    // Every kind of text was among them: each card kind with its value, the footer link, the
    // preset browser's rows and the hint panel's body (a keyboard card draws its keys at 125 %).
    for (const auto* kind : { "Cutoff value", "Octave value (keyboard card)", "Waveform choice (choice card)",
                              "On (switch)", "footer link", "preset category", "preset name", "hint body" })
    {
        bool found = false;
        for (const auto& name : measured)
            found = found || name.contains (kind);
        EXPECT_TRUE (found) << kind;
    }
}

TEST (RenderedContrast, HintKeyboardLabelsAndThePresetDescriptionReachTheMinimumAsDrawn)
{
    QuietProcessor processor;
    processor.presetManager.loadFactoryPreset (3);

    // The preset browser taller than the header gives it, so its description has a row of its own.
    PresetBrowser browser (processor);
    browser.setSize (420, 90);
    const auto rows = PresetBrowser::textRows (browser.getWidth(), browser.getHeight());

    // The hint panel at its size in the editor, showing the octave and the semitone keyboards.
    HintPanel hint;
    hint.setSize (1464, 76);
    hint.visualType = ControlVisualType::pitch;
    const auto keyboard = HintDrawings::layoutFor (hint.getWidth(), hint.getHeight(), HintDrawings::Picture::octave).keyboard;
    const auto labelRow = keyboard.withTrimmedTop (keyboard.getHeight() - 14);

    for (auto theme : { ComponentImage::Theme::dark, ComponentImage::Theme::light })
    {
        SCOPED_TRACE (ComponentImage::themeName (theme));
        ComponentImage::useTheme (theme);
        const auto background = juce::Colour (theme == ComponentImage::Theme::light ? 0xffe7ecf3 : 0xff141d36);

        expectLegible (browser, background, { { "preset category", rows.category }, { "preset name", rows.name },
                                              { "preset description", rows.description } });

        // The octave labels, the middle one selected, each centred under its octave.
        hint.title = "Octave";
        hint.value = 0.5f;
        std::vector<TextOnScreen> labels;
        for (int i = 0; i < 5; ++i)
            labels.push_back ({ "octave label " + juce::String (i - 2),
                                labelRow.withX (keyboard.getX() + keyboard.getWidth() * i / 5).withWidth (keyboard.getWidth() / 5) });
        expectLegible (hint, background, labels);

        hint.title = "Semitone";
        expectLegible (hint, background, { { "semitone label", labelRow } });
    }
}

TEST (RenderedContrast, DialogsMenusAndTooltipsReachTheMinimumAsDrawn)
{
    if (! WindowSystem::installXErrorHandler())
        GTEST_SKIP() << "needs an X display (run under xvfb-run -a)";

    BasicLookAndFeel lookAndFeel;

    // A menu as JUCE draws it: its background, a section header, an item, a highlighted item, a
    // greyed-out one (left out: dimming it on purpose is what says it cannot be chosen), and a
    // tooltip below.
    struct Menu : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            auto& lf = getLookAndFeel();
            lf.drawPopupMenuBackground (g, getWidth(), 150);
            lf.drawPopupMenuSectionHeader (g, { 0, 4, getWidth(), 30 }, "Help");
            lf.drawPopupMenuItem (g, { 0, 40, getWidth(), 30 }, false, true, false, true, false, "Studio Light", {}, nullptr, nullptr);
            lf.drawPopupMenuItem (g, { 0, 80, getWidth(), 30 }, false, true, true, false, true, "Quick tour", {}, nullptr, nullptr);
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin ({ 0, 150 });
            lf.drawTooltip (g, "Switch to the dark plasma UI.", getWidth(), 40);
        }
    } menu;
    menu.setLookAndFeel (&lookAndFeel);
    menu.setSize (260, 190);

    for (bool light : { false, true })
    {
        SCOPED_TRACE (light ? "light" : "dark");
        lookAndFeel.setLightTheme (light);
        ComponentImage::useTheme (light ? ComponentImage::Theme::light : ComponentImage::Theme::dark);
        const auto background = juce::Colour (light ? 0xffe7ecf3 : 0xff141d36);

        for (const auto& description : { EditorDialogs::aboutBox(), EditorDialogs::quickTour(), EditorDialogs::donationPrompt() })
        {
            SCOPED_TRACE (description.title);
            auto window = EditorDialogs::createWindow (description);
            window->setLookAndFeel (&lookAndFeel);
            window->updateLayoutForLookAndFeel();

            auto& text = window->getText();
            std::vector<TextOnScreen> texts { { "dialog title", { 0, 0, window->getWidth(), text.getY() } },
                                              { "dialog text", text.getBounds() } };
            for (int i = 0; i < window->getNumButtons(); ++i)
                texts.push_back ({ "button " + window->getButton (i)->getButtonText(), window->getButton (i)->getBounds() });

            expectLegible (*window, background, texts);
            window->setLookAndFeel (nullptr);
        }

        expectLegible (menu, background, { { "menu section header", { 0, 4, 260, 30 } }, { "menu item", { 0, 40, 260, 30 } },
                                           { "highlighted menu item", { 0, 80, 260, 30 } }, { "tooltip", { 0, 150, 260, 40 } } });
    }

    menu.setLookAndFeel (nullptr);
}
