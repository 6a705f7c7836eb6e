// Windows-only end-to-end tests: LogSift.exe under Wine started with raw command lines, on logs
// held open, hidden or read-only, with the user's separators changed, output appended by cmd, and
// names, comments and text beyond ASCII in the code page of the Wine locale the suite runs in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "tests/process.h"

namespace {

using Messages = std::vector<std::string>;

// The runner's words, as LOGSIFT_WRAPPER gives them; empty when LogSift runs natively.
std::vector<std::string> Wrapper() {
  std::vector<std::string> command = LogSiftCommand();
  command.pop_back();
  return command;
}

std::string LogSiftExe() { return LogSiftCommand().back(); }

std::string Helper(const std::string& name) {
  const char* dir = getenv("LOGSIFT_WIN_HELPERS");
  return std::string(dir ? dir : ".") + "/" + name + ".exe";
}

// A Windows program with these arguments, through the runner.
ProcessResult RunWindows(const std::vector<std::string>& argv, const StdoutTarget& target = {},
                         const std::vector<std::string>& env = {}) {
  std::vector<std::string> command = Wrapper();
  command.insert(command.end(), argv.begin(), argv.end());
  return RunProcess(command, target, env);
}

// Wine maps the Unix root to drive Z:, so this is how Windows programs name a Unix path.
// A log path given as the only argument, and what LogSift must answer.
struct PathRow {
  std::string path;
  int exit_code;
  Messages want;
};

template <size_t N>
void ExpectPathRows(const PathRow (&rows)[N]) {
  for (const PathRow& r : rows) {
    SCOPED_TRACE(r.path);
    ProcessResult got = RunLogSiftProcess({r.path});
    EXPECT_EQ(got.exit_code, r.exit_code);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(got.out, r.want, &why)) << why;
  }
}

std::string WindowsPath(std::string path) {
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return "Z:" + path;
}

std::string Stamp(char date_sep, char time_sep) {
  time_t now = time(nullptr);
  struct tm t;
  localtime_r(&now, &t);
  char buf[32];
  snprintf(buf, sizeof buf, "%02d%c%02d%c%02d %02d%c%02d ", t.tm_mday, date_sep, t.tm_mon + 1, date_sep,
           t.tm_year % 100, t.tm_hour, time_sep, t.tm_min);
  return buf;
}

// The code page LogSift writes in under this run's Wine locale (LOGSIFT_WINE_LOCALE, as
// run_wine.sh takes it): without a console, the locale's OEM code page.
int OutputCodePage() {
  const char* given = getenv("LOGSIFT_WINE_LOCALE");
  std::string locale = given ? given : "";
  if (locale.rfind("de_", 0) == 0 || locale.rfind("fr_", 0) == 0) return 850;
  if (locale.rfind("ja_", 0) == 0) return 932;
  return 437;
}

// UTF-8 text as the bytes of a code page LogSift may write: ASCII as it is, the few other
// characters these tests use from this table, "?" where the code page lacks one.
std::string InCodePage(const std::string& utf8, int code_page) {
  if (code_page == 65001) return utf8;
  struct Char {
    const char* utf8;
    const char* cp437;
    const char* cp850;
    const char* cp932;
  };
  static const Char kChars[] = {
      {"\u00e9", "\x82", "\x82", "?"}, {"\u00fc", "\x81", "\x81", "?"}, {"\u00b5", "\xe6", "\xe6", "?"},
      {"\u03a9", "\xea", "?", "\x83\xb6"}, {"\u0142", "?", "?", "?"}, {"\u0416", "?", "?", "\x84\x47"},
      {"\u65b0", "?", "?", "\x90\x56"}, {"\u0800", "?", "?", "?"}, {"\U0001F600", "?", "?", "?"},
      {"\U00020BB7", "?", "?", "?"},
      {"e\u0301", "\x82", "\x82", "?"},  // decomposed: one letter, or one "?"
  };
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const Char* found = nullptr;
    for (const Char& c : kChars) {
      if (utf8.compare(i, strlen(c.utf8), c.utf8) == 0) found = &c;
    }
    if (!found && static_cast<unsigned char>(utf8[i]) < 0x80) {
      out += utf8[i++];
      continue;
    }
    if (!found) {
      ADD_FAILURE() << "no code page bytes for " << utf8.substr(i);
      return out;
    }
    out += code_page == 437 ? found->cp437 : code_page == 850 ? found->cp850 : found->cp932;
    i += strlen(found->utf8);
  }
  return out;
}

