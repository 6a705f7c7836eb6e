// End-to-end tests: the built LogSift run as a process on fixture logs, its bytes compared
// (stamps by pattern and against the clock, everything else exactly).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "tests/process.h"
#include "tests/text_forms.h"

namespace {

using Messages = std::vector<std::string>;

// The English column heading of a summary table; FilesRow starts with it, and the unmarked UTF-16
// test searches for it to cut a run short inside it.
const std::string kHeading = "               Total    Copied   Skipped  Mismatch    FAILED    Extras\r\n";

std::string Header(const std::string& dest, const std::string& files) {
  return "-------------------------------------------------------------------------------\r\n"
         "   ROBOCOPY     ::     Robust File Copy for Windows\r\n"
         "  Started : Friday, December 11, 2026 02:00:01\r\n"
         "   Source : D:\\data\\\r\n"
         "     Dest : " + dest + "\r\n\r\n"
         "    Files : " + files + "\r\n\r\n"
         "  Options : *.* /S /E /R:2 /W:5\r\n\r\n";
}

// A heading, a fixed Dirs row, the caller's Files counts and a Bytes row. The counts run in the
// column order Total, Copied, Skipped, Mismatch, FAILED, Extras. For example, "4 1 2 0 1 0" is
// expected as "4 files : 1 Copied 2 Skipped 1 Failed", and a short string such as "1 1" leaves the
// later columns empty.
std::string FilesRow(const std::string& counts) { return kHeading + "    Dirs :         1         0         1         0         0         0\r\n   Files : " + counts + "\r\n   Bytes :     1.2 m         0     1.2 m         0         0         0\r\n"; }

// One error with its retry: the error line, the system's text ending in CR CR LF, and the wait
// line. Two in a row give only one verdict in the worked example. The case of the file whose name
// extends the one before shows that the same error counts again once another error has come
// between.
const std::string kErr32 = "2026/12/11 02:00:07 ERROR 32 (0x00000020) Copying File D:\\data\\a.pst\r\n"
                           "The process cannot access the file because it is being used by another process.\r\r\n"
                           "Waiting 5 seconds... Retrying...\r\n";

// One fixture: the log's bytes, what follows the log path on the command line, and the messages
// expected in order.
struct Case {
  const char* name;
  std::string log;
  Messages args;  // after the log path
  // Each entry is the text after the 15-byte time stamp, without the CR LF that ends the output
  // line.
  Messages want;
};

std::vector<Case> Cases() {
  // The expectations show how a summary is judged: everything copied gives "Inf … files copied ok
  // ", skipped files without failures give "Wrn", and anything failed or unfinished gives "Err". A
  // Files row is read by column position, not split on blanks: "4 4" yields only the total, and
  // the wide row's two numbers land in Copied and Skipped with a total of 0.
  return {
      {"worked example", Header("\\\\srv01\\backup\\", "*.*") + kErr32 + kErr32 + FilesRow("        4         1         2         0         1         0"),
       {}, {"Err 32 Copying File D:\\data\\a.pst", "Err srv01 *.* 4 files : 1 Copied 2 Skipped 1 Failed"}},
      {"worked example with comment", Header("\\\\srv01\\backup\\", "*.*") + kErr32 + kErr32 + FilesRow("        4         1         2         0         1         0"),
       {"job1"}, {"Err 32 Copying File D:\\data\\a.pst", "Err job1 *.* 4 files : 1 Copied 2 Skipped 1 Failed"}},
      {"third argument ignored", Header("D:\\b\\", "*.*") + FilesRow("        3         3         0         0         0         0"),
       {"c", "ignored"}, {"Inf c *.*3 files copied ok "}},
      {"empty comment uses the label", Header("D:\\b\\", "*.*") + FilesRow("        3         3         0         0         0         0"),
       {""}, {"Inf D: *.*3 files copied ok "}},
      {"three runs, second reuses the label",
       Header("\\\\srv01\\b\\", "*.*") + FilesRow("        3         3         0         0         0         0") +
           "    Files : *.doc\r\n" + FilesRow("        5         2         3         0         0         0") +
           Header("E:\\x\\", "*.pst") + FilesRow("        2         1         0         0         1         0"),
       {}, {"Inf srv01 *.*3 files copied ok ", "Wrn srv01 *.doc2 files copied ok 3 files skipped (equal)", "Err E: *.pst 2 files : 1 Copied 1 Failed"}},
      {"heading without a files row", Header("D:\\\\", "*.*") + kHeading + "    Dirs :  1\r\n", {}, {"Err D: *.* no summary found"}},
      {"heading and counts on one line", Header("D:\\", "*.*") + "Total    Copied   Skipped  Mismatch    FAILED    Extras Files :          2         2\r\n",
       {}, {"Inf D: *.*2 files copied ok "}},
      {"short row", Header("D:\\", "*.*") + kHeading + "   Files :         4\r\n", {}, {"Err D: *.* 4 files :"}},
      {"narrow and wide columns", Header("D:\\", "*.*") + kHeading + "   Files : 4 4\r\n" + kHeading + "   Files :           12          12\r\n",
       {}, {"Err D: *.* 4 files :", "Err D: *.* 0 files : 12 Copied 12 Skipped"}},
      {"a run cut short", Header("D:\\", "*.*") + "\t    New File  \t\t   12288\tbudget.xlsx\r\n", {}, {"Err D: *.* no summary found"}},
      {"a run cut short, with a comment", Header("D:\\", "*.*") + "\t    New File  \t\t   12288\tbudget", {"nightly"}, {"Err nightly *.* no summary found"}},
      {"nothing to report", "\t    New File  \t\t   12288\tbudget.xlsx\r\n", {}, {}},
      {"error inside the table", Header("D:\\", "*.*") + kHeading + "   Files : ERROR 5 (0x00000005) no\r\n" + "   Files :         1         1\r\n",
       {}, {"Err 5 no", "Inf D: *.*1 file copied ok "}},
      {"Dest and ERROR on one line", "Dest : \\\\nas\\x\\ ERROR 53 (0x00000035) Getting File System Type\r\n",
       {}, {"Err 53 Getting File System Type"}},
      {"error at the line's end, then a new one", "a ERROR \r\nb ERROR \r\n" + kErr32, {}, {"Err ", "Err ", "Err 32 Copying File D:\\data\\a.pst"}},
      {"8-bit bytes pass through", Header("\\\\caf\xe9\\x\\", "*.\xff\x80") + "ERROR 2 (0x2) f\xe9\r\n" + FilesRow("        1         1"),
       {}, {"Err 2 f\xe9", "Inf caf\xe9 *.\xff\x80" "1 file copied ok "}},
      {"NUL is ordinary", std::string("ERROR 7 a\0b\r\n", 13), {}, {std::string("Err 7 a\0b", 9)}},
      {"Ctrl-Z hides the rest", Header("D:\\", "*.*") + "\x1a" + kErr32 + FilesRow("        1         1"), {}, {"Err D: *.* no summary found"}},
      {"excluded files header keeps the selection",
       Header("D:\\", "*.doc") + "  Exc Files : ~*.tmp\r\n\t\t*.bak\r\n" + FilesRow("        2         2"),
       {}, {"Inf D: *.doc2 files copied ok "}},
      {"a list-only run copied nothing",
       Header("D:\\", "*.*") + "  Options : *.* /S /L\r\n" + FilesRow("        2         2"),
       {}, {"Wrn D: *.* list only (/L), nothing copied"}},
      {"a job robocopy refused: its usage text",
       "ERROR: no tiene el derecho de usuario para administrar auditor\xa1" "as.\r\n\r\n"
       "       Uso sencillo :: ROBOCOPY origen destino /MIR\r\n\r\n"
       "               /MIR :: Crea un reflejo de un \xa0rbol de directorios completo.\r\n",
       {"nightly"}, {"Err nightly  no summary found"}},
      {"folders that failed", Header("\\\\srv01\\b\\", "*.*") + kHeading +
           "    Dirs :         4         0         3         0         1         0\r\n" +
           "   Files :         2         0         2         0         0         0\r\n",
       {}, {"Err srv01 *.* 2 files : 2 Skipped 1 Dirs Failed"}},
      {"a failed file whose name extends the one before",
       kErr32 + kErr32 + "2026/12/11 02:00:09 ERROR 32 (0x00000020) Copying File D:\\data\\a.pst.LOG2\r\n" + kErr32,
       {}, {"Err 32 Copying File D:\\data\\a.pst", "Err 32 Copying File D:\\data\\a.pst.LOG2", "Err 32 Copying File D:\\data\\a.pst"}},
      {"a run that could not start names its own server",
       Header("\\\\srv01\\b\\", "*.*") + FilesRow("        3         3         0         0         0         0") +
           "   ROBOCOPY     ::     Robust File Copy for Windows\r\n   Source - \\\\srv02\\D$\\\r\n     Dest - \\\\srv02\\D$\\\r\n",
       {}, {"Inf srv01 *.*3 files copied ok ", "Err srv02 *.* no summary found"}},
      {"bare CRs inside lines", Header("D:\\", "*.*") + "ERR\rOR 1 (0x1) progress\r 50%\r100%\r\n" + kHeading + "   Fil\res :         1         1\r\n",
       {}, {"Err 1 progress 50%100%", "Inf D: *.*1 file copied ok "}},
  };
}

// Runs every fixture as its own process. Signal 0 means the child was not killed, and exit code 0
// is expected even when the verdicts are errors.
TEST(EndToEnd, FixtureTable) {
  std::string dir = MakeTempDir();
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::string path = dir + "/job.log";
    WriteFile(path, c.log);
    // The log path is always the first argument, and the comment is the second; the case of a
    // third argument shows that LogSift ignores it.
    Messages args = {path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = RunLogSiftProcess(args);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 0);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, c.want, &why)) << why;
  }
}

