#pragma once

#include <cstddef>
#include <cstdint>

/** SipHash-2-4 (Aumasson and Bernstein): a 64-bit hash of the bytes under a 128-bit key, given as
    two 64-bit words (the key's bytes 0-7 and 8-15, read little-endian). Without the key, nobody can
    choose inputs that share a hash value, which is what the XML reader needs for the names of a
    document that comes from outside. */
inline std::uint64_t sipHash24 (std::uint64_t k0, std::uint64_t k1, const void* data, std::size_t size) noexcept
{
    struct State
    {
        std::uint64_t v0, v1, v2, v3;

        static std::uint64_t rotl (std::uint64_t x, int bits) noexcept { return (x << bits) | (x >> (64 - bits)); }

        void round() noexcept
        {
            v0 += v1; v1 = rotl (v1, 13); v1 ^= v0; v0 = rotl (v0, 32);
            v2 += v3; v3 = rotl (v3, 16); v3 ^= v2;
            v0 += v3; v3 = rotl (v3, 21); v3 ^= v0;
            v2 += v1; v1 = rotl (v1, 17); v1 ^= v2; v2 = rotl (v2, 32);
        }

        void absorb (std::uint64_t word) noexcept
        {
            v3 ^= word;
            round();
            round();
            v0 ^= word;
        }
    };

    const auto littleEndianWord = [] (const unsigned char* bytes, std::size_t numBytes) noexcept
    {
        std::uint64_t word = 0;

        for (std::size_t i = 0; i < numBytes; ++i)
            word |= (std::uint64_t) bytes[i] << (8 * i);

        return word;
    };

    State v { 0x736f6d6570736575ull ^ k0, 0x646f72616e646f6dull ^ k1,
              0x6c7967656e657261ull ^ k0, 0x7465646279746573ull ^ k1 };

    const auto* bytes = static_cast<const unsigned char*> (data);
    std::size_t i = 0;

    for (; i + 8 <= size; i += 8)
        v.absorb (littleEndianWord (bytes + i, 8));

    // The last word holds the remaining bytes and, in its top byte, the length modulo 256.
    v.absorb (littleEndianWord (bytes + i, size - i) | ((std::uint64_t) size << 56));

    v.v2 ^= 0xff;
    for (int round = 0; round < 4; ++round)
        v.round();

    return v.v0 ^ v.v1 ^ v.v2 ^ v.v3;
}
