// Tests for cutting one unsplit command line into arguments.
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(SplitCommandLine, Table) {
  struct Row {
    const char* why;
    std::string line;
    Args want;
  } rows[] = {
      {"program only", "LogSift", {}},
      {"empty line", "", {}},
      {"two plain", "LogSift job.log job1", {"job.log", "job1"}},
      {"program name quoted", "\"C:\\Program Files\\LogSift.exe\" a", {"a"}},
      {"tabs and controls skipped", "LogSift \t\x01 a\x1f\x02" "b", {"a", "b"}},
      {"quoted blanks kept", "LogSift \"D:\\my logs\\job 1.log\" \"extra comment\"",
       {"D:\\my logs\\job 1.log", "extra comment"}},
      {"quote inside an argument", "LogSift ab\"c d\"e", {"abc de"}},
      {"unclosed quote runs to the end", "LogSift \"a b", {"a b"}},
      // "%LOG%" with LOG unset: the log's path is empty, which says so, not the usage text.
      {"a quote pair is an empty argument", "LogSift \"\"", {""}},
      {"quote pairs only", "LogSift \"\" \"\"", {"", ""}},
      {"an empty path before another", "LogSift \"\" nightly", {"", "nightly"}},
      {"an empty comment", "LogSift job.log \"\" third", {"job.log", "", "third"}},
      {"a lone quote at the end", "LogSift job.log \"", {"job.log", ""}},
      {"a pair inside an argument adds nothing", "LogSift a\"\"b", {"ab"}},
      {"the line ends at a NUL", std::string("LogSift a\0 b", 12), {"a"}},
      {"an empty program name", "\"\" a", {"a"}},
      {"backslash is ordinary", "LogSift a\\\"b c\"", {"a\\b c"}},
      {"8-bit bytes are ordinary", "LogSift \xe9t\xe9.log", {"\xe9t\xe9.log"}},
      // Windows hands over UTF-8 of its wide line: no byte of a character beyond ASCII is a
      // blank or a quote, so the split is that of the units.
      {"UTF-8 of a wide line", "LogSift \"D:\\B\xc3\xbcro\\\xce\xa9 \xe6\x96\xb0.log\" \xe3\x80\x80x",
       {"D:\\B\xc3\xbcro\\\xce\xa9 \xe6\x96\xb0.log", "\xe3\x80\x80x"}},
      {"quoted control characters kept", "LogSift \"a\tb\"", {"a\tb"}},
      {"trailing blanks", "LogSift a   ", {"a"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    EXPECT_EQ(SplitCommandLine(r.line), r.want);
  }
}

TEST(SplitCommandLine, LongArgumentsAreKeptWhole) {
  std::string path(300, 'p');
  EXPECT_EQ(SplitCommandLine("LogSift " + path), Args{path});
}

}  // namespace