// POSIX hands the arguments over split; Windows hands over one command line, which LogSift
// splits by its own rules: a quoted blank belongs to the argument, and "" is an empty argument,
// as on POSIX. Under Wine the runner writes each argument into that line, quoted where it holds
// a blank or is empty.
TEST(EndToEnd, ArgumentsAsTheSystemHandsThemOver) {
  // The folder and file names both hold a blank, so the log path itself must survive the way the
  // system splits arguments, not only the comment.
  std::string dir = MakeTempDir() + "/nightly job";
  ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
  std::string path = dir + "/job log.log";
  WriteFile(path, Header("D:\\b\\", "*.*") + FilesRow("        3         3         0         0         0         0"));
  // label is what the single verdict must carry. An empty comment falls back to the drive "D:"
  // taken from Dest.
  struct Row {
    const char* name;
    Messages args;  // after the log path
    std::string label;
  } rows[] = {
      {"no comment", {}, "D:"},
      {"a comment with blanks", {"nightly backup  2"}, "nightly backup  2"},
      {"a comment with a tab", {"a\tb"}, "a\tb"},
      {"an empty comment, then a third argument", {"", "third"}, "D:"},
      {"empty arguments only", {"", ""}, "D:"},
  };
  // Every row expects the same summary with only the label changed. "nightly backup  2" keeps its
  // two blanks, so the comment is neither split nor trimmed.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Messages args = {path};
    args.insert(args.end(), row.args.begin(), row.args.end());
    ProcessResult r = RunLogSiftProcess(args);
    EXPECT_EQ(r.exit_code, 0);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, {"Inf " + row.label + " *.*3 files copied ok "}, &why)) << why;
  }
  // The file is unlinked before rmdir, which removes only an empty folder.
  unlink(path.c_str());
  rmdir(dir.c_str());
}

