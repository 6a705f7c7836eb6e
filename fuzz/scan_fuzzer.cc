// Fuzzes the whole run on an in-memory system: arbitrary log bytes and comment in, verdict lines
// out. Checks the shape of every line, that summaries name the comment (its control characters
// as "?"), that the reader reads the forms and cuts the lines of a plain model whatever the block
// and read sizes, and what a failed write or read leaves behind and the exit code it ends with.
//
// Input: one byte choosing the block and read sizes, the comment up to the first LF, the log
// (each stretch between bytes 0E written as UTF-16LE units).
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/run.h"
#include "app/scan.h"
#include "app/scan_marks.h"
#include "app/scan_state.h"
#include "fuzz/check.h"
#include "log/layout.h"
#include "log/line_reader.h"
#include "log/summary_counts.h"
#include "report/output.h"
#include "tests/fake_platform.h"
#include "tests/filter_model.h"
#include "tests/form_model.h"

namespace {

using Lines = std::vector<std::string>;

constexpr std::string_view kStamp = "09/07/01 21:49 ";  // the fake clock's time

// The log from the fuzzer's bytes: a byte 0E switches between writing the bytes as they are
// and writing each as a UTF-16LE unit (byte, 00), so that logs come in stretches of both forms.
std::string BuildLog(std::string_view bytes) {
  std::string log;
  bool wide = false;
  for (char c : bytes) {
    if (c == '\x0e') {
      wide = !wide;
    } else {
      log += c;
      if (wide) log += '\0';
    }
  }
  return log;
}

// The lines handed out; with wanted set, each line's left_out goes to left_outs.
Lines ReaderLines(const std::string& log, size_t block_size, size_t max_read, FindWanted wanted = nullptr,
                  std::vector<bool>* left_outs = nullptr) {
  FakeSystem sys;
  sys.files["log"] = log;
  sys.max_read = max_read;
  Platform platform = FakePlatform(&sys);
  bool failed = false;
  LogLineReader reader;
  reader.block_size = block_size;
  reader.wanted = wanted;
  reader.wanted_by_ascii = true;  // only the scan's marks are asked for
  Open(&reader, &platform, &failed, "log");
  Lines lines;
  std::string_view line;
  while (NextLine(&reader, &line)) {
    lines.emplace_back(line);
    if (left_outs) left_outs->push_back(reader.left_out);
  }
  Close(&reader);
  Check(!failed, "reading an in-memory log never fails");
  return lines;
}

// Leaving lines out hands out exactly the lines that hold a mark of the scan's, and left_out
// says whether a line was skipped just before each.
void CheckFilter(const std::string& log, const Lines& all, size_t block_size, size_t max_read) {
  Lines want;
  std::vector<bool> want_left_out;
  FilterLines(all, HoldsScanMark, &want, &want_left_out);
  std::vector<bool> left_out;
  Check(ReaderLines(log, block_size, max_read, FindScanMark, &left_out) == want,
        "the filter hands out exactly the lines with a mark");
  Check(left_out == want_left_out, "left_out says where lines were left out");
}

size_t CountLf(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

// Every line: the stamp, a message with a class word, CR LF, and no LF anywhere before it.
void CheckVerdictLines(const std::string& out) {
  Check(out.empty() || (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0),
        "the output ends with CR LF");
  size_t at = 0;
  while (at < out.size()) {
    size_t end = out.find("\r\n", at);
    std::string_view line(out.data() + at, end - at);
    Check(line.find('\n') == std::string_view::npos, "no LF inside a line");
    Check(line.substr(0, kStamp.size()) == kStamp, "every line starts with the stamp");
    std::string_view word = line.substr(kStamp.size(), 4);
    Check(word == "Err " || word == "Inf " || word == "Wrn ", "every message starts with a class word");
    at = end + 2;
  }
}

// A scan of an in-memory log driven by the fuzzer itself; set sys's switches, then StartScan.
struct FakeScan {
  FakeSystem sys;
  Platform platform;
  Output out;
  LogLineReader reader;
};

void StartScan(FakeScan* scan, const std::string& log, size_t block_size) {
  scan->sys.files["log"] = log;
  scan->platform = FakePlatform(&scan->sys);
  scan->out.platform = &scan->platform;
  scan->out.separators = LoadSeparators(scan->platform);
  scan->reader.block_size = block_size;
  Open(&scan->reader, &scan->platform, &scan->out.failed, "log");
}

// The scan loop of the main routine, run line by line on every line, none left out, so each
// line's output can be checked: at most two verdicts per line (a banner closes the run before it,
// and the line itself may be an error or a summary); a summary or run without one names the
// comment right after its class word, as the output shows it; a summary just after a row of
// counts whose FAILED is above 0 (folders that failed) is never Inf or Wrn. Without finish, the
// log's end is left out, as when a read fails there.
std::string ScanLineByLine(const std::string& log, const std::string& argument, bool finish = true) {
  FakeScan scan;
  StartScan(&scan, log, kDefaultBlockSize);
  FakeSystem& sys = scan.sys;
  const std::string comment = ShownArgument(scan.platform, argument);
  ScanState state;
  std::string_view line;
  bool dirs_failed = false;  // the line before is a row of counts, FAILED above 0, that wrote nothing
  auto check_added = [&](size_t before, size_t most) {
    std::string_view added(sys.out.data() + before, sys.out.size() - before);
    Check(CountLf(added) <= most, "at most two verdicts per log line, one at the end");
    for (size_t at = 0; at < added.size(); at = added.find('\n', at) + 1) {
      std::string_view message = added.substr(at + kStamp.size(), added.find("\r\n", at) - at - kStamp.size());
      if (message.substr(0, 4) != "Err ") {
        Check(message.substr(4, comment.size()) == comment, "a summary names the comment");
        Check(!dirs_failed, "a summary after folders that failed is an error");
      }
    }
  };
  while (NextLine(&scan.reader, &line)) {
    size_t before = sys.out.size();
    state.CurrentLine = line;
    ScanLine(&state, comment, &scan.out);
    check_added(before, 2);
    dirs_failed = sys.out.size() == before && IsCountRow(line) &&
                  ReadLeadingInt(line.substr(line.size() - kCountRowFields + 40, 10)) > 0;
  }
  size_t before = sys.out.size();
  dirs_failed = false;
  if (finish) FinishScan(&state, comment, &scan.out);
  check_added(before, 1);
  Close(&scan.reader);
  return sys.out;
}

std::string Run(const std::string& log, const std::string& comment, FakeSystem* sys, int code = kExitOk) {
  sys->files["log"] = log;
  std::vector<std::string> args = {"log"};
  if (!comment.empty()) args.push_back(comment);
  Check(RunLogSift(args, FakePlatform(sys)) == code, "the run ends with the exit code of what happened");
  return sys->out;
}

// After the first failed write nothing more is written: the output is the first lines, whole,
// and a run that lost lines ends with exit code 1.
void CheckWriteFailure(const std::string& log, const std::string& comment, const std::string& full) {
  size_t lines = CountLf(full);
  for (size_t k : {size_t{0}, lines / 2, lines > 0 ? lines - 1 : 0}) {
    FakeSystem sys;
    sys.writes_before_failure = static_cast<int>(k);
    std::string got = Run(log, comment, &sys, k < lines ? kExitUnfinished : kExitOk);
    size_t cut = 0;
    for (size_t i = 0; i < k; ++i) cut = full.find('\n', cut) + 1;
    CheckEqual(got, full.substr(0, cut), "a failed write keeps the lines before it and ends the output");
  }
}

// Whether a read fails at fail_at, and how many bytes were delivered before it. The reader reads
// the two first bytes apart (to look for FF FE), then blocks; the fake delivers min(asked,
// max_read, rest) bytes and fails the first read that would reach the offset.
bool ReadFails(const std::string& log, size_t fail_at, size_t block_size, size_t max_read,
               size_t* delivered) {
  size_t ctrl_z_end;
  ModelText(log, nullptr, &ctrl_z_end);
  *delivered = 0;
  for (;;) {
    size_t asked = *delivered < 2 ? 2 - *delivered : block_size;
    size_t n = std::min({asked, max_read, log.size() - *delivered});
    if (*delivered + n >= fail_at && (n > 0 || *delivered == fail_at)) return true;
    *delivered += n;
    if (n == 0) return false;
    // Nothing after a Ctrl-Z is read (the two first bytes are read whatever they hold).
    if (*delivered >= 2 && ctrl_z_end <= *delivered) return false;
  }
}

// What the scan writes for the lines completed in the bytes delivered before a failed read; a
// run they leave open gets no line.
std::string BeforeFailure(const std::string& log, const std::string& comment, size_t delivered) {
  size_t last_lf = delivered == 0 ? std::string::npos : log.rfind('\n', delivered - 1);
  // 0D 00 0A at the failure might have begun a switch: its line is not complete.
  if (delivered >= 3 && log.compare(delivered - 3, 3, std::string_view("\r\0\n", 3)) == 0) {
    last_lf = delivered == 3 ? std::string::npos : log.rfind('\n', delivered - 4);
  }
  return ScanLineByLine(last_lf == std::string::npos ? "" : log.substr(0, last_lf + 1), comment, false);
}

// A read that fails at a given offset: the lines completed in the bytes delivered before it are
// handled, the line in progress and everything after it give nothing; then the run writes one
// line saying the log is not readable and ends with exit code 5.
void CheckReadFailure(const std::string& log, const std::string& comment, const std::string& full,
                      size_t block_size, size_t max_read) {
  if (log.empty()) return;
  size_t fail_at = log.size() / 2 + 1;
  size_t delivered;
  bool fails = ReadFails(log, fail_at, block_size, max_read, &delivered);
  std::string want = fails ? BeforeFailure(log, comment, delivered) : full;
  FakeScan scan;
  scan.sys.fail_read_at = static_cast<int64_t>(fail_at);
  scan.sys.max_read = max_read;
  StartScan(&scan, log, block_size);
  const std::string shown = ShownArgument(scan.platform, comment);
  ScanState state;
  std::string_view line;
  while (NextLine(&scan.reader, &line)) {
    state.CurrentLine = line;
    ScanLine(&state, shown, &scan.out);
  }
  FinishScan(&state, shown, &scan.out);
  Close(&scan.reader);
  const FakeSystem& sys = scan.sys;

  // The whole run, at its own block size.
  FakeSystem run;
  run.fail_read_at = static_cast<int64_t>(fail_at);
  run.max_read = max_read;
  bool run_fails = ReadFails(log, fail_at, kDefaultBlockSize, max_read, &delivered);
  std::string got = Run(log, comment, &run, run_fails ? kExitNoLog : kExitOk);
  const std::string unreadable = std::string(kStamp) + "LogSift Err Logfile log not readable\r\n";
  if (run_fails) {
    Check(got.size() >= unreadable.size() &&
              got.compare(got.size() - unreadable.size(), unreadable.size(), unreadable) == 0,
          "a failed read ends the output with the line that says so");
    got.resize(got.size() - unreadable.size());
  }

  bool eight_bit = false;
  ModelText(log, &eight_bit);
  if (!eight_bit) {
    // Decoded text does not map back to byte offsets; its lines are still whole and in order.
    for (const std::string& out : {sys.out, got}) {
      Check(full.compare(0, out.size(), out) == 0 && (out.empty() || out.back() == '\n'),
            "a failed read of a log with UTF-16 keeps whole lines of the full output");
    }
    return;
  }
  CheckEqual(sys.out, want, "a failed read keeps the lines completed before it and nothing after");
  CheckEqual(got, run_fails ? BeforeFailure(log, comment, delivered) : full,
             "the run after a failed read: the lines before it, then only the line that says so");
}

}  // namespace

// Every run allocates the reader's 256 KiB block afresh; the default 256 MiB quarantine of freed
// memory then costs a page fault per page and slows each input about fivefold. 8 MiB still
// holds freed memory long enough to catch a late use.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=8"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  static const size_t kBlocks[16] = {1,  2,  3,  4,   5,   7,    8,    13,
                                     16, 31, 64, 255, 256, 1000, 4096, kDefaultBlockSize};
  static const size_t kReads[16] = {SIZE_MAX, 1,   2,   3,   5,    7,    11,    64,
                                    100,      255, 256, 257, 4095, 4097, 65536, SIZE_MAX};
  size_t block_size = kBlocks[data[0] & 15];
  size_t max_read = kReads[data[0] >> 4];
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  size_t lf = rest.find('\n');
  std::string comment(rest.substr(0, lf));
  std::string log = BuildLog(lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1));

  Lines want = ModelLines(ModelText(log));
  Check(ReaderLines(log, kDefaultBlockSize, SIZE_MAX) == want, "the reader follows the line rules");
  Check(ReaderLines(log, block_size, max_read) == want, "the lines do not depend on the block split");
  CheckFilter(log, want, block_size, max_read);

  FakeSystem sys;
  std::string full = Run(log, comment, &sys);
  CheckVerdictLines(full);
  CheckEqual(full, ScanLineByLine(log, comment), "the run writes what the scan loop writes");
  CheckWriteFailure(log, comment, full);
  CheckReadFailure(log, comment, full, block_size, max_read);
  return 0;
}
