// The line tests of the scan, applied in their fixed order to the line in CurrentLine: runs by
// their banners, the header by its labels or its layout, error lines, and summary rows.
#pragma once

#include <string_view>

#include "app/scan_state.h"
#include "report/output.h"

// A line without a mark (app/scan_marks.h) passes none of the tests, so the reader may leave
// such lines out; ScanState's LinesLeftOut says where it did, for the rules about neighbours.
void ScanLine(ScanState* state, std::string_view comment, Output* out);

// At the end of the log: the line for a run that never reached its summary.
void FinishScan(ScanState* state, std::string_view comment, Output* out);
