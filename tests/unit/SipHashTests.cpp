/*
 * Checks sipHash24 against 64 reference vectors. It hashes every prefix of one fixed message under
 * one fixed key and compares each result with the table entry for that length. Prefixes run from
 * the empty message up to all 64 bytes, so every count of tail bytes left after the 8-byte blocks
 * is exercised.
 */
#include "processor/SipHash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace
{
/** The reference vectors of SipHash-2-4 with a 64-bit result: key bytes 00..0f, and for n from 0 to
    63 the message of the n bytes 00, 01, ..., n - 1. Computed with an implementation of its own
    (Rust's std::hash::SipHasher); entries 0 and 15 are the published ones. */
constexpr std::array<std::uint64_t, 64> referenceVectors {
    0x726fdb47dd0e0e31ull, 0x74f839c593dc67fdull, 0x0d6c8009d9a94f5aull, 0x85676696d7fb7e2dull,
    0xcf2794e0277187b7ull, 0x18765564cd99a68dull, 0xcbc9466e58fee3ceull, 0xab0200f58b01d137ull,
    0x93f5f5799a932462ull, 0x9e0082df0ba9e4b0ull, 0x7a5dbbc594ddb9f3ull, 0xf4b32f46226bada7ull,
    0x751e8fbc860ee5fbull, 0x14ea5627c0843d90ull, 0xf723ca908e7af2eeull, 0xa129ca6149be45e5ull,
    0x3f2acc7f57c29bdbull, 0x699ae9f52cbe4794ull, 0x4bc1b3f0968dd39cull, 0xbb6dc91da77961bdull,
    0xbed65cf21aa2ee98ull, 0xd0f2cbb02e3b67c7ull, 0x93536795e3a33e88ull, 0xa80c038ccd5ccec8ull,
    0xb8ad50c6f649af94ull, 0xbce192de8a85b8eaull, 0x17d835b85bbb15f3ull, 0x2f2e6163076bcfadull,
    0xde4daaaca71dc9a5ull, 0xa6a2506687956571ull, 0xad87a3535c49ef28ull, 0x32d892fad841c342ull,
    0x7127512f72f27cceull, 0xa7f32346f95978e3ull, 0x12e0b01abb051238ull, 0x15e034d40fa197aeull,
    0x314dffbe0815a3b4ull, 0x027990f029623981ull, 0xcadcd4e59ef40c4dull, 0x9abfd8766a33735cull,
    0x0e3ea96b5304a7d0ull, 0xad0c42d6fc585992ull, 0x187306c89bc215a9ull, 0xd4a60abcf3792b95ull,
    0xf935451de4f21df2ull, 0xa9538f0419755787ull, 0xdb9acddff56ca510ull, 0xd06c98cd5c0975ebull,
    0xe612a3cb9ecba951ull, 0xc766e62cfcadaf96ull, 0xee64435a9752fe72ull, 0xa192d576b245165aull,
    0x0a8787bf8ecb74b2ull, 0x81b3e73d20b49b6full, 0x7fa8220ba3b2eceaull, 0x245731c13ca42499ull,
    0xb78dbfaf3a8d83bdull, 0xea1ad565322a1a0bull, 0x60e61c23a3795013ull, 0x6606d7e446282b93ull,
    0x6ca4ecb15c5f91e1ull, 0x9f626da15c9625f3ull, 0xe51b38608ef25f57ull, 0x958a324ceb064572ull,
};
} // namespace

TEST (SipHash, MatchesTheReferenceVectors)
{
    // Each half of the key is packed little-endian, so k0's low byte is 00 and its high byte is
    // 07, and k1 holds 08 to 0f the same way; this matches the key bytes 00..0f the table was
    // computed with.
    const std::uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    std::array<unsigned char, 64> message {};

    // Byte i holds the value i, so the first n bytes are exactly the message that entry n was
    // computed for.
    for (size_t i = 0; i < message.size(); ++i)
        message[i] = (unsigned char) i;

    // Length 0 hashes an empty message. The streamed length tells which prefix failed.
    for (size_t length = 0; length < referenceVectors.size(); ++length)
        EXPECT_EQ (sipHash24 (k0, k1, message.data(), length), referenceVectors[length]) << length << " bytes";
}
