// Tests for composing the summary verdict of a copy run from its counts.
#include "report/summary_line.h"

#include <gtest/gtest.h>

namespace {

// One case of the table: the six counts go to Total, Copied, Skipped, Mismatch, Failed and Extras
// in that order, and want is the exact MessageText expected.
struct Row {
  const char* why;
  int32_t total, copied, skipped, mismatch, failed, extras;
  std::string label, selection, comment;
  std::string want;
  // These two fields have defaults, so most rows end at want. Because list_only comes first, a row
  // that sets a folder count must also spell out list_only.
  bool list_only = false;
  int32_t dirs_failed = 0;
};

TEST(ComposeSummary, Table) {
  // The largest int32_t. Two of them as Copied and Skipped would wrap in 32 bits to -2, matching a
  // Total of -2. ComposeSummary sums in 64 bits, to 4294967294, so that row stays Err. kMax - 1
  // plus 1 equals kMax and balances.
  const int32_t kMax = 2147483647;
  // The balanced form puts no blank between the selection and the first count, and leaves a blank
  // after "copied ok". The Err form always says "files" and lists only counts above zero.
  Row rows[] = {
      {"all copied", 3, 3, 0, 0, 0, 0, "srv01", "*.*", "", "Inf srv01 *.*3 files copied ok "},
      {"extras never in the balanced form", 1, 1, 0, 0, 0, 2, "srv01", "*.*", "", "Inf srv01 *.*1 file copied ok "},
      {"some skipped", 5, 2, 3, 0, 0, 0, "srv01", "*.*", "", "Wrn srv01 *.*2 files copied ok 3 files skipped (equal)"},
      {"one skipped only", 1, 0, 1, 0, 0, 0, "srv01", "*.*", "", "Wrn srv01 *.*1 file skipped (equal)"},
      {"nothing at all", 0, 0, 0, 0, 0, 0, "srv01", "*.*", "", "Inf srv01 *.*"},
      {"unbalanced", 4, 1, 2, 0, 1, 0, "srv01", "*.*", "", "Err srv01 *.* 4 files : 1 Copied 2 Skipped 1 Failed"},
      {"always plural", 1, 0, 0, 0, 1, 0, "srv01", "*.*", "", "Err srv01 *.* 1 files : 1 Failed"},
      {"every word in order", 20, 1, 2, 3, 4, 5, "srv01", "*.*", "", "Err srv01 *.* 20 files : 1 Copied 2 Skipped 3 Mismatch 4 Failed 5 Extras"},
      {"comment replaces label", 3, 3, 0, 0, 0, 0, "srv01", "*.*", "job1", "Inf job1 *.*3 files copied ok "},
      {"empty label: two blanks", 4, 1, 2, 0, 1, 0, "", "*.*", "", "Err  *.* 4 files : 1 Copied 2 Skipped 1 Failed"},
      {"selection keeps its blanks", 2, 2, 0, 0, 0, 0, "D:", "*.pst  ", "", "Inf D: *.pst  2 files copied ok "},
      {"negative counts never listed", -1, 0, 0, -3, -4, 2, "srv01", "*.*", "", "Err srv01 *.* -1 files : 2 Extras"},
      {"negative but balanced", -2, -1, -1, 0, 0, 0, "srv01", "*.*", "", "Inf srv01 *.*"},
      {"sum beyond 32 bits is not balanced", -2, kMax, kMax, 0, 0, 0, "srv01", "*.*", "",
       "Err srv01 *.* -2 files : 2147483647 Copied 2147483647 Skipped"},
      {"largest sum that fits", kMax, kMax - 1, 1, 0, 0, 0, "s", "*", "",
       "Wrn s *2147483646 files copied ok 1 file skipped (equal)"},
      // A list-only run copied nothing, whatever its counts say, unless they do not add up.
      {"list only", 3, 3, 0, 0, 0, 0, "srv01", "*.*", "", "Wrn srv01 *.* list only (/L), nothing copied",
       true},
      {"list only, all equal, with a comment", 2, 0, 2, 0, 0, 1, "srv01", "*.doc ", "job1",
       "Wrn job1 *.doc  list only (/L), nothing copied", true},
      {"list only but unbalanced", 4, 1, 2, 0, 1, 0, "srv01", "*.*", "",
       "Err srv01 *.* 4 files : 1 Copied 2 Skipped 1 Failed", true},
      // Folders that failed make an error of any run, and come last.
      {"dirs failed, files balanced", 2, 0, 2, 0, 0, 0, "srv01", "*.*", "",
       "Err srv01 *.* 2 files : 2 Skipped 1 Dirs Failed", false, 1},
      {"dirs failed, nothing counted", 0, 0, 0, 0, 0, 0, "srv01", "*.*", "job1",
       "Err job1 *.* 0 files : 1 Dirs Failed", false, 1},
      {"dirs failed after every word", 20, 1, 2, 3, 4, 5, "srv01", "*.*", "",
       "Err srv01 *.* 20 files : 1 Copied 2 Skipped 3 Mismatch 4 Failed 5 Extras 42 Dirs Failed", false, 42},
      {"dirs failed in a list-only run", 3, 3, 0, 0, 0, 0, "srv01", "*.*", "",
       "Err srv01 *.* 3 files : 3 Copied 1 Dirs Failed", true, 1},
      {"a negative dirs count is no failure", 3, 3, 0, 0, 0, 0, "srv01", "*.*", "",
       "Inf srv01 *.*3 files copied ok ", false, -1},
  };
  // Each row gets a fresh ScanState, so no MessageText from an earlier row can carry over. Every
  // field ComposeSummary reads is set here.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.why);
    ScanState s;
    s.Total = r.total;
    s.Copied = r.copied;
    s.Skipped = r.skipped;
    s.Mismatch = r.mismatch;
    s.Failed = r.failed;
    s.Extras = r.extras;
    s.DestLabel = r.label;
    s.FileSelection = r.selection;
    s.ListOnly = r.list_only;
    s.DirsFailed = r.dirs_failed;
    // An empty comment makes ComposeSummary use DestLabel instead. The empty-label row shows this
    // as two blanks after "Err".
    ComposeSummary(&s, r.comment);
    EXPECT_EQ(s.MessageText, r.want);
  }
}

}  // namespace
