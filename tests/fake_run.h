// Runs the whole program on an in-memory log for unit tests, and builds the rows of counts that
// robocopy's summary tables hold.
#pragma once

#include <string>
#include <vector>

using Messages = std::vector<std::string>;

// The heading of an English summary table and a banner, each a whole line with CR LF.
inline const std::string kHeading =
    "               Total    Copied   Skipped  Mismatch    FAILED    Extras\r\n";
inline const std::string kBanner = "   ROBOCOPY     ::     Robust File Copy for Windows\r\n";

// The label, then each count right-aligned in a field of 10, then CR LF.
std::string Row(const std::string& label, const std::vector<int>& counts);

struct Result {
  int code;
  Messages messages;  // stamps stripped after checking they are the fixed clock's
  std::string raw;
};

// LogSift run on log, stored as "job.log", with these arguments after the log's path.
Result RunOn(const std::string& log, const std::vector<std::string>& extra_args = {});
