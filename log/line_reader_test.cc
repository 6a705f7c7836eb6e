// Tests for the log line reader: line ends, CR removal and Ctrl-Z at every block size, lines
// left out by the filter, UTF-16LE logs, long lines, and failures to open or read.
#include "log/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "app/scan_marks.h"
#include "tests/fake_platform.h"
#include "tests/filter_model.h"
#include "tests/form_model.h"
#include "tests/text_forms.h"
#include "text/utf8.h"

namespace {

using Lines = std::vector<std::string>;

// The lines handed out; with left_outs given, also what left_out said after each.
// by_ascii: wanted tells a line by its ASCII bytes alone.
Lines ReadAll(const std::string& content, size_t block_size, FakeSystem* sys, bool* failed,
              FindWanted wanted = nullptr, std::vector<bool>* left_outs = nullptr, bool by_ascii = false) {
  sys->files["log"] = content;
  Platform p = FakePlatform(sys);
  LogLineReader reader;
  reader.block_size = block_size;
  reader.wanted = wanted;
  reader.wanted_by_ascii = by_ascii;
  Open(&reader, &p, failed, "log");
  Lines lines;
  std::string_view line;
  while (NextLine(&reader, &line)) {
    lines.emplace_back(line);
    if (left_outs) left_outs->push_back(reader.left_out);
  }
  Close(&reader);
  return lines;
}

Lines ReadAll(const std::string& content, size_t block_size, FindWanted wanted = nullptr,
              std::vector<bool>* left_outs = nullptr, bool by_ascii = false) {
  FakeSystem sys;
  bool failed = false;
  return ReadAll(content, block_size, &sys, &failed, wanted, left_outs, by_ascii);
}

TEST(LogLineReader, LineEndsAtEveryBlockSize) {
  struct Row {
    std::string content;
    Lines want;
  } rows[] = {
      {"", {}},
      {"a\r\n", {"a"}},
      {"a\r\n\r\n", {"a", ""}},
      {"a", {"a"}},
      {"a\rb\r\n", {"ab"}},
      {"a\n\rb", {"a", "b"}},
      {"a\r\r\r\nb", {"a", "b"}},
      {"a\n\r", {"a", ""}},
      {"ab\x1a" "cd", {"ab"}},
      {"a\r\n\x1a" "b\r\n", {"a"}},
      {"\n\n", {"", ""}},                   // only line ends
      {"\r\r\r", {""}},                     // only CRs: one empty line
      {"\x1a", {}},                         // a lone Ctrl-Z
      {"a\r\nb\x1a\r\n", {"a", "b"}},
      {std::string("ab\0c\n", 5), {std::string("ab\0c", 4)}},  // NUL inside a line is ordinary
      {"\x80\xff\xfe\n", {"\x80\xff\xfe"}},  // 8-bit bytes untouched
      {"\xff", {"\xff"}},                  // too short for a UTF-16 mark
      {std::string("\xfe\xff\0a\n", 5), {std::string("\xfe\xff\0a", 4)}},  // big-endian mark: not decoded
      {"\xef\xbb\xbf-\n", {"\xef\xbb\xbf-"}},  // a UTF-8 mark stays in the first line
      {"x\r\ny\rz\r\r\nlast", {"x", "yz", "last"}},
  };
  for (size_t block : {1, 2, 3, 4, 4096}) {
    for (const Row& r : rows) {
      SCOPED_TRACE("block " + std::to_string(block) + ": " + testing::PrintToString(r.content));
      EXPECT_EQ(ReadAll(r.content, block), r.want);
    }
  }
}

TEST(LogLineReader, LineEndsAnywhereInAChunkOrBlock) {
  // Line ends, lone CRs and CR LF pairs at every offset of the 16-byte vectors and 64-byte
  // turns of the byte search, and across block ends of many sizes.
  std::string crlf, lf, bare, mixed;
  for (size_t len = 0; len < 140; ++len) {
    crlf += std::string(len, 'x') + "\r\n";
    lf += std::string(len, 'y') + "\n";
    bare += "\r" + std::string(len, 'z') + (len % 2 ? "\r\r\n" : "\rz\r\n");
  }
  uint32_t seed = 12345;
  for (int i = 0; i < 20000; ++i) {
    seed = seed * 1103515245 + 12345;
    unsigned pick = seed >> 16 & 15;
    mixed += pick < 2 ? '\n' : pick < 4 ? '\r' : pick == 4 ? '\0' : static_cast<char>('a' + pick);
  }
  std::string one_line = mixed;  // long, with CRs all over it
  std::replace(one_line.begin(), one_line.end(), '\n', 'n');
  std::string contents[] = {crlf, lf, bare, mixed, one_line, crlf + "tail\r", lf + "\x1a" + crlf};
  for (size_t block : {1, 3, 63, 64, 65, 127, 130, 4096, 65536}) {
    for (size_t c = 0; c < std::size(contents); ++c) {
      SCOPED_TRACE("block " + std::to_string(block) + ", content " + std::to_string(c));
      EXPECT_EQ(ReadAll(contents[c], block), ModelLines(ModelText(contents[c])));
    }
  }
}

// Filters that want a line for one byte of a set, decided by each byte alone.
const char* FindByte(std::string_view set, const char* from, const char* end, const char** resume) {
  for (const char* p = from; p < end; ++p) {
    if (set.find(*p) != std::string_view::npos) return p;
  }
  *resume = end;
  return nullptr;
}
const char* WantColon(const char*, const char* from, const char* end, bool, const char** resume) {
  return FindByte(":", from, end, resume);
}
const char* WantHighBytes(const char*, const char* from, const char* end, bool, const char** resume) {
  return FindByte("\x80\xff", from, end, resume);
}
const char* WantNul(const char*, const char* from, const char* end, bool, const char** resume) {
  return FindByte(std::string_view("\0", 1), from, end, resume);
}
const char* WantNothing(const char*, const char*, const char* end, bool, const char** resume) {
  *resume = end;
  return nullptr;
}

struct Filter {
  const char* name;
  FindWanted find;
  bool (*wants)(std::string_view line);  // the same, read plainly over a whole line
  bool by_ascii;                          // it looks at ASCII bytes alone
};
const Filter kFilters[] = {
    {"scan marks", FindScanMark, HoldsScanMark, true},  // what the scan asks for: waits for more bytes at a block's end
    {"colon", WantColon, [](std::string_view l) { return l.find(':') != l.npos; }, true},
    {"high bytes", WantHighBytes, [](std::string_view l) { return l.find_first_of("\x80\xff") != l.npos; }, false},
    {"NUL", WantNul, [](std::string_view l) { return l.find('\0') != l.npos; }, true},
    {"nothing", WantNothing, [](std::string_view) { return false; }, true},  // every line is left out
};

TEST(LogLineReader, LeftOutSaysWhetherALineWasSkipped) {
  const FindWanted colon = WantColon;
  struct Row {
    std::string content;
    Lines want;
    std::vector<bool> left_out;
  } rows[] = {
      {"a:\nb:\n", {"a:", "b:"}, {false, false}},  // adjacent lines
      {"x\na:\nb\n\nc:\nd", {"a:", "c:"}, {true, true}},
      {"\na:", {"a:"}, {true}},                        // an empty line, then a last line without LF
      {"a\r:\r\n\r\nb:\r", {"a:", "b:"}, {false, true}},  // a line of only a CR is a line
      {"a:\nb\nc", {"a:"}, {false}},                  // lines left out after the last: nothing to say
      {"a\nb\n", {}, {}},
      {"a:\n\x1a" "b\nc:\n", {"a:"}, {false}},        // nothing after a Ctrl-Z counts
  };
  for (size_t block : {1, 2, 3, 4096}) {
    for (const Row& r : rows) {
      SCOPED_TRACE("block " + std::to_string(block) + ": " + testing::PrintToString(r.content));
      std::vector<bool> left_out;
      EXPECT_EQ(ReadAll(r.content, block, colon, &left_out, true), r.want);
      EXPECT_EQ(left_out, r.left_out);
    }
  }
}

TEST(LogLineReader, LeavesOutExactlyTheLinesWithoutAWantedByte) {
  // Random logs of short and long lines made of line ends, CRs, Ctrl-Z, high bytes, wanted
  // and other bytes, some with a UTF-16LE mark; each read with and without leaving lines out.
  // What left_out says is checked against the lines left out between two handed out.
  const char bytes[] = {'\n', '\r', '\x1a', '\x80', '\xff', ':', '=', '/', 'E', 'e', 'x', ' ', '\0', '(', '0', 'R', '1'};
  uint32_t seed = 2024;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  for (int round = 0; round < 60; ++round) {
    std::string content = round % 10 == 9 ? "\xff\xfe" : "";
    size_t size = next() % (round % 3 == 0 ? 4000 : 300);
    // Lines of all lengths: the rarer the line ends, the longer the lines run.
    unsigned spread = 1 + round % 7 * 9;
    while (content.size() < size) {
      unsigned pick = next() % (sizeof bytes + spread);
      char c = pick < sizeof bytes ? bytes[pick] : static_cast<char>('a' + pick % 20);
      if (c == '\x1a' && next() % 8 != 0) continue;  // a Ctrl-Z ends the text: keep them rare
      content += c;
    }
    for (size_t block : {1, 2, 3, 4, 5, 64, 65, 4096}) {
      std::vector<bool> never;
      Lines all = ReadAll(content, block, nullptr, &never);
      ASSERT_EQ(never, std::vector<bool>(all.size(), false)) << "left_out without a filter";
      for (const Filter& filter : kFilters) {
        SCOPED_TRACE("round " + std::to_string(round) + ", block " + std::to_string(block) + ", wanted " +
                     filter.name);
        Lines want;
        std::vector<bool> want_left_out;
        FilterLines(all, filter.wants, &want, &want_left_out);
        std::vector<bool> left_out;
        ASSERT_EQ(ReadAll(content, block, filter.find, &left_out, filter.by_ascii), want)
            << testing::PrintToString(content);
        ASSERT_EQ(left_out, want_left_out) << testing::PrintToString(content);
      }
    }
  }
}


TEST(LogLineReader, Utf16LogsAreDecodedAtEveryBlockSize) {
  struct Row {
    std::string content;
    Lines want;
  } rows[] = {
      {"\xff\xfe", {}},  // the mark alone
      {Utf16Le(u"a\r\nb"), {"a", "b"}},
      {Utf16Le(u"a\r\n\r\n"), {"a", ""}},
      {Utf16Le(u"a\rb\r\r\nc\n\r"), {"ab", "c", ""}},
      {Utf16Le(u"ab\x1a" u"cd\r\n"), {"ab"}},  // a Ctrl-Z unit ends the text
      {Utf16Le(u"a\r\n\x1a"), {"a"}},
      {Utf16Le(std::u16string(u"a\0b\n", 4)), {std::string("a\0b", 3)}},
      {Utf16Le(u"caf\u00e9 \u20ac\n"), {"caf\xc3\xa9 \xe2\x82\xac"}},
      {Utf16Le(u"x\U0001F600y"), {"x\xf0\x9f\x98\x80y"}},  // a surrogate pair, split by small blocks
      {Utf16Le(u"\U0001F600\U0001F600\n"), {"\xf0\x9f\x98\x80\xf0\x9f\x98\x80"}},
      {Utf16Le(u"a\xd83d" u"b\n"), {"a?b"}},  // a high surrogate without its low half
      {Utf16Le(u"a\xde00" u"b"), {"a?b"}},     // a low surrogate alone
      {Utf16Le(u"a\xd83d\xd83d\xde00"), {"a?\xf0\x9f\x98\x80"}},
      {Utf16Le(u"a\xd83d"), {"a?"}},  // a high surrogate as the last unit
      {Utf16Le(u"a\xd83d\n"), {"a?"}},
      {Utf16Le(u"ab") + "c", {"ab?"}},  // an odd last byte
      {Utf16Le(u"a\n") + "c", {"a", "?"}},
      {Utf16Le(u"a\xd83d") + "c", {"a??"}},
      {"\xff\xfe\n\n", {"\xe0\xa8\x8a"}},  // 8-bit text behind FF FE: decoded all the same
      // Text longer than its units (three bytes from two), at the start and after ASCII text:
      // the text outgrows the units it is decoded over.
      {Utf16Le(u"\u4e2d\u6587\u4e2d plain\r\nnext\r\n"), {Utf8(u"\u4e2d\u6587\u4e2d") + " plain", "next"}},
      {Utf16Le(u"ab\u4e2d\u6587\u4e2d\u6587\u4e2dz\r\n"), {"ab" + Utf8(u"\u4e2d\u6587\u4e2d\u6587\u4e2d") + "z"}},
  };
  for (size_t block : {1, 2, 3, 4, 5, 4096}) {
    for (const Row& r : rows) {
      SCOPED_TRACE("block " + std::to_string(block) + ": " + testing::PrintToString(r.content));
      EXPECT_EQ(ReadAll(r.content, block), r.want);
    }
  }
}

// UTF-16LE without the mark, as robocopy's /UNILOG+ and other appenders write it.
std::string Units(const std::u16string& units) { return Utf16Le(units).substr(2); }

TEST(LogLineReader, FormsSwitchByTheirRulesAtEveryBlockSize) {
  struct Row {
    std::string content;
    Lines want;
  } rows[] = {
      // A byte 01..7F then 00 at a line start: UTF-16 from that byte.
      {Units(u"\r\n-a\r\n"), {"", "-a"}},  // the log's start, no mark
      {"x\n" + Units(u"\tb\r\n"), {"x", "\tb"}},
      {"xy\n" + Units(u" b\r\n"), {"xy", " b"}},  // at an odd offset
      {"x\n" + Units(u" \u00e9t\u00e9\r\n"), {"x", " \xc3\xa9t\xc3\xa9"}},
      // 0D 00 0A 00 anywhere: the line in progress ends, UTF-16 after it.
      {"cut off" + Units(u"\r\nnext\r\n"), {"cut off", "next"}},
      {"cut of" + Units(u"\r\nnext\r\n"), {"cut of", "next"}},  // at an even offset
      {"a\r\n\x80" + Units(u"\r\n5\r\n"), {"a", "\x80", "5"}},   // a high byte before it
      {std::string("x\n\r\0\n\0y\0", 8), {"x", "", "y"}},       // both rules at one byte
      // In UTF-16, the unit 0A0D: 8-bit from its first byte, an 8-bit CR LF.
      {Units(u"\r\na") + "\r\nb\r\n", {"", "a", "b"}},
      {Utf16Le(u"a\r\n") + "\r\n---\r\n", {"a", "", "---"}},  // the mark, then an OEM run
      {"xy\n" + Units(u"b\r\n") + "\r\nc\n", {"xy", "b", "", "c"}},  // UTF-16 on an odd grid
      {Units(u"\r\na") + "\r\n" + Units(u"\r\nb"), {"", "a", "", "b"}},  // back to UTF-16
      {"o\n" + Units(u"u\r\n") + "\r\no" + Units(u"\r\nu") + "\r\n\x1a" + Units(u"x"), {"o", "u", "", "o", "u"}},
      // Near misses: the log stays in its form.
      {std::string("ab\0c\n", 5), {std::string("ab\0c", 4)}},     // a NUL inside a line
      {std::string("a\n\0\0b\n", 6), {"a", std::string("\0\0b", 3)}},  // 00 00 at a line start
      {std::string("a\n\x80\0b\n", 6), {"a", std::string("\x80\0b", 3)}},  // 80 00 at a line start
      {std::string("a\r\0\n", 4), {std::string("a\0", 2)}},       // 0D 00 0A at the end
      {std::string("a\r\0\nb", 5), {std::string("a\0", 2), "b"}},  // 0D 00 0A, then no 00
      {"a\n\xff\xfe" + Units(u"b\n"), {"a", std::string("\xff\xfe" "b\0", 4), std::string("\0", 1)}},
      {Units(u"\r\nx") + "y\r\nz", {"", "x" + Utf8(u"\u0d79") + Utf8(u"\u7a0a")}},  // 0D 0A across units
      {Units(u"\r\na\u1a41b"), {"", "a" + Utf8(u"\u1a41") + "b"}},  // a 1A byte inside a unit
      {"x\n" + Units(u"a\x1a" u"b"), {"x", "a"}},                   // a Ctrl-Z unit
      {std::string("x\n\x1a\0y\n", 6), {"x"}},                     // Ctrl-Z as byte and as unit
      {"x\n" + Units(u"\x7f" u"b\r\n"), {"x", "\x7f" "b"}},  // 7F and 01, the ends of the rule
      {Units(u"\x7f" u"b\r\n"), {"\x7f" "b"}},
      {"x\n" + Units(u"\x01" u"b\r\n"), {"x", "\x01" "b"}},
      {std::string("x\n\x80\0", 4), {"x", std::string("\x80\0", 2)}},
      {Units(u"\r\na") + "\x1a\n", {"", "a" + Utf8(u"\u0a1a")}},  // no Ctrl-Z: one unit
  };
  for (size_t block : {1, 2, 3, 4, 5, 4096}) {
    for (const Row& r : rows) {
      SCOPED_TRACE("block " + std::to_string(block) + ": " + testing::PrintToString(r.content));
      EXPECT_EQ(ReadAll(r.content, block), r.want);
      EXPECT_EQ(ModelLines(ModelText(r.content)), r.want) << "the plain model disagrees";
    }
  }
}

TEST(LogLineReader, Utf16ShapesAroundTheDecodersPiecesAtEveryCut) {
  // The shapes where the decoder's pieces meet: ASCII packed again after characters whose text
  // outgrew their units (the text then goes on apart, a piece at a time), a character whose low
  // byte is 00 cut from its high byte in a stretch that began at an odd offset, lines that
  // switch to UTF-16 with U+007F or U+0001. Each is read at many read sizes, and at the default
  // one with 8-bit lines before it that put the read's end at each of its bytes.
  const std::u16string error = u"2026/01/13 17:59:24 ERROR 5 (0x00000005) Copying File D:\\a\r\n";
  const std::u16string cjk = u"\u65b0\u3057\u3044\u30d5\u30a1\u30a4\u30eb\u540d\u4e2d";  // nine
  const std::string shapes[] = {
      "x\n" + Units(u"\t" + cjk.substr(0, 8) + std::u16string(300, u'a') + u"\r\n" + error),
      "x\n" + Units(u"\t" + cjk.substr(0, 8) + std::u16string(300, u'a') + error + error),
      "x\n" + Units(u" " + cjk + std::u16string(255, u'b') + u"\u4e2d" + std::u16string(257, u'c') + error),
      "x\n" + Units(u"\t\t" + cjk + cjk + u" " + error + cjk + u"\r\n" + error),
      "xy\n" + Units(u" \u4e00\u3000\u0100" + error + u"\u4e00" + error),
      "xy\n" + Units(u"\r\n\t\u4e00 x" + error),
      // Read a byte off the units, U+0A05 and a low byte 00 would make an LF on each side of
      // the error line.
      "xy\n" + Units(u" \u4e00\u0a05\u4e00" + error + u"\u0a05\u4e00" + error),
      Units(u"\x7f" u"a\r\n") + "\r\nx\n" + Units(u"\x7f" + error) + "\r\nz\n" + Units(u"\x01" + error),
  };
  for (const std::string& shape : shapes) {
    const Lines want = ModelLines(ModelText(shape));
    Lines want_kept;
    std::vector<bool> unused;
    FilterLines(want, HoldsScanMark, &want_kept, &unused);
    ASSERT_FALSE(want_kept.empty()) << testing::PrintToString(want);
    for (size_t block : {1, 2, 3, 5, 7, 64, 255, 256, 257, 4096}) {
      SCOPED_TRACE("block " + std::to_string(block) + ": " + testing::PrintToString(shape));
      ASSERT_EQ(ReadAll(shape, block), want);
      ASSERT_EQ(ReadAll(shape, block, FindScanMark, nullptr, true), want_kept);
    }
    // Every place near the start, where the stretches begin; every third after it, so both
    // bytes of a unit and every place of a vector still come at the end.
    for (size_t cut = 0; cut < shape.size(); cut += cut < 96 ? 1 : 3) {
      SCOPED_TRACE("the default read's end after " + std::to_string(cut) + " bytes of " + testing::PrintToString(shape));
      // The first two bytes of a log are read apart.
      const std::string before = std::string(kDefaultBlockSize - cut, '.') + "\r\n";
      Lines lines = {before.substr(0, before.size() - 2)};
      lines.insert(lines.end(), want.begin(), want.end());
      ASSERT_EQ(ReadAll(before + shape, kDefaultBlockSize), lines);
      ASSERT_EQ(ReadAll(before + shape, kDefaultBlockSize, FindScanMark, nullptr, true), want_kept);
    }
  }
}

// A log in stretches of both forms, joined as robocopy and other appenders join them: at a line
// start, after a line cut off mid-way, back to 8-bit on the unit grid or off it, with runs of
// NULs, Ctrl-Z now and then, surrogates and CR LF pairs in either form.
std::string MixedLog(uint32_t* seed) {
  auto next = [seed] {
    *seed = *seed * 1103515245 + 12345;
    return *seed >> 16;
  };
  const char bytes[] = {'\n', '\r', '\0', '\0', '\x80', '\xff', '\xfe', ':', 'E', '=', ' ', 'a', 'b', '\x1a'};
  const char16_t units[] = {u'\r', u'\n', u'\r', u'\n', u':', u'E', u' ', u'a', u'\u00e9', u'\u4e2d',
                            0xd83d, 0xde00, 0x0a0d, 0x1a41, 0x001a, 0x0d0a};
  std::string log = next() % 4 == 0 ? "\xff\xfe" : "";
  size_t stretches = 1 + next() % 6;
  for (size_t k = 0; k < stretches; ++k) {
    size_t n = next() % 40;
    if (next() % 2 == 0) {
      std::u16string u = next() % 2 ? u"\r\n" : u"";
      while (u.size() < n) {
        char16_t c = units[next() % std::size(units)];
        if ((c == 0x001a || c == 0x0a0d) && next() % 6 != 0) continue;  // keep endings rare
        u += c;
      }
      log += Units(u);
    } else {
      std::string b = next() % 2 ? "\r\n" : "";
      while (b.size() < n) {
        char c = bytes[next() % std::size(bytes)];
        if (c == '\x1a' && next() % 8 != 0) continue;
        b += c;
      }
      log += b;
    }
    if (next() % 5 == 0) log += std::string(next() % 9, '\0');
  }
  if (next() % 4 == 0) log.pop_back();
  return log;
}

TEST(LogLineReader, MixedFormsReadAsThePlainModelAtEveryBlockSize) {
  uint32_t seed = 16;
  for (int round = 0; round < 400; ++round) {
    std::string content = MixedLog(&seed);
    Lines want = ModelLines(ModelText(content));
    Lines want_kept;
    std::vector<bool> want_left_out;
    FilterLines(want, HoldsScanMark, &want_kept, &want_left_out);
    for (size_t block : {1, 2, 3, 4, 5, 7, 64, 4096}) {
      SCOPED_TRACE("round " + std::to_string(round) + ", block " + std::to_string(block) + ": " +
                   testing::PrintToString(content));
      ASSERT_EQ(ReadAll(content, block), want);
      std::vector<bool> left_out;
      ASSERT_EQ(ReadAll(content, block, FindScanMark, &left_out, true), want_kept);
      ASSERT_EQ(left_out, want_left_out);
    }
  }
}

TEST(LogLineReader, Utf16GoesThroughThePlatformsEightBitForm) {
  // As a code page would: what it lacks becomes "?"; a pair reaches it whole.
  FakeSystem sys;
  sys.files["log"] = Utf16Le(u"caf\u00e9\r\n\U0001F600.\r\n");
  sys.max_read = 3;
  Platform p = FakePlatform(&sys);
  p.FromUtf16 = [](void*, const char16_t* units, size_t count, std::string* out) {
    for (size_t i = 0; i < count; ++i) {
      bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF;
      EXPECT_TRUE(!pair || (i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF));
      if (pair) ++i;
      out->push_back(units[i] < 0x80 ? static_cast<char>(units[i]) : '?');
    }
  };
  bool failed = false;
  LogLineReader reader;
  reader.block_size = 5;
  Open(&reader, &p, &failed, "log");
  Lines lines;
  std::string_view line;
  while (NextLine(&reader, &line)) lines.emplace_back(line);
  Close(&reader);
  EXPECT_EQ(lines, (Lines{"caf?", "?."}));
}

// A letter and the mark after it reach the platform in one piece, so that it can compose them:
// after a run of ASCII packed apart, at a line's start, after a long run among other characters,
// in a line the filter keeps; a mark with no letter before it in its line joins nothing.
TEST(LogLineReader, ALetterAndItsMarkReachThePlatformTogether) {
  const std::u16string cjk = u"\u65b0\u3057\u3044";
  const std::u16string long_run(40, u'a');
  struct Row {
    std::u16string units;
    Lines want;      // every line
    Lines want_kept; // the lines the scan's marks keep
  } const rows[] = {
      {u"cafe\u0301\r\n", {"caf\xc3\xa9"}, {}},
      {u"e\u0301 e\u0301e\u0301\r\n", {"\xc3\xa9 \xc3\xa9\xc3\xa9"}, {}},
      {u"ERROR 5 (0x5) D:\\cafe\u0301.txt\r\n",
       {"ERROR 5 (0x5) D:\\caf\xc3\xa9.txt"},
       {"ERROR 5 (0x5) D:\\caf\xc3\xa9.txt"}},
      {cjk + long_run + u"e\u0301" + cjk + u"\r\n",
       {"\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84" + std::string(40, 'a') + "\xc3\xa9\xe6\x96\xb0\xe3\x81\x97\xe3\x81\x84"},
       {}},
      {u"x: e\r\n\u0301 x\r\n", {"x: e", "\xcc\x81 x"}, {"x: e"}},
  };
  for (const Row& r : rows) {
    for (bool by_ascii : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(r.want) + (by_ascii ? ", filtered" : ""));
      FakeSystem sys;
      sys.files["log"] = Utf16Le(r.units);
      Platform p = FakePlatform(&sys);
      // Composes as a code page's conversion would, in the piece it is given.
      p.FromUtf16 = [](void*, const char16_t* units, size_t count, std::string* out) {
        std::u16string text(units, count);
        for (size_t at; (at = text.find(u"e\u0301")) != std::u16string::npos;) text.replace(at, 2, u"\u00e9");
        AppendUtf8(text.data(), text.size(), out);
      };
      bool failed = false;
      LogLineReader reader;
      reader.wanted = by_ascii ? FindScanMark : nullptr;
      reader.wanted_by_ascii = by_ascii;
      Open(&reader, &p, &failed, "log");
      Lines lines;
      std::string_view line;
      while (NextLine(&reader, &line)) lines.emplace_back(line);
      Close(&reader);
      EXPECT_EQ(lines, by_ascii ? r.want_kept : r.want);
    }
  }
}

