// Tests for reading a log by robocopy's layout: runs opened by banners, the header read by the
// order of its fields, errors and summary rows by their shapes, and a verdict for every run.
#include "app/scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run.h"
#include "log/line_reader.h"
#include "tests/fake_platform.h"
#include "tests/fake_run.h"

namespace {

// An invented language: no word of it is known to LogSift, only the layout it shares.
const std::string kTable = "\r\n               Sumo  Kopiitaj Preterlas  Malsamaj   Malsukc   Ekstraj\r\n" +
                           Row("  Dosierujoj :", {1, 0, 1, 0, 0, 0});

// Builds the rows that follow the folders row in a summary table with unknown labels: the files
// row with the given counts, a bytes row of zeros and a times row. The files row is found by its
// place among its neighbours, so it needs both the row before it and the rows after it.
std::string Files(const std::vector<int>& counts) {
  // Files carries the six counts in order Total, Copied, Skipped, Mismatch, Failed, Extras, as the
  // expected messages show. For example, {5, 2, 3, 0, 0, 0} reads as 2 copied and 3 skipped.
  return Row("    Dosieroj :", counts) + Row("      Bajtoj :", {0, 0, 0, 0, 0, 0}) +
         "     Tempoj :   0:00:00   0:00:00                       0:00:00   0:00:00\r\n";
}

// A whole summary whose files row counts 3 files and 3 copied, with nothing failed or skipped. It
// gives "3 files copied ok" after the label and selection.
const std::string kSummary = kTable + Files({3, 3, 0, 0, 0, 0});

// One scan case: its name for the failure trace, the log text, and the exact messages it must
// produce. args goes to RunOn with the log. When it holds a word such as "job1", that word takes
// the label's place in every message of the run.
struct Case {
  const char* name;
  std::string log;
  Messages want;
  Messages args = {};
};

// Every case must end with kExitOk and give exactly the wanted messages, in order. SCOPED_TRACE
// names the case whose expectation fails.
void RunCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = RunOn(c.log, c.args);
    EXPECT_EQ(r.code, kExitOk);
    EXPECT_EQ(r.messages, c.want);
  }
}

// Header fields labelled in an invented language are read by order after a banner: source, then
// destination, then selection. The label is the destination's server name or drive letter. For
// "\\srv01\share\" it is srv01, and for "e:\wogap\" it is "e:".
TEST(ScanByLayout, HeaderByPlace) {
  const std::string source = "      Fonto : C:\\data\\\r\n";
  const std::string dest = "       Celo : \\\\srv01\\share\\\r\n";
  // In each message the selection is followed directly by the counts text, with no blank. So
  // "*.doc" and "3 files copied ok " join as "*.doc3 files copied ok ". An empty label or
  // selection leaves two blanks, as in "Inf  3 files".
  RunCases({
      {"source, destination and selection", kBanner + source + dest + "\r\n   Dosieroj : *.doc\r\n" + kSummary,
       {"Inf srv01 *.doc3 files copied ok "}},
      {"a drive letter in the = form", kBanner + source + "  Celo = e:\\wogap\\\r\n  Dosieroj : *.*\r\n" + kSummary,
       {"Inf e: *.*3 files copied ok "}},
      {"fields before the source that hold no path are passed over",
       kBanner + "  Komenco : Friday 11 December 2026 02:00:01\r\n" + source + dest + "  Dosieroj : *.*\r\n" + kSummary,
       {"Inf srv01 *.*3 files copied ok "}},
      {"other lines stand between the fields",
       kBanner + source + "\r\n  some words\r\n" + dest + "\r\n\t\r\n a line\r\n  Dosieroj : *.*\r\n" + kSummary,
       {"Inf srv01 *.*3 files copied ok "}},
      {"a destination that is no path: nothing more by place",
       kBanner + source + "  Celo : nowhere\r\n  Dosieroj : *.*\r\n" + kSummary, {"Inf  3 files copied ok "}},
      {"the English destination label while the source is expected",
       kBanner + "  Dest : \\\\nas\\x\\\r\n  Dosieroj : *.txt\r\n" + kSummary, {"Inf nas *.txt3 files copied ok "}},
      {"the English files label is the selection, read as ever",
       kBanner + source + dest + "      Files : *.pst\r\n  Dosieroj : *.x\r\n" + kSummary,
       {"Inf srv01 *.pst3 files copied ok "}},
      {"an excluded-files line first is the selection and sets nothing",
       kBanner + source + dest + "  Exc Files : *.tmp\r\n  Dosieroj : *.doc\r\n" + kSummary,
       {"Inf srv01 3 files copied ok "}},
      {"a line with the destination label is never the selection",
       kBanner + source + dest + "  Dest = \\\\srv02\\x\\\r\n  Dosieroj : *.*\r\n" + kSummary,
       {"Inf srv02 *.*3 files copied ok "}},
      {"only the first field after the destination", kBanner + source + dest + "  Dosieroj : *.a\r\n  Dosieroj : *.b\r\n" + kSummary,
       {"Inf srv01 *.a3 files copied ok "}},
      {"the selection is cut at 40 bytes", kBanner + source + dest + "  Dosieroj : " + std::string(45, 's') + "\r\n" + kSummary,
       {"Inf srv01 " + std::string(40, 's') + "3 files copied ok "}},
      {"no banner, nothing by place", source + dest + "  Dosieroj : *.*\r\n" + kTable + Files({3, 3, 0, 0, 0, 0}),
       {"Inf  3 files copied ok "}},
      // English headers robocopy did not write whole.
      {"a damaged destination label", kBanner + "   Source : D:\\data\\\r\n     Dest  : \\\\srv01\\b\\\r\n    Files : *.*\r\n" + kSummary,
       {"Inf srv01 *.*3 files copied ok "}},
      {"no files line: the options take its place",
       kBanner + "   Source : D:\\data\\\r\n     Dest : D:\\b\\\r\n\r\n  Options : *.* /S /E\r\n" + kSummary,
       {"Inf D: *.* /S /E3 files copied ok "}},
  });
}

