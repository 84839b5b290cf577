#include "DebugLog.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <iterator>
#include <memory>

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{
constexpr juce::int64 maxInitialLogSize = 1048576;
constexpr int maxCrashFrames = 128;
constexpr size_t timestampLength = 23; // "YYYY-MM-DD HH:MM:SS.mmm"

// JUCE keeps a plain pointer to its current logger; when the module unloads, the log must stop
// being that logger before it is destroyed, or a late line would write through a dangling pointer.
struct LoggerHolder
{
    ~LoggerHolder()
    {
        if (juce::Logger::getCurrentLogger() == fileLogger.get())
            juce::Logger::setCurrentLogger (nullptr);
    }

    std::unique_ptr<juce::FileLogger> fileLogger;
};

LoggerHolder logger;
juce::CriticalSection loggerLock;

// Lets DebugLog::write skip the lock once the log is open; set only after the header lines, so a
// racing first caller waits on the lock and its line follows them.
std::atomic<bool> logOpen { false };

// The crash report runs inside a signal handler, where allocating or locking can deadlock a
// crashed host instead of ending it, so what it needs is prepared when the log opens.
char crashLogPath[4096] = {};

// localtime_r may take a lock and read time-zone files, so the handler cannot call it. Each
// ordinary log line (the header lines first) refreshes this offset, which keeps the crash time
// right across a daylight saving change as long as something was logged after it.
std::atomic<long> utcOffsetSeconds { 0 };
static_assert (std::atomic<long>::is_always_lock_free, "read inside a signal handler");

struct DateTimeFields
{
    long long year;
    int month, day, hour, minute, second, millisecond;
};

void putDigits (char* out, long long value, int numDigits) noexcept
{
    for (int i = numDigits; --i >= 0;)
    {
        out[i] = (char) ('0' + value % 10);
        value /= 10;
    }
}

// No locale, no allocation, no stdio: shared by ordinary lines and the crash report.
void formatTimestamp (const DateTimeFields& t, char* out) noexcept
{
    putDigits (out, t.year, 4);
    out[4] = '-';
    putDigits (out + 5, t.month, 2);
    out[7] = '-';
    putDigits (out + 8, t.day, 2);
    out[10] = ' ';
    putDigits (out + 11, t.hour, 2);
    out[13] = ':';
    putDigits (out + 14, t.minute, 2);
    out[16] = ':';
    putDigits (out + 17, t.second, 2);
    out[19] = '.';
    putDigits (out + 20, t.millisecond, 3);
}

// Civil date from a count of seconds since 1970-01-01 (proleptic Gregorian calendar, days
// counted from 0000-03-01 so the leap day ends each 400/100/4-year cycle).
DateTimeFields fieldsFromSeconds (long long seconds, int millisecond) noexcept
{
    auto days = seconds / 86400;
    auto secondOfDay = seconds % 86400;

    if (secondOfDay < 0)
    {
        secondOfDay += 86400;
        --days;
    }

    days += 719468;
    const auto era = (days >= 0 ? days : days - 146096) / 146097;
    const auto dayOfEra = days - era * 146097;
    const auto yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const auto dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const auto shiftedMonth = (5 * dayOfYear + 2) / 153;
    const auto month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;

    DateTimeFields t;
    t.year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    t.month = (int) month;
    t.day = (int) (dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
    t.hour = (int) (secondOfDay / 3600);
    t.minute = (int) (secondOfDay / 60 % 60);
    t.second = (int) (secondOfDay % 60);
    t.millisecond = millisecond;
    return t;
}

int millisecondOf (const timespec& now) noexcept
{
    return (int) (now.tv_nsec / 1000000);
}

void formatCurrentLocalTime (char* out)
{
    timespec now {};
    ::clock_gettime (CLOCK_REALTIME, &now);

    std::tm local {};
    ::localtime_r (&now.tv_sec, &local);
    utcOffsetSeconds.store ((long) local.tm_gmtoff, std::memory_order_relaxed);

    formatTimestamp ({ local.tm_year + 1900LL, local.tm_mon + 1, local.tm_mday,
                       local.tm_hour, local.tm_min, local.tm_sec, millisecondOf (now) },
                     out);
}

void prepareCrashReport (const juce::File& logFile)
{
    const auto path = logFile.getFullPathName();

    // A path that does not fit stays empty rather than truncated, so the report is skipped
    // instead of landing in some other file.
    if (path.getNumBytesAsUTF8() < sizeof (crashLogPath))
        path.copyToUTF8 (crashLogPath, sizeof (crashLogPath));

    // The first backtrace loads the unwinder library, which allocates; do it now, not mid-crash.
    void* frame[1];
    ::backtrace (frame, 1);
}

void writeAll (int fd, const char* data, size_t numBytes) noexcept
{
    while (numBytes > 0)
    {
        const auto written = ::write (fd, data, numBytes);

        if (written < 0)
        {
            if (errno == EINTR)
                continue;

            return;
        }

        data += written;
        numBytes -= (size_t) written;
    }
}
} // namespace

juce::File DebugLog::getLogFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Velko Labs")
        .getChildFile ("Velko Orbelune")
        .getChildFile ("Logs")
        .getChildFile ("VelkoSynth.log");
}

void DebugLog::initialise()
{
    const juce::ScopedLock sl (loggerLock);

    if (logger.fileLogger != nullptr)
        return;

    const auto file = getLogFile();
    file.getParentDirectory().createDirectory();

    logger.fileLogger = std::make_unique<juce::FileLogger> (file, "Velko Orbelune debug log", maxInitialLogSize);
    juce::Logger::setCurrentLogger (logger.fileLogger.get());

    prepareCrashReport (file);

    write ("Logger initialised");
    write ("Executable: " + juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName());
    write ("Log file: " + file.getFullPathName());
    write ("JUCE version: " + juce::SystemStats::getJUCEVersion());
    write ("OS: " + juce::SystemStats::getOperatingSystemName());

    logOpen.store (true, std::memory_order_release);
}

void DebugLog::write (const juce::String& message)
{
    if (! logOpen.load (std::memory_order_acquire))
        initialise();

    char timestamp[timestampLength + 1] = {};
    formatCurrentLocalTime (timestamp);
    juce::Logger::writeToLog (juce::String (timestamp) + " | " + message);
}

void DebugLog::writeCrashReport()
{
    // Signal-handler context: system calls and stack buffers only (see crashLogPath).
    timespec now {};
    ::clock_gettime (CLOCK_REALTIME, &now);
    const auto localSeconds = (long long) now.tv_sec + utcOffsetSeconds.load (std::memory_order_relaxed);

    static constexpr char crashText[] = " | CRASH HANDLER INVOKED\n";
    char line[timestampLength + sizeof (crashText)];
    formatTimestamp (fieldsFromSeconds (localSeconds, millisecondOf (now)), line);
    std::copy (std::begin (crashText), std::end (crashText), line + timestampLength);

    const auto fd = ::open (crashLogPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);

    if (fd < 0)
        return;

    // The crash line goes first: the stack walk can fault again (a broken stack pointer), and the
    // process may end inside it.
    writeAll (fd, line, sizeof (line) - 1);

    void* frames[maxCrashFrames];
    const auto numFrames = ::backtrace (frames, maxCrashFrames);
    ::backtrace_symbols_fd (frames, numFrames, fd); // one frame per line, each ending LF
    writeAll (fd, "\n", 1);
    ::close (fd);
}
