// Tests for packing ASCII UTF-16LE units: every body against the plain one, with a unit that
// stops the run at every place of a vector and across vectors.
#include "text/utf16_ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackAsciiUnits, EveryBodyStopsWhereThePlainOneDoes) {
  // Units that stop a run, and ASCII units near them.
  const char16_t stoppers[] = {0x0080, 0x00FF, 0x0100, 0x0A0D, 0x001A, 0xFEFF, 0xD800, 0x3042};
  const char16_t fine[] = {0x0000, 0x0001, 0x000D, 0x000A, 0x0019, 0x001B, 0x007F, 'a'};
  for (size_t count = 0; count <= 40; ++count) {
    for (size_t at = 0; at <= count; ++at) {  // at == count: no stopper
      for (char16_t stop : stoppers) {
        std::string in;
        for (size_t i = 0; i < count; ++i) {
          char16_t u = i == at ? stop : fine[(i * 7 + at) % std::size(fine)];
          in += static_cast<char>(u & 0xFF);
          in += static_cast<char>(u >> 8);
        }
        const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
        for (size_t b = 0; b < kPackAsciiBodyCount; ++b) {
          SCOPED_TRACE(std::string(kPackAsciiBodies[b].name) + ", " + std::to_string(count) + " units, stop at " +
                       std::to_string(at) + ": " + std::to_string(stop));
          std::string out(count, '#');
          size_t n = kPackAsciiBodies[b].pack(p, count, out.data());
          ASSERT_EQ(n, at);
          for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[i], in[2 * i]);
        }
      }
    }
  }
}

}  // namespace
