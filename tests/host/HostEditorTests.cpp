#include "HostedPlugin.h"
#include "WindowSystem.h"

#include <atomic>
#include <thread>

#include <dlfcn.h>

namespace
{
using WindowSystem::pumpFor;
using WindowSystem::pumpUntil;

/** The host's window around the plug-in's view. */
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor& editorToShow) : editor (editorToShow)
    {
        editor.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        editor.setVisible (true);
    }

    ~HostWindow()
    {
        editor.removeFromDesktop();
        WindowSystem::drainMessages();
    }

    juce::AudioProcessorEditor& editor;
};

/** The hosted plug-in, with the X error handler in place before any window opens. */
class HostEditorTest : public HostedPluginTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (WindowSystem::installXErrorHandler());
        HostedPluginTest::SetUp();
    }
};

juce::File pluginLogFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velko Labs/Velko Orbelune/Logs/VelkoSynth.log");
}

int countLogLines (const juce::String& message)
{
    int count = 0;
    for (const auto& line : juce::StringArray::fromLines (pluginLogFile().loadFileAsString()))
        count += line.endsWith (" | " + message) ? 1 : 0;
    return count;
}

/** The plug-in's first-launch record, as the host would save it with its project. */
struct FirstLaunchRecord
{
    int launchCount = -1;
    bool tourSeen = false;
};

FirstLaunchRecord firstLaunchRecord (juce::AudioPluginInstance& instance)
{
    // The host's block wraps the plug-in's own state (our tree in JUCE's binary XML form) in base64.
    juce::MemoryBlock hostBlock;
    instance.getStateInformation (hostBlock);
    const auto hostXml = juce::AudioProcessor::getXmlFromBinary (hostBlock.getData(), (int) hostBlock.getSize());
    const auto* component = hostXml != nullptr ? hostXml->getChildByName ("IComponent") : nullptr;

    juce::MemoryBlock ours;
    if (component == nullptr || ! ours.fromBase64Encoding (component->getAllSubText()))
        return {};

    const auto xml = juce::AudioProcessor::getXmlFromBinary (ours.getData(), (int) ours.getSize());
    const auto* parameters = xml != nullptr ? xml->getChildByName ("MoraventParameters") : nullptr;
    if (parameters == nullptr)
        return {};

    return { parameters->getIntAttribute ("orbeluneLaunchCount"), parameters->getBoolAttribute ("orbeluneTourSeen") };
}

/** Reads back what a window of the host's shows. The plug-in draws with its own copy of JUCE, so the
    host sees its view only as pixels. Under a parallel CTest the one display is shared and another
    test's window may lie over this one, so the window is redirected off screen (X's Composite
    extension, automatic mode) from the moment it opens: the server then keeps all of its contents,
    covered or not, and reads them back whole. Xlib is reached as WindowSystem reaches it. */