std::string Utf16Le(const std::u16string& units) {
  std::string bytes = "\xff\xfe";
  for (char16_t u : units) bytes += {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
  return bytes;
}

const char kUsageFirstLine[] = "LogSift v1.3  by the LogSift developers\r\n";

const std::string kLog =
    "     Dest : D:\\backup\\\r\n"
    "    Files : *.*\r\n"
    "2026/12/11 02:00:07 ERROR 32 (0x00000020) Copying File D:\\data\\a.pst\r\n"
    "               Total    Copied   Skipped  Mismatch    FAILED    Extras\r\n"
    "   Files :         1         1         0         0         0         0\r\n";
const std::string kErrorLine = "Err 32 Copying File D:\\data\\a.pst";

Messages Verdicts(const std::string& label) { return {kErrorLine, "Inf " + label + " *.*1 file copied ok "}; }

// A Wine prefix booted for as long as it is in scope.
struct OwnPrefix {
  explicit OwnPrefix(const std::string& dir) : dir(dir) {
    booted = RunProcess({Wrapper()[0], "--boot", dir}).exit_code == 0;
  }
  ~OwnPrefix() { RunProcess({Wrapper()[0], "--drop", dir}); }
  std::string dir;
  bool booted;
};

class Windows : public ::testing::Test {
 protected:
  // The background writer and LogSift must meet in one prefix, so the suite needs one.
  static void SetUpTestSuite() {
    const char* given = getenv("WINEPREFIX");
    if (Wrapper().empty() || (given && *given)) return;
    suite_prefix_ = new OwnPrefix(MakeTempDir());
    setenv("WINEPREFIX", suite_prefix_->dir.c_str(), 1);
  }
  static void TearDownTestSuite() {
    delete suite_prefix_;
    suite_prefix_ = nullptr;
  }
  static OwnPrefix* suite_prefix_;

  void SetUp() override {
    if (Wrapper().empty()) GTEST_SKIP() << "needs LogSift.exe and a Windows runner (LOGSIFT_WRAPPER)";
    dir_ = MakeTempDir();
    log_ = dir_ + "/job.log";
    WriteFile(log_, kLog);
  }
  void TearDown() override {
    if (!dir_.empty()) RunProcess({"rm", "-rf", dir_});
  }
  std::string dir_;
  std::string log_;
};

OwnPrefix* Windows::suite_prefix_ = nullptr;

// The command line reaches LogSift unsplit and unescaped, as a Windows shell would hand it over.
TEST_F(Windows, RawCommandLine) {
  struct Row {
    const char* why;
    std::string tail;  // what follows the program's name
    int exit_code;
    Messages want;  // empty with exit code 0: the usage text
  };
  const std::string p = log_;
  const Row rows[] = {
      {"no argument", "", 0, {}},
      // A job's "%LOG%" with LOG unset: an empty path, which says so, never the usage text.
      {"a quote pair is an empty path", " \"\"", 5, {"LogSift Err Logfile  NIET aanwezig"}},
      {"quote pairs only", " \"\" \"\"", 5, {"LogSift Err Logfile  NIET aanwezig"}},
      {"an empty path, then the log", " \"\" " + p, 5, {"LogSift Err Logfile  NIET aanwezig"}},
      {"a lone quote is an empty path", " \"", 5, {"LogSift Err Logfile  NIET aanwezig"}},
      {"an empty comment: the third is ignored", " " + p + " \"\" third", 0, Verdicts("D:")},
      {"an empty comment", " " + p + " \"\"", 0, Verdicts("D:")},
      {"quoted comment with a blank", " \"" + p + "\" \"two words\"", 0, Verdicts("two words")},
      {"further arguments ignored", " " + p + " c ignored", 0, Verdicts("c")},
      {"tabs separate", "\t" + p + "\tc", 0, Verdicts("c")},
      {"a quote inside the path", " " + p.substr(0, 5) + "\"\"" + p.substr(5) + " c", 0, Verdicts("c")},
      {"an unclosed quote runs to the end", " \"" + p, 0, Verdicts("D:")},
      {"a CR LF and other controls in a quoted comment: one line", " " + p + " \"night\r\nly\x1b\"", 0,
       Verdicts("night?\?ly?")},
      {"a quoted blank belongs to the path",
       " \"" + p + " c\"",
       5,
       {"LogSift Err Logfile " + p + " c NIET aanwezig"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    ProcessResult got = RunWindows({Helper("run_raw"), "\"" + LogSiftExe() + "\"" + r.tail});
    EXPECT_EQ(got.exit_code, r.exit_code);
    if (r.want.empty()) {
      EXPECT_EQ(got.out.substr(0, sizeof kUsageFirstLine - 1), kUsageFirstLine);
      EXPECT_EQ(MessagesOf(got.out).size(), 8u);
    } else {
      std::string why;
      EXPECT_TRUE(MatchesVerdicts(got.out, r.want, &why)) << why;
    }
  }
}

// Starts a Windows program in the background with a pipe on each of stdin and stdout.
struct Background {
  pid_t pid = -1;
  int to_child = -1;
  int from_child = -1;
};

Background StartWindows(const std::vector<std::string>& argv) {
  std::vector<std::string> command = Wrapper();
  command.insert(command.end(), argv.begin(), argv.end());
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return {};
  Background b;
  b.pid = fork();
  if (b.pid == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    std::vector<char*> args;
    for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  b.to_child = in[1];
  b.from_child = out[0];
  return b;
}

// The first line the program writes, without its line end.
std::string FirstLine(const Background& b) {
  std::string line;
  char c;
  while (read(b.from_child, &c, 1) == 1 && c != '\n') {
    if (c != '\r') line.push_back(c);
  }
  return line;
}

int Finish(Background* b) {
  close(b->to_child);
  close(b->from_child);
  int status = 0;
  waitpid(b->pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A copy job still writing its log shares it; LogSift asks for no more than that sharing allows.
TEST_F(Windows, LogHeldOpenForWriting) {
  Background writer = StartWindows({Helper("hold_open"), log_});
  ASSERT_EQ(FirstLine(writer), "held");
  ProcessResult r = RunLogSiftProcess({log_});
  EXPECT_EQ(Finish(&writer), 0);
  EXPECT_EQ(r.exit_code, 0);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(r.out, Verdicts("D:"), &why)) << why;

  // The same log held without sharing: it exists, the open fails with a sharing violation, and
  // one line says the log is not readable, exit code 5.
  Background locker = StartWindows({Helper("hold_open"), log_, "exclusive"});
  ASSERT_EQ(FirstLine(locker), "held");
  r = RunLogSiftProcess({log_});
  EXPECT_EQ(Finish(&locker), 0);
  EXPECT_EQ(r.exit_code, 5);
  EXPECT_TRUE(MatchesVerdicts(r.out, {"LogSift Err Logfile " + log_ + " not readable"}, &why)) << why;
}

TEST_F(Windows, AnyAttributesAreAccepted) {
  const std::vector<std::string> rows[] = {
      {"readonly"}, {"hidden"}, {"system"}, {"archive"}, {"readonly", "hidden", "system", "archive"}};
  for (const std::vector<std::string>& attrs : rows) {
    SCOPED_TRACE(attrs.size() == 1 ? attrs[0] : "all four");
    std::vector<std::string> set = {Helper("set_attributes"), log_};
    set.insert(set.end(), attrs.begin(), attrs.end());
    ASSERT_EQ(RunWindows(set).exit_code, 0);
    ProcessResult r = RunLogSiftProcess({log_});
    EXPECT_EQ(r.exit_code, 0);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, Verdicts("D:"), &why)) << why;
  }
  RunWindows({Helper("set_attributes"), log_});
}

// Paths in Windows form, used exactly as given: found, echoed, and a directory refused.
TEST_F(Windows, WindowsPaths) {
  const PathRow rows[] = {
      {WindowsPath(log_), 0, Verdicts("D:")},
      {WindowsPath(dir_), 5, {"LogSift Err Logfile " + WindowsPath(dir_) + " NIET aanwezig"}},
      {WindowsPath(dir_) + "\\", 5, {"LogSift Err Logfile " + WindowsPath(dir_) + "\\ NIET aanwezig"}},
      {WindowsPath(dir_) + "\\absent.log",
       5,
       {"LogSift Err Logfile " + WindowsPath(dir_) + "\\absent.log NIET aanwezig"}},
  };
  ExpectPathRows(rows);
}

// A device is no log: a serial port, the console, a printer's port, the null device, whether
// named as Windows maps a name to one (with an extension, in any folder) or in the device
// namespace, or behind \\?\, where only the open shows what it is. And a read that fails in a
// log is no end of it. Each is not readable, exit code 5, at once.
TEST_F(Windows, DevicesAndFailedReadsAreNotReadable) {
  const std::string rows[] = {
      "COM1", "aux.log", "NUL", "CON", "CONIN$", "lpt1.txt", WindowsPath(dir_) + "\\com1.log",
      "\\\\.\\COM1", "\\\\?\\NUL", "\\\\?\\COM1", WindowsPath("/dev/zero"),
      // Wine reads it as a file, and its first read fails: no page of it is mapped at 0.
      WindowsPath("/proc/self/mem"),
  };
  for (const std::string& path : rows) {
    SCOPED_TRACE(path);
    ChildLimits limits;
    limits.timeout_seconds = 60;
    ProcessResult r = RunLogSiftProcess({path, "c"}, {}, {}, limits);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 5);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, {"LogSift Err Logfile " + path + " not readable"}, &why)) << why;
  }
}