// Robocopy writes its header fields with " - " when it cannot get a file system type: read by
// their place in the header, as fields written with ": " are, and nowhere else.
TEST(ScanByLayout, HeaderOfARunThatCouldNotStart) {
  // A complete English run to srv01 whose files row counts 2 copied of 2. It precedes the refused
  // run, so the refused run's own label must replace srv01.
  const std::string whole = kBanner + "   Source : D:\\data\\\r\n     Dest : \\\\srv01\\b\\\r\n    Files : *.*\r\n" +
                            kHeading + Row("   Files :", {2, 2, 0, 0, 0, 0});
  // A start-time field before the source. Like other fields that hold no path, it must not be
  // taken as the source.
  const std::string started = "  Started : Sunday, 13 December 2026 02:00:01\r\n";
  // An error with the full shape, a date-time, the word, the decimal code and an eight-digit hex
  // code. It is condensed to "Err", the decimal code and the text after the hex code.
  const std::string error53 = "2026/12/13 02:00:01 ERROR 53 (0x00000035) Getting File System Type of Source \\\\srv02\\D$\\\r\n";
  // Source and destination are written with " - ", and no summary follows. The run's label srv02
  // comes from the hyphen form, and "*.*" comes from its Files line; the Options line after it
  // changes nothing.
  const std::string refused = kBanner + started + "   Source - \\\\srv02\\D$\\\r\n     Dest - \\\\srv02\\D$\\\r\n\r\n" +
                              "    Files : *.*\r\n\r\n  Options : *.* /S /E\r\n" + error53;
  // The verdict for the run in whole: 2 copied of 2 files.
  const std::string ok = "Inf srv01 *.*2 files copied ok ";
  // The condensed form of error53: the date-time and hex code are dropped, and the code 53 and the
  // rest of the line are kept.
  const std::string err53 = "Err 53 Getting File System Type of Source \\\\srv02\\D$\\";
  // In the case "outside the header", a file line and a hyphen field between two whole runs must
  // add no third message. In the case "without blanks on both sides", "-C:" and "- " without a
  // blank before them are passed over, and the third source line is read.
  RunCases({
      {"after a run to another server", whole + refused, {ok, err53, "Err srv02 *.* no summary found"}},
      {"a drive letter", whole + kBanner + "   Source - \\\\srv02\\D$\\\r\n     Dest - E:\\x\\\r\n    Files : *.doc\r\n",
       {ok, "Err E: *.doc no summary found"}},
      {"in a language LogSift does not know",
       kBanner + "  Fonto - C:\\a\\\r\n  Celo - \\\\srv03\\x\\\r\n  Dosieroj - *.txt\r\n" + kSummary,
       {"Inf srv03 *.txt3 files copied ok "}},
      {"a hyphen inside a value is part of it",
       kBanner + "  Fonto : C:\\a - b\\\r\n  Celo - \\\\srv03\\Backup - Old\\\r\n  Dosieroj : *.*\r\n" + kSummary,
       {"Inf srv03 *.*3 files copied ok "}},
      {"a hyphen in a value written with a colon",
       kBanner + "  Fonto - C:\\a\\\r\n  Celo : E:\\Backup - Old\\\r\n  Dosieroj : *.*\r\n" + kSummary,
       {"Inf E: *.*3 files copied ok "}},
      {"outside the header it is no field",
       whole + "\t    New File  \t\t  12\tDest - copy.txt\r\n  Celo - \\\\srv09\\x\\\r\n" + whole,
       {ok, ok}},
      {"without blanks on both sides it is no field",
       kBanner + "  Fonto -C:\\a\\\r\n  Fonto- C:\\a\\\r\n  Fonto - C:\\a\\\r\n  Celo - D:\\b\\\r\n  Dosieroj : *.*\r\n" +
           kSummary,
       {"Inf D: *.*3 files copied ok "}},
  });
}

