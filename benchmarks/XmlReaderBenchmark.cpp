/*
 * Times XmlReader::parse on a state text built from one of two name sets, ordinary names or names
 * crafted to collide. The text is built once, outside the timed loop, and each benchmark runs ten
 * iterations. The parse gets the same 1 MiB bound that is passed when the text is built.
 */
#include "XmlTestInputs.h"

#include "processor/XmlReader.h"

#include <benchmark/benchmark.h>

namespace
{
// Passed both to build the text and as the parse bound.
constexpr size_t stateTextBytes = 1024 * 1024;

/** Reading a 1 MiB state text through the reader, with the bound the processor gives it. */
void readState (benchmark::State& state, const std::vector<std::string>& names)
{
    const auto text = XmlTestInputs::textOfNames (names, stateTextBytes);

    for (auto _ : state)
    {
        auto xml = XmlReader::parse (text.data(), text.size(), stateTextBytes);

        // A refused text marks the run with an error instead of reporting the time of a failed
        // parse.
        if (xml == nullptr)
            state.SkipWithError ("the state was refused");

        benchmark::DoNotOptimize (xml.get());
    }
}

void readStateOfOrdinaryNames (benchmark::State& state)
{
    readState (state, XmlTestInputs::ordinaryNames());
}

void readStateOfNamesCraftedToCollide (benchmark::State& state)
{
    readState (state, XmlTestInputs::namesCraftedToCollide());
}

BENCHMARK (readStateOfOrdinaryNames)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (readStateOfNamesCraftedToCollide)->Unit (benchmark::kMillisecond)->Iterations (10);
} // namespace