// Names and the comment come from the wide command line: a name outside the ANSI code page is
// found, and in the output they stand in the one code page of everything LogSift writes.
TEST_F(Windows, NamesAndCommentInTheOutputsCodePage) {
  const int cp = OutputCodePage();
  struct Row {
    const char* why;
    std::string name;
    bool exists;
    std::string comment;
  } const rows[] = {
      {"a name in the ANSI code page", "caf\u00e9 M\u00fcller.log", true, ""},
      {"a name outside it, a comment beyond ASCII", "07-non-ansi-\u03a9mega.log", true,
       "B\u00fcro \u03a9\u00b5 \u65b0"},
      {"absent, in the ANSI code page", "caf\u00e9-absent.log", false, "c"},
      {"absent, outside it", "07-non-ansi-\u03a9mega-\u65b0\u0416.log", false, "c"},
      // U+0800 is the first character of three UTF-8 bytes, on the way from the wide command line
      {"U+0800 in the name and the comment", "\u0800.log", true, "c\u0800x"},
      {"absent, with U+0800", "\u0800-absent.log", false, "c"},
      {"characters of two units: one \"?\" each", "x\U0001F600y.log", true, "x\U0001F600y \U00020BB7"},
      {"absent, with a character of two units", "x\U0001F600-absent.log", false, "c"},
      {"a letter written decomposed, in the name and the comment", "cafe\u0301.log", true, "Caf\u00e9 cafe\u0301"},
      {"absent, decomposed", "cafe\u0301-absent.log", false, "c"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    std::string path = dir_ + "/" + r.name;
    if (r.exists) WriteFile(path, kLog);
    std::vector<std::string> args = {path};
    if (!r.comment.empty()) args.push_back(r.comment);
    ProcessResult got = RunLogSiftProcess(args);
    EXPECT_EQ(got.exit_code, r.exists ? 0 : 5);
    Messages want = r.exists ? Verdicts(r.comment.empty() ? "D:" : InCodePage(r.comment, cp))
                             : Messages{"LogSift Err Logfile " + InCodePage(path, cp) + " NIET aanwezig"};
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(got.out, want, &why)) << why;
  }
}