TEST(LogLineReader, Utf16MemoryDoesNotGrowWithTheFile) {
  std::u16string units;
  for (int i = 0; i < 20000; ++i) units += u"\tNew File  \t\t 12288\tbudget\u00e9.xlsx\r\n";
  std::u16string long_line(50000, u'\u20ac');
  units += long_line + u"\r\n";
  FakeSystem sys;
  sys.files["log"] = Utf16Le(units);
  Platform p = FakePlatform(&sys);
  bool failed = false;
  LogLineReader reader;
  reader.block_size = 4096;
  Open(&reader, &p, &failed, "log");
  std::string_view line;
  size_t count = 0;
  size_t most_text = 0;
  size_t most_room = 0;
  std::string last;
  while (NextLine(&reader, &line)) {
    ++count;
    most_text = std::max(most_text, reader.text.capacity());
    if (count <= 20000) {
      most_room = std::max(most_room, reader.room);
      EXPECT_EQ(line, "\tNew File  \t\t 12288\tbudget\xc3\xa9.xlsx");
    }
    last = line;
  }
  EXPECT_EQ(count, 20001u);
  EXPECT_EQ(last.size(), 3 * long_line.size());
  EXPECT_LE(most_text, 2 * 4096u);  // one decoded block, whatever the file's size
  EXPECT_LE(most_room, 8 * 4096u);  // until the long line: a few blocks
  Close(&reader);
}

