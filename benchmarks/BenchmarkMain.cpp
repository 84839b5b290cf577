/*
 * Runs the benchmarks chosen on the command line with the home from useTemporaryHome, then deletes
 * it; returns 1 on any unrecognised argument.
 */
#include "TestHome.h"

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include <filesystem>

int main (int argc, char** argv)
{
    const auto home = useTemporaryHome();
    int result = 0;

    {
        // Scoped so JUCE shuts down before the home is deleted.
        const juce::ScopedJuceInitialiser_GUI juce;
        benchmark::Initialize (&argc, argv);

        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();

        benchmark::Shutdown();
    }

    // Deletion errors are ignored, so cleanup never changes the exit code.
    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return result;
}
