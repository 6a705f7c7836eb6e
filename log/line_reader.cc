// Cuts the log into lines in one rolling buffer. With a filter, the search goes from one wanted
// byte to the next and only then finds the line around it, so the lines between cost nothing.
#include "log/line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr char kCtrlZ = 26;

// Makes room for n more bytes after end. Doubling keeps a long line's moves few, and realloc
// lets the system move a large buffer by remapping its pages, not by copying them.
void Reserve(LogLineReader* r, size_t n) {
  if (r->room - r->end >= n) return;
  size_t room = std::max(2 * r->room, r->end + n);
  char* bigger = static_cast<char*>(std::realloc(r->buf.get(), room));
  if (!bigger) throw std::bad_alloc();
  r->buf.release();
  r->buf.reset(bigger);
  r->room = room;
}

// One read to buf[end, end + size): the count, or 0 once the file has nothing more (its end or
// a failure).
size_t ReadSome(LogLineReader* r, size_t size) {
  int64_t n = r->platform->ReadLog(r->platform->ctx, r->handle, r->buf.get() + r->end, size);
  if (n > 0) return static_cast<size_t>(n);
  r->source_done = true;
  if (n < 0) *r->failed = r->unreadable = true;
  return 0;
}

// Appends the next read's text to buf, decoded when the log is UTF-16; 0 when none comes. A
// read too short to finish a character decodes to nothing, so reading goes on until one does.
size_t ReadText(LogLineReader* r) {
  size_t block = std::max<size_t>(r->block_size, 1);
  while (!r->source_done) {
    Reserve(r, block);
    size_t n = ReadSome(r, block);
    if (*r->failed || !r->utf16) return n;
    // The raw bytes wait in buf's free room while they are decoded.
    r->text.clear();
    DecodeUtf16(&r->decoder, r->buf.get() + r->end, n, n == 0, &r->text);
    Reserve(r, r->text.size());
    std::memcpy(r->buf.get() + r->end, r->text.data(), r->text.size());
    if (!r->text.empty()) return r->text.size();
  }
  return 0;
}

// Ends the text at a Ctrl-Z among the n bytes after end, then takes them in.
void TakeIn(LogLineReader* r, size_t n) {
  char* from = r->buf.get() + r->end;
  if (const void* z = std::memchr(from, kCtrlZ, n)) {
    n = static_cast<size_t>(static_cast<const char*>(z) - from);
    r->source_done = true;  // nothing after a Ctrl-Z is ever read
  }
  r->end += n;
}

// Moves the line in progress to the front of buf and reads more after it; false when no more
// text comes (the file's end, a Ctrl-Z or a failure).
bool Refill(LogLineReader* r) {
  if (r->source_done) return false;
  if (r->line_start > 0) {
    std::memmove(r->buf.get(), r->buf.get() + r->line_start, r->end - r->line_start);
    r->end -= r->line_start;
    r->searched -= r->line_start;
    r->line_start = 0;
  }
  size_t n = ReadText(r);
  if (n == 0) return false;
  TakeIn(r, n);
  return true;
}

// Removes the CRs of p[0, n) in place, moving each stretch between them down as one block.
size_t StripCrs(char* p, size_t n) {
  char* end = p + n;
  char* out = static_cast<char*>(std::memchr(p, '\r', n));
  if (!out) return n;
  for (char* from = out + 1; from < end;) {
    char* cr = static_cast<char*>(std::memchr(from, '\r', static_cast<size_t>(end - from)));
    if (!cr) cr = end;
    std::memmove(out, from, static_cast<size_t>(cr - from));
    out += cr - from;
    from = cr + 1;
  }
  return static_cast<size_t>(out - p);
}

// Hands out buf[line_start, stop) without its CRs; the next line begins at next.
bool HandOut(LogLineReader* r, size_t stop, size_t next, std::string_view* line) {
  char* begin = r->buf.get() + r->line_start;
  *line = std::string_view(begin, StripCrs(begin, stop - r->line_start));
  r->line_start = r->searched = next;
  r->line_wanted = false;
  r->left_out = r->skipped_line;
  r->skipped_line = false;
  return true;
}

}  // namespace

void Open(LogLineReader* r, const Platform* platform, bool* failed, const std::string& path) {
  r->platform = platform;
  r->failed = failed;
  r->left_out = r->utf16 = r->unreadable = false;
  r->decoder = Utf16Decoder();
  r->decoder.platform = platform;
  r->end = r->line_start = r->searched = 0;
  r->line_wanted = r->skipped_line = false;
  Reserve(r, 2);  // buf is never null, so the searches never see a null pointer
  r->handle = platform->OpenLog(platform->ctx, path);
  r->source_done = r->handle < 0;
  if (r->handle < 0) {
    *failed = r->unreadable = true;
    return;
  }
  // The first two bytes are read apart, to look for the UTF-16LE mark.
  while (r->end < 2 && !r->source_done) r->end += ReadSome(r, 2 - r->end);
  size_t head = r->end;
  r->end = 0;
  if (head == 2 && r->buf.get()[0] == '\xff' && r->buf.get()[1] == '\xfe') {
    r->utf16 = true;  // the mark is not part of the first line
  } else {
    TakeIn(r, head);
  }
}

bool NextLine(LogLineReader* r, std::string_view* line) {
  for (;;) {
    if (*r->failed) return false;
    const char* b = r->buf.get();
    if (r->wanted && !r->line_wanted) {
      const char* from = b + r->searched;
      const char* hit = FindInSet(*r->wanted, from, b + r->end);
      // The lines that end before the hit hold no wanted byte: all are left out at once.
      if (const char* lf = FindLastLf(from, hit)) {
        r->skipped_line = true;
        r->line_start = static_cast<size_t>(lf + 1 - b);
      }
      r->searched = static_cast<size_t>(hit - b);
      r->line_wanted = r->searched < r->end;
    }
    if (!r->wanted || r->line_wanted) {
      const void* lf = std::memchr(b + r->searched, '\n', r->end - r->searched);
      if (lf) {
        size_t at = static_cast<size_t>(static_cast<const char*>(lf) - b);
        return HandOut(r, at, at + 1, line);
      }
      r->searched = r->end;
    }
    if (!Refill(r)) {
      // The text ended: bytes after the last LF, if only CRs, make one more line.
      bool last = !*r->failed && r->line_start < r->end && (!r->wanted || r->line_wanted);
      return last && HandOut(r, r->end, r->end, line);
    }
  }
}

void Close(LogLineReader* r) {
  if (r->handle >= 0) r->platform->CloseLog(r->platform->ctx, r->handle);
  r->handle = -1;
  r->source_done = true;
  r->buf.reset();
  r->room = r->end = r->line_start = r->searched = 0;
  std::string().swap(r->text);
  r->decoder = Utf16Decoder();
}
