// The quick tour promises only what the editor shows: every name it writes in capitals is on the
// editor, and the step that turns the cutoff sends the learner to views that change with it.

#include "ComponentImage.h"
#include "EditorTestAccess.h"
#include "QuietProcessor.h"
#include "editor/EditorDialogs.h"
#include "editor/ParameterControl.h"
#include "editor/WaveformDisplay.h"
#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>

namespace
{
using Theme = ComponentImage::Theme;

constexpr int cutoffStep = 3;   // the tour's fourth paragraph

/** The words the tour writes in capitals, as it names parts of the editor ("BUILD", "HINT"). */
juce::StringArray capitalisedWords (const juce::String& text)
{
    juce::StringArray words;
    words.addTokens (text, " \n.,:;()", "");
    juce::StringArray result;
    for (const auto& word : words)
        if (word.length() > 1 && word == word.toUpperCase() && word.containsOnly ("ABCDEFGHIJKLMNOPQRSTUVWXYZ"))
            result.addIfNotAlreadyThere (word);
    return result;
}

juce::StringArray viewCaptions()
{
    return { WaveformDisplay::getViewCaption (WaveformDisplay::buildView),
             WaveformDisplay::getViewCaption (WaveformDisplay::outputView),
             WaveformDisplay::getViewCaption (WaveformDisplay::spectrumView) };
}

/** A note held through the processor, and its visual lab, as the learner sees them while turning
    the cutoff. */
struct HeldNote
{
    HeldNote()
    {
        // One bright saw through the low-pass filter, nothing else moving the sound.
        const std::pair<const char*, float> sound[] { { ID::osc1Wave, 2.0f }, { ID::osc1On, 1.0f }, { ID::osc1Level, 1.0f },
                                                      { ID::osc2On, 0.0f }, { ID::noiseLevel, 0.0f }, { ID::filterType, 0.0f },
                                                      { ID::filterResonance, 0.0f }, { ID::filterEnvAmount, 0.0f },
                                                      { ID::lfoAmount, 0.0f }, { ID::ampAttack, 0.0f }, { ID::ampSustain, 1.0f } };
        for (const auto& [id, value] : sound)
            Parameters::setParameterPlainValue (processor.apvts, id, value);

        processor.prepareToPlay (48000.0, blockSize);
        juce::MidiBuffer note;
        note.addEvent (juce::MidiMessage::noteOn (1, 45, 0.9f), 0);   // A2, 110 Hz
        processor.processBlock (audio, note);

        display.setBounds (0, 0, 1464, 300);   // its size in the editor at 100 %
    }

    /** Sets the cutoff and plays on until the scope ring holds nothing from before. */
    void setCutoff (float hertz)
    {
        Parameters::setParameterPlainValue (processor.apvts, ID::filterCutoff, hertz);
        playFor (2 * ScopeBuffer::size * 4);
    }

    void playFor (int samples)
    {
        juce::MidiBuffer none;
        for (int done = 0; done < samples; done += blockSize)
            processor.processBlock (audio, none);
    }

    juce::Image show (int view)
    {
        const auto position = juce::Point<float> ((float) (view * display.getWidth() / 3 + 10), 20.0f);
        const auto now = juce::Time::getCurrentTime();
        display.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, {}, 0.0f, 0.0f,
                                             0.0f, 0.0f, 0.0f, &display, &display, now, position, now, 1, false));

        // The spectrum is smoothed from one picture to the next: as the learner watches, it settles.
        auto image = ComponentImage::render (display, Theme::dark);
        for (int frame = 0; view == WaveformDisplay::spectrumView && frame < 30; ++frame)
        {
            playFor (400);   // a thirtieth of a second
            image = ComponentImage::render (display, Theme::dark);
        }
        return image;
    }

    static constexpr int blockSize = 256;
    QuietProcessor processor;
    juce::AudioBuffer<float> audio { 2, blockSize };
    WaveformDisplay display { processor.scopeBuffer, processor.apvts };
};

// The trace area of the display at its size in the editor, below the view's title.
const juce::Rectangle<int> traceArea { 30, 80, 1404, 186 };