// A log of one line of 1 GiB of NULs without LF, as a crash leaves it, made as it is read, then
// one more line.
struct EndlessNuls {
  uint64_t left = 0;
  std::string last;
};
EndlessNuls* endless = nullptr;

int64_t ReadNuls(void*, int64_t, char* buf, size_t size) {
  size_t n = static_cast<size_t>(std::min<uint64_t>(size, endless->left));
  std::memset(buf, 0, n);
  endless->left -= n;
  if (n == 0) {
    n = std::min(size, endless->last.size());
    endless->last.copy(buf, n);
    endless->last.erase(0, n);
  }
  return static_cast<int64_t>(n);
}

TEST(LogLineReader, AGigabyteLineWithoutWantedBytesTakesLittleMemory) {
  // After the NULs, a line of its own, or the end of the NUL line, which the filter then wants.
  for (bool own_line : {true, false}) {
    SCOPED_TRACE(own_line ? "a line of its own" : "the end of the NUL line");
    EndlessNuls nuls;
    nuls.left = 1ull << 30;
    nuls.last = own_line ? "\r\nERROR 5 x\r\n" : " ERROR 5 x\r\n";
    endless = &nuls;
    FakeSystem sys;
    sys.files["log"] = "";
    Platform p = FakePlatform(&sys);
    p.ReadLog = ReadNuls;
    bool failed = false;
    LogLineReader reader;
    reader.wanted = FindScanMark;
    Open(&reader, &p, &failed, "log");
    Lines lines;
    std::string_view line;
    size_t most_room = 0;
    while (NextLine(&reader, &line)) {
      lines.emplace_back(line);
      most_room = std::max(most_room, reader.room);
    }
    most_room = std::max(most_room, reader.room);
    Close(&reader);
    endless = nullptr;
    EXPECT_FALSE(failed);
    ASSERT_EQ(lines.size(), 1u);
    if (own_line) {
      EXPECT_EQ(lines[0], "ERROR 5 x");
    } else {
      EXPECT_LT(lines[0].size(), 64u * 1024);  // shortened, and still its own end
      EXPECT_EQ(lines[0].substr(lines[0].size() - 10), " ERROR 5 x");
      EXPECT_EQ(lines[0].find_first_not_of('\0'), lines[0].size() - 10);
    }
    EXPECT_LE(most_room, 4 * kDefaultBlockSize);
  }
}