class WindowReadBack
{
public:
    explicit WindowReadBack (juce::Component& window)
    {
        auto* peer = window.getPeer();
        xlib = ::dlopen ("libX11.so.6", RTLD_LAZY);
        composite = ::dlopen ("libXcomposite.so.1", RTLD_LAZY);
        if (peer == nullptr || xlib == nullptr || composite == nullptr)
            return;

        openDisplay = symbol<void* (*) (const char*)> (xlib, "XOpenDisplay");
        closeDisplay = symbol<int (*) (void*)> (xlib, "XCloseDisplay");
        sync = symbol<int (*) (void*, int)> (xlib, "XSync");
        getImage = symbol<void* (*) (void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int)> (xlib, "XGetImage");
        getPixel = symbol<unsigned long (*) (void*, int, int)> (xlib, "XGetPixel");
        destroyImage = symbol<int (*) (void*)> (xlib, "XDestroyImage");
        const auto redirect = symbol<void (*) (void*, unsigned long, int)> (composite, "XCompositeRedirectWindow");

        if (openDisplay == nullptr || closeDisplay == nullptr || sync == nullptr || getImage == nullptr
            || getPixel == nullptr || destroyImage == nullptr || redirect == nullptr)
            return;

        display = openDisplay (nullptr);
        if (display == nullptr)
            return;

        constexpr int automaticRedirect = 0;
        windowId = (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle();
        redirect (display, windowId, automaticRedirect);
        sync (display, 0);
    }

    ~WindowReadBack()
    {
        // Closing the connection ends the redirection.
        if (display != nullptr)
            closeDisplay (display);
    }

    juce::Image capture (int width, int height) const
    {
        juce::Image image;
        if (display == nullptr)
            return image;

        constexpr int zPixmap = 2;
        if (auto* ximage = getImage (display, windowId, 0, 0, (unsigned) width, (unsigned) height, ~0ul, zPixmap))
        {
            image = juce::Image (juce::Image::RGB, width, height, false, juce::SoftwareImageType());
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixelAt (x, y, juce::Colour ((juce::uint32) getPixel (ximage, x, y) | 0xff000000u));

            destroyImage (ximage);
        }
        return image;
    }

private:
    template <typename Function>
    static Function symbol (void* library, const char* name)
    {
        return reinterpret_cast<Function> (::dlsym (library, name));
    }

    void* xlib = nullptr;
    void* composite = nullptr;
    void* display = nullptr;
    unsigned long windowId = 0;
    void* (*openDisplay) (const char*) = nullptr;
    int (*closeDisplay) (void*) = nullptr;
    int (*sync) (void*, int) = nullptr;
    void* (*getImage) (void*, unsigned long, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    unsigned long (*getPixel) (void*, int, int) = nullptr;
    int (*destroyImage) (void*) = nullptr;
};

/** The share of pixels in the area within a small distance of a colour. */
float shareOfPixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int near = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            near += juce::jmax (std::abs ((int) p.getRed() - (int) colour.getRed()),
                                std::abs ((int) p.getGreen() - (int) colour.getGreen()),
                                std::abs ((int) p.getBlue() - (int) colour.getBlue())) <= 6 ? 1 : 0;
        }
    }
    return (float) near / (float) juce::jmax (1, area.getWidth() * area.getHeight());
}

/** Editors of ours alive now, from the plug-in's own log. (JUCE's VST3 client may build one editor
    to answer the host's size query and another when the view is attached.) */
int liveEditors()
{
    return countLogLines ("Editor constructor end") - countLogLines ("Editor destructor");
}
} // namespace

TEST_F (HostEditorTest, EditorOpensInARealWindowAndFollowsTheSizeParameter)
{
    ASSERT_TRUE (plugin->hasEditor());
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (dynamic_cast<juce::GenericAudioProcessorEditor*> (editor.get()), nullptr);

    {
        HostWindow window (*editor);
        ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }, 2000));
        pumpFor (300);
        EXPECT_EQ (editor->getWidth(), 1500);
        EXPECT_EQ (editor->getHeight(), 960);
        EXPECT_EQ (liveEditors(), 1);

        setParameter ("ui.size", 1.0f);  // the top of 85..125 %
        EXPECT_TRUE (pumpUntil ([&] { return editor->getWidth() == 1875; }, 2000))
            << "the window is " << editor->getWidth() << " x " << editor->getHeight();
        EXPECT_EQ (editor->getHeight(), 1200);

        setParameter ("ui.size", 0.0f);
        EXPECT_TRUE (pumpUntil ([&] { return editor->getWidth() == 1275; }, 2000));
        EXPECT_EQ (editor->getHeight(), 816);
    }
    WindowSystem::drainMessages();
    editor.reset();
    pumpFor (100);

    EXPECT_EQ (liveEditors(), 0);
    RecordProperty ("xErrors", WindowSystem::xErrorCount().load());
}

TEST_F (HostEditorTest, EditorOpensAndClosesTwentyTimesWhileAudioRenders)
{
    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        const std::vector<hosttest::TimedMidi> notes { hosttest::noteOn (0, 60), hosttest::noteOn (0, 67) };
        while (! stop.load())
        {
            render (*plugin, 4, blocks.load() % 64 == 0 ? notes : std::vector<hosttest::TimedMidi> {});
            blocks += 4;
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        SCOPED_TRACE (i);
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        {
            HostWindow window (*editor);
            ASSERT_TRUE (pumpUntil ([&] { return editor->isShowing(); }, 2000));
            pumpFor (i % 4 == 0 ? 200 : 20);  // some windows live through timer ticks, some close at once
            EXPECT_EQ (liveEditors(), 1);
        }
        WindowSystem::drainMessages();
        editor.reset();
        pumpFor (5);
    }

    stop = true;
    audio.join();
    pumpFor (100);

    EXPECT_GT (blocks.load(), 0);
    // Every window built its editor and took it down again: nothing outlives its window.
    EXPECT_GE (countLogLines ("Editor constructor end"), 20);
    EXPECT_EQ (liveEditors(), 0);
    RecordProperty ("xErrors", WindowSystem::xErrorCount().load());
}

