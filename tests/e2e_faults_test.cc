// End-to-end fault tests: standard output that fails (full device, a pipe closed early, closed
// outright, a file-size limit), a log that cannot be read, and exhausted memory must not kill
// LogSift or hang it; what it wrote before the failure stays as whole lines, and the exit code
// tells the job around it (1 for lost output or memory, 5 for a log it cannot read).
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>

#include "tests/process.h"
#include "tests/text_forms.h"

namespace {

std::string ManyErrors(int n) {
  std::string log;
  for (int i = 0; i < n; ++i)
    log += "ERROR " + std::to_string(i) + " (0x1) failure number " + std::to_string(i) + "\r\n";
  return log;
}

std::vector<std::string> ErrorMessages(int n) {
  std::vector<std::string> messages;
  for (int i = 0; i < n; ++i)
    messages.push_back("Err " + std::to_string(i) + " failure number " + std::to_string(i));
  return messages;
}

// Lost verdicts end with exit code 1, the usage text and the absent-log line included; output
// that would fail but has nothing to take loses nothing.
TEST(Faults, FullDeviceOrClosedStdout) {
  std::string dir = MakeTempDir();
  WriteFile(dir + "/job.log", ManyErrors(10));
  WriteFile(dir + "/clean.log", "a clean log with nothing to say\r\n");
  struct Row {
    const char* why;
    std::vector<std::string> args;
    int exit_code;
  } rows[] = {
      {"verdicts", {dir + "/job.log"}, 1},
      {"the absent-log line", {dir + "/absent.log"}, 1},
      {"the usage text", {}, 1},
      {"nothing to write", {dir + "/clean.log"}, 0},
  };
  for (const StdoutTarget& target : {ToPath("/dev/full"), ToClosed()}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.why) +
                   (target.kind == StdoutTarget::kClosed ? ", closed" : ", /dev/full"));
      ProcessResult r = RunLogSiftProcess(row.args, target);
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.exit_code, row.exit_code);
    }
  }
}

// A log that exists but cannot be opened (a socket) or read (/proc/self/mem, whose first page is
// never mapped): one line says so, exit code 5.
TEST(Faults, UnreadableLog) {
  if (UnderWindowsRunner()) GTEST_SKIP() << "needs the POSIX platform";
  std::string socket_path = MakeTempDir() + "/job.log";
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_un addr = {};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(socket_path.size(), sizeof addr.sun_path);
  socket_path.copy(addr.sun_path, socket_path.size());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  for (const std::string& path : {socket_path, std::string("/proc/self/mem")}) {
    SCOPED_TRACE(path);
    ProcessResult r = RunLogSiftProcess({path, "comment"});
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 5);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, {"LogSift Err Logfile " + path + " not readable"}, &why)) << why;
  }
  close(s);
  unlink(socket_path.c_str());
}

TEST(Faults, PipeClosedEarly) {
  std::string path = MakeTempDir() + "/job.log";
  WriteFile(path, ManyErrors(200000));  // far more than a pipe buffer holds
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
  StartedProcess p = StartLogSiftProcess({path}, ToFd(fds[1]));
  close(fds[1]);
  // Takes the first line, then closes the pipe while LogSift is still writing.
  std::string first;
  char c;
  while (read(fds[0], &c, 1) == 1) {
    first += c;
    if (c == '\n') break;
  }
  close(fds[0]);
  ProcessResult r = WaitProcess(p);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 1);  // the lines after the first were lost
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(first, {"Err 0 failure number 0"}, &why)) << why;
}

// A pipe left non-blocking by whoever set it up: a full pipe is a wait, not a failure, so no
// verdict is lost while the reader is slow.
TEST(Faults, NonBlockingPipe) {
  std::string path = MakeTempDir() + "/job.log";
  WriteFile(path, ManyErrors(20000));  // far more than a pipe buffer holds
  int fds[2];
  ASSERT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0);
  StartedProcess p = StartLogSiftProcess({path}, ToFd(fds[1]));
  close(fds[1]);
  usleep(200 * 1000);  // LogSift fills the pipe meanwhile
  std::string out;
  char buf[65536];
  for (;;) {
    ssize_t n = read(fds[0], buf, sizeof buf);
    if (n == 0) break;
    if (n > 0) {
      out.append(buf, static_cast<size_t>(n));
    } else if (errno == EAGAIN) {
      usleep(1000);
    } else {
      break;
    }
  }
  close(fds[0]);
  ProcessResult r = WaitProcess(p);
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(out, ErrorMessages(20000), &why)) << why;
}

