// The line tests of the scan, applied in their fixed order to the line in CurrentLine: runs by
// their banners, the header by its labels or its layout, error lines, and summary rows.
#include "app/scan.h"

#include "log/error_condenser.h"
#include "log/layout.h"
#include "log/summary_counts.h"
#include "report/summary_line.h"
#include "text/text.h"

namespace {

constexpr std::string_view kDest = "Dest :";
constexpr std::string_view kDestEquals = "Dest =";  // when robocopy cannot get the file system type
constexpr std::string_view kFiles = "Files :";
constexpr std::string_view kExcluded = "Exc ";
// The usage line: "Simple Usage :: ROBOCOPY source destination /MIR", the same after any
// language's words; the banner has "ROBOCOPY" before its "::".
constexpr std::string_view kUsageLine = ":: ROBOCOPY ";
constexpr std::string_view kErrorWord = "ERROR ";
constexpr std::string_view kHeading = "Total    Copied   Skipped  Mismatch    FAILED    Extras";
// The Spanish heading holds "ERROR " as a column title: a heading, never an error line.
constexpr std::string_view kSpanishHeading = "Total   Copiado   OmitidoNo coincidencia     ERROR    Extras";
constexpr size_t kTitleAt = kSpanishHeading.find(kErrorWord);

// The first destination label of the line: "Dest :" wherever it stands, else "Dest =".
int64_t FindDest(std::string_view line, std::string_view* label) {
  constexpr std::string_view kStem = kDest.substr(0, 5);  // one pass finds both
  int64_t equals = 0;
  for (size_t p = line.find(kStem); p != std::string_view::npos; p = line.find(kStem, p + 1)) {
    char next = p + 5 < line.size() ? line[p + 5] : '\0';
    if (next == ':') {
      *label = kDest;
      return static_cast<int64_t>(p) + 1;
    }
    if (next == '=' && equals == 0) equals = static_cast<int64_t>(p) + 1;
  }
  if (equals > 0) *label = kDestEquals;
  return equals;
}

// True when some place of the label is followed by a blank and two backslashes (a network path).
bool HoldsNetworkValue(std::string_view line, std::string_view label) {
  int64_t size = static_cast<int64_t>(label.size());
  for (size_t p = line.find(label); p != std::string_view::npos; p = line.find(label, p + 1)) {
    if (SliceText(line, static_cast<int64_t>(p) + size + 1, 3) == " \\\\") return true;
  }
  return false;
}

// "srv01\share\" gives srv01, "D:\backup\" gives D:, a value without a backslash stays whole.
void SetDestLabel(ScanState* state, std::string_view value) {
  value = SliceText(value, 1, 40);
  int64_t k = FindText("\\", value);
  if (k > 1) value = SliceText(value, 1, k - 1);
  state->DestLabel.assign(value);
}

void ReadDestination(ScanState* state, int64_t pos, std::string_view label) {
  int64_t start = pos + static_cast<int64_t>(label.size()) + 1;
  if (HoldsNetworkValue(state->CurrentLine, label)) start += 2;
  SetDestLabel(state, SliceText(state->CurrentLine, start, 40));
}

bool HoldsHeading(std::string_view line) {
  constexpr std::string_view kStem = "Total   ";  // both headings start so: one pass finds both
  for (size_t p = line.find(kStem); p != std::string_view::npos; p = line.find(kStem, p + 1)) {
    std::string_view rest = line.substr(p);
    if (rest.substr(0, kHeading.size()) == kHeading || rest.substr(0, kSpanishHeading.size()) == kSpanishHeading) {
      return true;
    }
  }
  return false;
}

// 1-based place of the first "ERROR " that is not the column title of a Spanish heading.
int64_t FindErrorWord(std::string_view line) {
  for (size_t p = line.find(kErrorWord); p != std::string_view::npos; p = line.find(kErrorWord, p + 1)) {
    if (p < kTitleAt || line.compare(p - kTitleAt, kSpanishHeading.size(), kSpanishHeading) != 0) {
      return static_cast<int64_t>(p) + 1;
    }
  }
  return 0;
}

// 1-based place where the message of an error line starts, or 0 for any other line: after
// "ERROR ", or else after the word of robocopy's error shape, in whatever language.
int64_t FindErrorMessage(std::string_view line) {
  if (int64_t p = FindErrorWord(line); p > 0) return p + static_cast<int64_t>(kErrorWord.size());
  size_t word_end;
  if (FindErrorShape(line, &word_end)) return static_cast<int64_t>(word_end) + 2;
  return 0;
}

// A switch ends at the line's end or at a blank. The usage text lists switches as
// " /NJS :: No Job Summary.": one followed by blanks and "::" is no switch of the job.
bool EndsSwitch(std::string_view line, size_t end) {
  if (end == line.size()) return true;
  if (line[end] != ' ') return false;
  while (end < line.size() && line[end] == ' ') ++end;
  return line.compare(end, 2, "::") != 0;
}

// " /NJS" (no summary at all) and " /L" (list only, nothing copied), in any case: one pass over
// the slashes of the line finds both.
void FindRunMarks(std::string_view line, bool* no_job_summary, bool* list_only) {
  for (size_t p = line.find('/'); p != std::string_view::npos; p = line.find('/', p + 1)) {
    if (p < 1 || line[p - 1] != ' ' || p + 1 >= line.size()) continue;
    char c = line[p + 1] | 0x20;
    if (c == 'l' && EndsSwitch(line, p + 2)) {
      *list_only = true;
    } else if (c == 'n' && p + 4 <= line.size() && (line[p + 2] | 0x20) == 'j' &&
               (line[p + 3] | 0x20) == 's' && EndsSwitch(line, p + 4)) {
      *no_job_summary = true;
    }
  }
}

// Reads the header by the order of its fields where no known label names them: the source,
// then the destination, then the file selection. True when this line is the selection line.
bool ReadHeaderByPlace(ScanState* state, bool dest, bool field, std::string_view value, bool files) {
  switch (state->Expected) {
    case HeaderField::kNone:
      return false;
    case HeaderField::kSource:
    case HeaderField::kDestination:
      if (dest) {
        state->Expected = HeaderField::kSelection;
      } else if (field && state->Expected == HeaderField::kSource) {
        if (IsPathValue(value)) state->Expected = HeaderField::kDestination;
      } else if (field) {
        // Any other field here means a header we do not know: take nothing more by place.
        state->Expected = HeaderField::kNone;
        if (IsPathValue(value)) {
          SetDestLabel(state, value.substr(0, 2) == "\\\\" ? value.substr(2) : value);
          state->Expected = HeaderField::kSelection;
        }
      }
      return false;
    case HeaderField::kSelection:
      if (dest || !(field || files)) return false;
      // A files label is read by its own test, whatever it holds; otherwise the field's value.
      if (!files) state->FileSelection.assign(SliceText(value, 1, 40));
      state->Expected = HeaderField::kNone;
      return true;
  }
  return false;
}

void WriteSummary(ScanState* state, std::string_view line, int64_t start, std::string_view comment, Output* out) {
  ReadSummaryCounts(state, line, start);
  // The row of folders stands just before the row of files, in every language.
  state->DirsFailed = state->LastRow == RowKind::kCounts ? state->LastRowFailed : 0;
  ComposeSummary(state, comment);
  WriteStampedLine(out, state->MessageText);
  state->RunOpen = false;
}

void WriteNoSummary(ScanState* state, std::string_view comment, Output* out) {
  std::string_view label = comment.empty() ? std::string_view(state->DestLabel) : comment;
  std::string message = "Err ";
  message.append(label).append(" ").append(state->FileSelection).append(" no summary found");
  WriteStampedLine(out, message);
  state->RunOpen = false;
}

}  // namespace

