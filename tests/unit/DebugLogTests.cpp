/*
 * Tests the debug log by running each scenario in a forked child with its own HOME and a +05:30
 * clock, then reading the resulting file from the parent. A scenario can cover the first write, a
 * race of first callers, trimming an oversized file, an unusable folder, or a crash report. The
 * parent notes the time just before and just after the child runs. Each timestamp read back is
 * converted from the child's local time to UTC and must fall inside that window. The banner and
 * five header lines are checked in order, and only the lines after them go back to each test.
 */
#include "ChildProcess.h"

#include "processor/DebugLog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// The log is opened once per process, so every test does its logging in a forked child whose HOME
// is a fresh folder. The child runs in a fixed +05:30 time zone, so a timestamp written in UTC, or
// with its offset wrongly applied, falls outside the window the parent measured around it.
namespace
{
// In POSIX TZ syntax the sign is inverted, so "-05:30" means five and a half hours east of UTC;
// the bracketed part is only the zone's label.
constexpr const char* childTimeZone = "<+0530>-05:30";
// 5 h 30 min is 19,800 s, or 19,800,000 ms. This must match the offset in childTimeZone, or every
// parsed time is shifted.
constexpr juce::int64 childUtcOffsetMs = (5 * 3600 + 30 * 60) * 1000;
// One second either side absorbs clock granularity but is far smaller than the 5.5-hour error a
// UTC or mis-offset timestamp would show.
constexpr juce::int64 clockSlackMs = 1000;

// The file opens with this exact sequence, so counting its occurrences counts how many times the
// log was opened.
const std::string banner = "\r\n" + std::string (58, '*') + "\r\n";

struct LogLine
{
    juce::int64 utcMs;
    std::string message;
};

// Parses "YYYY-MM-DD HH:MM:SS.mmm | message", read as local time in childTimeZone.
std::optional<LogLine> parseLogLine (const std::string& line)
{
    static const std::regex pattern (R"(^(\d{4})-(\d{2})-(\d{2}) (\d{2}):(\d{2}):(\d{2})\.(\d{3}) \| (.*)$)");
    std::smatch m;

    if (! std::regex_match (line, m, pattern))
        return std::nullopt;

    std::tm fields {};
    fields.tm_year = std::stoi (m[1]) - 1900;
    fields.tm_mon = std::stoi (m[2]) - 1;
    fields.tm_mday = std::stoi (m[3]);
    fields.tm_hour = std::stoi (m[4]);
    fields.tm_min = std::stoi (m[5]);
    fields.tm_sec = std::stoi (m[6]);

    // timegm reads the fields as UTC regardless of the parent's own zone, giving the child's wall
    // time as if it were UTC. Subtracting the offset yields the true UTC time: "2000-01-01
    // 05:30:00.000" gives 946,704,600 s, minus 19,800 s, which is midnight UTC.
    const auto localMs = (juce::int64) ::timegm (&fields) * 1000 + std::stoi (m[7]);
    return LogLine { localMs - childUtcOffsetMs, m[8] };
}

std::vector<std::string> split (const std::string& text, const std::string& separator)
{
    std::vector<std::string> parts;
    size_t start = 0;

    // For n separators this returns n + 1 parts, so text ending in a separator ends with an empty
    // part: "a\r\nb\r\n" gives "a", "b", "".
    for (auto end = text.find (separator); end != std::string::npos; end = text.find (separator, start))
    {
        parts.push_back (text.substr (start, end - start));
        start = end + separator.size();
    }

    parts.push_back (text.substr (start));
    return parts;
}

size_t countOf (const std::string& text, const std::string& part)
{
    // The count is of non-overlapping occurrences, one fewer than the number of parts.
    return split (text, part).size() - 1;
}

class DebugLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A child forked from a process that already opened the log would inherit it open.
        if (juce::Logger::getCurrentLogger() != nullptr)
            GTEST_SKIP() << "the log is already open in this process; run this test on its own (as CTest does)";

