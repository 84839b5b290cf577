#pragma once

#include <algorithm>
#include <array>
#include <atomic>

/** The processor's capture of its output for the visual lab: one value for every 4 output samples,
    the mean of all channels clamped to -1..1, in a ring of 2048. The audio thread is the single
    writer and the editor the single reader; neither locks nor waits. The index is stored already
    wrapped, so a reader never sees 2048. */
struct ScopeBuffer
{
    static constexpr int size = 2048;
    static constexpr int decimation = 4;

    std::array<std::atomic<float>, size> samples {};
    std::atomic<int> writeIndex { 0 };
    int decimationCounter = 0;  // audio thread only

    /** Audio thread: counts one output sample; true on every 4th, whose channel mean is then stored. */
    bool countSample() noexcept
    {
        if (decimationCounter++ < decimation - 1)
            return false;

        decimationCounter = 0;
        return true;
    }

    /** Audio thread: stores one value, clamped to -1..1, and moves the index on. */
    void store (float channelMean) noexcept
    {
        const auto index = writeIndex.load (std::memory_order_relaxed);
        samples[(size_t) index].store (std::clamp (channelMean, -1.0f, 1.0f), std::memory_order_relaxed);
        writeIndex.store ((index + 1) % size, std::memory_order_relaxed);
    }

    /** Any thread: the newest 2048 values, oldest first. */
    std::array<float, size> copyOldestFirst() const noexcept
    {
        std::array<float, size> out {};
        const auto start = writeIndex.load (std::memory_order_relaxed);
        for (int i = 0; i < size; ++i)
            out[(size_t) i] = samples[(size_t) ((start + i) % size)].load (std::memory_order_relaxed);
        return out;
    }
};