/** The steepest step of the OUTPUT trace: the tallest run of its line (near white) in one column. */
int steepestStep (const juce::Image& image)
{
    int steepest = 0;
    for (int x = traceArea.getX(); x < traceArea.getRight(); ++x)
    {
        int top = -1, bottom = -1;
        for (int y = traceArea.getY(); y < traceArea.getBottom(); ++y)
        {
            if (image.getPixelAt (x, y).getBrightness() > 0.9f && image.getPixelAt (x, y).getSaturation() < 0.15f)
            {
                top = top < 0 ? y : top;
                bottom = y;
            }
        }
        steepest = std::max (steepest, bottom - top);
    }
    return steepest;
}

/** How high the SPECTRUM line stands above the baseline at its highest over a part of the width:
    the highest warm (yellow) pixel there. */
int spectrumPeak (const juce::Image& image, float fromShare, float toShare)
{
    const auto left = traceArea.getX() + juce::roundToInt (fromShare * (float) traceArea.getWidth());
    const auto right = traceArea.getX() + juce::roundToInt (toShare * (float) traceArea.getWidth());
    int peak = 0;
    for (int x = left; x < right; ++x)
    {
        for (int y = traceArea.getY(); y < traceArea.getBottom(); ++y)
        {
            const auto pixel = image.getPixelAt (x, y);
            if (pixel.getRed() > 150 && pixel.getRed() > pixel.getBlue() + 40)
            {
                peak = std::max (peak, traceArea.getBottom() - y);
                break;
            }
        }
    }
    return peak;
}
} // namespace

TEST (QuickTour, EveryNameItWritesInCapitalsIsOnTheEditorByThatName)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);
    using Access = EditorTestAccess;

    // What the editor shows by name: the lab's views, the header's buttons and switches, the
    // sections' titles and the controls' labels.
    juce::StringArray names = viewCaptions();
    for (juce::Button* b : { (juce::Button*) &Access::hintToggle (editor), (juce::Button*) &Access::syncToggle (editor),
                             (juce::Button*) &Access::initButton (editor), (juce::Button*) &Access::panicButton (editor),
                             (juce::Button*) &Access::settingsButton (editor) })
        names.add (b->getButtonText().toUpperCase());
    for (size_t s = 0; s < Access::numSections (editor); ++s)
    {
        auto& section = Access::section (editor, s);
        names.addTokens (section.getTitle().toUpperCase(), " /", "");
        for (int i = 0; auto* control = dynamic_cast<ParameterControl*> (section.getControl (i)); ++i)
            names.addTokens (control->getLabel().toUpperCase(), " ", "");
    }

    const auto tour = EditorDialogs::quickTour().message();
    const auto words = capitalisedWords (tour);
    ASSERT_TRUE (words.contains ("BUILD"));

    for (const auto& word : words)
    {
        if (word != "DAW")   // the learner's host, not a part of the editor
        {
            EXPECT_TRUE (names.contains (word)) << word << " is not on the editor";
        }
    }
}