// A log made as it is read: head, then size bytes of one pattern repeated, a line without LF,
// then tail.
struct MadeLog {
  std::string head;
  std::string pattern;
  uint64_t size = 0;
  uint64_t at = 0;
  std::string tail;
};
MadeLog* made = nullptr;

int64_t ReadMade(void*, int64_t, char* buf, size_t size) {
  size_t n = std::min(size, made->head.size());
  made->head.copy(buf, n);
  made->head.erase(0, n);
  while (n < size && made->at < made->size) {
    size_t k = static_cast<size_t>(made->at % made->pattern.size());
    size_t piece = std::min<uint64_t>({size - n, made->pattern.size() - k, made->size - made->at});
    made->pattern.copy(buf + n, piece, k);
    n += piece;
    made->at += piece;
  }
  if (n == 0) {
    n = std::min(size, made->tail.size());
    made->tail.copy(buf, n);
    made->tail.erase(0, n);
  }
  return static_cast<int64_t>(n);
}

// The scan's filter, counting its calls: a reader that went round without reading on would
// call it without end, so past a bound it throws, and the test fails instead of hanging.
uint64_t searches_left = 0;
const char* CountedScanMark(const char* line, const char* from, const char* end, bool final, const char** resume) {
  if (searches_left == 0) throw std::runtime_error("the reader searches on without reading on");
  --searches_left;
  return FindScanMark(line, from, end, final, resume);
}