// The files row of an unknown language is found by shape and neighbours: it must be a row of
// counts that has a row of counts before it and after it. The counts are its last sixty bytes.
TEST(ScanByLayout, SummaryRows) {
  // An ordinary run header by place, giving label D: and selection *.*. It is reused before each
  // table below.
  const std::string run = kBanner + "  Fonto : C:\\a\\\r\n  Celo : D:\\b\\\r\n  Dosieroj : *.*\r\n";
  // Six counts, each right-aligned in a field ten bytes wide, 60 bytes in all. They read as 180
  // total, 22 copied, 157 skipped, 0 mismatched, 1 failed and 4 extras. Nonzero Failed makes the
  // verdict "Err" and lists each nonzero count.
  const std::string six = "       180        22       157         0         1         4";
  // In the last case the same 40 bytes after "Dest :" and one blank serve as both label and
  // selection. Since the selection line is never a files row, that run has no summary.
  RunCases({
      {"the second of three rows of counts", run + kTable + Files({5, 2, 3, 0, 0, 0}),
       {"Wrn D: *.*2 files copied ok 3 files skipped (equal)"}},
      {"the counts are the last sixty bytes, whatever the label's width",
       run + kTable + "   \xd0\xa4\xd0\xb0\xd0\xb9\xd0\xbb\xd0\xbe\xd0\xb2 :" + six + "\r\n",
       {"Err D: *.* 180 files : 22 Copied 157 Skipped 1 Failed 4 Extras"}},
      {"a blank line between the rows", run + kTable + "\r\n" + Row("    Dosieroj :", {3, 3, 0, 0, 0, 0}),
       {"Err D: *.* no summary found"}},
      {"a single row", run + kTable + "   Tempoj :   0:00:00\r\n", {"Err D: *.* no summary found"}},
      {"four rows: only the second", run + kTable + Row(" B :", {2, 2, 0, 0, 0, 0}) + Row(" C :", {4, 4, 0, 0, 0, 0}) +
           Row(" D :", {6, 6, 0, 0, 0, 0}),
       {"Inf D: *.*2 files copied ok "}},
      {"an English table: the files row by its label, the rows around it add nothing",
       kBanner + "     Dest : D:\\b\\\r\n    Files : *.*\r\n" + kHeading + Row("    Dirs :", {1, 0, 1, 0, 0, 0}) +
           Row("   Files :", {3, 3, 0, 0, 0, 0}) + Row("   Bytes :", {0, 0, 0, 0, 0, 0}),
       {"Inf D: *.*3 files copied ok "}},
      {"an error line is never the files row",
       run + kTable + "x ERROR :" + six + "\r\n" + Row(" E :", {1, 1, 0, 0, 0, 0}),
       {"Err :" + six, "Err D: *.* no summary found"}},
      {"an excluded-files line is never the files row", run + kTable + Row("Exc Files :", {1, 1, 0, 0, 0, 0}),
       {"Err D: *.* no summary found"}},
      // Counts that fill their fields leave no blank after the colon: no field, no selection.
      {"no selection line, counts ten digits wide",
       kBanner + "  Fonto : C:\\a\\\r\n  Celo : D:\\b\\\r\n" + kTable.substr(0, kTable.find("  Dosierujoj")) +
           Row("  Dosierujoj:", {1234567890, 1234567890, 0, 0, 0, 0}) + Row("    Dosieroj:", {1234567890, 1234567890, 0, 0, 0, 0}),
       {"Inf D: 1234567890 files copied ok "}},
      {"the selection line is never the files row",
       kBanner + "  Dest :" + six + "\r\n  Dosieroj :" + six + "\r\n", {"Err " + six.substr(1, 40) + " " + six.substr(1, 40) + " no summary found"}},
  });
}