        char pattern[] = "/tmp/orbelune-log-test-XXXXXX";
        ASSERT_NE (::mkdtemp (pattern), nullptr);
        home = pattern;
    }

    void TearDown() override
    {
        std::error_code ignored;

        if (! home.empty())
            std::filesystem::remove_all (home, ignored);
    }

    std::filesystem::path logFolder() const
    {
        return std::filesystem::path (home) / ".config" / "Velko Labs" / "Velko Orbelune" / "Logs";
    }

    std::filesystem::path logPath() const { return logFolder() / "VelkoSynth.log"; }

    std::string readFile (const std::filesystem::path& path) const
    {
        std::ifstream in (path, std::ios::binary);
        // A file that cannot be opened reads as an empty string, so a missing log fails the
        // content checks rather than throwing.
        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }

    void writeFile (const std::filesystem::path& path, const std::string& content) const
    {
        // Parent folders are created first. This also lets a test plant a file where the log
        // folder should be.
        std::filesystem::create_directories (path.parent_path());
        std::ofstream (path, std::ios::binary | std::ios::trunc) << content;
    }

    /** Runs work in a child whose HOME is the test's folder and whose clock reads +05:30; returns
        its wait status. */
    int runInChild (const std::function<void()>& work)
    {
        // Taken before the fork and again after the child's status comes back, so the window
        // brackets every timestamp the child writes.
        startMs = juce::Time::currentTimeMillis();

        const auto status = ChildProcess::run ([this, &work]
        {
            ::setenv ("HOME", home.c_str(), 1);
            ::setenv ("TZ", childTimeZone, 1);
            ::tzset();
            // Normal return yields 0, which exitedCleanly tests. A crash or abort inside work
            // shows up as a different wait status.
            work();
            return 0;
        });

        endMs = juce::Time::currentTimeMillis();
        return status;
    }

    void expectTimeInChildWindow (juce::int64 utcMs) const
    {
        EXPECT_GE (utcMs, startMs - clockSlackMs);
        EXPECT_LE (utcMs, endMs + clockSlackMs);
    }

    /** Checks the banner and header lines that open the file; returns the lines after them. */
    std::vector<LogLine> expectBannerAndHeader (const std::string& content) const
    {
        std::vector<LogLine> rest;
        EXPECT_GE (content.size(), 2u);
        // The content must end in CR LF, so the last part from split is empty. This is why the
        // loop below stops one part short.
        EXPECT_EQ (content.substr (content.size() - 2), "\r\n");

        const auto lines = split (content, "\r\n");

        // The minimum of 11 is five banner parts, five header lines and the trailing empty part.
        if (lines.size() < 11)
        {
            ADD_FAILURE() << "too few lines:\n" << content;
            return rest;
        }

        // Any lone CR or LF left inside a part means a line was not ended with CR LF.
        for (auto& line : lines)
            EXPECT_EQ (line.find_first_of ("\r\n"), std::string::npos) << line;

        EXPECT_EQ (lines[0], "");
        EXPECT_EQ (lines[1], std::string (58, '*'));
        EXPECT_EQ (lines[2], "Velko Orbelune debug log");
        EXPECT_EQ (lines[3].rfind ("Log started: ", 0), 0u) << lines[3];
        EXPECT_EQ (lines[4], "");

        const std::vector<std::string> header {
            "Logger initialised",
            "Executable: " + juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName().toStdString(),
            "Log file: " + logPath().string(),
            "JUCE version: " + juce::SystemStats::getJUCEVersion().toStdString(),
            "OS: " + juce::SystemStats::getOperatingSystemName().toStdString(),
        };

        for (size_t i = 5; i + 1 < lines.size(); ++i)
        {
            const auto parsed = parseLogLine (lines[i]);

            if (! parsed)
            {
                ADD_FAILURE() << "not a log line: " << lines[i];
                continue;
            }

            expectTimeInChildWindow (parsed->utcMs);

            // The first five log lines must be the header in this order; every later line is
            // handed back to the test.
            if (i - 5 < header.size())
                EXPECT_EQ (parsed->message, header[i - 5]);
            else
                rest.push_back (*parsed);
        }

        return rest;
    }

    std::string home;
    juce::int64 startMs = 0, endMs = 0;
};

bool exitedCleanly (int status)
{
    return ChildProcess::exitedWith (status, 0);
}

TEST_F (DebugLogTest, FirstWriteOpensTheLogWithBannerAndHeaderLines)
{
    // No initialise call is made here, so the first write alone has to open the log.
    ASSERT_TRUE (exitedCleanly (runInChild ([] { DebugLog::write ("first message"); })));

    const auto content = readFile (logPath());
    const auto rest = expectBannerAndHeader (content);
    ASSERT_EQ (rest.size(), 1u) << content;
    EXPECT_EQ (rest[0].message, "first message");
}

TEST_F (DebugLogTest, LinesCarryLocalTimeToTheMillisecond)
{
    ASSERT_TRUE (exitedCleanly (runInChild ([]
    {
        DebugLog::initialise();
        DebugLog::write ("one");
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
        DebugLog::write ("two");
    })));

    const auto rest = expectBannerAndHeader (readFile (logPath()));
    ASSERT_EQ (rest.size(), 2u);
    const auto gap = rest[1].utcMs - rest[0].utcMs;
    // The 5 ms sleep sets the lower bound. The upper bound catches a millisecond field that is
    // misread or padded wrongly.
    EXPECT_GE (gap, 5);
    EXPECT_LT (gap, 1000);
}

TEST_F (DebugLogTest, OpensOncePerProcessEvenWhenFirstCallersRace)
{
    constexpr int numThreads = 8;

    ASSERT_TRUE (exitedCleanly (runInChild ([]
    {
        std::atomic<bool> go { false };
        std::vector<std::thread> threads;

        for (int i = 0; i < numThreads; ++i)
            threads.emplace_back ([&go, i]
            {
                // Each thread spins until all of them exist, so their first writes race as closely
                // as the scheduler allows.
                while (! go.load())
                    std::this_thread::yield();

                DebugLog::write ("thread " + juce::String (i));
            });

        go = true;

        for (auto& t : threads)
            t.join();

        // As a second processor in the same process does.
        DebugLog::initialise();
        DebugLog::write ("second instance");
    })));

    const auto content = readFile (logPath());
    // However many callers raced, one banner and one header must appear.
    EXPECT_EQ (countOf (content, banner), 1u);
    EXPECT_EQ (countOf (content, "Logger initialised"), 1u);

    const auto rest = expectBannerAndHeader (content);
    ASSERT_EQ (rest.size(), (size_t) numThreads + 1) << content;

    for (int i = 0; i < numThreads; ++i)
        EXPECT_EQ (countOf (content, " | thread " + std::to_string (i) + "\r\n"), 1u) << i;

    EXPECT_EQ (rest.back().message, "second instance");
}