TEST(LogLineReader, LongUnwantedLinesOfAnyContentEndInFlatMemory) {
  // Just past the length where the reader starts shrinking a line's middle, and far past it;
  // each line shows no mark, so the reader may keep only its ends.
  const struct {
    const char* name;
    std::string pattern;
    bool utf16;  // after FF FE
  } kinds[] = {
      {"blanks", " ", false},
      {"NULs", std::string(1, '\0'), false},
      {"one repeated character", "x", false},
      {"a mix", std::string("  ROBOCOPY \t\0\0\r-x  \r\r\xff ", 23), false},
      {"UTF-16 blanks", Units(u" "), true},
      {"UTF-16 characters beyond ASCII", Units(u"\u65b0\u3057 \u0100\r"), true},
  };
  const std::string error = "2026/12/11 02:00:07 ERROR 5 (0x00000005) at last";
  for (const auto& kind : kinds) {
    for (uint64_t size : {uint64_t{64 * 1024 + 1}, uint64_t{64 * 1024 + 7}, uint64_t{4} << 20}) {
      for (size_t block : {size_t{4093}, kDefaultBlockSize}) {
        for (bool own_line : {false, true}) {
          SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(size) + " bytes, block " +
                       std::to_string(block) + (own_line ? ", then an error line" : ", no line end"));
          MadeLog log;
          log.head = kind.utf16 ? "\xff\xfe" : "";
          log.pattern = kind.pattern;
          log.size = size - size % kind.pattern.size();
          std::string tail = own_line ? "\r\n" + error + "\r\n" : "";
          log.tail = kind.utf16 ? Units(Widen(tail)) : tail;
          made = &log;
          searches_left = 4 * (size / block) + 64;
          FakeSystem sys;
          sys.files["log"] = "";
          Platform p = FakePlatform(&sys);
          p.ReadLog = ReadMade;
          bool failed = false;
          LogLineReader reader;
          reader.block_size = block;
          reader.wanted = CountedScanMark;
          Open(&reader, &p, &failed, "log");
          Lines lines;
          size_t most_room = 0;
          try {
            std::string_view line;
            while (NextLine(&reader, &line)) {
              lines.emplace_back(line);
              most_room = std::max(most_room, reader.room);
            }
          } catch (const std::runtime_error& e) {
            ADD_FAILURE() << e.what();
          }
          most_room = std::max(most_room, reader.room);
          Close(&reader);
          made = nullptr;
          EXPECT_FALSE(failed);
          EXPECT_EQ(log.at, log.size) << "the log was not read to its end";
          EXPECT_EQ(lines, own_line ? Lines{error} : Lines{});
          EXPECT_LE(most_room, 4 * std::max(block, size_t{64 * 1024}));
        }
      }
    }
  }
}

