// Tests for the recognisers of robocopy's layout: each with the lines it must take and the
// near misses it must refuse.
#include "log/layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Layout, Banner) {
  struct Row {
    std::string line;
    bool want;
  } rows[] = {
      {"   ROBOCOPY     ::     Robust File Copy for Windows", true},
      {"ROBOCOPY ::", true},
      {"   ROBOCOPY   ::   Copie de fichiers", true},
      {"   ROBOCOPY     ::     Windows \xb5\xc4\xbf\xc9\xbf\xbf", true},
      {"Simple Usage :: ROBOCOPY source destination", false},  // the usage text
      {"   ROBOCOPY::", false},                                 // no blank before "::"
      {"   ROBOCOPY  :", false},
      {"\tROBOCOPY ::", false},  // only blanks may stand before it
      {"   robocopy ::", false},
      {"", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(IsBanner(r.line), r.want);
  }
}

TEST(Layout, FieldValue) {
  struct Row {
    std::string line;
    bool field;
    std::string value;
  } rows[] = {
      {"   Source : C:\\data\\", true, "C:\\data\\"},
      {"    Arquivos: *.*", true, "*.*"},
      {"  \xa5\xd8\xaa\xba\xa6\x61 = e:\\wogap\\", true, "e:\\wogap\\"},
      {"D\x82marrage\xff: mardi 3", true, "mardi 3"},
      {"a = b : c", true, "b : c"},  // the first separator wins
      {"a := b", true, "b"},         // ":" without a blank is no separator
      {"   Source - \\\\srv02\\D$\\", true, "\\\\srv02\\D$\\"},  // a run robocopy could not start
      {"a - b : c", true, "b : c"},
      {"a : b - c", true, "b - c"},
      {"a- b : c -d", true, "c -d"},  // "-" needs a blank on both sides
      {"x: ", true, ""},             // an empty value
      {"   Times :   0:00:05", true, "  0:00:05"},
      {"Dest :", false, ""},              // nothing after the colon
      {"C:\\data\\:x", false, ""},        // a colon without a blank
      {"2026/01/02 10:11:12", false, ""},  // colons without a blank
      {"   : value", false, ""},           // nothing but blanks before it
      {" = value", false, ""},
      {"   - value", false, ""},
      {"no separator here", false, ""},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    std::string_view value;
    EXPECT_EQ(FindFieldValue(r.line, &value), r.field);
    if (r.field) {
      EXPECT_EQ(value, r.value);
    }
  }
}

TEST(Layout, PathValue) {
  struct Row {
    std::string value;
    bool want;
  } rows[] = {
      {"\\\\srv01\\share\\", true}, {"C:\\data\\", true}, {"e:\\", true},     {"\\\\", true},
      {"\\single\\", false},        {"C:", false},        {"C:/data", false}, {"1:\\x", false},
      {"*.*", false},               {"", false},          {" C:\\x", false},  {"\xc3:\\x", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.value);
    EXPECT_EQ(IsPathValue(r.value), r.want);
  }
}

TEST(Layout, ErrorShape) {
  const std::string when = "2026/01/13 17:59:24 ";
  struct Row {
    std::string line;
    int word_end;  // -1: no error shape
  } rows[] = {
      {when + "ERROR 32 (0x00000020) Copying File C:\\a", 25},
      {when + "\x83G\x83\x89\x81[ 32 (0x00000020) x", 26},      // a double-byte word
      {when + "FEHLER 5 (0x0000000a) y", 26},                       // lower-case hex
      {"prefix " + when + "B\xc5\x81\xc4\x84" "D 1231 (0x000004CF)", 33},  // anywhere in the line
      {when + "W 5 (0x0000005)", -1},    // seven hex digits
      {when + "W 5 (0x000000050)", -1},  // nine
      {when + "W 5 (0x0000005G)", -1},
      {when + "W 5 (0x00000005", -1},    // no closing parenthesis
      {when + "W (0x00000005)", -1},     // no number
      {when + "W 5x (0x00000005)", -1},  // a number that is not all digits
      {when + " 5 (0x00000005)", -1},    // no word
      {when + "W  5 (0x00000005)", -1},  // two blanks
      {when + "W 1234567890 (0x00000005)", 21},                 // ten digits
      {when + "W 12345678901 (0x00000005)", -1},                // eleven: no error code
      {when + std::string(64, 'W') + " 5 (0x00000005)", 84},   // the longest word
      {when + std::string(65, 'W') + " 5 (0x00000005)", -1},
      {"2026/01/13 17:59 W 5 (0x00000005)", -1},
      {"2026-01-13 17:59:24 W 5 (0x00000005)", -1},
      {"26/01/13 17:59:24 W 5 (0x00000005)", -1},
      // The ends of each class: digits up to 9 and no ':' after it, hex digits up to F and f.
      {"2029/09/29 19:59:59 W 9 (0x0000009F)", 21},
      {when + "FEHLER 1450 (0x000005AA) Nicht genug Speicher", 26},
      {when + "W 5 (0x00000Aaf)", 21},
      {"2026/01/13 12:00:0: W 5 (0x00000005)", -1},
      {"2026/01/13 12:0:00 W 5 (0x00000005)", -1},
      {when + "W :5 (0x00000005)", -1},
      {when + "W 5 (0x0000000:)", -1},
      // The first place that holds the shape, past an earlier "(0x" that does not.
      {"(0x1) " + when + "W 5 (0x00000005) " + when + "V 6 (0x00000006)", 27},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    size_t word_end = 0;
    bool found = FindErrorShape(r.line, &word_end);
    EXPECT_EQ(found, r.word_end >= 0);
    if (found) {
      EXPECT_EQ(word_end, static_cast<size_t>(r.word_end));
    }
  }
}

TEST(Layout, CountRow) {
  const std::string six = "       148         0       148         0         0         0";
  struct Row {
    std::string line;
    bool want;
  } rows[] = {
      {"    Dirs :" + six, true},
      {":" + six, true},                                  // the shortest
      {"\xa5\xd8\xbf\xfd :" + six, true},                 // any label, any width
      {"Files :1234567890         0         0         0         0         0", true},  // ten digits
      {six, false},                                       // no colon before the fields
      {"    Dirs :" + six.substr(1), false},              // 59 bytes after the colon
      {"    Dirs :" + six + " ", false},                  // a trailing blank
      {"    Dirs :" + six.substr(0, 50) + "          ", false},  // a field of blanks only
      {"    Dirs :" + six.substr(0, 50) + "     1.2 m", false},
      {"    Dirs :       148        0       148         0         0          0", false},  // 9 and 11
      {"    Dirs :       148         0        -1         0         0         0", false},
      {"    Dirs :       148         0       14:         0         0         0", false},  // ':' is no digit
      {"    Dirs :       999         9         0         0         0         9", true},
      {"   Bytes :    10.0 k     8.0 k     1.0 k         0     1.0 k         0", false},
      {"   Times :   0:00:05   0:00:02                       0:00:00   0:00:03", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.line);
    EXPECT_EQ(IsCountRow(r.line), r.want);
  }
}

}  // namespace
