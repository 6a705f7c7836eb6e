// Tests for the set search: every body this build holds, at every start offset and length up to
// past two unrolled turns, held to a plain loop; and the last-LF search.
#include "text/byte_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

const char* PlainFind(std::string_view set, const char* p, const char* end) {
  for (; p < end; ++p) {
    if (set.find(*p) != std::string_view::npos) return p;
  }
  return end;
}

TEST(ByteSet, EveryX86BuildHoldsBothBodies) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(kFindInSetBodyCount, 2u);  // the i686 build is made with -msse2
#endif
  EXPECT_STREQ(kFindInSetBodies[kFindInSetBodyCount - 1].name, "portable");
}

TEST(ByteSet, EveryBodyFindsWhatAPlainLoopFinds) {
  const std::string_view sets[] = {
      ":=/E",                         // what the scan asks for
      "E",                            // one byte, repeated into every place
      std::string_view("\0\xff", 2),  // the ends of the byte range
      "\x7f\x80\x01",                 // around the top bit, which the word body's mask uses
      "",                             // finds nothing
  };
  // Bytes near the set's (one bit away), so a sloppy compare or a carry across bytes shows.
  const char noise[] = {'\0', '\x01', '\x7e', '\x7f', '\x80', '\x81', '\xfe', '\xff',
                        ':',  ';',    '<',    '=',    '/',    '.',    'D',    'E'};
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  constexpr size_t kMost = 130;  // past two turns of four 16-byte vectors, and a tail
  for (const std::string_view set : sets) {
    for (int round = 0; round < 40; ++round) {
      // Buffers of bytes outside the set, with a byte of the set now and then, or exactly one
      // (at a position that moves with the round), or none.
      std::string buf(kMost + 64, 'a');
      for (char& c : buf) {
        c = noise[next() % sizeof noise];
        if (round % 3 != 0 && set.find(c) != std::string_view::npos) c = 'a';
      }
      if (round % 3 == 1 && !set.empty()) buf[(round * 37) % buf.size()] = set[round % set.size()];
      for (size_t b = 0; b < kFindInSetBodyCount; ++b) {
        const FindInSetBody& body = kFindInSetBodies[b];
        for (size_t offset = 0; offset < 64; ++offset) {
          for (size_t len = 0; len <= kMost; ++len) {
            const char* p = buf.data() + offset;
            const char* want = PlainFind(set, p, p + len);
            const char* got = body.find(ByteSet(set), p, p + len);
            if (got != want) {
              ADD_FAILURE() << body.name << ", set " << testing::PrintToString(std::string(set)) << ", round "
                            << round << ", offset " << offset << ", length " << len << ": found at "
                            << got - p << ", want " << want - p;
              return;
            }
          }
        }
      }
    }
  }
}

TEST(ByteSet, FindLastLf) {
  struct Row {
    std::string text;
    ptrdiff_t want;  // -1: none
  } rows[] = {
      {"", -1},        // nothing to look at
      {"abc", -1},     // no LF
      {"\n", 0},       // only an LF
      {"a\nb\nc", 3},  // the last of two
      {"ab\n", 2},     // at the end
      {"\nabc", 0},    // at the start
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.text));
    const char* got = FindLastLf(r.text.data(), r.text.data() + r.text.size());
    EXPECT_EQ(got ? got - r.text.data() : -1, r.want);
  }
}

}  // namespace
