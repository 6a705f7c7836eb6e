// What leaving lines out must give, read plainly: the lines that hold a byte of the set, and
// for each whether a line was left out just before it. Shared by the reader's tests and the fuzzer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

inline void FilterLines(const std::vector<std::string>& all, std::string_view set, std::vector<std::string>* kept,
                        std::vector<bool>* left_out) {
  bool skipped = false;
  for (const std::string& line : all) {
    if (line.find_first_of(set) == std::string::npos) {
      skipped = true;
      continue;
    }
    kept->push_back(line);
    left_out->push_back(skipped);
    skipped = false;
  }
}