// An ASCII log written as UTF-16LE with its FF FE mark must give exactly the verdicts of its 8-bit
// form.
TEST(EndToEnd, Utf16LogsGiveTheVerdictsOfTheirEightBitForm) {
  std::string dir = MakeTempDir();
  for (const Case& c : Cases()) {
    // Only logs made of 7-bit bytes are widened. The cases with 8-bit bytes are still covered by
    // FixtureTable, and NUL and Ctrl-Z cases stay in because both bytes are below 0x80.
    bool ascii = true;
    for (char b : c.log) ascii = ascii && static_cast<unsigned char>(b) < 0x80;
    if (!ascii) continue;
    SCOPED_TRACE(c.name);
    std::string path = dir + "/job.log";
    WriteFile(path, Utf16Le(Widen(c.log)));
    Messages args = {path};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ProcessResult r = RunLogSiftProcess(args);
    EXPECT_EQ(r.exit_code, 0);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, c.want, &why)) << why;
  }
}

TEST(EndToEnd, Utf16NonAsciiAndUndecodable) {
  std::string path = MakeTempDir() + "/job.log";
  // A Cyrillic letter and a CJK character, which the expected verdicts pass through Native to
  // reach the form LogSift writes them in.
  const std::u16string dest = u"\\\\\u0416\u4e2d-nas\\b\\";
  const std::u16string file = u"D:\\\u0416ur\u4e2d.pst";
  // The header's Dest of "x" is followed by a second Dest line, and the label is expected from the
  // later one. "\xd800" is a lone high surrogate, which is expected as "?".
  std::u16string log = Widen(Header("x", "*.*")) + u"  Dest : " + dest + u"\r\n" +
                       u"2026/12/11 02:00:07 ERROR 32 (0x00000020) Copying File " + file + u"\r\n" +
                       u"ERROR 5 (0x5) half \xd800 pair\r\n" + Widen(FilesRow("        1         1"));
  // The extra byte cannot form a UTF-16 unit, and the expected verdicts show that it adds nothing.
  WriteFile(path, Utf16Le(log) + "!");  // an odd last byte
  ProcessResult r = RunLogSiftProcess({path});
  EXPECT_EQ(r.exit_code, 0);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(r.out, {"Err 32 Copying File " + Native(file), "Err 5 half ? pair",
                                      "Inf " + Native(u"\u0416\u4e2d-nas") + " *.*1 file copied ok "}, &why))
      << why;

  // 8-bit text behind FF FE is noise up to its first CR LF on the two-byte grid, and 8-bit
  // text after it: here the rule and the banner are lost, the rest is read.
  WriteFile(path, "\xff\xfe" + Header("D:\\", "*.*") + kErr32 + FilesRow("        1         1"));
  r = RunLogSiftProcess({path});
  // The mark promises UTF-16 while the text is 8-bit, and the child must still finish without a
  // signal.
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_TRUE(MatchesVerdicts(r.out, {"Err 32 Copying File D:\\data\\a.pst", "Inf D: *.*1 file copied ok "}, &why))
      << why;
}

