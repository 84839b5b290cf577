#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

/** The processor's capture of its output for the visual lab: one value for every 4 output samples,
    the mean of all channels clamped to -1..1, in a ring of 2048. The audio thread is the single
    writer and the editor the single reader; neither locks nor waits. The index is stored already
    wrapped, so a reader never sees 2048, and with release ordering after its sample, so a reader
    that loads it with acquire ordering sees every sample written before it. */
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

    /** Audio thread: stores one value, clamped to -1..1, and moves the index on. A value that is not
        finite is stored as 0: std::clamp lets a NaN through, and a NaN would poison the trace. */
    void store (float channelMean) noexcept
    {
        const auto index = writeIndex.load (std::memory_order_relaxed);  // this thread is its only writer
        const auto value = std::isfinite (channelMean) ? std::clamp (channelMean, -1.0f, 1.0f) : 0.0f;
        samples[(size_t) index].store (value, std::memory_order_relaxed);
        writeIndex.store ((index + 1) % size, std::memory_order_release);
    }

    /** Any thread: the newest 2048 values, oldest first. */
    std::array<float, size> copyOldestFirst() const noexcept
    {
        std::array<float, size> out {};
        const auto start = writeIndex.load (std::memory_order_acquire);
        for (int i = 0; i < size; ++i)
            out[(size_t) i] = samples[(size_t) ((start + i) % size)].load (std::memory_order_relaxed);
        return out;
    }
};
