// The program's main routine: usage text, the absent-log line, or the scan of the whole log.
// Out of memory is the one failure caught, here at the top: a short notice and exit code 1.
// Lost output also ends in 1, so the job around us never takes a silent failure for success.
#include "app/run.h"

#include <new>

#include "app/scan.h"
#include "app/scan_marks.h"
#include "app/scan_state.h"
#include "log/line_reader.h"
#include "report/output.h"

namespace {

constexpr const char* kUsage[] = {
    "LogSift v" LOGSIFT_VERSION "  by the LogSift developers",
    "",
    " LogSift needs to know what robocopy logfile to scan",
    " Usage: LogSift [>OutputFile] Robologfile [Extra Comment]",
    "  - logfile is the robocopy logfile to check",
    "  - Outputfile determines where the info goes (append)",
    "  - Extra Comment can be added to the Outputfile",
    "    If not specified the destination server or drive letter will be used",
};

// What Windows users type for help; a file or folder of that name is still the log. Windows
// rejects "/?" as a name, so only an entry seen to be there stands in the way.
bool AsksForHelp(const std::string& arg, const Platform& platform) {
  for (const char* ask : {"/?", "-?", "-h", "--help"}) {
    if (arg == ask) {
      PathKind kind = platform.LookAt(platform.ctx, arg);
      return kind != PathKind::kFile && kind != PathKind::kFolder;
    }
  }
  return false;
}

constexpr const char kAbsent[] = " NIET aanwezig";
constexpr const char kUnreadable[] = " not readable";

// The one line that says why the log was not scanned, or not to its end.
int RefuseLog(Output* out, const std::string& path, const char* why) {
  WriteStampedLine(out, "LogSift Err Logfile " + path + why);
  return kExitNoLog;
}

int Run(const std::vector<std::string>& args, Output* out) {
  if (args.empty() || AsksForHelp(args[0], *out->platform)) {
    for (const char* line : kUsage) WritePlainLine(out, line);
    return kExitOk;
  }
  const Platform& platform = *out->platform;
  const std::string& log_path = args[0];
  // The path and the comment as the output shows them; the file calls take the path as given.
  std::string shown_path = ShownArgument(platform, log_path);
  std::string comment = args.size() > 1 ? ShownArgument(platform, args[1]) : std::string();
  // An empty path (a job's unset variable) names nothing, whatever a system makes of it.
  PathKind kind = log_path.empty() ? PathKind::kAbsent : platform.LookAt(platform.ctx, log_path);
  if (kind == PathKind::kAbsent || kind == PathKind::kFolder) return RefuseLog(out, shown_path, kAbsent);
  // A failed look is no proof of absence: the admin must fix rights or reach, not hunt a file.
  // A device is there but no log: a read from it could wait for ever or never end.
  if (kind == PathKind::kUnknown || kind == PathKind::kDevice) return RefuseLog(out, shown_path, kUnreadable);
  LogLineReader reader;
  reader.wanted = FindScanMark;  // a line without a mark passes no test
  reader.wanted_by_ascii = true;  // every mark is made of ASCII bytes
  Open(&reader, &platform, &out->failed, log_path);
  ScanState state;
  state.InSummary = false;
  std::string_view line;
  while (NextLine(&reader, &line)) {
    state.CurrentLine = line;
    state.LinesLeftOut = reader.left_out;
    ScanLine(&state, comment, out);
  }
  bool unreadable = reader.unreadable;
  Close(&reader);
  if (unreadable) {
    // The failed open or read stopped the scan through the shared failure state; the output
    // still works, and one line says why the scan stopped, for the run it cut off too.
    out->failed = false;
    return RefuseLog(out, shown_path, kUnreadable);
  }
  FinishScan(&state, comment, out);  // after a failed write, this writes nothing
  return kExitOk;
}

}  // namespace

int RunLogSift(const std::vector<std::string>& args, const Platform& platform) {
  Output out;
  out.platform = &platform;
  out.separators = LoadSeparators(platform);
  int code;
  try {
    code = Run(args, &out);
  } catch (const std::bad_alloc&) {
    // Whatever was written before stays; the notice is one more complete line.
    WriteStampedLine(&out, "LogSift Err out of memory");
    code = kExitUnfinished;
  }
  // A failed write lost lines, whatever the run found: the usage text and the absent log too.
  return out.failed ? kExitUnfinished : code;
}
