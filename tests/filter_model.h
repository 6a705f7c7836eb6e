// What leaving lines out must give, read plainly: the lines the filter wants, and for each
// whether a line was left out just before it. Shared by the reader's tests and the fuzzer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// wants(line) says whether a whole line, without its CRs, is wanted.
template <typename Wants>
void FilterLines(const std::vector<std::string>& all, Wants wants, std::vector<std::string>* kept,
                 std::vector<bool>* left_out) {
  bool skipped = false;
  for (const std::string& line : all) {
    if (!wants(std::string_view(line))) {
      skipped = true;
      continue;
    }
    kept->push_back(line);
    left_out->push_back(skipped);
    skipped = false;
  }
}