// UTF-16LE as /UNILOG+ writes it when it creates the log, and as any appender adds it: no mark.
std::string NoMark(const std::string& ascii) { return Utf16Le(Widen(ascii)).substr(2); }

// Robocopy begins its output with an empty line: CR LF.
TEST(EndToEnd, UnmarkedUtf16AndRunsAppendedInTheOtherForm) {
  // Starts with the empty line robocopy writes first. The row "2 1 0 0 1" is expected as "2 files
  // : 1 Copied 1 Failed".
  const std::string run1 = "\r\n" + Header("D:\\b\\", "*.*") + kErr32 + FilesRow("        2         1         0         0         1");
  const Messages want1 = {"Err 32 Copying File D:\\data\\a.pst", "Err D: *.* 2 files : 1 Copied 1 Failed"};
  std::string run2 = "\r\n" + Header("\\\\srv02\\b\\", "*.txt") + kErr32 + FilesRow("        1         1");
  // The error names c.pst so that it is not a repeat of run1's last error, which would not be
  // reported again.
  run2.replace(run2.find("a.pst"), 5, "c.pst");
  const Messages want2 = {"Err 32 Copying File D:\\data\\c.pst", "Inf srv02 *.txt1 file copied ok "};
  Messages want12 = want1;
  want12.insert(want12.end(), want2.begin(), want2.end());
  // kHeading begins with 15 blanks, so 25 bytes into it ends after "Total    C". The next run's
  // text then continues on that unfinished line.
  const std::string cut1 = run1.substr(0, run1.find(kHeading) + 25);  // killed inside the heading
  // The cut run still reports its error, and then "no summary found" because its Files row never
  // came.
  const Messages want_cut1 = {"Err 32 Copying File D:\\data\\a.pst", "Err D: *.* no summary found"};
  Messages want_cut12 = want_cut1;
  want_cut12.insert(want_cut12.end(), want2.begin(), want2.end());
  // A log written under /NJH /NJS has no header, so only the error is expected; no "no summary
  // found" follows, as with "nothing to report".
  const std::string njh_njs = "2026/12/11 02:00:07 ERROR 5 (0x00000005) Accessing Source Directory D:\\x\\\r\n"
                              "Access is denied.\r\n";
  struct Row {
    const char* name;
    std::string log;
    Messages want;
  } rows[] = {
      {"/UNILOG+ creating the log", NoMark(run1), want1},
      {"/NJH /NJS: only an error", NoMark(njh_njs), {"Err 5 Accessing Source Directory D:\\x\\"}},
      {"an OEM run, then a UTF-16 run", run1 + NoMark(run2), want12},
      {"a UTF-16 log with its mark, then an OEM run", Utf16Le(Widen(run1)) + run2, want12},
      {"an OEM run killed mid-line, then a UTF-16 run", cut1 + NoMark(run2), want_cut12},
      {"a UTF-16 run killed mid-line, then an OEM run", Utf16Le(Widen(cut1)) + run2, want_cut12},
      {"OEM, UTF-16, OEM", run1 + NoMark(run2) + run1, {want12[0], want12[1], want12[2], want12[3], want1[0], want1[1]}},
  };
  // One path is reused by every row.
  std::string path = MakeTempDir() + "/job.log";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFile(path, row.log);
    ProcessResult r = RunLogSiftProcess({path});
    EXPECT_EQ(r.exit_code, 0);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, row.want, &why)) << why;
  }
}

