// Tests of the POSIX layer where the end-to-end tests cannot reach: the open's own refusal of a
// device, for a path that turned into one after the look. POSIX builds only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/platform.h"

namespace {

// A device is refused by the open as well as by the look; a file and a FIFO (without a writer
// too) open at once.
TEST(PosixPlatform, OpenRefusesDevicesOnly) {
  Platform p = HostPlatform();
  char dir[] = "/tmp/logsift-posix-XXXXXX";
  ASSERT_NE(mkdtemp(dir), nullptr);
  const std::string file = std::string(dir) + "/job.log";
  const std::string fifo = std::string(dir) + "/fifo.log";
  FILE* f = fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  fclose(f);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Row {
    std::string path;
    PathKind kind;
    bool opens;
  } const rows[] = {
      {file, PathKind::kFile, true},
      {fifo, PathKind::kFile, true},
      {"/dev/null", PathKind::kDevice, false},
      {"/dev/zero", PathKind::kDevice, false},
      {dir, PathKind::kFolder, true},  // opens, and its first read fails
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(p.LookAt(p.ctx, r.path), r.kind);
    int64_t handle = p.OpenLog(p.ctx, r.path);
    EXPECT_EQ(handle >= 0, r.opens);
    if (handle >= 0) p.CloseLog(p.ctx, handle);
  }
  unlink(file.c_str());
  unlink(fifo.c_str());
  rmdir(dir);
}

}  // namespace
