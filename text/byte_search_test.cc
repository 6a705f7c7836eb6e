// Tests for the search for either of two bytes: every body against the plain loop, with the
// bytes found at every place of a vector, of a turn of four, and of the tail.
#include "text/byte_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Pair {
  const char* why;
  unsigned char a, b;
};

const Pair kPairs[] = {
    {"NUL or Ctrl-Z, the decoder's first search", 0x00, 0x1A},
    {"LF or Ctrl-Z, its search near a NUL", 0x0A, 0x1A},
    {"bytes with the top bit, which signed compares would get wrong", 0x80, 0xFF},
    {"one byte asked for twice", 0x41, 0x41},
};

// Every byte value but a and b, in turn, so the misses include each one's neighbours.
unsigned char Filler(const Pair& pair, size_t i) {
  unsigned char c = static_cast<unsigned char>(i * 37 + 11);
  while (c == pair.a || c == pair.b) ++c;
  return c;
}

TEST(FindEitherByte, EveryBodyFindsWhatThePlainLoopFinds) {
  for (const Pair& pair : kPairs) {
    for (size_t n = 0; n <= 200; ++n) {
      // at == n: neither byte, so the whole of p is read and n comes back.
      for (size_t at = 0; at <= n; ++at) {
        for (unsigned char hit : {pair.a, pair.b}) {
          // Exactly n bytes, so that a read past the end shows under AddressSanitizer.
          std::vector<unsigned char> bytes(n);
          for (size_t i = 0; i < n; ++i) bytes[i] = Filler(pair, i);
          if (at < n) bytes[at] = hit;
          // The other byte later on, where only the first may count.
          if (at + 5 < n) bytes[at + 5] = hit == pair.a ? pair.b : pair.a;
          for (size_t k = 0; k < kEitherByteBodyCount; ++k) {
            const EitherByteBody& body = kEitherByteBodies[k];
            if (!body.usable) continue;
            SCOPED_TRACE(std::string(pair.why) + ", " + body.name + ", " + std::to_string(n) + " bytes, at " +
                         std::to_string(at));
            ASSERT_EQ(body.find(bytes.data(), n, pair.a, pair.b), at);
          }
          ASSERT_EQ(FindEitherByte(bytes.data(), n, pair.a, pair.b), at);
        }
      }
    }
  }
}

TEST(FindEitherByte, ReadsNothingPastItsEnd) {
  // Both bytes right after the end: a body that read them would find one.
  std::string bytes(300, 'x');
  for (size_t n = 0; n + 2 <= bytes.size(); ++n) {
    std::string s = bytes;
    s[n] = '\0';
    s[n + 1] = '\x1a';
    for (size_t k = 0; k < kEitherByteBodyCount; ++k) {
      const EitherByteBody& body = kEitherByteBodies[k];
      if (!body.usable) continue;
      SCOPED_TRACE(std::string(body.name) + ", " + std::to_string(n) + " bytes");
      ASSERT_EQ(body.find(reinterpret_cast<const unsigned char*>(s.data()), n, 0x00, 0x1A), n);
    }
  }
}

TEST(FindEitherByte, X86BuildsHoldTheVectorBodies) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(kEitherByteBodyCount, 3u);  // avx2 where the processor has it, sse2, plain
#endif
  EXPECT_STREQ(kEitherByteBodies[kEitherByteBodyCount - 1].name, "plain");
}

}  // namespace
