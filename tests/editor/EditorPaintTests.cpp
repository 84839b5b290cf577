#include "ComponentImage.h"
#include "EditorTestAccess.h"
#include "QuietProcessor.h"
#include "RepaintRecorder.h"

#include "processor/ParameterLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using Access = EditorTestAccess;

namespace
{
/** The whole editor painted through a context scaled as a display of that scale scales it (so the
    context's physical pixel scale is `scale`), into an image of its size in device pixels filled
    with `underneath` first. */
juce::Image renderAtScale (MoraventAudioProcessorEditor& editor, float scale,
                           juce::Colour underneath = juce::Colours::transparentBlack)
{
    juce::Image image (juce::Image::ARGB, (int) std::ceil ((float) editor.getWidth() * scale),
                       (int) std::ceil ((float) editor.getHeight() * scale), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (underneath);
    g.addTransform (juce::AffineTransform::scale (scale));
    editor.paintEntireComponent (g, true);
    return image;
}

struct Difference
{
    int pixels = 0;      // pixels differing by more than the tolerance in some channel
    int largest = 0;     // the largest difference of any channel
};

Difference compare (const juce::Image& a, const juce::Image& b, int tolerance)
{
    Difference difference;
    const juce::Image::BitmapData first (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData second (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
    {
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto distance = ComponentImage::channelDistance (first.getPixelColour (x, y), second.getPixelColour (x, y));
            difference.largest = juce::jmax (difference.largest, distance);
            difference.pixels += distance > tolerance ? 1 : 0;
        }
    }

    return difference;
}

/** Draws the editor directly (caches off) and compares a picture made with its caches to that.
    Curves drawn at other absolute coordinates flatten a little differently in float, so a few dozen
    pixels of the knobs' edges may differ slightly; a resampled picture differs by far more, in tens
    of thousands of pixels, wherever there is text. The caches are on again afterwards. */
::testing::AssertionResult matchesDirectDrawing (MoraventAudioProcessorEditor& editor, const juce::Image& kept, float scale)
{
    Access::setPaintCachesEnabled (editor, false);
    const auto direct = renderAtScale (editor, scale);
    Access::setPaintCachesEnabled (editor, true);

    const auto difference = compare (kept, direct, 4);
    if (difference.pixels <= 100 && difference.largest <= 24)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << difference.pixels << " pixels differ by more than 4, the largest by "
                                         << difference.largest;
}

constexpr float displayScales[] = { 1.0f, 1.25f, 1.5f, 1.75f, 2.0f };
} // namespace

//==============================================================================
// At a fractional display scale a component's edge falls inside a device pixel. Every kept picture
// (the background, each kept child, the visual lab's static layer) must then hold the same pixels
// a direct drawing gives, or its text and lines are resampled and come out soft.
TEST (EditorPaintCaches, KeptPicturesMatchADirectDrawingAtEveryDisplayScale)
{
    for (auto light : { false, true })
    {
        QuietProcessor processor;
        Parameters::setParameterPlainValue (processor.apvts, "ui.theme", light ? 1.0f : 0.0f);
        MoraventAudioProcessorEditor editor (processor);
        Access::tick (editor);

        for (auto scale : displayScales)
        {
            const auto where = juce::String (light ? "light" : "dark") + " at scale " + juce::String (scale);

            renderAtScale (editor, scale);                  // renders the kept pictures at this scale
            const auto kept = renderAtScale (editor, scale);     // and composites them
            EXPECT_TRUE (matchesDirectDrawing (editor, kept, scale)) << where;
        }
    }
}

TEST (EditorPaintCaches, AKeptSectionRedrawsOnlyWhatChangedAndStillMatchesADirectDrawing)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);
    Access::tick (editor);
    constexpr float scale = 1.25f;

    renderAtScale (editor, scale);

    // The host moves the cutoff: only that card of the Filter section asks to be drawn again, and
    // the device pixels it shares with the cards around it keep both parts.
    Parameters::setParameterPlainValue (processor.apvts, "filter.cutoff", 3000.0f);
    Parameters::setParameterPlainValue (processor.apvts, "amp.release", 2.5f);
    EXPECT_TRUE (matchesDirectDrawing (editor, renderAtScale (editor, scale), scale));
}