// A folder that failed (not created, read, time-stamped or purged) hides files that were
// never counted: the FAILED count of the row just before the files row makes the run an error.
TEST(ScanByLayout, FoldersThatFailed) {
  // Both headers name srv01 as destination and *.* as selection. English labels are read by name,
  // and the invented ones by place.
  const std::string english = kBanner + "   Source : D:\\data\\\r\n     Dest : \\\\srv01\\b\\\r\n    Files : *.*\r\n";
  // The same run with labels read only by their place in the header.
  const std::string layout = kBanner + "  Fonto : C:\\a\\\r\n  Celo : \\\\srv01\\b\\\r\n  Dosieroj : *.*\r\n";
  // The heading line of a table whose column titles are in an unknown language. It is kept apart
  // from kTable so that the folders row can take each case's counts.
  const std::string layout_heading = "\r\n               Sumo  Kopiitaj Preterlas  Malsamaj   Malsukc   Ekstraj\r\n";
  // Each case pairs a folders row and a files row with the full message both tables must give. The
  // folders row's fifth count is its FAILED count.
  const struct {
    std::vector<int> dirs, files;
    // For example, folders {4, 0, 3, 0, 1, 0} with files {2, 0, 2, 0, 0, 0} give "2 Skipped" from
    // the files row and "1 Dirs Failed" from the folders row.
    std::string want;  // after "Err srv01 *.*" or "Inf srv01 *.*"
  } rows[] = {
      {{4, 0, 3, 0, 1, 0}, {2, 0, 2, 0, 0, 0}, "Err srv01 *.* 2 files : 2 Skipped 1 Dirs Failed"},
      {{3, 1, 0, 0, 2, 0}, {2, 2, 0, 0, 0, 0}, "Err srv01 *.* 2 files : 2 Copied 2 Dirs Failed"},
      {{2877, 0, 2835, 0, 42, 0}, {23438, 45, 23374, 0, 19, 10},
       "Err srv01 *.* 23438 files : 45 Copied 23374 Skipped 19 Failed 10 Extras 42 Dirs Failed"},
      {{1, 0, 0, 0, 1, 0}, {0, 0, 0, 0, 0, 0}, "Err srv01 *.* 0 files : 1 Dirs Failed"},
      // Folders only in the destination or mismatched are no failure.
      {{4, 1, 1, 1, 0, 3}, {2, 2, 0, 0, 0, 0}, "Inf srv01 *.*2 files copied ok "},
  };
  // Each case is checked twice, once with English labels and once by layout. Both must give the
  // same verdict.
  for (const auto& r : rows) {
    SCOPED_TRACE(r.want);
    // In English the files row is found by its label, and the row just before it is the Dirs row.
    const std::string english_table = kHeading + Row("    Dirs :", r.dirs) + Row("   Files :", r.files) +
                                      Row("   Bytes :", {0, 0, 0, 0, 0, 0});
    // By layout, the folders row comes straight after the heading, and Files supplies the files,
    // bytes and times rows.
    const std::string layout_table = layout_heading + Row("  Dosierujoj :", r.dirs) + Files(r.files);
    RunCases({
        {"English", english + english_table, {r.want}},
        {"by layout", layout + layout_table, {r.want}},
    });
  }
  // One failed folder and three skipped. Its FAILED count of 1 turns an otherwise equal run into
  // an error.
  const std::string failed_dir = Row("    Dirs :", {4, 0, 3, 0, 1, 0});
  // Two files, both skipped as equal. Alone it gives only a "Wrn", as the case "no row of folders"
  // shows.
  const std::string balanced = Row("   Files :", {2, 0, 2, 0, 0, 0});
  // A failed folder outweighs /L: the run is an "Err", not "list only". Only the row right before
  // the files row counts; a blank line between them, a row with fewer than six counts, or a failed
  // folder from an earlier run adds nothing.
  RunCases({
      {"with a comment", english + kHeading + failed_dir + balanced, {"Err job1 *.* 2 files : 2 Skipped 1 Dirs Failed"},
       {"job1"}},
      {"list only", english + "  Options : *.* /L\r\n" + kHeading + failed_dir + balanced,
       {"Err srv01 *.* 2 files : 2 Skipped 1 Dirs Failed"}},
      {"no row of folders", english + kHeading + balanced, {"Wrn srv01 *.*2 files skipped (equal)"}},
      {"a line between the rows", english + kHeading + failed_dir + "\r\n" + balanced,
       {"Wrn srv01 *.*2 files skipped (equal)"}},
      {"the row before is no row of counts", english + kHeading + "    Dirs :         4         0         3\r\n" + balanced,
       {"Wrn srv01 *.*2 files skipped (equal)"}},
      {"a failed folder of the run before counts for nothing",
       english + kHeading + failed_dir + balanced + english + kHeading + balanced,
       {"Err srv01 *.* 2 files : 2 Skipped 1 Dirs Failed", "Wrn srv01 *.*2 files skipped (equal)"}},
  });
}

