// Tests for the scan's marks: which lines hold one, and every vector body of the search held to
// the plain one on random text full of near misses, CRs and LFs, at every offset and end.
#include "app/scan_marks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(ScanMarks, WhichLinesHoldOne) {
  struct Row {
    std::string line;
    bool want;
  } rows[] = {
      {"   Files : *.*", true},                                      // a label and its value
      {"    Files :         3         3         0         0         0         0", true},
      {"Archivos:1234567890         0         0         0         0         0", true},  // ten digits
      {"  Dest = \\\\srv01\\backup\\", true},
      {"  Options : /S /E /NJS", true},
      {"   Source - \\\\srv02\\D$\\", true},  // the header of a run robocopy could not start
      {"     Dest - D\\", true},
      {"a- b", false},
      {"a -b", false},
      {"2026-01-02 a-b -- x", false},
      {" -", false},
      {"-------------------------------------------------------------------------------", false},
      {"   ROBOCOPY     ::     Robust File Copy for Windows", true},
      {"2026/01/02 10:11:12 ERROR 32 (0x00000020) Copying File a.pst", true},
      {"2026/01/02 10:11:12 FEHLER 32 (0x00000020) Kopieren", true},  // "(0" of the code
      {"               Total    Copied   Skipped  Mismatch    FAILED    Extras", true},
      {"\t    New File  \t\t  123456\tC:\\data\\projects\\2026\\offer.docx", false},   // /FP
      {"\t    New File  \t\t  123456\t2026/01/02 10:11:12\toffer.docx", false},       // /TS
      {"\t    New File  \t\t  123456\t2026/01/02 10:11:12\tC:\\data\\2026\\a.b", false},
      {"\t  *EXTRA File  \t\t  123456\tphoto (1).jpg", false},  // "(" without "0", "EX"
      {"\t    Newer     \t\t  123456\tREADME.md", false},     // "RE" is no "ER"
      {"a:123", true},     // ':' and three digits
      {"a:12", false},     // the line ends first
      {"a:12x", false},
      {"a:999", true},
      {"a:99:", false},    // ':' is no digit
      {"12:00:0:", false},
      {": ", true},
      {":", false},
      {" :", true},
      {"a=b", false},
      {"E", false},
      {"(", false},
      {"", false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.line));
    EXPECT_EQ(HoldsScanMark(r.line), r.want);
  }
}

// Marks found in the raw text, CRs and all, line by line, with the text given whole.
std::vector<bool> MarkedLines(const ScanMarkBody& body, const std::string& text) {
  std::vector<bool> marked;
  const char* b = text.data();
  const char* end = b + text.size();
  const char* line = b;
  for (;;) {
    const char* resume;
    const char* hit = FindScanMarkWith(body, line, line, end, true, &resume);
    // Lines before the hit's line hold none.
    const char* stop = hit ? hit : end;
    for (const char* p = line; p < stop; ++p) {
      if (*p == '\n') {
        marked.push_back(false);
        line = p + 1;
      }
    }
    if (!hit) break;
    marked.push_back(true);
    const char* lf = line;
    while (lf < end && *lf != '\n') ++lf;
    if (lf == end) return marked;
    line = lf + 1;
  }
  if (line < end) marked.push_back(false);
  return marked;
}

std::vector<bool> PlainMarkedLines(const std::string& text) {
  std::vector<bool> marked;
  std::string line;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i < text.size() || !line.empty() || (i > 0 && text[i - 1] == '\r')) marked.push_back(HoldsScanMark(line));
      line.clear();
    } else if (text[i] != '\r') {
      line += text[i];
    }
  }
  return marked;
}

TEST(ScanMarks, EveryBodyAgreesWithThePlainReading) {
  // Marks, near misses and CRs and LFs around them, between runs of plain bytes of every
  // length, so that each falls on every offset of the vectors and across their edges.
  const char* const pieces[] = {
      ": ", " :", "= ", " /", ":123", ":999", ":909", "(0", "ER", "Ex", " - ", " -\r ", " \r- ",  // marks
      ":", "=", "/", "(", "E", "EX", "(1", ":12", ":1x", ":99:", ":0:", "C:\\", "10:11:12", "2026/01/02",  // near misses
      "-", " -", "- ", "-=", "=-", "2026-01-02",
      " \r:", ":\r ", "E\rx", "(\r\r0", ":1\r23", "\r", "\n", "\r\n", " ", "\x80", "\xff",
  };
  uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1103515245 + 12345;
    return seed >> 16;
  };
  for (int round = 0; round < 2000; ++round) {
    std::string text;
    size_t pieces_in = next() % 6;
    for (size_t i = 0; i < pieces_in; ++i) {
      text.append(next() % 70, 'b');
      text += pieces[next() % std::size(pieces)];
    }
    text.append(next() % 70, 'b');
    std::vector<bool> want = PlainMarkedLines(text);
    for (size_t k = 0; k < kScanMarkBodyCount; ++k) {
      const ScanMarkBody& body = kScanMarkBodies[k];
      if (!body.usable) continue;
      SCOPED_TRACE(std::string(body.name) + ", round " + std::to_string(round) + ": " + testing::PrintToString(text));
      ASSERT_EQ(MarkedLines(body, text), want);
    }
  }
}

