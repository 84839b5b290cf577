/*
 * Swaps the global new and delete for versions that count allocations made on any thread whose
 * thread-local flag is on. It then plays prepared MIDI blocks through the processor and expects
 * that count to stay at zero. Every new in the test binary passes through these operators, so the
 * flag, not where the call is made, decides what gets counted.
 */
#include "ProcessorFixture.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Counts heap allocations made on the thread that switched counting on, so the audio path can be
// checked for allocations the way a real-time host needs it.
namespace
{
// Only threads with their counting flag set add to this. Relaxed order is enough because the test
// reads the value on the same thread after the counted calls return.
std::atomic<long> allocations { 0 };
thread_local bool counting = false;

void* allocate (std::size_t size)
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);

    // A zero-byte request still gets a distinct non-null block, as operator new must return,
    // because it asks malloc for one byte.
    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    if (counting)
        allocations.fetch_add (1, std::memory_order_relaxed);

    const auto align = static_cast<std::size_t> (alignment);
    // aligned_alloc takes a size that is a multiple of the alignment, so the size is rounded up:
    // 10 bytes at 64-byte alignment asks for 64.
    if (auto* p = std::aligned_alloc (align, ((size + align - 1) / align) * align))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { try { return allocate (size); } catch (...) { return nullptr; } }
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
// Memory from both malloc and aligned_alloc goes back through free, so every delete form, sized or
// aligned, ends in the same call.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

using AllocationTest = ProcessorFixture;

TEST_F (AllocationTest, ProcessBlockNeverAllocatesAfterTheFirstBlock)
{
    // The heaviest sound: both oscillators, noise, 24 dB filter with envelope, LFO on the cutoff.
    processor.setCurrentProgram (14);
    setParameter ("noise.level", 0.3f);
    setParameter ("lfo.sync", 0.0f);

    // Prepare every event up front: building MIDI buffers allocates, processing them must not.
    std::vector<juce::MidiBuffer> blocks (200);
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        auto& midi = blocks[b];
        midi.ensureSize (1024);
        const auto note = 40 + (int) (b % 24);
        midi.addEvent (juce::MidiMessage::noteOn (1 + (int) (b % 3), note, 0.9f), (int) (b % 7));
        // (b * 97) % 16384 keeps the bend inside the 14-bit range 0 to 16383; block 199 gives
        // 19303 % 16384 = 2919.
        midi.addEvent (juce::MidiMessage::pitchWheel (1, (int) (b * 97) % 16384), 33);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, (int) b % 128), 64);
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 11, 100), 65);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, (int) b % 128), 100);
        midi.addEvent (juce::MidiMessage::aftertouchChange (1, note, 90), 101);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, b % 10 < 5 ? 127 : 0), 200);
        midi.addEvent (juce::MidiMessage::noteOff (1 + (int) ((b + 2) % 3), 40 + (int) ((b + 20) % 24)), 300);
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    // This first block runs uncounted, so anything the processor sets up on first use happens
    // before counting starts.
    processor.processBlock (buffer, blocks[0]);

    // Mono mode exercises the cut at every block with a note-on.
    setParameter ("voice.mode", 1.0f);
    // The mode is set before the flag goes on, so any allocation made by setting the parameter
    // itself is not counted.
    allocations = 0;
    counting = true;
    for (size_t b = 1; b < blocks.size(); ++b)
        processor.processBlock (buffer, blocks[b]);
    counting = false;

    EXPECT_EQ (allocations.load(), 0);
    // A silent render would pass the count trivially; a non-zero magnitude shows the counted
    // blocks produced sound.
    EXPECT_GT (buffer.getMagnitude (0, blockSize), 0.0f);
}