// Each read of the log may end anywhere inside a line. The verdict must come out the same wherever
// the cut falls.
TEST(ScanByLayout, LinesCutByTheDefaultRead) {
  // Each line that gives or changes a verdict, cut at every place by the end of a read of the
  // default size: lines of nothing before it move it there. The first two bytes of a log are
  // read apart, so reads end at 2 + k * kDefaultBlockSize.
  auto check = [](const std::string& before, const std::string& line, const std::string& after, size_t cut) {
    // want is the verdict of the log read from its start, so that filler lines placed before it
    // can be checked to change nothing.
    const std::string whole = before + line + after;
    // fill is how many filler bytes put the end of the first full read exactly cut bytes into
    // line. The filler plus before then spans 2 + kDefaultBlockSize - cut bytes.
    size_t fill = 2 + kDefaultBlockSize - before.size() - cut;
    std::string nothing;
    while (nothing.size() + 42 < fill) nothing += std::string(38, '-') + "\r\n";
    // Dash lines are 40 bytes each, and the loop stops with at most 42 bytes still to fill. A
    // final line of dots and CRLF then takes exactly what remains. For example, with fill 100 the
    // loop adds two dash lines (80 bytes), and 18 dots plus CRLF bring it to 100.
    nothing += std::string(fill - nothing.size() - 2, '.') + "\r\n";
    Messages want = RunOn(whole).messages;
    // A log that gives no message at all would pass trivially, so each case must give one.
    ASSERT_FALSE(want.empty());
    ASSERT_EQ(RunOn(nothing + whole).messages, want);
  };
  // A header by place: label D:, selection *.*.
  const std::string run = kBanner + "  Fonto : C:\\a\\\r\n  Celo : D:\\b\\\r\n  Dosieroj : *.*\r\n";
  // Rows whose first count fills its field: the colon stands between a letter and a digit.
  const std::string dirs = Row("  Dosierujoj:", {1234567890, 1234567890, 0, 0, 0, 0});
  // A files row whose first count fills its ten-byte field. The label's colon then stands against
  // the digits, so the colon test cannot lean on a blank after it.
  const std::string files = Row("    Dosieroj:", {1234567890, 1234567890, 0, 0, 0, 0});
  // before ends just ahead of the line that gets cut, and after follows it. Each field is chosen
  // so that line gives or changes the run's verdict. In the "/NJS" case the error after the
  // options line must be the only message.
  const struct {
    const char* name;
    std::string before, line, after;
  } cases[] = {
      {"the files row", run + dirs, files, ""},
      {"the row before it", run, dirs, files},
      {"an error line", run, "2026/01/13 17:59:24 ERROR 32 (0x00000020) Copying File D:\\a.pst\r\n", ""},
      {"an error by its shape", run, "2026/01/13 17:59:24 FEHLER 5 (0x0000000A) Kopieren D:\\b\r\n", ""},
      {"/NJS", run, "  Options : *.* /S /NJS\r\n", "2026/01/13 17:59:24 ERROR 5 (0x00000005) y\r\n"},
      {"a destination label", "  Source : D:\\a\\\r\n", "     Dest : \\\\srv01\\share\\\r\n",
       "    Files : *.*\r\n" + kHeading + Row("   Files :", {1, 1, 0, 0, 0, 0})},
  };
  // Every cut from before the line's first byte to after its last is tried.
  for (const auto& c : cases) {
    for (size_t cut = 0; cut <= c.line.size(); ++cut) {
      SCOPED_TRACE(std::string(c.name) + ", cut after " + std::to_string(cut) + " bytes");
      check(c.before, c.line, c.after, cut);
    }
  }
  // The search for the files row's colon starts where the row does: blanks before its label
  // put the colon at every place of the search's vectors, each cut just around it. Past 64 KiB
  // of them, the reader shortens the line at that cut, before the colon is decided.
  std::vector<size_t> spreads = {70000, 100001};
  // Shifting the row by 0 to 130 blanks moves the colon across every position within the search's
  // vectors. The two large values go past the point where the reader shortens a line.
  for (size_t blanks = 0; blanks <= 130; ++blanks) spreads.push_back(blanks);
  for (size_t blanks : spreads) {
    const std::string row = std::string(blanks, ' ') + files;
    // The label given to Row has its colon as its thirteenth byte. Cuts 12 to 17 bytes past the
    // blanks therefore fall just before, on and just after it.
    for (size_t cut = blanks + 12; cut <= blanks + 17; ++cut) {
      SCOPED_TRACE("the files row after " + std::to_string(blanks) + " blanks, cut after " + std::to_string(cut) + " bytes");
      check(run + dirs, row, "", cut);
    }
  }
}

TEST(ScanByLayout, LeadingCrsChangeNoVerdict) {
  // A line's CRs are removed where it lies, so past its new end stay its own last bytes: a
  // test that looked past the end would find the line's tail again there. Each log's lines end
  // where such a look would change a verdict, and each is read again with CRs before every line.
  const std::string header = kBanner + "   Source : D:\\data\\\r\n     Dest : \\\\srv01\\b\\\r\n    Files : *.*\r\n";
  // An error with the full shape. After a /NJS options line it is the only message.
  const std::string error = "2026/01/13 17:59:24 ERROR 5 (0x00000005) y\r\n";
  // A minimal summary: 2 files, both copied.
  const std::string summary = kHeading + Row("   Files :", {2, 2, 0, 0, 0, 0});
  // Each log ends a line just where a longer switch or a label would go on: "/NJ" short of /NJS,
  // "/L /" with a slash after /L, and "Dest" at the very end, with and without a blank.
  const std::string logs[] = {
      header + "  Options : *.* /S /NJS\r\n" + error,
      header + "  Options : *.* /S /NJS \r\n" + error,
      header + "  Options : *.* /S /NJ\r\n" + error + summary,
      header + "  Options : *.* /S /L /\r\n" + error + summary,
      header + "  Note: Dest \r\n" + summary,
      header + "  Note= Dest\r\n" + summary,
      header + "     Dest\r\n" + summary,
  };
  // The log without extra CRs gives the verdict every CR-padded copy must match.
  for (const std::string& log : logs) {
    Result want = RunOn(log);
    for (size_t crs = 1; crs <= 8; ++crs) {
      SCOPED_TRACE(std::to_string(crs) + " CRs before each line of " + testing::PrintToString(log));
      std::string with_crs = std::string(crs, '\r');
      // Each "\n" is followed by crs CRs, and the log also starts with them. Every line then
      // begins with crs CRs, and a line of CRs alone follows the last line.
      for (char c : log) with_crs += c == '\n' ? "\n" + std::string(crs, '\r') : std::string(1, c);
      Result r = RunOn(with_crs);
      // Both the exit code and the raw output must match the run without extra CRs, not only the
      // messages.
      EXPECT_EQ(r.code, want.code);
      EXPECT_EQ(r.raw, want.raw);
    }
  }
}