// Two real UTF-16LE logs, when the shared folder of real logs is there: each summary table
// yields its line, and the 8-bit form of the same log gives the same verdicts.
TEST(EndToEnd, RealUtf16Logs) {
  // summaries is the number of summary lines expected, which is every message the log yields.
  struct Log {
    const char* name;
    size_t summaries;
  } logs[] = {{"en-utf16le-bom-17-runs-polish-dates.log", 17}, {"en-utf16le-bom-exc-files-nfl-ndl.log", 1}};
  std::string folder = std::string(LOGSIFT_SOURCE_DIR) + "/../shared/real-logs/";
  std::string dir = MakeTempDir();
  for (const Log& log : logs) {
    SCOPED_TRACE(log.name);
    struct stat info;
    // A skip inside the loop ends the whole test, so once one log is missing the logs after it are
    // not checked.
    if (stat((folder + log.name).c_str(), &info) != 0) GTEST_SKIP() << "no " << folder << log.name;
    ProcessResult r = RunLogSiftProcess({folder + log.name});
    EXPECT_EQ(r.exit_code, 0);
    Messages got = MessagesOf(r.out);
    // ASSERT stops this log's checks when the count differs, so the later comparisons never run on
    // a wrong list.
    ASSERT_EQ(got.size(), log.summaries);
    for (const std::string& m : got) EXPECT_EQ(m.substr(0, 4), "Wrn ") << m;  // all with files skipped as equal

    std::string bytes = ReadFile(folder + log.name);
    std::u16string units;
    // Skips the two-byte mark and joins each little-endian pair into a unit; for example, 0x41
    // 0x00 gives 0x0041. The condition i + 1 < size drops an odd last byte.
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
      units += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    }
    // The same text in the 8-bit form Native gives, which must give the same messages. Messages
    // are compared without stamps, so the two runs may fall in different minutes.
    WriteFile(dir + "/8bit.log", Native(units));
    EXPECT_EQ(MessagesOf(RunLogSiftProcess({dir + "/8bit.log"}).out), got);

    // An "Exc Files :" header line lists excluded names; they never become the selection.
    std::string text = Utf8(units);
    for (size_t at = text.find("Exc Files : "); at != std::string::npos; at = text.find("Exc Files : ", at + 1)) {
      // The offset 12 is the length of "Exc Files : ". The name runs to the next blank, CR or LF,
      // or to the end of the text when none follows.
      std::string excluded = text.substr(at + 12, text.find_first_of(" \r\n", at + 12) - at - 12);
      for (const std::string& m : got) EXPECT_EQ(m.find(excluded), std::string::npos) << m;
    }
  }
}

