// The marks without which a line passes none of the scan's tests, and the search the reader
// jumps with from one mark to the next, so the lines between them cost next to nothing.
#pragma once

#include <cstddef>
#include <string_view>

// A mark is, in a line without its CRs:
// - ':', '=' or '/' with a blank before or after it (labels, fields, rows of counts, "/NJS");
// - " - " (a header field of a run robocopy could not start);
// - ':' and three digits (a row of counts whose first field is all ten digits);
// - "(0" (the code of an error line), "ER" ("ERROR "), "Ex" (the headings' "Extras").
// A file line of /FP ("C:\data") or /TS ("2026/01/02 10:11:12") holds none. This is the plain
// reading, byte by byte, that the search below is held to.
bool HoldsScanMark(std::string_view line);

// The first mark in [from, end), a stretch of the text that the reader holds from line on
// (line is where the line in progress begins, so a mark may look back to it; CRs between a
// mark's bytes do not count, as the lines are handed out without them). Null when there is none
// so far: *resume is then where the search must go on once more text follows, short of end when
// a mark may still be completed by what follows. With final set no text follows.
const char* FindScanMark(const char* line, const char* from, const char* end, bool final, const char** resume);

// Every body of the vector pass this build holds (the first is the one in use where the
// processor has it), so a test can hold each to the plain one.
struct ScanMarkBody {
  const char* name;
  bool usable;  // the processor runs it
  // The first byte in [p, end) where a mark may start, or end; bytes [lo, end) may be read.
  const char* (*find)(const char* lo, const char* p, const char* end);
};
extern const ScanMarkBody kScanMarkBodies[];
extern const size_t kScanMarkBodyCount;

// FindScanMark with the given body.
const char* FindScanMarkWith(const ScanMarkBody& body, const char* line, const char* from, const char* end,
                             bool final, const char** resume);
