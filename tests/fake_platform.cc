// An in-memory system for unit tests: files by path, a fixed clock, captured standard output,
// and switches that make reads or writes fail at a chosen point.
#include "tests/fake_platform.h"

#include <algorithm>

#include "text/utf8.h"

namespace {

FakeSystem* Sys(void* ctx) { return static_cast<FakeSystem*>(ctx); }

// The checks run in a fixed order, so the earlier sets win: a path in unseen is kUnknown whatever
// else holds it, and a path in both devices and files is kDevice. Unopenable paths count as files
// even with no content, and a folder is reported only when no set above holds the path.
PathKind LookAt(void* ctx, const std::string& path) {
  FakeSystem* s = Sys(ctx);
  if (s->unseen.count(path)) return PathKind::kUnknown;
  if (s->devices.count(path)) return PathKind::kDevice;
  if (s->files.count(path) || s->unopenable.count(path)) return PathKind::kFile;
  return s->directories.count(path) ? PathKind::kFolder : PathKind::kAbsent;
}

// Only one file is open at a time: a successful open points the shared cursor at the stored
// content and rewinds it. The handle 7 is fixed, and the read and close callbacks ignore it.
int64_t OpenLog(void* ctx, const std::string& path) {
  FakeSystem* s = Sys(ctx);
  auto it = s->files.find(path);
  if (it == s->files.end() || s->unopenable.count(path)) return -1;
  s->open_content = &it->second;
  s->read_pos = 0;
  ++s->opens;
  return 7;
}

// This needs a successful OpenLog first, since open_content is read without a check.
int64_t ReadLog(void* ctx, int64_t, char* buf, size_t size) {
  FakeSystem* s = Sys(ctx);
  size_t left = s->open_content->size() - s->read_pos;
  // With fail_read_at 10, read_pos 8 and n 4, the read would reach 12, so it fails. read_pos does
  // not move, so every later read fails too. A zero-byte read fails only when it starts exactly at
  // the offset.
  size_t n = std::min({size, left, s->max_read});
  if (s->fail_read_at >= 0 && s->read_pos + n >= static_cast<size_t>(s->fail_read_at) &&
      (n > 0 || s->read_pos == static_cast<size_t>(s->fail_read_at))) {
    return -1;
  }
  std::copy_n(s->open_content->data() + s->read_pos, n, buf);
  s->read_pos += n;
  return static_cast<int64_t>(n);
}

// Only counts the close; open_content keeps pointing at the last file.
void CloseLog(void* ctx, int64_t) { ++Sys(ctx)->closes; }

bool WriteOut(void* ctx, const char* data, size_t size) {
  FakeSystem* s = Sys(ctx);
  // 0 fails without appending anything. A positive count is spent one per write, so 2 lets two
  // writes through and fails the third and all after it. A negative count never fails.
  if (s->writes_before_failure == 0) return false;
  if (s->writes_before_failure > 0) --s->writes_before_failure;
  s->out.append(data, size);
  return true;
}

LocalTime Now(void* ctx) { return Sys(ctx)->now; }

// The separators are filled in even when locale_readable is false.
bool LocaleSeparators(void* ctx, std::string* date_sep, std::string* time_sep) {
  FakeSystem* s = Sys(ctx);
  *date_sep = s->date_sep;
  *time_sep = s->time_sep;
  return s->locale_readable;
}

void FromUtf16(void*, const char16_t* units, size_t count, std::string* out) {
  AppendUtf8(units, count, out);
}

void ArgumentForOutput(void* ctx, const std::string& arg, std::string* out) {
  out->append(Sys(ctx)->mark_arguments ? "<" + arg + ">" : arg);
}

}  // namespace

// Positional aggregate initialisation, so the callbacks must stay in Platform's field order.
Platform FakePlatform(FakeSystem* system) {
  return {system, LookAt,           OpenLog,   ReadLog,           CloseLog, WriteOut,
          Now,    LocaleSeparators, FromUtf16, ArgumentForOutput, true};
}
