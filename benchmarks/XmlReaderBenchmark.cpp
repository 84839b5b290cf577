#include "processor/XmlReader.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

namespace
{
constexpr size_t stateTextBytes = 1024 * 1024;
constexpr int numNames = 1000;

/** A 1 MiB state text: one element for each of the names, then the names again in turn until the
    text is full, so most of the reading is looking up names already seen. */
std::string stateOfNames (const std::vector<std::string>& names)
{
    const std::string head = "<MoraventParameters>", tail = "</MoraventParameters>";
    std::string text = head;

    for (size_t i = 0;; ++i)
    {
        const auto element = "<" + names[i % names.size()] + "/>";

        if (text.size() + element.size() + tail.size() > stateTextBytes)
            break;

        text += element;
    }

    return text + tail;
}

std::vector<std::string> ordinaryNames()
{
    std::vector<std::string> names;

    for (int i = 0; i < numNames; ++i)
        names.push_back ("p" + std::to_string (i));

    return names;
}

/** Names that the standard library's unseeded string hash puts in one bucket of a set holding them
    all, as a document made to slow a reader down would choose them. */
std::vector<std::string> namesCraftedToCollide()
{
    std::unordered_set<std::string> sized;

    for (const auto& name : ordinaryNames())
        sized.insert (name);

    const auto numBuckets = sized.bucket_count();
    const std::hash<std::string> hash;
    std::vector<std::string> names;

    for (long i = 0; (int) names.size() < numNames; ++i)
        if (auto name = "p" + std::to_string (i); hash (name) % numBuckets == 0)
            names.push_back (std::move (name));

    return names;
}

void readState (benchmark::State& state, const std::string& text)
{
    for (auto _ : state)
    {
        auto xml = XmlReader::parse (text.data(), text.size(), stateTextBytes);

        if (xml == nullptr)
            state.SkipWithError ("the state was refused");

        benchmark::DoNotOptimize (xml.get());
    }
}

void readStateOfOrdinaryNames (benchmark::State& state)
{
    readState (state, stateOfNames (ordinaryNames()));
}

void readStateOfNamesCraftedToCollide (benchmark::State& state)
{
    readState (state, stateOfNames (namesCraftedToCollide()));
}

BENCHMARK (readStateOfOrdinaryNames)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (readStateOfNamesCraftedToCollide)->Unit (benchmark::kMillisecond)->Iterations (10);
} // namespace