void ScanLine(ScanState* state, std::string_view comment, Output* out) {
  std::string_view line = state->CurrentLine;
  if (state->LinesLeftOut) state->LastRow = RowKind::kOther;  // a line left out holds no colon

  bool banner = IsBanner(line);
  // Robocopy's usage line, in every language, when it refused a job: a run of its own, with no
  // header, unless it stands inside a run that will write its summary.
  bool usage =
      !banner && (!state->RunOpen || state->NoJobSummary) && line.find(kUsageLine) != std::string_view::npos;
  if (banner || usage) {
    if (state->RunOpen && !state->NoJobSummary) WriteNoSummary(state, comment, out);
    state->RunOpen = true;
    state->NoJobSummary = state->ListOnly = false;
    state->InSummary = false;  // a new run, even when the run before was cut inside its table
    state->Expected = banner ? HeaderField::kSource : HeaderField::kNone;
  }
  if (state->RunOpen) FindRunMarks(line, &state->NoJobSummary, &state->ListOnly);

  std::string_view dest_label;
  int64_t dest = FindDest(line, &dest_label);
  if (dest > 0) ReadDestination(state, dest, dest_label);

  if (HoldsHeading(line)) state->InSummary = true;

  int64_t message = FindErrorMessage(line);
  bool error = message > 0;
  // An error line is neither a header field nor a files line.
  std::string_view value;
  bool field = !banner && !error && state->Expected != HeaderField::kNone && FindFieldValue(line, &value);
  int64_t files = error ? 0 : FindText(kFiles, line);
  bool selection = ReadHeaderByPlace(state, dest > 0, field, value, files > 0);

  bool summarised = false;
  if (error) {
    CondenseError(state, message, out);
    state->CurrentLine = {};
    state->MessageText.clear();
  } else if (files > 0 && !(files > 4 && SliceText(line, files - 4, 4) == kExcluded)) {
    // "Exc Files :" lists the excluded files: neither a selection nor a table's files row.
    int64_t start = files + static_cast<int64_t>(kFiles.size()) + 1;  // past the label and a blank
    if (state->InSummary) {
      WriteSummary(state, line, start, comment, out);
      summarised = true;
    } else {
      state->FileSelection.assign(SliceText(line, start, 40));
    }
    state->InSummary = false;
  }

  // A summary in any language: its files row is the second of the rows of counts that follow
  // the heading (directories, files, and bytes when nothing was copied).
  bool counts = IsCountRow(line);
  if (counts && state->LastRow == RowKind::kCounts && !state->RowBeforeLastCounts && !error && files == 0 &&
      !selection) {
    WriteSummary(state, line, static_cast<int64_t>(line.size() - kCountRowFields) + 1, comment, out);
    state->InSummary = false;
    summarised = true;
  }
  // FAILED is the fifth of the six fields that end a row of counts.
  if (counts) {
    int64_t failed_at = static_cast<int64_t>(line.size() - kCountRowFields) + 41;
    state->LastRowFailed = ReadLeadingInt(SliceText(line, failed_at, 10));
  }
  state->RowBeforeLastCounts = state->LastRow != RowKind::kOther;
  state->LastRow = counts ? (summarised ? RowKind::kSummarised : RowKind::kCounts) : RowKind::kOther;
}

void FinishScan(ScanState* state, std::string_view comment, Output* out) {
  if (state->RunOpen && !state->NoJobSummary) WriteNoSummary(state, comment, out);
}
