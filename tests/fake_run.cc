// Runs the whole program on an in-memory log for unit tests, and builds the rows of counts that
// robocopy's summary tables hold.
#include "tests/fake_run.h"

#include <gtest/gtest.h>

#include "app/run.h"
#include "tests/fake_platform.h"

std::string Row(const std::string& label, const std::vector<int>& counts) {
  std::string row = label;
  for (int c : counts) {
    std::string n = std::to_string(c);
    row += std::string(10 - n.size(), ' ') + n;
  }
  return row + "\r\n";
}

Result RunOn(const std::string& log, const std::vector<std::string>& extra_args) {
  FakeSystem sys;
  sys.files["job.log"] = log;
  std::vector<std::string> args = {"job.log"};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  Result r{RunLogSift(args, FakePlatform(&sys)), {}, sys.out};
  size_t at = 0;
  while (at < sys.out.size()) {
    size_t end = sys.out.find("\r\n", at);
    EXPECT_EQ(sys.out.substr(at, 15), "09/07/01 21:49 ");
    r.messages.push_back(sys.out.substr(at + 15, end - at - 15));
    at = end + 2;
  }
  return r;
}