TEST(LogLineReader, LongLinesAcrossBlocksAreWhole) {
  std::string long_line(100000, 'x');
  long_line.replace(99990, 6, "ERROR ");
  std::string with_crs = long_line;
  for (size_t i = 5; i < with_crs.size(); i += 4093) with_crs.insert(i, "\r");
  EXPECT_EQ(ReadAll("a\r\n" + long_line + "\r\nb", 4096), (Lines{"a", long_line, "b"}));
  EXPECT_EQ(ReadAll(with_crs + "\r\r\n", 4096), Lines{long_line});
}

TEST(LogLineReader, CtrlZInALaterBlockEndsTheText) {
  std::string content = std::string(10000, 'a') + "\nb\x1a" "c\nd\n";
  EXPECT_EQ(ReadAll(content, 4096), (Lines{std::string(10000, 'a'), "b"}));
}

TEST(LogLineReader, ShortReadsChangeNothing) {
  FakeSystem sys;
  sys.max_read = 3;
  bool failed = false;
  EXPECT_EQ(ReadAll("ab\r\ncd\r\r\nef", 4096, &sys, &failed), (Lines{"ab", "cd", "ef"}));
  EXPECT_FALSE(failed);
}

TEST(LogLineReader, FailedOpenIsTheEnd) {
  FakeSystem sys;
  sys.unopenable.insert("log");
  Platform p = FakePlatform(&sys);
  bool failed = false;
  LogLineReader reader;
  Open(&reader, &p, &failed, "log");
  std::string_view line;
  EXPECT_FALSE(NextLine(&reader, &line));
  Close(&reader);
  EXPECT_EQ(sys.closes, 0);
}

