// End-to-end test on a log past 4 GiB, where 32-bit file sizes and offsets wrap. The file is
// sparse, so it costs no disk; LogSift must read it to its end in memory that does not grow.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "tests/process.h"
#include "tests/text_forms.h"

namespace {

// An error, then a line of 5 GiB of NULs (the hole) that holds nothing the scan uses, then a
// second error and a summary beyond the 4 GiB mark.
TEST(LargeLog, PastFourGiB) {
  if (kAddressSanitizer || UnderWindowsRunner()) GTEST_SKIP() << "reads 5 GiB; run natively and at 32 bits";
  const std::string path = MakeTempDir() + "/job.log";
  const std::string head = "     Dest : D:\\backup\\\r\n    Files : *.*\r\nERROR 5 (0x5) before the hole\r\n";
  WriteFile(path, head);
  const off_t size = static_cast<off_t>(head.size()) + (5LL << 30);
  struct stat info;
  if (truncate(path.c_str(), size) != 0 || stat(path.c_str(), &info) != 0 || info.st_blocks > 1024) {
    unlink(path.c_str());
    GTEST_SKIP() << "this file system makes no sparse file of 5 GiB";
  }
  std::ofstream(path, std::ios::binary | std::ios::app)
      << "\nERROR 6 (0x6) after the hole\r\n"
         "               Total    Copied   Skipped  Mismatch    FAILED    Extras\r\n"
         "    Files :         1         1         0         0         0         0\r\n";
  // The limit makes a reader that holds the hole fail at once, not take 5 GiB of the machine.
  ChildLimits limits;
  limits.address_space = 1u << 30;
  limits.timeout_seconds = 300;
  ProcessResult r = RunLogSiftProcess({path}, {}, {}, limits);
  unlink(path.c_str());
  EXPECT_EQ(r.signal, 0);
  EXPECT_EQ(r.exit_code, 0);
  std::string why;
  EXPECT_TRUE(MatchesVerdicts(r.out, {"Err 5 before the hole", "Err 6 after the hole", "Inf D: *.*1 file copied ok "},
                              &why))
      << why;
  // Far below the hole's size; room for an emulator's own memory.
  EXPECT_LT(r.peak_memory, uint64_t{64} << 20);
}

}  // namespace