// A path of MAX_PATH characters or more reaches the file calls whole, with or without the prefix
// \\?\ that lifts the limit, a name outside the ANSI code page in it; absent, its line shows it
// as given.
TEST_F(Windows, LongPaths) {
  std::string deep = dir_;
  for (std::string part : {std::string(100, 'a'), std::string(100, 'b') + "-\u03a9", std::string(60, 'c')}) {
    deep += "/" + part;
    ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
  }
  WriteFile(deep + "/job.log", kLog);
  const std::string prefixed = "\\\\?\\" + WindowsPath(deep);
  ASSERT_GE(prefixed.size(), 270u);
  const int cp = OutputCodePage();
  const PathRow rows[] = {
      {deep + "/job.log", 0, Verdicts("D:")},
      {WindowsPath(deep) + "\\job.log", 0, Verdicts("D:")},
      {prefixed + "\\job.log", 0, Verdicts("D:")},
      {deep + "/absent.log", 5, {"LogSift Err Logfile " + InCodePage(deep, cp) + "/absent.log NIET aanwezig"}},
      {prefixed + "\\absent.log",
       5,
       {"LogSift Err Logfile " + InCodePage(prefixed, cp) + "\\absent.log NIET aanwezig"}},
  };
  ExpectPathRows(rows);
}

