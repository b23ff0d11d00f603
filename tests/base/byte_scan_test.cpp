#include "base/byte_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace rv12 {
namespace {

// A set with the zero byte, a range and the bytes from 0x80: a block test
// that padded a short text with zeros, or read a byte beside it, would find
// one where the text holds none.
struct SomeBytes {
    static bool Has(char c) { return c == '\0' || (c >= 'A' && c <= 'Z') || uint8_t(c) >= 0x80; }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) {
        return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_setzero_si128()), InRange(v, 'A', 'Z')),
                            _mm_cmplt_epi8(v, _mm_setzero_si128()));
    }
#endif
};

// A set with a word test, whose short texts are looked at in words.
struct CapitalBytes {
    static bool Has(char c) { return c >= 'A' && c <= 'Z'; }
    static bool Word(uint64_t word) { return HasByteIn(word, 'A', 'Z'); }
#if defined(__SSE2__)
    static __m128i Mask(__m128i v) { return InRange(v, 'A', 'Z'); }
#endif
};

// Every byte value at every place of texts of every length up to past two
// blocks, each text inside a larger buffer whose other bytes are in the set:
// the answer must be the byte loop's, from the text's bytes alone.
template <typename Set>
void ExpectScansAgree(const char* setName) {
    for (size_t length = 0; length <= 40; ++length) {
        for (size_t at = 0; at < length; ++at) {
            for (int byte = 0; byte < 256; ++byte) {
                std::string buffer(length + 32, 'Q');  // in both sets
                char* const text = &buffer[16];
                for (size_t i = 0; i < length; ++i) text[i] = 'a';
                text[at] = char(byte);
                const char* const plain = FindFirstPlain<Set>(text, text + length);
                ASSERT_EQ(AnyOf<Set>(text, length), plain != text + length)
                    << setName << ": byte " << byte << " at " << at << " of " << length;
                ASSERT_EQ(FindFirst<Set>(text, text + length) - text, plain - text)
                    << setName << ": byte " << byte << " at " << at << " of " << length;
            }
        }
        std::string buffer(length + 32, 'Q');
        char* const text = &buffer[16];
        for (size_t i = 0; i < length; ++i) text[i] = 'a';
        EXPECT_FALSE(AnyOf<Set>(text, length)) << setName << ": none of " << length;
        EXPECT_EQ(FindFirst<Set>(text, text + length), text + length)
            << setName << ": none of " << length;
    }
}

TEST(ByteScan, AnyOfAndFindFirstAnswerAsTheByteLoop) {
    ExpectScansAgree<SomeBytes>("blocks");
    ExpectScansAgree<CapitalBytes>("words");
}

}  // namespace
}  // namespace rv12