TEST_F (DebugLogTest, OpeningTrimsAFileLargerThanOneMebibyteFromALineBreak)
{
    constexpr size_t limit = 1048576;

    struct Case
    {
        size_t size;
        size_t keptFrom; // lines of 98 'x' then CR LF: CR at 98, LF at 99 (mod 100)
    };

    // Lines are 100 bytes. The test expects the kept text to start at the first CR or LF at or
    // after the excess size: one byte over keeps from the CR at 98, and 99 over keeps from the LF
    // at 99. Exactly 1 MiB is kept whole.
    for (const auto c : { Case { limit, 0 }, Case { limit + 1, 98 }, Case { limit + 99, 99 } })
    {
        SCOPED_TRACE (c.size);

        std::string original;

        while (original.size() < c.size)
            original += std::string (98, 'x') + "\r\n";

        // The loop overshoots to a whole line; cutting to the exact size may leave the last line
        // partial.
        original.resize (c.size);
        writeFile (logPath(), original);

        ASSERT_TRUE (exitedCleanly (runInChild ([] { DebugLog::initialise(); })));

        const auto content = readFile (logPath());
        const auto kept = original.substr (c.keptFrom);
        ASSERT_GE (content.size(), kept.size());
        EXPECT_TRUE (content.compare (0, kept.size(), kept) == 0);
        // The new banner must follow the kept text directly.
        EXPECT_EQ (content.compare (kept.size(), banner.size(), banner), 0);
    }
}

TEST_F (DebugLogTest, UnwritableLogFolderLosesTheLogAndNothingElse)
{
    // Running as root, permissions would not stop us: a file where the folder belongs does.
    const std::string blocker = "not a folder";
    // A regular file at the folder's path stops the folder from being created, even for root.
    // Every call below must still return without ending the child.
    writeFile (logFolder(), blocker);

    EXPECT_TRUE (exitedCleanly (runInChild ([]
    {
        DebugLog::write ("lost");
        DebugLog::initialise();
        DebugLog::write ("lost too");
        DebugLog::writeCrashReport();
    })));

    EXPECT_TRUE (std::filesystem::is_regular_file (logFolder()));
    // The blocking file must come through unchanged, showing that no call wrote through it.
    EXPECT_EQ (readFile (logFolder()), blocker);
}

TEST_F (DebugLogTest, CrashReportIsATimestampedLineBacktraceAndEmptyLineAfterTheLastLogLine)
{
    ASSERT_TRUE (exitedCleanly (runInChild ([]
    {
        DebugLog::write ("before crash");
        DebugLog::writeCrashReport();
    })));

    const auto content = readFile (logPath());
    // Everything up to the last CR LF is ordinary log lines; what follows is the crash report,
    // which uses LF only.
    const auto endOfLines = content.rfind ("\r\n");
    ASSERT_NE (endOfLines, std::string::npos) << content;

    const auto rest = expectBannerAndHeader (content.substr (0, endOfLines + 2));
    ASSERT_EQ (rest.size(), 1u);
    EXPECT_EQ (rest[0].message, "before crash");

    const auto report = content.substr (endOfLines + 2);
    EXPECT_EQ (report.find ('\r'), std::string::npos);
    ASSERT_GE (report.size(), 2u) << report;
    // The report ends with an empty line, so its last two bytes are LF LF.
    EXPECT_EQ (report.substr (report.size() - 2), "\n\n");

    // Without the final empty line, every line ends with LF: the crash line, then the frames.
    const auto lines = split (report.substr (0, report.size() - 2), "\n");
    ASSERT_GE (lines.size(), 2u) << report;

    const auto crashLine = parseLogLine (lines[0]);
    ASSERT_TRUE (crashLine.has_value()) << lines[0];
    EXPECT_EQ (crashLine->message, "CRASH HANDLER INVOKED");
    expectTimeInChildWindow (crashLine->utcMs);

    // Every line after the timestamped crash line is a frame and must have text.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_FALSE (lines[i].empty()) << "frame " << i;
}

TEST_F (DebugLogTest, CrashReportBeforeTheLogIsOpenWritesNothing)
{
    ASSERT_TRUE (exitedCleanly (runInChild ([] { DebugLog::writeCrashReport(); })));
    // The folder is created only when the log opens, so its absence shows the crash report did not
    // open the log.
    EXPECT_FALSE (std::filesystem::exists (logFolder()));
}
} // namespace