// The stamp follows the user's separator settings; a setting longer than one character is
// replaced by the usual one. Changing them needs a prefix of its own.
TEST_F(Windows, SeparatorsFromTheUserSettings) {
  OwnPrefix prefix(dir_ + "/prefix");
  ASSERT_TRUE(prefix.booted);
  std::vector<std::string> env = {"WINEPREFIX=" + prefix.dir};
  struct Row {
    const char* date_sep;
    const char* time_sep;
    char want_date;
    char want_time;
  } const rows[] = {{"-", ".", '-', '.'}, {".", ":", '.', ':'}, {"--", "h:", '/', ':'}};
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.date_sep) + " " + r.time_sep);
    ASSERT_EQ(RunWindows({Helper("set_locale"), r.date_sep, r.time_sep}, {}, env).exit_code, 0);
    std::string before = Stamp(r.want_date, r.want_time);
    ProcessResult got = RunLogSiftProcess({log_}, {}, env);
    std::string after = Stamp(r.want_date, r.want_time);
    EXPECT_EQ(got.exit_code, 0);
    ASSERT_GE(got.out.size(), 15u);
    std::string stamp = got.out.substr(0, 15);
    EXPECT_TRUE(stamp == before || stamp == after) << stamp << " not " << before;
    EXPECT_EQ(MessagesOf(got.out), Verdicts("D:"));
  }
}

// cmd's ">>" opens the collecting file for appending; each line must end in CR LF, not CR CR LF.
TEST_F(Windows, AppendedByCmd) {
  std::string collect = dir_ + "/collect.txt";
  WriteFile(collect, "earlier line\r\n");
  std::string line =
      "\"" + WindowsPath(LogSiftExe()) + "\" " + WindowsPath(log_) + " job1 >>" + WindowsPath(collect);
  for (int run = 0; run < 2; ++run) {
    // Through run_raw: Wine's own argument quoting would escape the quotes cmd needs.
    ProcessResult r = RunWindows({Helper("run_raw"), "cmd /c " + line});
    ASSERT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, "");
  }
  std::string all = ReadFile(collect);
  ASSERT_EQ(all.substr(0, 14), "earlier line\r\n");
  Messages once = Verdicts("job1");
  Messages twice = once;
  twice.insert(twice.end(), once.begin(), once.end());
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(all.substr(14), twice, &why)) << why;
}

