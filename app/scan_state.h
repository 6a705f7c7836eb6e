// The one record the scan keeps between lines, owned by the main routine for the whole run.
// The label, selection and last error carry over from one copy run of a log to the next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Which header field the scan reads by its place in the header, when no known label names it.
enum class HeaderField { kNone, kSource, kDestination, kSelection };

// What the line before was, for finding the files row of a summary by its neighbours.
enum class RowKind { kOther, kCounts, kSummarised };

struct ScanState {
  std::string_view CurrentLine;  // the line under test, valid until the next line is read
  bool LinesLeftOut = false;     // the reader left lines out just before CurrentLine
  std::string DestLabel;         // server name or drive letter of the latest destination
  std::string FileSelection;     // up to 40 characters of the latest file selection
  bool InSummary = false;        // between a table heading and its "Files :" row
  std::string LastErrorText;     // the last condensed error text, written or not
  std::string MessageText;       // the error text or summary line being composed
  int32_t Total = 0;
  int32_t Copied = 0;
  int32_t Skipped = 0;
  int32_t Mismatch = 0;
  int32_t Failed = 0;
  int32_t Extras = 0;
  // The FAILED count of the row just before the files row: folders that failed, whose files
  // were never counted. 0 when that row is no row of counts.
  int32_t DirsFailed = 0;
  // From a run's banner (or robocopy's usage line) to its summary line; a run still open at the
  // next banner or at the end of the log gets a line saying so, unless it was started with /NJS.
  bool RunOpen = false;
  bool NoJobSummary = false;  // the open run was started with /NJS: it never writes a summary
  // A run started with /L lists and copies nothing; its mark lasts to the next run.
  bool ListOnly = false;
  HeaderField Expected = HeaderField::kNone;
  RowKind LastRow = RowKind::kOther;
  bool RowBeforeLastCounts = false;  // the line before the last was a row of counts
  int32_t LastRowFailed = 0;         // the FAILED count of the last row of counts
};