// Runs the example log kept in the source tree; its summary also carries an Extras count.
TEST(EndToEnd, ShippedExample) {
  ProcessResult r = RunLogSiftProcess({std::string(LOGSIFT_SOURCE_DIR) + "/examples/job.log"});
  EXPECT_EQ(r.exit_code, 0);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(r.out,
                              {"Err 32 Copying File D:\\data\\projects\\mail\\archive.pst",
                               "Err backup01 *.* 7 files : 3 Copied 3 Skipped 1 Failed 1 Extras"},
                              &why))
      << why;
}

// The usage text goes to stdout with exit code 0. "-h x" shows that a help switch wins over a
// following argument.
TEST(EndToEnd, UsageText) {
  // Without arguments, and for what users type to ask for help.
  for (const Messages& args : {Messages{}, Messages{"/?"}, Messages{"-?"}, Messages{"-h", "x"}, Messages{"--help"}}) {
    SCOPED_TRACE(args.empty() ? "no arguments" : args[0]);
    ProcessResult r = RunLogSiftProcess(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out,
              "LogSift v1.3  by the LogSift developers\r\n\r\n"
              " LogSift needs to know what robocopy logfile to scan\r\n"
              " Usage: LogSift [>OutputFile] Robologfile [Extra Comment]\r\n"
              "  - logfile is the robocopy logfile to check\r\n"
              "  - Outputfile determines where the info goes (append)\r\n"
              "  - Extra Comment can be added to the Outputfile\r\n"
              "    If not specified the destination server or drive letter will be used\r\n");
  }
}

// Exit code 5 with a single stamped line. A folder and the empty path are both reported as absent,
// in the same words as a missing file.
TEST(EndToEnd, AbsentLogAndDirectory) {
  std::string dir = MakeTempDir();
  // "" is what a job's unset variable gives: no log, and never the usage text.
  for (const std::string& path : {dir + "/missing.log", dir, std::string()}) {
    SCOPED_TRACE(path);
    ProcessResult r = RunLogSiftProcess({path, "comment"});
    EXPECT_EQ(r.exit_code, 5);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, {"LogSift Err Logfile " + path + " NIET aanwezig"}, &why)) << why;
  }
}