// An error line in any language is known by its shape. It needs a date-time, a word, a blank, a
// decimal code, a blank, and "(0x" with eight hex digits and ")"; the text after that is kept.
TEST(ScanByLayout, ErrorsByShape) {
  // The date-time that must come before the word of an error found by shape.
  const std::string when = "2026/01/13 17:59:24 ";
  // A word and text in a byte encoding that no known word matches. Only the shape makes it an
  // error.
  const std::string ja = when + "\x83G\x83\x89\x81[ 32 (0x00000020) \x83R\x83s\x81[ C:\\a\\\r\n";
  // Case by case: the same condensed text twice gives one message. A shape in the middle of a line
  // is found at its first place, and the rest of the line is kept. ERROR is taken even with a
  // short hex code. A line whose hex code has seven digits, or that lacks the date-time, is no
  // error. A heading that contains ERROR is no error line.
  RunCases({
      {"a word LogSift does not know, repeats left out", ja + "\x83v\x83\x8d\r\n" + ja,
       {"Err 32 \x83R\x83s\x81[ C:\\a\\"}},
      {"anywhere in the line, first place", "  x " + when + "BLAD 5 (0x00000005) a " + when + "V 6 (0x00000006) b\r\n",
       {"Err 5 a " + when + "V 6 (0x00000006) b"}},
      {"ERROR is found first, by its own rule", when + "FEHLER 5 (0x00000005) ERROR 7 (0x7) x\r\n", {"Err 7 x"}},
      {"upper-case hex digits in the code", when + "FEHLER 1450 (0x000005AA) Nicht genug Speicher\r\n",
       {"Err 1450 Nicht genug Speicher"}},
      {"a line without the whole shape is no error", when + "FEHLER 5 (0x0000005) x\r\n" + "FEHLER 5 (0x00000005) x\r\n",
       {}},
      {"no blank before the code: no error", when + "Fehler 12(0x0000000C) Zugriff\r\n", {}},
      {"the Spanish heading is a heading",
       "Total   Copiado   OmitidoNo coincidencia     ERROR    Extras\r\n", {}},
  });
}

// A run opened by a banner must end with a verdict, whether or not its summary appears. The
// exceptions are runs started with /NJS, which give only their errors.
TEST(ScanByLayout, EveryRunGetsAVerdict) {
  // An English header naming srv01 and *.*.
  const std::string header = kBanner + "   Source : D:\\data\\\r\n     Dest : \\\\srv01\\b\\\r\n    Files : *.*\r\n";
  // Two copied-file lines. They do not affect the verdict.
  const std::string lines = "\t    New File  \t\t   12288\tD:\\data\\a.doc\r\n\t    New File  \t\t   12288\tD:\\data\\b.doc\r\n";
  // A summary with 2 of 2 files copied.
  const std::string table = kHeading + Row("   Files :", {2, 2, 0, 0, 0, 0});
  // A second banner with its own label E: and selection. It closes the run before it, which then
  // gets "no summary found".
  const std::string second = kBanner + "     Dest : E:\\x\\\r\n    Files : *.pst\r\n";
  // A table after a Ctrl-Z is never read. /NJS counts only as a whole option inside a run's
  // header, in upper or lower case; "/NJSX", "a/NJS", "/NJS:" and a /NJS line before the banner
  // leave the run open to its "no summary found".
  RunCases({
      {"killed after its file lines", header + lines, {"Err srv01 *.* no summary found"}},
      {"with a comment", header + lines, {"Err nightly *.* no summary found"}, {"nightly"}},
      {"killed in the middle of a line", header + lines + "\t    New File  \t\t   12288\tD:\\da",
       {"Err srv01 *.* no summary found"}},
      {"killed in its header", kBanner + "   Source : D:\\data\\\r\n", {"Err   no summary found"}},
      {"two runs, the first killed", header + lines + second + table,
       {"Err srv01 *.* no summary found", "Inf E: *.pst2 files copied ok "}},
      {"the first killed inside its table", header + lines + kHeading + second + table,
       {"Err srv01 *.* no summary found", "Inf E: *.pst2 files copied ok "}},
      {"a Ctrl-Z before the summary", header + lines + "\x1a" + table, {"Err srv01 *.* no summary found"}},
      {"a whole run", header + lines + table, {"Inf srv01 *.*2 files copied ok "}},
      {"an error after the summary", header + table + "2026/01/13 17:59:24 ERROR 32 (0x00000020) x\r\n",
       {"Inf srv01 *.*2 files copied ok ", "Err 32 x"}},
      {"no banner, no run", "     Dest : D:\\x\\\r\n" + lines, {}},
      {"/NJS: only the errors",
       header + "  Options : *.* /S /E /NJS /R:2\r\n2026/01/13 17:59:24 ERROR 5 (0x00000005) y\r\n" + lines,
       {"Err 5 y"}},
      {"/njs at the line's end", header + "  Options : *.* /njs\r\n" + lines, {}},
      {"/NJS only as a whole option", header + "  Options : /NJSX a/NJS /NJS: \r\n" + lines,
       {"Err srv01 *.* no summary found"}},
      {"/NJS before the banner does not count", "/NJS \r\n" + header + lines, {"Err srv01 *.* no summary found"}},
  });
}

