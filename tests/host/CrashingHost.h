#pragma once

// What the crash tests share: a host in a child process of its own, with crash handling of its own,
// that notes what its handlers see in a file its parent reads, and the faults it commits.

#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

namespace CrashingHost
{
inline constexpr int crashSignals[] = { SIGFPE, SIGILL, SIGSEGV, SIGBUS, SIGABRT, SIGSYS };

using SignalHandler = void (*) (int);

inline SignalHandler installedHandler (int signal)
{
    struct sigaction action {};
    ::sigaction (signal, nullptr, &action);
    return action.sa_handler;
}

inline void installForEveryCrashSignal (const struct sigaction& action)
{
    for (auto signal : crashSignals)
        ::sigaction (signal, &action, nullptr);
}

//------------------------------------------------------------------------------
// What the host's own handlers note, in a file its parent reads.
inline constexpr const char* noteFileName = "host-handler-ran";
inline int noteFile = -1;

inline void writeNote (const char* text) noexcept
{
    [[maybe_unused]] const auto written = ::write (noteFile, text, std::strlen (text));
}

/** Opens the note file in the child's HOME; false when it cannot. */
inline bool openNoteFile()
{
    const auto path = std::string (std::getenv ("HOME")) + "/" + noteFileName;
    noteFile = ::open (path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return noteFile >= 0;
}

/** What a host's crash handler typically does: note the crash, then put back the default action and
    raise the signal again, which ends the process as the handler returns. */
inline void noteAndRestoreTheDefault (int signal) noexcept
{
    writeNote (signal == SIGSEGV ? "SIGSEGV" : signal == SIGABRT ? "SIGABRT" : "other signal");

    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    ::sigaction (signal, &defaultAction, nullptr);
    ::raise (signal);
}

inline void hostPlainHandler (int signal)
{
    noteAndRestoreTheDefault (signal);
}

inline void installPlainHandler()
{
    struct sigaction action {};
    action.sa_handler = hostPlainHandler;
    installForEveryCrashSignal (action);
}

/** Another plug-in's crash reporter, written as many are: installed over whatever it finds, it
    notes the crash and calls what it found; removed, it puts back what it found, whatever is
    installed by then. */
namespace OtherReporter
{
    inline struct sigaction found[std::size (crashSignals)] {};

    inline size_t indexOf (int signal)
    {
        size_t i = 0;
        while (i + 1 < std::size (crashSignals) && crashSignals[i] != signal)
            ++i;
        return i;
    }

    inline void handle (int signal, siginfo_t* info, void* context)
    {
        writeNote ("other, ");
        const auto& before = found[indexOf (signal)];

        if (before.sa_handler == SIG_IGN)
            return;

        if (before.sa_handler == SIG_DFL)
        {
            ::sigaction (signal, &before, nullptr);
            ::raise (signal);
        }
        else if ((before.sa_flags & SA_SIGINFO) != 0)
        {
            before.sa_sigaction (signal, info, context);
        }
        else
        {
            before.sa_handler (signal);
        }
    }

    inline void install()
    {
        struct sigaction action {};
        action.sa_sigaction = handle;
        action.sa_flags = SA_SIGINFO;

        for (size_t i = 0; i < std::size (crashSignals); ++i)
            ::sigaction (crashSignals[i], &action, &found[i]);
    }

    inline void remove()
    {
        for (size_t i = 0; i < std::size (crashSignals); ++i)
            ::sigaction (crashSignals[i], &found[i], nullptr);
    }
}

//------------------------------------------------------------------------------
// Out of the compiler's sight, so the write below stays a real memory fault.
inline int* volatile unmappedAddress = reinterpret_cast<int*> (16);

inline void writeToAnUnmappedAddress()
{
    *unmappedAddress = 1;
}

//------------------------------------------------------------------------------
inline std::string readWholeFile (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

/** How many times `part` stands in `text`. */
inline size_t countOf (const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (auto at = text.find (part); at != std::string::npos; at = text.find (part, at + 1))
        ++count;

    return count;
}

inline size_t countCrashLines (const std::string& log)
{
    return countOf (log, " | CRASH HANDLER INVOKED\n");
}

/** A child host's HOME, its notes and its log. */
class Test : public ::testing::Test
{
protected:
    /** A fresh folder inside this process's temporary HOME, so it goes when the HOME goes. */
    static std::filesystem::path makeChildHome()
    {
        static int numChildren = 0;
        const auto* parentHome = std::getenv ("HOME");
        const auto home = std::filesystem::path (parentHome != nullptr ? parentHome : "/tmp")
                        / ("crash-child-" + std::to_string (++numChildren));
        std::filesystem::create_directories (home);
        return home;
    }

    static int runHost (const std::filesystem::path& home, const std::function<int()>& host)
    {
        return ChildProcess::run ([&]
        {
            ::setenv ("HOME", home.c_str(), 1);
            return host();
        });
    }

    static std::string notesIn (const std::filesystem::path& home)
    {
        return readWholeFile (home / noteFileName);
    }

    static std::string logIn (const std::filesystem::path& home)
    {
        return readWholeFile (home / ".config" / "Velko Labs" / "Velko Orbelune" / "Logs" / "VelkoSynth.log");
    }
};
} // namespace CrashingHost