// A log without read rights, and one in a folder that may not be searched: both are there, so
// neither is absent.
TEST(EndToEnd, UnreadableLogSaysSo) {
  // Root ignores the permission bits set below, so the test cannot be made to fail reading as
  // root.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  std::string dir = MakeTempDir();
  std::string path = dir + "/locked.log";
  WriteFile(path, "ERROR 5 x\r\n");
  // Mode 0 removes the read right, while the file still exists.
  chmod(path.c_str(), 0);
  mkdir((dir + "/closed").c_str(), 0700);
  std::string inside = dir + "/closed/job.log";
  WriteFile(inside, "ERROR 5 x\r\n");
  chmod((dir + "/closed").c_str(), 0600);  // readable, not searchable
  for (const std::string& p : {path, inside}) {
    SCOPED_TRACE(p);
    ProcessResult r = RunLogSiftProcess({p});
    EXPECT_EQ(r.exit_code, 5);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, {"LogSift Err Logfile " + p + " not readable"}, &why)) << why;
  }
  // Gives the search right back so the folder can be entered again after the test.
  chmod((dir + "/closed").c_str(), 0700);
}

// Absent only when seen to be missing: a file where a folder should be leaves the log as missing
// as a missing folder would; a look the system refuses (here a link that points at itself, which
// even root cannot follow) proves nothing, so the log is not readable.
TEST(EndToEnd, AbsentOnlyWhatIsMissing) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "/file", "x");
  // A relative link named "loop" that points at itself, so resolving any path through it fails
  // with a link loop, not with a missing entry.
  ASSERT_EQ(symlink("loop", (dir + "/loop").c_str()), 0);
  struct Row {
    std::string path;
    const char* why;
  } const rows[] = {
      {dir + "/file/job.log", " NIET aanwezig"},
      {dir + "/missing/job.log", " NIET aanwezig"},
      {dir + "/loop/job.log", " not readable"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    ProcessResult r = RunLogSiftProcess({row.path});
    EXPECT_EQ(r.exit_code, 5);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, {"LogSift Err Logfile " + row.path + row.why}, &why)) << why;
  }
}

TEST(EndToEnd, StampIsTheLocalTime) {
  std::string path = MakeTempDir() + "/job.log";
  WriteFile(path, "ERROR 5 x\r\n");
  // "%d/%m/%y %H:%M " is 8 + 1 + 5 + 1 = 15 bytes, the length of the stamp LogSift puts before
  // each message.
  auto stamp = [] {
    time_t now = time(nullptr);
    struct tm t;
    localtime_r(&now, &t);
    char buf[32];
    strftime(buf, sizeof buf, "%d/%m/%y %H:%M ", &t);
    return std::string(buf);
  };
  // The stamp is taken before and after the run, so a run that crosses a minute still matches one
  // of them. The child runs under LC_ALL=C.
  std::string before = stamp();
  ProcessResult r = RunLogSiftProcess({path}, {}, {"LC_ALL=C"});
  std::string after = stamp();
  ASSERT_GE(r.out.size(), 15u);
  std::string got = r.out.substr(0, 15);
  EXPECT_TRUE(got == before || got == after) << got << " not " << before;
  // Everything after the stamp is compared exactly: the message and its CR LF.
  EXPECT_EQ(r.out.substr(15), "Err 5 x\r\n");
}

TEST(EndToEnd, AppendsToTheCollectingFile) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "/job.log", "ERROR 5 x\r\n");
  WriteFile(dir + "/collect.txt", "earlier line\r\n");
  StdoutTarget target = ToAppend(dir + "/collect.txt");
  // Both runs append to the same file, and the earlier line must stay first. Each run is its own
  // process, so the second one reports the same error again.
  ASSERT_EQ(RunLogSiftProcess({dir + "/job.log"}, target).exit_code, 0);
  ASSERT_EQ(RunLogSiftProcess({dir + "/job.log"}, target).exit_code, 0);
  std::string all = ReadFile(dir + "/collect.txt");
  ASSERT_EQ(all.substr(0, 14), "earlier line\r\n");
  std::string why;
  // The offset 14 is the length of "earlier line\r\n".
  EXPECT_TRUE(MatchesVerdicts(all.substr(14), {"Err 5 x", "Err 5 x"}, &why)) << why;
}

}  // namespace
