// The line tests of the scan, applied in their fixed order to the line in CurrentLine: runs by
// their banners, the header by its labels or its layout, error lines, and summary rows.
#pragma once

#include <string_view>

#include "app/scan_state.h"
#include "report/output.h"
#include "text/byte_set.h"

// The bytes without which a line passes none of the tests: every label, banner, header field,
// error line and row of counts holds one of them, so the reader may leave out the lines that
// hold none (and says when it did, for the rules about neighbouring lines).
extern const ByteSet kScanBytes;

void ScanLine(ScanState* state, std::string_view comment, Output* out);

// At the end of the log: the line for a run that never reached its summary.
void FinishScan(ScanState* state, std::string_view comment, Output* out);