// A UTF-16 log comes out in the output's code page (437 in Wine's default locale, 850 in a Western
// European one, 932 in Japanese): what it has as its own bytes, the rest as "?", look-alikes
// included (l is not the name the log gave). Where the code page writes no other character as
// ASCII (not 932), the lines the scan cannot use are left out before they are converted; those
// between the errors must not change them.
TEST_F(Windows, Utf16LogInTheOutputsCodePage) {
  std::u16string units =
      u"\u65b0 caf\u00e9\r\n"
      u"\t    New File  \t\t  12\t\u65b0\u3057\u3044 \u0416.txt\r\n"
      u"ERROR 2 (0x2) caf\u00e9 \u0142\u00fc \u0416 \u03a9\r\n"
      u"\u65b0\u3057\u3044 x\r\n"
      u"ERROR 5 (0x5) \u00e9 \u65b0\r\n"
      u"ERROR 6 (0x6) D:\\cafe\u0301 e\u0301\U0001F600.txt \U00020BB7\r\n";
  WriteFile(log_, Utf16Le(units));
  ProcessResult r = RunLogSiftProcess({log_});
  EXPECT_EQ(r.exit_code, 0);
  const int cp = OutputCodePage();
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(r.out,
                              {"Err 2 " + InCodePage("caf\u00e9 \u0142\u00fc \u0416 \u03a9", cp),
                               "Err 5 " + InCodePage("\u00e9 \u65b0", cp),
                               "Err 6 " + InCodePage("D:\\caf\u00e9 \u00e9\U0001F600.txt \U00020BB7", cp)},
                              &why))
      << why;
}

// Runs a Windows program on a terminal of its own, where Wine gives it a console (whose code page
// chcp sets); what it shows there is dropped. The exit code, or -1.
int RunOnTerminal(const std::vector<std::string>& argv) {
  std::vector<std::string> command = Wrapper();
  command.insert(command.end(), argv.begin(), argv.end());
  int master = -1;
  pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : command) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  // Drain the terminal until the program has ended; a program it left running may keep it open.
  int status = 0;
  for (;;) {
    struct pollfd p = {master, POLLIN, 0};
    char buf[4096];
    ssize_t n = poll(&p, 1, 100) > 0 ? read(master, buf, sizeof buf) : 0;
    if (n > 0) continue;
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (n < 0) usleep(10000);  // the terminal is closed, the program not yet ended
  }
  close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// After chcp 65001 in cmd the console's code page is UTF-8, and so is every byte LogSift writes:
// the UTF-16 log's text, the comment and the path.
TEST_F(Windows, AfterChcp65001AllIsUtf8) {
  const std::string text = "caf\u00e9 \u0142\u00fc \u0416 \u03a9 \u65b0";
  std::u16string units =
      u"     Dest : D:\\backup\\\r\n"
      u"    Files : *.*\r\n"
      u"ERROR 2 (0x2) caf\u00e9 \u0142\u00fc \u0416 \u03a9 \u65b0\r\n"
      u"               Total    Copied   Skipped  Mismatch    FAILED    Extras\r\n"
      u"   Files :         1         1         0         0         0         0\r\n";
  const std::string log = dir_ + "/\u03a9mega.log";
  WriteFile(log, Utf16Le(units));
  const std::string absent = dir_ + "/caf\u00e9-\u65b0.log";
  const std::string collect = dir_ + "/collect.txt";
  const std::string exe = "\"" + WindowsPath(LogSiftExe()) + "\" ";
  const std::string line = "cmd /c chcp 65001 >nul & " + exe + WindowsPath(log) + " \"B\u00fcro \u03a9\" >>" +
                           WindowsPath(collect) + " & " + exe + WindowsPath(absent) + " >>" + WindowsPath(collect);
  ASSERT_EQ(RunOnTerminal({Helper("run_raw"), line}), 5);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(ReadFile(collect),
                              {"Err 2 " + text, "Inf B\u00fcro \u03a9 *.*1 file copied ok ",
                               "LogSift Err Logfile " + WindowsPath(absent) + " NIET aanwezig"},
                              &why))
      << why;
}

// Into a pipe the bytes are the same as into a file.
TEST_F(Windows, IntoAPipe) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ProcessResult r = RunLogSiftProcess({log_}, ToFd(fds[1]));
  close(fds[1]);
  std::string out;
  char buf[4096];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, n);
  close(fds[0]);
  EXPECT_EQ(r.exit_code, 0);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(out, Verdicts("D:"), &why)) << why;
}

}  // namespace