TEST(LogLineReader, FailedReadEndsInputAndDropsTheLineInProgress) {
  FakeSystem sys;
  sys.max_read = 4;
  sys.fail_read_at = 7;  // the read after "ab" and its line end, inside the line "cd"
  bool failed = false;
  EXPECT_EQ(ReadAll("ab\r\ncd\r\nef\r\n", 4096, &sys, &failed), Lines{"ab"});
  EXPECT_TRUE(failed);
  // A UTF-16 log whose first read after the mark fails (found by fuzzing: the failure left
  // no text to search for Ctrl-Z, and a null pointer went to memchr).
  FakeSystem utf16;
  utf16.fail_read_at = 3;
  failed = false;
  EXPECT_EQ(ReadAll(std::string("\xff\xfe" "a\0\n\0", 6), 4096, &utf16, &failed), Lines{});
  EXPECT_TRUE(failed);
  // A Ctrl-Z in the two first bytes, which are read apart, ends the text: no read follows it,
  // so none can fail (found by fuzzing: the log was called not readable).
  for (const char* head : {"\x1a", "a\x1a"}) {
    SCOPED_TRACE(head);
    FakeSystem after_ctrl_z;
    after_ctrl_z.fail_read_at = 3;
    failed = false;
    EXPECT_EQ(ReadAll(std::string(head) + "bc\r\nde\r\n", 4096, &after_ctrl_z, &failed),
              head[0] == 'a' ? Lines{"a"} : Lines{});
    EXPECT_FALSE(failed);
  }
}

TEST(LogLineReader, SharedFailureStopsReading) {
  FakeSystem sys;
  sys.files["log"] = "a\nb\nc\n";
  Platform p = FakePlatform(&sys);
  bool failed = false;
  LogLineReader reader;
  Open(&reader, &p, &failed, "log");
  std::string_view line;
  ASSERT_TRUE(NextLine(&reader, &line));
  failed = true;  // as after a failed write
  EXPECT_FALSE(NextLine(&reader, &line));
  Close(&reader);
  EXPECT_EQ(sys.closes, 1);
}

}  // namespace
