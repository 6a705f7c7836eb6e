// Tests for UTF-8 from UTF-16: each length of character, pairs, text longer than the piece the
// conversion writes at a time, with a pair across the pieces' edge, and other characters at
// every place among runs of ASCII (which go eight units at once where they can).
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Repeat(const std::string& s, size_t n) {
  std::string out;
  for (size_t i = 0; i < n; ++i) out += s;
  return out;
}

TEST(Utf8, EveryLengthOfCharacter) {
  struct Row {
    std::u16string units;
    std::string want;
  } rows[] = {
      {u"", ""},
      {u"a\r\n", "a\r\n"},
      {u"\u00e9", "\xC3\xA9"},                 // two bytes
      {u"\u7d42\u4e86", "\xE7\xB5\x82\xE4\xBA\x86"},  // three bytes each
      {u"\U0001F600", "\xF0\x9F\x98\x80"},     // a pair: four bytes
      {u"\u07ff\u0800\uffff", "\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF"},  // the edges of each length
      {std::u16string(127, u'a') + u"\U0001F600", Repeat("a", 127) + "\xF0\x9F\x98\x80"},  // a pair across two pieces
      {std::u16string(300, u'\u7d42'), Repeat("\xE7\xB5\x82", 300)},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.want.size());
    std::string out = "x";  // appended after what is there
    AppendUtf8(r.units.data(), r.units.size(), &out);
    EXPECT_EQ(out, "x" + r.want);
  }
}

TEST(Utf8, OtherCharactersAtEveryPlaceAmongAscii) {
  struct Character {
    std::u16string units;
    std::string bytes;
  } const kOthers[] = {
      {u"\u65b0", "\xE6\x96\xB0"}, {u"\u00e9", "\xC3\xA9"}, {u"\U0001F600", "\xF0\x9F\x98\x80"}};
  for (const Character& other : kOthers) {
    for (size_t lead = 0; lead < 20; ++lead) {
      for (size_t gap = 0; gap < 12; ++gap) {
        // ASCII, the character, ASCII, the character twice, ASCII
        std::u16string units = std::u16string(lead, u'a') + other.units + std::u16string(gap, u'b') + other.units +
                               other.units + u"cdefghijk";
        std::string want = Repeat("a", lead) + other.bytes + Repeat("b", gap) + other.bytes + other.bytes + "cdefghijk";
        SCOPED_TRACE(other.bytes + ", lead " + std::to_string(lead) + ", gap " + std::to_string(gap));
        std::string out;
        AppendUtf8(units.data(), units.size(), &out);
        ASSERT_EQ(out, want);
      }
    }
  }
}

}  // namespace
