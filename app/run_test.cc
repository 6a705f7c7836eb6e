// Tests for the main routine and the scan state machine, driven through an in-memory system.
#include "app/run.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/scan.h"
#include "app/scan_state.h"
#include "log/line_reader.h"
#include "report/output.h"
#include "tests/fake_platform.h"
#include "tests/fake_run.h"

namespace {

const std::string kWorkedExample =
    "     Dest : \\\\srv01\\backup\\\r\n"
    "    Files : *.*\r\n"
    "2026/01/02 10:11:12 ERROR 32 (0x00000020) Copying File C:\\data\\a.pst\r\n"
    "2026/01/02 10:11:12 ERROR 32 (0x00000020) Copying File C:\\data\\a.pst\r\n" +
    kHeading + Row("    Files : ", {4, 1, 2, 0, 1, 0});

TEST(RunLogSift, UsageWithoutArguments) {
  FakeSystem sys;
  EXPECT_EQ(RunLogSift({}, FakePlatform(&sys)), kExitOk);
  EXPECT_EQ(sys.out,
            "LogSift v1.3  by the LogSift developers\r\n"
            "\r\n"
            " LogSift needs to know what robocopy logfile to scan\r\n"
            " Usage: LogSift [>OutputFile] Robologfile [Extra Comment]\r\n"
            "  - logfile is the robocopy logfile to check\r\n"
            "  - Outputfile determines where the info goes (append)\r\n"
            "  - Extra Comment can be added to the Outputfile\r\n"
            "    If not specified the destination server or drive letter will be used\r\n");
  EXPECT_EQ(sys.opens, 0);
}

TEST(RunLogSift, AbsentLogOrDirectory) {
  FakeSystem sys;
  sys.directories.insert("D:\\logs");
  EXPECT_EQ(RunLogSift({"D:\\logs\\job1.log", "c"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(RunLogSift({"D:\\logs"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(sys.out,
            "09/07/01 21:49 LogSift Err Logfile D:\\logs\\job1.log NIET aanwezig\r\n"
            "09/07/01 21:49 LogSift Err Logfile D:\\logs NIET aanwezig\r\n");
}

// Absent means seen to be missing. A look that fails (no rights on a folder above, an unreachable
// share, a name the system rejects) proves nothing: the log is then not readable, and no open is
// tried.
TEST(RunLogSift, FailedLookIsNotAbsence) {
  FakeSystem sys;
  sys.files["\\\\srv01\\logs\\job.log"] = "ERROR 5 x\r\n";
  sys.unseen.insert("\\\\srv01\\logs\\job.log");
  sys.unseen.insert("D:\\locked\\job.log");
  EXPECT_EQ(RunLogSift({"\\\\srv01\\logs\\job.log", "c"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(RunLogSift({"D:\\locked\\job.log"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(sys.out,
            "09/07/01 21:49 LogSift Err Logfile \\\\srv01\\logs\\job.log not readable\r\n"
            "09/07/01 21:49 LogSift Err Logfile D:\\locked\\job.log not readable\r\n");
  EXPECT_EQ(sys.opens, 0);
}

// A device (a serial port, the console, a null device) is there but is no log: a read from it
// could wait for ever or never end, so it is not readable and never opened, whatever it holds.
TEST(RunLogSift, DeviceIsNoLog) {
  FakeSystem sys;
  for (const char* device : {"COM1", "/dev/zero"}) {
    sys.files[device] = "ERROR 5 (0x5) x\r\n";
    sys.devices.insert(device);
  }
  EXPECT_EQ(RunLogSift({"COM1", "c"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(RunLogSift({"/dev/zero"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(sys.out,
            "09/07/01 21:49 LogSift Err Logfile COM1 not readable\r\n"
            "09/07/01 21:49 LogSift Err Logfile /dev/zero not readable\r\n");
  EXPECT_EQ(sys.opens, 0);
}

// The path and the comment reach the output in the platform's form for it (on Windows the
// output's code page), while the file calls take the path as given.
TEST(RunLogSift, ArgumentsShownInTheOutputsForm) {
  const std::string cut_off = kBanner + "     Dest : D:\\b\\\r\n    Files : *.*\r\n";
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string want;
  } const rows[] = {
      {"absent", {"absent.log", "c"}, "LogSift Err Logfile <absent.log> NIET aanwezig"},
      {"folder", {"D:\\logs"}, "LogSift Err Logfile <D:\\logs> NIET aanwezig"},
      {"not seen", {"D:\\locked\\job.log"}, "LogSift Err Logfile <D:\\locked\\job.log> not readable"},
      {"not opened", {"held.log"}, "LogSift Err Logfile <held.log> not readable"},
      {"summary", {"job.log", "B\xc3\xbcro"}, "Err <B\xc3\xbcro> *.* 4 files : 1 Copied 2 Skipped 1 Failed"},
      {"no summary", {"cut.log", "B\xc3\xbcro"}, "Err <B\xc3\xbcro> *.* no summary found"},
  };
  for (const Case& r : rows) {
    SCOPED_TRACE(r.why);
    FakeSystem sys;
    sys.mark_arguments = true;
    sys.files["job.log"] = "    Files : *.*\r\n" + kHeading + Row("    Files : ", {4, 1, 2, 0, 1, 0});
    sys.files["cut.log"] = cut_off;
    sys.files["held.log"] = cut_off;
    sys.unopenable.insert("held.log");
    sys.directories.insert("D:\\logs");
    sys.unseen.insert("D:\\locked\\job.log");
    RunLogSift(r.args, FakePlatform(&sys));
    EXPECT_EQ(sys.out, "09/07/01 21:49 " + r.want + "\r\n");
  }
}

TEST(RunLogSift, HelpWhenNoFileHasThatName) {
  for (const char* ask : {"/?", "-?", "-h", "--help"}) {
    SCOPED_TRACE(ask);
    FakeSystem sys;
    EXPECT_EQ(RunLogSift({ask, "comment"}, FakePlatform(&sys)), kExitOk);
    // Windows refuses "/?" as a name: a failed look is no file in the way.
    sys.unseen.insert(ask);
    EXPECT_EQ(RunLogSift({ask}, FakePlatform(&sys)), kExitOk);
    EXPECT_EQ(sys.out.substr(0, 24), "LogSift v1.3  by the Log");
    EXPECT_EQ(sys.opens, 0);
  }
  // A file of that name is the log; a folder of that name is still no log.
  FakeSystem sys;
  sys.files["-h"] = "ERROR 5 x\r\n";
  sys.directories.insert("/?");
  EXPECT_EQ(RunLogSift({"-h"}, FakePlatform(&sys)), kExitOk);
  EXPECT_EQ(RunLogSift({"/?"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(RunLogSift({"/h"}, FakePlatform(&sys)), kExitNoLog);
  EXPECT_EQ(sys.out,
            "09/07/01 21:49 Err 5 x\r\n"
            "09/07/01 21:49 LogSift Err Logfile /? NIET aanwezig\r\n"
            "09/07/01 21:49 LogSift Err Logfile /h NIET aanwezig\r\n");
}

// A log that exists but cannot be read to its end: the lines before the failure stay, then one
// line says so, and exit code 5; the run the failure cut off gets no line of its own.
TEST(RunLogSift, UnreadableLog) {
  const std::string log = kBanner + "     Dest : D:\\b\\\r\n    Files : *.*\r\n" +
                          "2026/01/02 10:11:12 ERROR 5 (0x00000005) first\r\n" +
                          "2026/01/02 10:11:12 ERROR 6 (0x00000006) second\r\n" + kHeading +
                          Row("   Files : ", {1, 1, 0, 0, 0, 0});
  const int64_t in_second = static_cast<int64_t>(log.find("second"));
  const std::string unreadable = "09/07/01 21:49 LogSift Err Logfile job.log not readable\r\n";
  struct Case {
    const char* why;
    bool unopenable;
    int64_t fail_read_at;
    int writes_before_failure;
    int code;
    std::string out;
  } cases[] = {
      {"the open fails (locked, no rights)", true, -1, -1, kExitNoLog, unreadable},
      {"the first read fails", false, 0, -1, kExitNoLog, unreadable},
      {"a read fails after some lines", false, in_second, -1, kExitNoLog,
       "09/07/01 21:49 Err 5 first\r\n" + unreadable},
      {"a read fails at the last byte", false, static_cast<int64_t>(log.size()) - 1, -1, kExitNoLog,
       "09/07/01 21:49 Err 5 first\r\n09/07/01 21:49 Err 6 second\r\n" + unreadable},
      {"and the line that says so cannot be written", false, in_second, 1, kExitUnfinished,
       "09/07/01 21:49 Err 5 first\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSystem sys;
    sys.files["job.log"] = log;
    if (c.unopenable) sys.unopenable.insert("job.log");
    sys.max_read = 16;  // so the first lines arrive before the failing read
    sys.fail_read_at = c.fail_read_at;
    sys.writes_before_failure = c.writes_before_failure;
    EXPECT_EQ(RunLogSift({"job.log"}, FakePlatform(&sys)), c.code);
    EXPECT_EQ(sys.out, c.out);
    EXPECT_EQ(sys.closes, sys.opens);
  }
}

TEST(RunLogSift, WorkedExample) {
  Result r = RunOn(kWorkedExample);
  EXPECT_EQ(r.code, kExitOk);
  EXPECT_EQ(r.messages, (Messages{"Err 32 Copying File C:\\data\\a.pst",
                                  "Err srv01 *.* 4 files : 1 Copied 2 Skipped 1 Failed"}));
  EXPECT_EQ(RunOn(kWorkedExample, {"job1", "ignored"}).messages,
            (Messages{"Err 32 Copying File C:\\data\\a.pst",
                      "Err job1 *.* 4 files : 1 Copied 2 Skipped 1 Failed"}));
}

TEST(ScanLoop, DestinationLabels) {
  struct Case {
    std::string dest_line;
    std::string want;
  } cases[] = {
      {"     Dest : \\\\srv01\\backup\\data\\", "Inf srv01 *.*1 file copied ok "},
      {"     Dest : D:\\backup\\", "Inf D: *.*1 file copied ok "},
      {"     Dest : nobackslash", "Inf nobackslash *.*1 file copied ok "},
      {"     Dest : \\only-first", "Inf \\only-first *.*1 file copied ok "},
      {"     Dest : " + std::string(50, 'x'), "Inf " + std::string(40, 'x') + " *.*1 file copied ok "},
      {"     Dest :", "Inf  *.*1 file copied ok "},  // empty value
      // The network test looks at the whole line, wherever "Dest :" stands.
      {"Dest : abcd\\e x Dest : \\\\srv", "Inf cd *.*1 file copied ok "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest_line);
    Result r = RunOn(c.dest_line + "\r\n    Files : *.*\r\n" + kHeading + Row("    Files : ", {1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(r.messages, Messages{c.want});
  }
}

TEST(ScanLoop, FileSelectionKeepsBlanksAndIsCutAt40) {
  std::string sel(45, 's');
  EXPECT_EQ(RunOn("  Files : *.pst   \r\n" + kHeading + Row("   Files : ", {0, 0, 0, 0, 0, 0})).messages,
            Messages{"Inf  *.pst   "});
  EXPECT_EQ(RunOn("Files : " + sel + "\r\n" + kHeading + Row("   Files : ", {0, 0, 0, 0, 0, 0})).messages,
            Messages{"Inf  " + std::string(40, 's')});
}

TEST(ScanLoop, TableStates) {
  // A heading never followed by a files row yields nothing.
  EXPECT_EQ(RunOn("Dest : D:\\\r\n" + kHeading + "   Dirs :  1\r\n").messages, Messages{});
  // Heading and counts on one line.
  std::string heading = kHeading.substr(0, kHeading.size() - 2);
  EXPECT_EQ(RunOn("Dest : D:\\\r\n" + heading + Row(" Files : ", {2, 2, 0, 0, 0, 0})).messages,
            Messages{"Inf D: 2 files copied ok "});
  // A files row outside a table only records the selection; a later table uses it.
  EXPECT_EQ(RunOn("Files : a\r\nFiles : b\r\n" + kHeading + Row("   Files : ", {0, 0, 0, 0, 0, 0})).messages,
            Messages{"Inf  b"});
}

TEST(ScanLoop, ExcludedFilesLinesAreNotFilesLines) {
  std::string table = kHeading + Row("   Files : ", {1, 1, 0, 0, 0, 0});
  // The selection of the "Files :" line before stays, whatever "Exc" lists.
  EXPECT_EQ(RunOn("    Files : *.*\r\nExc Files : *.tmp\r\n  Exc Files : a.b\r\n" + table).messages,
            Messages{"Inf  *.*1 file copied ok "});
  // A run without a summary of its own: the next run's table still shows that selection.
  EXPECT_EQ(RunOn("    Files : *.doc\r\n Exc Files : ~*\r\n Dest : D:\\x\r\nExc Files : *.bak\r\n" + table).messages,
            Messages{"Inf D: *.doc1 file copied ok "});
  // Inside the table it neither reads counts nor ends the table.
  EXPECT_EQ(RunOn("Files : *.*\r\n" + kHeading + "Exc Files :         9         9\r\n" + Row("   Files : ", {2, 1, 1, 0, 0, 0})).messages,
            Messages{"Wrn  *.*1 file copied ok 1 file skipped (equal)"});
  // Only "Exc " directly before counts.
  EXPECT_EQ(RunOn("Files : *.*\r\nExc  Files : *.b\r\nXExc Files : *.c\r\n" + table).messages,
            Messages{"Inf  *.b1 file copied ok "});
}

TEST(ScanLoop, ThreeRunsReuseTheLabel) {
  std::string run1 = " Dest : \\\\srv01\\b\\\r\n Files : *.*\r\n" + kHeading + Row("   Files : ", {3, 3, 0, 0, 0, 0});
  std::string run2 = " Files : *.doc\r\n" + kHeading + Row("   Files : ", {5, 2, 3, 0, 0, 0});
  std::string run3 = " Dest : E:\\x\\\r\n" + kHeading + Row("   Files : ", {2, 1, 0, 0, 1, 0});
  EXPECT_EQ(RunOn(run1 + run2 + run3).messages,
            (Messages{"Inf srv01 *.*3 files copied ok ", "Wrn srv01 *.doc2 files copied ok 3 files skipped (equal)",
                      "Err E: *.doc 2 files : 1 Copied 1 Failed"}));
}

TEST(ScanLoop, ErrorLinesAndOtherTests) {
  // "Dest :" and "ERROR " on one line: both tests apply.
  EXPECT_EQ(RunOn("Dest : D:\\x ERROR 5 (0x5) denied\r\n" + kHeading + Row("   Files : ", {0, 0, 0, 0, 0, 0})).messages,
            (Messages{"Err 5 denied", "Inf D: "}));
  // An error line inside the table neither reads counts nor ends the table.
  EXPECT_EQ(RunOn(kHeading + "   Files : ERROR 2 (0x2) gone\r\n" + Row("   Files : ", {1, 1, 0, 0, 0, 0})).messages,
            (Messages{"Err 2 gone", "Inf  1 file copied ok "}));
  // Nor does it record a selection in the header.
  EXPECT_EQ(RunOn("Files : *.a\r\nFiles : ERROR 2 x\r\n" + kHeading + Row("   Files : ", {0, 0, 0, 0, 0, 0})).messages,
            (Messages{"Err 2 x", "Inf  *.a"}));
  // The repeat memory crosses copy runs.
  std::string run = "ERROR 5 (0x5) denied\r\n" + kHeading + Row("   Files : ", {1, 0, 0, 0, 1, 0});
  EXPECT_EQ(RunOn(run + run).messages,
            (Messages{"Err 5 denied", "Err   1 files : 1 Failed", "Err   1 files : 1 Failed"}));
}

TEST(ScanLoop, DestEqualsNamesTheRun) {
  // Robocopy writes "Dest =" when it cannot get the destination's file system type.
  const std::string table = kHeading + Row("    Files : ", {1, 1, 0, 0, 0, 0});
  struct Case {
    std::string dest_line;
    std::string want;
  } cases[] = {
      {"     Dest = \\\\srv02\\share\\", "Inf srv02 *.*1 file copied ok "},
      {"     Dest = E:\\backup\\", "Inf E: *.*1 file copied ok "},
      // The network rule looks for the label that was found: "Dest :" here has no "\\\\" after it.
      {"Dest : x\\ Dest = \\\\srv", "Inf x *.*1 file copied ok "},
      // English first, wherever it stands in the line.
      {"Destino : \\\\es\\x Dest = \\\\en\\x", "Inf en *.*1 file copied ok "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dest_line);
    EXPECT_EQ(RunOn(c.dest_line + "\r\n    Files : *.*\r\n" + table).messages, Messages{c.want});
  }
  // A second run with only "Dest =" is no longer credited to the first run's server.
  EXPECT_EQ(RunOn("     Dest : \\\\srv01\\a\\\r\n" + table + "     Dest = \\\\srv02\\b\\\r\n" + table).messages,
            (Messages{"Inf srv01 1 file copied ok ", "Inf srv02 1 file copied ok "}));
}

TEST(ScanLoop, ErrorWordsInsideAHeading) {
  const std::string es = "Total   Copiado   OmitidoNo coincidencia     ERROR    Extras";
  const std::string rows = Row("Director.:", {1, 0, 1, 0, 0, 0}) + Row(" Archivos:", {3, 2, 1, 0, 0, 0});
  // The Spanish heading holds "ERROR ": a heading, not the error "Err    Extras".
  EXPECT_EQ(RunOn(kBanner + "   Origen : C:\\a\\\r\n   Destino : c:\\x\\\r\n   Archivos: *.*\r\n  " + es + "\r\n" + rows)
                .messages,
            Messages{"Wrn c: *.*2 files copied ok 1 file skipped (equal)"});
  // A real error on the heading's line still counts.
  EXPECT_EQ(RunOn(es + " ERROR 5 (0x00000005) denied\r\n" + rows).messages,
            (Messages{"Err 5 denied", "Wrn  2 files copied ok 1 file skipped (equal)"}));
  // An English line holding the English heading and an error word is an error line, and the
  // heading still opens the table.
  EXPECT_EQ(RunOn(kHeading.substr(0, kHeading.size() - 2) + " ERROR 2 x\r\n" + Row("   Files : ", {3, 2, 1, 0, 0, 0})).messages,
            (Messages{"Err 2 x", "Wrn  2 files copied ok 1 file skipped (equal)"}));
}

// The first failed write (a full disk, a closed pipe) ends all reading and writing, and the run
// ends with exit code 1 whatever it would have had, so the job around LogSift can tell.
TEST(RunLogSift, FailedWriteEndsTheRunWithExitCode1) {
  const std::string errors = "ERROR 1 a\r\nERROR 2 b\r\nERROR 3 c\r\n";
  struct Case {
    const char* why;
    std::vector<std::string> args;
    std::string log;
    int writes_before_failure;
    int code;
    std::string out;
  } cases[] = {
      {"at the first line", {"job.log"}, errors, 0, kExitUnfinished, ""},
      {"in the middle", {"job.log"}, errors, 1, kExitUnfinished, "09/07/01 21:49 Err 1 a\r\n"},
      {"at a run's no-summary line", {"job.log"}, kBanner + "ERROR 1 a\r\n", 1, kExitUnfinished,
       "09/07/01 21:49 Err 1 a\r\n"},
      {"on the absent-log line", {"absent.log"}, "", 0, kExitUnfinished, ""},
      {"in the usage text", {}, "", 3, kExitUnfinished,
       "LogSift v1.3  by the LogSift developers\r\n\r\n"
       " LogSift needs to know what robocopy logfile to scan\r\n"},
      // Output that would fail, but nothing is lost.
      {"nothing to write", {"job.log"}, "a clean log with nothing to say\r\n", 0, kExitOk, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    FakeSystem sys;
    sys.files["job.log"] = c.log;
    sys.max_read = 11;  // one line per read, so the stop is visible in the read count
    sys.writes_before_failure = c.writes_before_failure;
    EXPECT_EQ(RunLogSift(c.args, FakePlatform(&sys)), c.code);
    EXPECT_EQ(sys.out, c.out);
    EXPECT_EQ(sys.closes, sys.opens);
  }
  // Nothing is read after the failure.
  FakeSystem sys;
  sys.files["job.log"] = errors;
  sys.max_read = 11;
  sys.writes_before_failure = 0;
  EXPECT_EQ(RunLogSift({"job.log"}, FakePlatform(&sys)), kExitUnfinished);
  EXPECT_LT(sys.read_pos, errors.size());
}

// The scan loop over every line, whole, none left out: what the run must write.
std::string ScanEveryLineWhole(const std::string& log) {
  FakeSystem sys;
  sys.files["job.log"] = log;
  Platform platform = FakePlatform(&sys);
  Output out;
  out.platform = &platform;
  out.separators = LoadSeparators(platform);
  LogLineReader reader;
  Open(&reader, &platform, &out.failed, "job.log");
  ScanState state;
  std::string_view line;
  while (NextLine(&reader, &line)) {
    state.CurrentLine = line;
    ScanLine(&state, "", &out);
  }
  FinishScan(&state, "", &out);
  Close(&reader);
  return sys.out;
}

TEST(ScanLoop, LongLinesShortenedBeforeTheirFirstMarkGiveTheSameVerdicts) {
  // The reader keeps only the ends of a long line that has shown no mark of the scan's yet;
  // each row puts what the scan reads in such a line after a huge stretch of it.
  const size_t kHuge = 300 * 1024;
  const std::string blanks(kHuge, ' ');
  const std::string crs(kHuge, '\r');
  const std::string words = std::string(kHuge / 2, 'w') + std::string(kHuge / 2, ' ');
  const std::string nuls(kHuge, '\0');
  const std::string header = "   Source : D:\\data\\\r\n     Dest : D:\\b\\\r\n    Files : *.*\r\n";
  const std::string summary = kHeading + Row("    Files : ", {1, 1, 0, 0, 0, 0});
  const std::string source = "      Fonto : C:\\data\\\r\n";
  const std::string by_place = "       Celo : \\\\srv01\\share\\\r\n  Dosieroj : *.doc\r\n";
  struct Case {
    const char* name;
    std::string log;
    Messages want;
  } cases[] = {
      {"a banner after a huge run of blanks", blanks + "ROBOCOPY" + blanks + "::  Robust\r\n" + header,
       {"Err D: *.* no summary found"}},
      {"blanks and CRs around ROBOCOPY", crs + " " + crs + "ROBOCOPY" + blanks + crs + " ::\r\n" + header,
       {"Err D: *.* no summary found"}},
      {"only CRs between ROBOCOPY and its colons: no banner", "ROBOCOPY" + crs + "::\r\n" + header, {}},
      {"a word before ROBOCOPY: no banner", words + "ROBOCOPY ::\r\n" + header, {}},
      {"a source named far before its colon", kBanner + "  F" + blanks + ": C:\\x\\\r\n" + by_place + summary,
       {"Inf srv01 *.doc1 file copied ok "}},
      {"a source named by blanks only is no field", kBanner + blanks + crs + ": C:\\x\\\r\n" + by_place + summary,
       {"Inf  1 file copied ok "}},
      {"a heading", header + words + kHeading + Row("    Files : ", {2, 1, 1, 0, 0, 0}),
       {"Wrn D: *.*1 file copied ok 1 file skipped (equal)"}},
      {"a heading after CRs", header + crs + "Total    Copied   Skipped  Mismatch" + crs + "    FAILED    Extras\r\n" +
       Row("    Files : ", {2, 1, 1, 0, 0, 0}), {"Wrn D: *.*1 file copied ok 1 file skipped (equal)"}},
      {"an error after NULs", nuls + "2026/12/11 02:00:07 ERROR 32 (0x00000020) Copying File D:\\a.pst\r\n",
       {"Err 32 Copying File D:\\a.pst"}},
      {"an error by shape", words + "2026/12/11 02:00:07 FEHLER 5 (0x00000005) Kopieren D:\\b\r\n",
       {"Err 5 Kopieren D:\\b"}},
      {"the Spanish heading", header + words +
       "Total   Copiado   OmitidoNo coincidencia     ERROR    Extras\r\n" + Row("Director.:", {1, 0, 1, 0, 0, 0}) +
           Row(" Archivos:", {1, 1, 0, 0, 0, 0}),
       {"Inf D: *.*1 file copied ok "}},
      {"excluded files", header + words + "Exc Files : *.tmp\r\n" + summary, {"Inf D: *.*1 file copied ok "}},
      {"a destination", "   Source : D:\\data\\\r\n" + words + "Dest : \\\\srv02\\x\\\r\n    Files : *.*\r\n" + summary,
       {"Inf srv02 *.*1 file copied ok "}},
      {"/NJS", kBanner + header + words + " /NJS\r\n", {}},
      {"time stamps and paths, whose colons and slashes are no marks",
       [] {
         std::string s;
         while (s.size() < kHuge) s += "2026/12/11 02:00:07\tC:\\data\\2026\\a.txt\t";
         return s;
       }() + "2026/12/11 02:00:07 ERROR 2 (0x00000002) x\r\n",
       {"Err 2 x"}},
      {"the longest word of an error's shape", words + "2026/12/11 02:00:07 " + std::string(64, 'W') + " 5 (0x00000005) y\r\n",
       {"Err 5 y"}},
      // Longer than the ends the reader keeps: the shape must not reach back into the middle.
      {"an error word too long for the shape", words + "2026/12/11 02:00:07 " + std::string(5000, 'W') +
       " 5 (0x00000005) z\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result r = RunOn(c.log);
    EXPECT_EQ(r.messages, c.want);
    EXPECT_EQ(r.raw, ScanEveryLineWhole(c.log));
  }
}

}  // namespace