TEST (QuickTour, TheCutoffStepSendsTheLearnerToViewsThatChangeWithTheCutoff)
{
    HeldNote held;

    held.setCutoff (12000.0f);
    const auto buildOpen = held.show (WaveformDisplay::buildView);
    const auto outputOpen = held.show (WaveformDisplay::outputView);
    const auto spectrumOpen = held.show (WaveformDisplay::spectrumView);

    held.setCutoff (300.0f);
    const auto buildClosed = held.show (WaveformDisplay::buildView);
    const auto outputClosed = held.show (WaveformDisplay::outputView);
    const auto spectrumClosed = held.show (WaveformDisplay::spectrumView);

    std::set<juce::String> changing;

    // BUILD draws the oscillators from their settings alone: the same picture, pixel for pixel.
    bool buildChanged = false;
    for (int y = 0; y < buildOpen.getHeight() && ! buildChanged; ++y)
        for (int x = 0; x < buildOpen.getWidth() && ! buildChanged; ++x)
            buildChanged = buildOpen.getPixelAt (x, y) != buildClosed.getPixelAt (x, y);
    EXPECT_FALSE (buildChanged);

    // OUTPUT: the saw's sudden drops become smooth slopes.
    const auto openStep = steepestStep (outputOpen);
    const auto closedStep = steepestStep (outputClosed);
    EXPECT_GT (openStep, 20);
    EXPECT_LT (closedStep * 3, openStep) << closedStep << " / " << openStep;
    if (closedStep * 3 < openStep)
        changing.insert (WaveformDisplay::getViewCaption (WaveformDisplay::outputView));

    // SPECTRUM: the high harmonics (the right half of its quadratic frequency axis) drop away while
    // the fundamental and the first harmonics (at the left) stay.
    const auto openHighs = spectrumPeak (spectrumOpen, 0.5f, 1.0f);
    const auto closedHighs = spectrumPeak (spectrumClosed, 0.5f, 1.0f);
    EXPECT_GT (openHighs, 30);
    EXPECT_LT (closedHighs * 3, openHighs) << closedHighs << " / " << openHighs;
    EXPECT_GT (spectrumPeak (spectrumClosed, 0.0f, 0.2f), 60) << "the fundamental is gone too";
    if (closedHighs * 3 < openHighs)
        changing.insert (WaveformDisplay::getViewCaption (WaveformDisplay::spectrumView));

    // The step names at least one view, and only views that change.
    const auto step = EditorDialogs::quickTour().paragraphs[cutoffStep];
    ASSERT_TRUE (step.contains ("CUTOFF"));
    int named = 0;
    for (const auto& view : viewCaptions())
    {
        if (capitalisedWords (step).contains (view))
        {
            ++named;
            EXPECT_EQ (changing.count (view), 1u) << view << " does not change with the cutoff";
        }
    }
    EXPECT_GT (named, 0);
}

TEST (QuickTour, TheLearnerSwitchesToAViewBeforeAnyStepAsksToWatchIt)
{
    // The lab opens on one view; a step that switches names the views it reaches.
    QuietProcessor processor;
    WaveformDisplay lab (processor.scopeBuffer, processor.apvts);
    std::set<juce::String> reached { WaveformDisplay::getViewCaption (lab.getViewMode()) };

    int watched = 0;
    for (const auto& step : EditorDialogs::quickTour().paragraphs)
    {
        SCOPED_TRACE (step.upToFirstOccurrenceOf ("\n", false, false));
        for (const auto& view : viewCaptions())
        {
            if (! capitalisedWords (step).contains (view))
                continue;

            if (step.contains ("Switch"))
            {
                reached.insert (view);
            }
            else if (step.contains ("Watch") || step.contains ("Look at"))
            {
                ++watched;
                EXPECT_EQ (reached.count (view), 1u) << "asks to watch " << view << " before any step switches to it";
            }
        }
    }
    EXPECT_GE (watched, 3) << "BUILD, OUTPUT and SPECTRUM are each watched";
}

TEST (QuickTour, AnyThingItSendsTheLearnerToHoverIsOneOfManyOnTheEditor)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);

    // The kinds of thing on the editor, counted: its cards, and the knobs among their sliders.
    int controls = 0, knobs = 0;
    std::function<void (juce::Component&)> count = [&] (juce::Component& c)
    {
        controls += dynamic_cast<ParameterControl*> (&c) != nullptr ? 1 : 0;
        if (auto* slider = dynamic_cast<juce::Slider*> (&c))
            knobs += slider->isRotary() ? 1 : 0;
        for (auto* child : c.getChildren())
            count (*child);
    };
    count (editor);
    ASSERT_EQ (knobs, 1) << "Master is the one knob";

    // "any X": the learner is told there are several X to choose from.
    const auto tour = EditorDialogs::quickTour().message();
    int phrases = 0;
    for (auto at = tour.indexOf ("any "); at >= 0; at = tour.indexOf (at + 1, "any "))
    {
        if (at > 0 && ! juce::CharacterFunctions::isWhitespace (tour[at - 1]))
            continue;   // "many", "company"

        const auto kind = tour.substring (at + 4).upToFirstOccurrenceOf (" ", false, false);
        ++phrases;
        if (kind == "control")
            EXPECT_GT (controls, 1);
        else if (kind == "knob")
            EXPECT_GT (knobs, 1) << "\"any knob\", but the editor has " << knobs;
        else
            ADD_FAILURE() << "\"any " << kind << "\": a kind of thing this test does not count";
    }
    EXPECT_GT (phrases, 0);
}