// A run whose options include /L as a switch of its own reports "list only" in place of its copy
// counts. The mark lasts only to the next run.
TEST(ScanByLayout, ListOnlyRuns) {
  const std::string header =
      kBanner + "   Source : D:\\data\\\r\n     Dest : \\\\srv01\\b\\\r\n    Files : *.*\r\n";
  const std::string table = kHeading + Row("   Files :", {2, 2, 0, 0, 0, 0});
  // The verdict of a list-only run whose counts show no failure. It is a warning, since nothing is
  // copied.
  const std::string listed = "Wrn srv01 *.* list only (/L), nothing copied";
  // Builds one whole English run with the given options line, ending in a summary of 2 files, both
  // copied.
  auto run = [&](const std::string& options) { return header + "  Options : " + options + "\r\n" + table; };
  // /LOG:, /LEV:2, /LFSM and /L:x begin with L but are not /L, and "a/L" or "C:/L" has no blank
  // before it. A summary with {4, 1, 2, 0, 1, 0} shows one failure and so is an error even under
  // /L.
  RunCases({
      {"/L first", run("/L *.* /S /E /R:2"), {listed}},
      {"/L in the middle", run("*.* /S /L /E"), {listed}},
      {"/L last", run("*.* /S /E /L"), {listed}},
      {"/L last, trailing blanks", run("*.* /S /E /L   "), {listed}},
      {"in lower case", run("*.* /l /s"), {listed}},
      {"with a comment", run("*.* /L"), {"Wrn job1 *.* list only (/L), nothing copied"}, {"job1"}},
      // Other switches that begin with L, and slashes that are no switch of their own.
      {"/LOG:, /LEV:2, /LFSM, /L:x",
       run("*.* /LOG:C:\\job.log /LEV:2 /LFSM /L:x"),
       {"Inf srv01 *.*2 files copied ok "}},
      {"no blank before it", run("*.* a/L C:/L"), {"Inf srv01 *.*2 files copied ok "}},
      {"a list-only run, then a copying one",
       run("*.* /L") + run("*.* /S"),
       {listed, "Inf srv01 *.*2 files copied ok "}},
      {"a copying run, then a list-only one",
       run("*.* /S") + run("*.* /L"),
       {"Inf srv01 *.*2 files copied ok ", listed}},
      {"counts that do not add up: something failed even while listing",
       header + "  Options : *.* /L\r\n" + kHeading + Row("   Files :", {4, 1, 2, 0, 1, 0}),
       {"Err srv01 *.* 4 files : 1 Copied 2 Skipped 1 Failed"}},
      {"all skipped as equal",
       header + "  Options : *.* /L\r\n" + kHeading + Row("   Files :", {3, 0, 3, 0, 0, 0}),
       {listed}},
      {"killed", header + "  Options : *.* /L\r\n", {"Err srv01 *.* no summary found"}},
      {"a summary by its shape, in a language LogSift does not know",
       kBanner + "  Fonto : C:\\a\\\r\n  Celo : D:\\b\\\r\n  Dosieroj : *.*\r\n  Elektoj : *.* /L /S\r\n" +
           kSummary,
       {"Wrn D: *.* list only (/L), nothing copied"}},
      {"/L before the banner does not count",
       "  Options : *.* /L\r\n" + run("*.* /S"),
       {"Inf srv01 *.*2 files copied ok "}},
      {"no banner, no run, no mark",
       "     Dest : D:\\x\\\r\n  Options : *.* /L\r\n" + table,
       {"Inf D: 2 files copied ok "}},
      {"/L and /NJS on one line: errors only", header + "  Options : *.* /L /NJS\r\n", {}},
  });
}