TEST (EditorPaintCaches, ANewThemeOrSizeRendersEveryKeptPictureAgain)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);
    Access::tick (editor);
    constexpr float scale = 1.25f;
    renderAtScale (editor, scale);

    // 120 %: 1800 x 1152, a whole number of device pixels at 1.25, as a window always is (JUCE's
    // peer fits the editor to it).
    for (auto [id, value] : { std::pair { "ui.theme", 1.0f }, std::pair { "ui.size", 120.0f }, std::pair { "ui.theme", 0.0f } })
    {
        Parameters::setParameterPlainValue (processor.apvts, id, value);
        Access::tick (editor);
        EXPECT_TRUE (matchesDirectDrawing (editor, renderAtScale (editor, scale), scale)) << id << " " << value;
        renderAtScale (editor, scale);
    }
}

// What a window shows must not depend on what its image held before: every pixel the editor's
// paint leaves out for a child has to be covered opaquely by that child.
TEST (EditorPaintCaches, EveryPixelIsPaintedOpaquelyWithAndWithoutKeptPictures)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);
    Access::tick (editor);

    for (auto kept : { true, false })
    {
        Access::setPaintCachesEnabled (editor, kept);

        for (auto scale : { 1.0f, 1.25f })
        {
            const auto overMagenta = renderAtScale (editor, scale, juce::Colours::magenta);
            const auto overGreen = renderAtScale (editor, scale, juce::Colours::lime);
            EXPECT_EQ (compare (overMagenta, overGreen, 0).pixels, 0) << (kept ? "kept" : "direct") << " at " << scale;
        }
    }
}

//==============================================================================
// The tick repaints what changed and nothing else: each part of the window says when it changed,
// and a full repaint at 8 Hz would cost the host's message thread a whole frame eight times a second.
TEST (EditorPaintTick, RepaintsOnlyWhatChanged)
{
    QuietProcessor processor;
    MoraventAudioProcessorEditor editor (processor);
    RepaintRecorder window (editor);
    const auto set = [&processor] (const char* id, float value) { Parameters::setParameterPlainValue (processor.apvts, id, value); };
    auto& browser = Access::presetBrowser (editor);

    Access::tick (editor);
    window.clear();

    // Nothing changed: nothing is repainted.
    Access::tick (editor);
    EXPECT_TRUE (window.dirtyArea().isEmpty()) << window.dirtyArea().getBounds().toString();

    // The preset browser shows preset state that tells no one when it changes: the tick repaints
    // it when it differs from what it showed, and only then.
    auto current = processor.presetManager.getCurrentPreset();
    current.currentPresetName = "Renamed Elsewhere";
    processor.presetManager.setCurrentPreset (current);
    Access::tick (editor);
    EXPECT_EQ (window.dirtyArea().getBounds(), browser.getBounds());
    window.clear();
    Access::tick (editor);
    EXPECT_TRUE (window.dirtyArea().isEmpty());

    // A control repaints itself when the host moves its value (and the hint panel shows its hint);
    // the tick adds nothing.
    set ("filter.cutoff", 2500.0f);
    const auto afterMove = window.dirtyArea();
    EXPECT_FALSE (afterMove.isEmpty());
    for (const auto& area : afterMove)
        EXPECT_TRUE (Access::section (editor, 3).getBounds().contains (area)
                     || Access::hintPanel (editor).getBounds().contains (area)) << area.toString();
    Access::tick (editor);
    EXPECT_EQ (window.dirtyArea().getBounds(), afterMove.getBounds());
    window.clear();

    // A new theme, a new hint state and a new size each repaint the whole window.
    for (auto [id, value] : { std::pair { "ui.theme", 1.0f }, std::pair { "ui.hints", 0.0f }, std::pair { "ui.size", 110.0f } })
    {
        set (id, value);
        window.clear();
        Access::tick (editor);
        EXPECT_TRUE (window.dirtyArea().containsRectangle (editor.getLocalBounds())) << id;
        window.clear();
    }
}
