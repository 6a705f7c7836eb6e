// Tests for packing ASCII UTF-16LE units: every body against the plain one, with a unit that
// stops the run at every place of a vector and across vectors, apart and where the units were;
// packing any units, the others as one byte each; and for the measure of the units that go to
// the platform together.
#include "text/utf16_ascii.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>

namespace {

// count units, fine ones but for a stopper at place at (none when at == count).
std::string Units(size_t count, size_t at, char16_t stop) {
  const char16_t fine[] = {0x0000, 0x0001, 0x000D, 0x000A, 0x0019, 0x001B, 0x007F, 'a'};
  std::string in;
  for (size_t i = 0; i < count; ++i) {
    char16_t u = i == at ? stop : fine[(i * 7 + at) % std::size(fine)];
    in += static_cast<char>(u & 0xFF);
    in += static_cast<char>(u >> 8);
  }
  return in;
}

// Units that stop a run: beyond ASCII in the low byte or the high one, Ctrl-Z, the bytes CR LF
// on the unit grid, surrogates and other characters.
const char16_t kStoppers[] = {0x0080, 0x00FF, 0x0100, 0x0A0D, 0x001A, 0xFEFF, 0xD800, 0x3042};

TEST(PackAsciiUnits, EveryBodyStopsWhereThePlainOneDoes) {
  for (size_t count = 0; count <= 70; ++count) {
    for (size_t at = 0; at <= count; ++at) {  // at == count: no stopper
      for (char16_t stop : kStoppers) {
        std::string in = Units(count, at, stop);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
        for (size_t b = 0; b < kPackAsciiBodyCount; ++b) {
          if (!kPackAsciiBodies[b].usable) continue;
          SCOPED_TRACE(std::string(kPackAsciiBodies[b].name) + ", " + std::to_string(count) + " units, stop at " +
                       std::to_string(at) + ": " + std::to_string(stop));
          std::string out(count, '#');
          size_t n = kPackAsciiBodies[b].pack(p, count, out.data());
          ASSERT_EQ(n, at);
          for (size_t i = 0; i < n; ++i) ASSERT_EQ(out[i], in[2 * i]);
        }
        ASSERT_EQ(PackAsciiUnits(p, count, std::string(count, '#').data()), at);
      }
    }
  }
}

TEST(PackAsciiUnits, EveryBodyPacksWhereTheUnitsWere) {
  // The decoder packs text over the units it came from, with text already written before them
  // (gap bytes of it), so out is in itself or lies gap bytes before it.
  for (size_t gap : {0, 1, 5, 31, 32, 64}) {
    for (size_t count = 0; count <= 70; ++count) {
      for (size_t at : {count, count / 2}) {
        std::string units = Units(count, at, 0x3042);
        for (size_t b = 0; b < kPackAsciiBodyCount; ++b) {
          if (!kPackAsciiBodies[b].usable) continue;
          SCOPED_TRACE(std::string(kPackAsciiBodies[b].name) + ", gap " + std::to_string(gap) + ", " +
                       std::to_string(count) + " units, stop at " + std::to_string(at));
          std::string buf(gap, '#');
          buf += units;
          unsigned char* in = reinterpret_cast<unsigned char*>(buf.data()) + gap;
          size_t n = kPackAsciiBodies[b].pack(in, count, buf.data());
          ASSERT_EQ(n, at);
          for (size_t i = 0; i < n; ++i) ASSERT_EQ(buf[i], units[2 * i]);
          // The units past the packed text and not yet packed are as they were.
          size_t untouched = gap + 2 * n;
          ASSERT_EQ(buf.substr(untouched), (std::string(gap, '#') + units).substr(untouched));
        }
      }
    }
  }
}

std::string UnitBytes(const std::u16string& units) {
  std::string in;
  for (char16_t u : units) {
    in += static_cast<char>(u & 0xFF);
    in += static_cast<char>(u >> 8);
  }
  return in;
}

size_t Measure(const MixedUnitsBody& body, const std::u16string& units) {
  std::string in = UnitBytes(units);
  return body.measure(reinterpret_cast<const unsigned char*>(in.data()), units.size());
}

TEST(MixedUnits, StopsAtASpecialUnitOrALongRunOfAscii) {
  const std::u16string word = u"\u65b0\u3057\u3044";  // not ASCII
  struct Row {
    std::u16string units;
    size_t want;
  } rows[] = {
      {u"", 0},
      {word + u"\t\t  3.5 m\t" + word, 16},                 // short runs of ASCII wait with the rest
      {word + u"ab\xd83d\xde00", 5},                        // a surrogate
      {word + u"a\x001a", 4},                               // Ctrl-Z
      {word + u"a\x0a0d", 4},                               // the switch back to 8-bit
      {std::u16string(32, u'a'), 0},                        // four blocks of ASCII from the start
      {word + std::u16string(37, u'a') + word, 8},          // from the second block: four in a row
      {word + std::u16string(36, u'a') + word, 42},         // only three whole blocks of ASCII
      {std::u16string(31, u'a') + u"\xd800", 31},            // the last units are no whole block
  };
  for (const Row& r : rows) {
    for (size_t b = 0; b < kMixedUnitsBodyCount; ++b) {
      SCOPED_TRACE(std::string(kMixedUnitsBodies[b].name) + ", " + std::to_string(r.units.size()) + " units");
      EXPECT_EQ(Measure(kMixedUnitsBodies[b], r.units), r.want);
    }
  }
}

TEST(MixedUnits, EveryBodyMeasuresAsThePlainOneDoes) {
  // Runs of ASCII of every length around a block and four, other characters and special units,
  // so each falls on every place of a block.
  const std::u16string pieces[] = {u"a", u"\u3042", u"\u00e9", u"\xd800", u"\xdc00", u"\x001a", u"\x0a0d", u"\xffff"};
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  for (int round = 0; round < 3000; ++round) {
    std::u16string units;
    for (size_t n = next() % 5; n > 0; --n) {
      units.append(next() % 45, u'a');
      units += pieces[1 + next() % (std::size(pieces) - 1)];
    }
    units.append(next() % 45, u'a');
    size_t want = Measure(kMixedUnitsBodies[kMixedUnitsBodyCount - 1], units);
    for (size_t b = 0; b < kMixedUnitsBodyCount; ++b) {
      SCOPED_TRACE(std::string(kMixedUnitsBodies[b].name) + ", round " + std::to_string(round));
      ASSERT_EQ(Measure(kMixedUnitsBodies[b], units), want);
    }
  }
}

TEST(PackUnitsAsBytes, EveryBodyStopsAndPacksAsThePlainOneDoes) {
  // Every kind of unit at every place of a vector and across two, a stop (Ctrl-Z, 0A0D) among
  // them or none. The plain body is held to the rule itself; every other, to the plain one.
  const char16_t kinds[] = {'a', 0x0000, 0x000A, 0x007F, 0x0080, 0x00FF, 0x0100, 0x0A0C, 0x0D0A,
                            0x3042, 0x7FFF, 0x8000, 0xD83D, 0xDE00, 0xFFFF, 0x001B};
  for (size_t count = 0; count <= 70; ++count) {
    for (size_t at = 0; at <= count; ++at) {
      for (char16_t stop : {char16_t{0x001A}, char16_t{0x0A0D}}) {
        std::u16string units;
        for (size_t i = 0; i < count; ++i) units += i == at ? stop : kinds[(i * 5 + at) % std::size(kinds)];
        std::string in = UnitBytes(units);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
        std::string want;
        for (size_t i = 0; i < at; ++i) want += static_cast<char>(units[i] < 0x80 ? units[i] : 0x80);
        for (size_t b = 0; b < kPackUnitsAsBytesBodyCount; ++b) {
          if (!kPackUnitsAsBytesBodies[b].usable) continue;
          SCOPED_TRACE(std::string(kPackUnitsAsBytesBodies[b].name) + ", " + std::to_string(count) +
                       " units, stop at " + std::to_string(at) + ": " + std::to_string(stop));
          std::string out(count, '#');
          size_t n = kPackUnitsAsBytesBodies[b].pack(p, count, out.data());
          ASSERT_EQ(n, at);
          ASSERT_EQ(out.substr(0, n), want);
        }
      }
    }
  }
}

TEST(PackAsciiUnits, EveryBodyAgreesAfterEveryKindOfUnit) {
  // Runs of one kind of unit with a stopper at every place, another kind after it: a body
  // that loaded its second vector a byte or a unit on would read past the stopper only where
  // the units after it make such a load look clean (NULs: a low byte 00 then a high byte 00).
  // Every pass over units is held to its plain body: packing ASCII, packing any unit, and the
  // measure of the units that go to the platform together.
  const char16_t kinds[] = {0x0000, 0x0001, 0x007F, 'a', 0x0080, 0x3000};
  const char16_t afters[] = {0x0000, 0x0A00};
  const PackAsciiBody& plain_ascii = kPackAsciiBodies[kPackAsciiBodyCount - 1];
  const PackAsciiBody& plain_bytes = kPackUnitsAsBytesBodies[kPackUnitsAsBytesBodyCount - 1];
  const MixedUnitsBody& plain_mixed = kMixedUnitsBodies[kMixedUnitsBodyCount - 1];
  for (size_t count = 0; count <= 72; ++count) {
    for (size_t at = 0; at <= count; ++at) {
      for (char16_t kind : kinds) {
        for (char16_t stop : kStoppers) {
          for (char16_t after : afters) {
            std::u16string units(count, after);
            units.replace(0, at, at, kind);
            if (at < count) units[at] = stop;
            std::string in = UnitBytes(units);
            const unsigned char* p = reinterpret_cast<const unsigned char*>(in.data());
            std::string want(count, '#');
            size_t n = plain_ascii.pack(p, count, want.data());
            std::string want_bytes(count, '#');
            size_t n_bytes = plain_bytes.pack(p, count, want_bytes.data());
            size_t n_mixed = plain_mixed.measure(p, count);
            auto trace = [&](const char* body) {
              return std::string(body) + ", " + std::to_string(count) + " units of " + std::to_string(kind) +
                     ", stop " + std::to_string(stop) + " at " + std::to_string(at) + ", then " +
                     std::to_string(after);
            };
            for (size_t b = 0; b + 1 < kPackAsciiBodyCount; ++b) {
              if (!kPackAsciiBodies[b].usable) continue;
              SCOPED_TRACE(trace(kPackAsciiBodies[b].name));
              std::string out(count, '#');
              ASSERT_EQ(kPackAsciiBodies[b].pack(p, count, out.data()), n);
              ASSERT_EQ(out.substr(0, n), want.substr(0, n));
            }
            for (size_t b = 0; b + 1 < kPackUnitsAsBytesBodyCount; ++b) {
              if (!kPackUnitsAsBytesBodies[b].usable) continue;
              SCOPED_TRACE(trace(kPackUnitsAsBytesBodies[b].name));
              std::string out(count, '#');
              ASSERT_EQ(kPackUnitsAsBytesBodies[b].pack(p, count, out.data()), n_bytes);
              ASSERT_EQ(out.substr(0, n_bytes), want_bytes.substr(0, n_bytes));
            }
            for (size_t b = 0; b + 1 < kMixedUnitsBodyCount; ++b) {
              SCOPED_TRACE(trace(kMixedUnitsBodies[b].name));
              ASSERT_EQ(kMixedUnitsBodies[b].measure(p, count), n_mixed);
            }
          }
        }
      }
    }
  }
}

TEST(PackAsciiUnits, X86BuildsHoldTheVectorBodies) {
#if defined(__x86_64__) || defined(__i386__)
  EXPECT_EQ(kPackAsciiBodyCount, 3u);  // avx2 where the processor has it, sse2, plain
  EXPECT_EQ(kPackUnitsAsBytesBodyCount, 3u);
#endif
  EXPECT_STREQ(kPackAsciiBodies[kPackAsciiBodyCount - 1].name, "plain");
  EXPECT_STREQ(kPackUnitsAsBytesBodies[kPackUnitsAsBytesBodyCount - 1].name, "plain");
}

}  // namespace