// Robocopy prints its usage text when it refuses a job before its banner and header: the usage
// line opens a run, so the refused job gets its line.
TEST(ScanByLayout, UsageTextOfARefusedJob) {
  // A refused job: an error line, then usage text whose "Uso sencillo :: ROBOCOPY" line opens a
  // run with no banner or header. That run has no summary, so it gets "no summary found".
  const std::string refused =
      "ERROR: no tiene el derecho de usuario para administrar auditor\xa1"
      "as.\r\n\r\n"
      "       Uso sencillo :: ROBOCOPY origen destino /MIR\r\n\r\n"
      "             origen :: Directorio de origen (unidad:\\ruta o \\\\servidor\\recurso\\ruta).\r\n"
      "               /MIR :: Crea un reflejo de un \xa0rbol de directorios completo.\r\n";
  // Usage text whose option lines hold "/L ::" and "/NJS ::". These must not count as switches of
  // the run they appear in.
  const std::string full_usage =
      "              Usage :: ROBOCOPY source destination [file [file]...] [options]\r\n"
      "                 /L :: List only - don't copy, timestamp or delete any files.\r\n"
      "               /NJS :: No Job Summary.\r\n";
  // An English header naming srv01 and *.*.
  const std::string header =
      kBanner + "   Source : D:\\data\\\r\n     Dest : \\\\srv01\\b\\\r\n    Files : *.*\r\n";
  const std::string table = kHeading + Row("   Files :", {2, 2, 0, 0, 0, 0});
  // A complete run, 2 of 2 copied.
  const std::string whole = header + table;
  // A usage line inside an open run changes nothing, and two in a row give one verdict. It also
  // opens no header, so fields after it set nothing. After a table heading, a later "Files :" line
  // with a selection is taken as the selection, not as a summary row.
  RunCases({
      {"alone: no banner, no header", refused, {"Err   no summary found"}},
      {"alone, with a comment", refused, {"Err nightly  no summary found"}, {"nightly"}},
      {"after a complete run: its label and selection",
       whole + refused,
       {"Inf srv01 *.*2 files copied ok ", "Err srv01 *.* no summary found"}},
      {"before a run", refused + whole, {"Err   no summary found", "Inf srv01 *.*2 files copied ok "}},
      {"twice in a row: one line", refused + refused, {"Err   no summary found"}},
      {"after a run started with /NJS",
       header + "  Options : *.* /NJS\r\n" + refused,
       {"Err srv01 *.* no summary found"}},
      {"no header is read after it",
       whole + refused + "  Fonto : C:\\a\\\r\n  Celo : E:\\x\\\r\n  Dosieroj : *.new\r\n",
       {"Inf srv01 *.*2 files copied ok ", "Err srv01 *.* no summary found"}},
      {"inside an open run it changes nothing",
       header + refused + table,
       {"Inf srv01 *.*2 files copied ok "}},
      {"inside a run, the full usage lists /L :: and /NJS :: as no switches",
       header + full_usage,
       {"Err srv01 *.* no summary found"}},
      {"after a table heading: the next files line is no summary",
       whole + kHeading + refused + "    Files : *.doc\r\n",
       {"Inf srv01 *.*2 files copied ok ", "Err srv01 *.doc no summary found"}},
      {"the usage line in other languages",
       "       Simple Usage :: ROBOCOPY source destination /MIR\r\n" + whole +
           "\xbc\xf2\xb5\xa5\xd3\xc3\xb7\xa8:: ROBOCOPY source destination /MIR\r\n" + whole + full_usage,
       {"Err   no summary found", "Inf srv01 *.*2 files copied ok ", "Err srv01 *.* no summary found",
        "Inf srv01 *.*2 files copied ok ", "Err srv01 *.* no summary found"}},
      // Read as a usage line, this banner would read no header, and the label would stay empty.
      {"a banner with a version after its \"::\" is a banner",
       "   ROBOCOPY     ::     Robust File Copy :: ROBOCOPY 10.0\r\n  Fonto : C:\\a\\\r\n  Celo : "
       "D:\\b\\\r\n  Dosieroj : *.*\r\n" +
           kSummary,
       {"Inf D: *.*3 files copied ok "}},
      {"\"::ROBOCOPY\" without its blanks is no usage line", ":: ROBOCOPY\r\nx ::ROBOCOPY y\r\n", {}},
  });
}

// A failed read ends the scan: no more verdicts, and the run it cut off gets no line of its own,
// since the line that says the log is not readable stands for it.
TEST(ScanByLayout, ReadFailureEndsTheScan) {
  // The log holds a banner, an ERROR line, and a line of 100 'x' bytes that the failing read cuts
  // into.
  FakeSystem sys;
  sys.files["job.log"] = kBanner + "ERROR 5 (0x5) a\r\n" + std::string(100, 'x') + "\r\n";
  // At 16 bytes a read, the banner and the ERROR line are scanned before the read that fails.
  sys.max_read = 16;  // the first lines arrive before the failing read
  sys.fail_read_at = 100;
  // A failed read ends the program with kExitNoLog, not kExitOk.
  EXPECT_EQ(RunLogSift({"job.log"}, FakePlatform(&sys)), kExitNoLog);
  // The ERROR line without a date-time or eight-digit code is still reported by ERROR's own rule.
  // The banner's run gets no "no summary found"; only the not-readable line follows.
  EXPECT_EQ(sys.out, "09/07/01 21:49 Err 5 a\r\n09/07/01 21:49 LogSift Err Logfile job.log not readable\r\n");
}

}  // namespace