// A file that may not grow past a limit stands for a device that fills up: a write that would
// pass it fails. Lines before the limit are whole; past it nothing more is written, and only a
// write the system cut short can leave the start of one more line.
TEST(Faults, OutputFileReachesItsSizeLimit) {
  if (UnderWindowsRunner()) GTEST_SKIP() << "the limit would bind the Windows runner";
  std::string dir = MakeTempDir();
  WriteFile(dir + "/job.log", ManyErrors(10));
  const std::vector<std::string> all = ErrorMessages(10);
  const size_t line = 15 + all[3].size() + 2;  // lines 0 to 9 are all this long
  struct Row {
    uint64_t limit;
    size_t whole_lines;
    std::string tail;  // the part of the next line the system let through
  } rows[] = {
      {3 * line, 3, ""},            // the limit falls between two lines
      {3 * line + 20, 3, "Err 3"},  // inside a line: the stamp and five bytes pass
      {1, 0, ""},                   // inside the first stamp
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.limit);
    std::string out_path = dir + "/collect.txt";
    ChildLimits limits;
    limits.file_size = row.limit;
    ProcessResult r = RunLogSiftProcess({dir + "/job.log"}, ToPath(out_path), {}, limits);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, 1);
    std::string out = ReadFile(out_path);
    ASSERT_EQ(out.size(), row.limit);
    std::string why;
    std::vector<std::string> want(all.begin(), all.begin() + static_cast<long>(row.whole_lines));
    EXPECT_TRUE(MatchesVerdicts(out.substr(0, row.whole_lines * line), want, &why)) << why;
    std::string tail = out.substr(row.whole_lines * line);
    EXPECT_EQ(tail.size() > 15 ? tail.substr(15) : "", row.tail);
  }
}

// One line larger than the address space the test allows: the verdicts before it stay whole,
// then the short notice, exit code 1. A line as long that holds nothing the scan looks for
// until its end is read in little memory. An address-space limit cannot work under
// AddressSanitizer, which reserves terabytes at start-up.
TEST(Faults, ExhaustedMemory) {
  if (kAddressSanitizer) GTEST_SKIP() << "address-space limits do not work under AddressSanitizer";
  if (UnderWindowsRunner()) GTEST_SKIP() << "the limit would bind the Windows runner";
  std::string dir = MakeTempDir();
  const std::string head = "     Dest : D:\\backup\\\r\n    Files : *.*\r\n" + ManyErrors(2) +
                           "               Total    Copied   Skipped  Mismatch    FAILED    Extras\r\n"
                           "    Files :         1         1         0         0         0         0\r\n";
  const std::vector<std::string> before = {"Err 0 failure number 0", "Err 1 failure number 1",
                                           "Inf D: *.*1 file copied ok "};
  // Each file goes on with a hole of NULs without an LF: one line of 1 GiB.
  std::string wanted = dir + "/wanted.log";
  WriteFile(wanted, head + "a line that never ends: ");
  ASSERT_EQ(truncate(wanted.c_str(), 1LL << 30), 0);
  std::string unwanted = dir + "/unwanted.log";
  WriteFile(unwanted, head + "a line that shows nothing ");
  ASSERT_EQ(truncate(unwanted.c_str(), 1LL << 30), 0);
  {
    int fd = open(unwanted.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string end = " 2026/12/11 02:00:07 ERROR 5 (0x00000005) at last\r\n";
    ASSERT_EQ(write(fd, end.data(), end.size()), static_cast<ssize_t>(end.size()));
    close(fd);
  }
  std::vector<std::string> out_of_memory = before;
  out_of_memory.push_back("LogSift Err out of memory");
  std::vector<std::string> read_whole = before;
  read_whole.push_back("Err 5 at last");
  struct Row {
    std::string log;
    int exit_code;
    std::vector<std::string> want;
  } rows[] = {
      {wanted, 1, out_of_memory},
      {unwanted, 0, read_whole},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.log);
    ChildLimits limits;
    limits.address_space = 256u << 20;
    ProcessResult r = RunLogSiftProcess({row.log}, {}, {}, limits);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, row.exit_code);
    std::string why;
    EXPECT_TRUE(MatchesVerdicts(r.out, row.want, &why)) << why;
  }
  unlink(wanted.c_str());
  unlink(unwanted.c_str());
}

// A line without a line end, of blanks, NULs, one repeated character or a mix, just past the
// length where the reader starts to shrink a line that shows nothing, and far past it: LogSift
// reads it to its end in memory that does not grow with it, and ends.
TEST(Faults, LongLinesWithoutLineEndEndInFlatMemory) {
  std::string dir = MakeTempDir();
  const struct {
    const char* name;
    std::string pattern;
  } kinds[] = {
      {"blanks", " "},
      {"NULs", std::string(1, '\0')},
      {"one repeated character", "x"},
      {"a mix", std::string("  ROBOCOPY \t\0\0\r-x  \r\r\xff ", 23)},
  };
  for (const auto& kind : kinds) {
    uint64_t peak_short = 0;
    for (size_t size : {size_t{64 * 1024 + 1}, size_t{48} << 20}) {
      SCOPED_TRACE(std::string(kind.name) + ", " + std::to_string(size) + " bytes");
      // Written a piece at a time: the child's peak counts this process's memory at the fork.
      std::string piece;
      while (piece.size() < 64 * 1024) piece += kind.pattern;
      std::string path = dir + "/job.log";
      {
        std::ofstream file(path, std::ios::binary);
        for (size_t left = size; left > 0; left -= std::min(left, piece.size())) {
          file.write(piece.data(), static_cast<std::streamsize>(std::min(left, piece.size())));
        }
      }
      ChildLimits limits;
      limits.timeout_seconds = 30;  // a LogSift that goes round for ever dies of the alarm
      ProcessResult r = RunLogSiftProcess({path}, {}, {}, limits);
      unlink(path.c_str());
      EXPECT_EQ(r.signal, 0);
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.out, "");
      if (peak_short == 0) {
        peak_short = r.peak_memory;
      } else {
        EXPECT_LT(r.peak_memory, peak_short + (uint64_t{16} << 20));  // far below the line's size
      }
    }
  }
}

}  // namespace