/** Opens the plug-in's editor in a real window and returns a capture of it once the first-launch
    record has reached the count given (so the editor's first tick on screen has run) and the window
    has been drawn. */
juce::Image showEditorUntilLaunchCount (juce::AudioPluginInstance& plugin, int count)
{
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
    {
        ADD_FAILURE() << "no editor";
        return {};
    }

    juce::Image capture;
    {
        HostWindow window (*editor);
        const WindowReadBack readBack (*editor);
        EXPECT_TRUE (pumpUntil ([&] { return editor->isShowing(); }, 2000));
        EXPECT_TRUE (pumpUntil ([&] { return firstLaunchRecord (plugin).launchCount == count; }, 3000))
            << "the launch count is " << firstLaunchRecord (plugin).launchCount;
        pumpFor (400);
        capture = readBack.capture (editor->getWidth(), editor->getHeight());
    }
    WindowSystem::drainMessages();
    editor.reset();
    pumpFor (50);
    return capture;
}

TEST_F (HostEditorTest, ProbeForAnEditorThenARealWindowCountsOneLaunchAndShowsTheTour)
{
    // JUCE's VST3 hosting answers this by building a view (so an editor of ours) and dropping it.
    ASSERT_TRUE (plugin->hasEditor());
    pumpFor (300);
    EXPECT_GE (countLogLines ("Editor constructor end"), 1) << "the probe built no editor";
    EXPECT_EQ (liveEditors(), 0);
    EXPECT_EQ (firstLaunchRecord (*plugin).launchCount, 0);
    EXPECT_FALSE (firstLaunchRecord (*plugin).tourSeen);

    const auto withTour = showEditorUntilLaunchCount (*plugin, 1);
    EXPECT_TRUE (firstLaunchRecord (*plugin).tourSeen);

    // The dialog's card (the dark theme's) covers the middle of the window; the second opening
    // shows no prompt.
    const auto withoutTour = showEditorUntilLaunchCount (*plugin, 2);
    ASSERT_TRUE (withTour.isValid() && withoutTour.isValid());
    const auto middle = withTour.getBounds().withSizeKeepingCentre (400, 240);
    const juce::Colour card (0xff0e1629);
    // (The editor's own dark panels come near that colour too: about 0.4 of the middle, against 0.8
    // with the card over it.)
    EXPECT_GT (shareOfPixelsNear (withTour, middle, card), 0.7f) << "no dialog over the middle of the window";
    EXPECT_LT (shareOfPixelsNear (withoutTour, middle, card), 0.5f);

    RecordProperty ("xErrors", WindowSystem::xErrorCount().load());
}

TEST_F (HostEditorTest, EditorsBuiltAndDroppedUnshownLeaveTheLaunchToTheOneShown)
{
    // Probes, and editors built for a window and dropped before it shows, some living through ticks.
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE (plugin->hasEditor());
        pumpFor (i * 100);
    }

    for (int i = 0; i < 2; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        pumpFor (300);
        WindowSystem::drainMessages();
        editor.reset();
    }

    pumpFor (100);
    EXPECT_GE (countLogLines ("Editor constructor end"), 5) << "fewer editors built than the host asked for";
    EXPECT_EQ (liveEditors(), 0);
    EXPECT_EQ (firstLaunchRecord (*plugin).launchCount, 0);
    EXPECT_FALSE (firstLaunchRecord (*plugin).tourSeen);

    showEditorUntilLaunchCount (*plugin, 1);
    EXPECT_TRUE (firstLaunchRecord (*plugin).tourSeen);
    pumpFor (300);
    EXPECT_EQ (firstLaunchRecord (*plugin).launchCount, 1);

    RecordProperty ("xErrors", WindowSystem::xErrorCount().load());
}