TEST(ScanMarks, EveryBodyStopsAtTheEndOfTheText) {
  // The text ends where a read ended: each mark at every place around that end, in texts of
  // every length around the vectors' widths and their turns. Past the end, the bytes the next
  // read will bring (the mark's rest) or others (left from before): a body that looked at
  // either would find what the plain one does not.
  const std::string marks[] = {": ", " :", "= ", " =", "/ ", " /", ":123", ":999", "(0", "ER", "Ex", ":\r ", ":1\r23",
                               " - ", " -\r ", " \r- "};
  const ScanMarkBody& plain = kScanMarkBodies[kScanMarkBodyCount - 1];
  for (const std::string& mark : marks) {
    for (size_t size = 1; size <= 300; ++size) {
      for (size_t at = size > mark.size() + 2 ? size - mark.size() - 2 : 0; at < size; ++at) {
        for (bool rest : {true, false}) {
          std::string text = std::string(at, 'b') + mark + std::string(200, 'b');
          if (!rest) text.replace(size, text.npos, std::string(text.size() - size, 'x'));
          const char* b = text.data();
          const char* end = b + size;
          const char* want_resume = nullptr;
          const char* want = FindScanMarkWith(plain, b, b, end, false, &want_resume);
          for (size_t k = 0; k + 1 < kScanMarkBodyCount; ++k) {
            const ScanMarkBody& body = kScanMarkBodies[k];
            if (!body.usable) continue;
            SCOPED_TRACE(std::string(body.name) + ": " + testing::PrintToString(mark) + " at " + std::to_string(at) +
                         " of " + std::to_string(size) + (rest ? ", its rest after the end" : ", other bytes after it"));
            const char* resume = nullptr;
            const char* hit = FindScanMarkWith(body, b, b, end, false, &resume);
            ASSERT_EQ(hit, want);
            if (!want) {
              ASSERT_EQ(resume, want_resume);
            }
          }
        }
      }
    }
  }
}

TEST(ScanMarks, UndecidedAtTheEndUntilMoreComes) {
  struct Row {
    std::string text;
    ptrdiff_t at;      // where a mark is found without final, or where the search goes on
    bool found;        // found without final
    bool final_mark;   // whether the text, ended there, holds a mark
  } rows[] = {
      {"abc", 3, false, false},
      {"ab:", 2, false, false},      // a blank may follow
      {"ab :", 3, true, true},       // decided by the blank before it
      {"ab:\r\r", 2, false, false},  // CRs do not decide it
      {"a:12", 1, false, false},     // a third digit may follow
      {"a:1x", 4, false, false},     // decided: no mark
      {"E", 0, false, false},
      {"(\r", 0, false, false},
      {"ab -", 3, false, false},     // a blank may follow
      {"ab-", 3, false, false},      // decided: no blank before it
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.text));
    const char* b = r.text.data();
    const char* end = b + r.text.size();
    const char* resume = nullptr;
    const char* hit = FindScanMark(b, b, end, false, &resume);
    EXPECT_EQ(hit != nullptr, r.found);
    EXPECT_EQ((hit ? hit : resume) - b, r.at);
    EXPECT_EQ(FindScanMark(b, b, end, true, &resume) != nullptr, r.final_mark);
  }
}

TEST(ScanMarks, X86BuildsHoldTheVectorBodies) {
#if defined(__x86_64__)
  EXPECT_EQ(kScanMarkBodyCount, 4u);  // avx512 and avx2 where the processor has them, sse2, plain
#elif defined(__i386__)
  EXPECT_EQ(kScanMarkBodyCount, 3u);
#endif
  EXPECT_STREQ(kScanMarkBodies[kScanMarkBodyCount - 1].name, "plain");
}

}  // namespace
