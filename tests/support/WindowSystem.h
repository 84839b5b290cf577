#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <cstdlib>

#include <dlfcn.h>

namespace juce::detail
{
    // JUCE's own step of its message loop. Modal loops are off in this build, so
    // runDispatchLoopUntil is not there; tests run posted messages and timers through this.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

/** What tests that open real windows, menus and dialogs need: a non-fatal X error handler and a way
    to run the message loop for a while. */
namespace WindowSystem
{
    /** X errors seen since the handler was installed. They are counted, not judged: a bare X server
        with no window manager answers JUCE's window code with harmless errors (BadAtom, and
        BadWindow while a window closes). */
    inline std::atomic<int>& xErrorCount()
    {
        static std::atomic<int> count { 0 };
        return count;
    }

    /** Installs, once per process, an X error handler that counts instead of ending the process:
        JUCE installs its own only in stand-alone applications, and Xlib's default handler exits on
        the first error. Xlib is reached through dlopen, as JUCE reaches it (the same library is
        shared), so the tests link no X library. False when there is no display to talk to. */
    inline bool installXErrorHandler()
    {
        static const bool installed = []
        {
            if (std::getenv ("DISPLAY") == nullptr)
                return false;

            using Handler = int (*) (void*, void*);
            auto* xlib = ::dlopen ("libX11.so.6", RTLD_LAZY);
            auto* setHandler = xlib != nullptr ? reinterpret_cast<Handler (*) (Handler)> (::dlsym (xlib, "XSetErrorHandler"))
                                               : nullptr;
            if (setHandler == nullptr)
                return false;

            setHandler ([] (void*, void*) { ++xErrorCount(); return 0; });
            return true;
        }();
        return installed;
    }

    /** Runs the message loop until done() holds or the time runs out; returns done(). */
    template <typename Predicate>
    bool pumpUntil (Predicate done, int timeoutMs = 3000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (! done() && juce::Time::getMillisecondCounterHiRes() < end)
            if (! juce::detail::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
        return done();
    }

    inline void pumpFor (int milliseconds)
    {
        pumpUntil ([] { return false; }, milliseconds);
    }

    /** Runs the message loop until nothing is pending (bounded in time). A host deletes a window's
        view only after this: JUCE's hosting side posts calls that point at its embedding component
        (on an X configure event, for one), and a call still queued when the view goes would run on
        freed memory. */
    inline void drainMessages (int timeoutMs = 1000)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
        while (juce::detail::dispatchNextMessageOnSystemQueue (true)
               && juce::Time::getMillisecondCounterHiRes() < end)
        {
        }
    }
}
