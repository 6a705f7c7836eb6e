// Cuts the log into lines in one rolling buffer. With a filter, the search goes from one wanted
// byte to the next and only then finds the line around it, so the lines between cost nothing.
#include "log/line_reader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "text/byte_search.h"

namespace {

constexpr size_t kMaxHeld = 4;  // the decoder holds back at most three bytes
constexpr size_t kShortenAt = 64 * 1024;
constexpr size_t kKeptEnds = 4 * 1024;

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

// One read to buf[at, at + size): the count, or 0 once the file has nothing more (its end or
// a failure).
size_t ReadSome(LogLineReader* r, size_t at, size_t size) {
  int64_t n = r->platform->ReadLog(r->platform->ctx, r->handle, r->buf.get() + at, size);
  if (n > 0) return static_cast<size_t>(n);
  r->source_done = true;
  if (n < 0) *r->failed = r->unreadable = true;
  return 0;
}

// Reads and decodes until some text joins buf at end; false when no more comes (the file's end,
// a Ctrl-Z or a failure). A read may give no text yet: a UTF-16 unit cut in two, or bytes held
// back because they might begin a switch of form.
bool ReadText(LogLineReader* r) {
  size_t block = std::max<size_t>(r->block_size, 1);
  while (!r->text_done) {
    size_t n = 0;
    // Nothing after a Ctrl-Z is read, even one among the bytes held back.
    if (!r->source_done && HeldBytesEndText(&r->decoder, r->buf.get() + r->end, r->held)) r->source_done = true;
    if (!r->source_done) {
      Reserve(r, r->held + block);
      n = ReadSome(r, r->end + r->held, block);
      if (*r->failed) return false;
    }
    size_t raw = r->held + n;
    size_t held = 0;
    size_t in_place = DecodeForms(&r->decoder, r->buf.get() + r->end, raw, r->source_done, &r->text, &held);
    if (r->decoder.ended) r->source_done = true;  // nothing after a Ctrl-Z is ever read
    r->text_done = r->source_done;
    // The held bytes go after the text, which may be longer than the raw bytes it came from.
    char keep[kMaxHeld];
    std::memcpy(keep, r->buf.get() + r->end + raw - held, held);
    size_t got = in_place + r->text.size();
    Reserve(r, got + held);
    std::memcpy(r->buf.get() + r->end + in_place, r->text.data(), r->text.size());
    r->end += got;
    std::memcpy(r->buf.get() + r->end, keep, held);
    r->held = held;
    if (got > 0) return true;
  }
  return false;
}

// Moves the line in progress to the front of buf and reads more after it; false when no more
// text comes.
bool Refill(LogLineReader* r) {
  if (r->text_done) return false;
  if (r->line_start > 0) {
    std::memmove(r->buf.get(), r->buf.get() + r->line_start, r->end + r->held - r->line_start);
    r->end -= r->line_start;
    r->searched -= r->line_start;
    r->line_start = 0;
  }
  return ReadText(r);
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

// The middle of a long line, shrunk in place to what the scan can tell from it: its runs of
// blanks one blank each, and no more than nine other bytes. Returns the new size.
size_t ShrinkMiddle(char* p, size_t n) {
  constexpr size_t kMostOthers = 9;  // one more than "ROBOCOPY": enough to rule out a banner
  size_t out = 0;
  size_t others = 0;
  for (size_t i = 0; i < n && others < kMostOthers; ++i) {
    if (p[i] == ' ' && out > 0 && p[out - 1] == ' ') continue;
    others += p[i] != ' ';
    p[out++] = p[i];
  }
  return out;
}

// Keeps the line in progress short while nothing in it is wanted: a line without LF can run for
// gigabytes (a crash can leave them), and the scan may still want it when a mark comes. Before
// its first mark, the scan reads such a line only through the few dozen bytes right before the
// mark (a heading, "Exc " before "Files :", the "Dest " stem, the error shape before its "(0x",
// " /NJS"), places it compares with small numbers, whether some byte is not a blank (a field's
// name) and whether it is blanks, "ROBOCOPY", blanks (a banner). So its CRs can go early, and
// the middle between its first and last few KiB can shrink as ShrinkMiddle does: the scan gives
// the same verdicts for the short line as for the whole one.
void Shorten(LogLineReader* r) {
  char* line = r->buf.get() + r->line_start;
  size_t size = StripCrs(line, r->end - r->line_start);
  if (size > kShortenAt) {
    char* middle = line + kKeptEnds;
    char* tail = line + size - kKeptEnds;
    size_t kept = ShrinkMiddle(middle, static_cast<size_t>(tail - middle));
    std::memmove(middle + kept, tail, kKeptEnds);
    size = 2 * kKeptEnds + kept;
  }
  std::memmove(line + size, r->buf.get() + r->end, r->held);
  r->end = r->line_start + size;
  // The last few bytes may begin a mark that the next bytes complete: they are looked at again.
  r->searched = r->end - std::min<size_t>(size, 3);
}

}  // namespace

void Open(LogLineReader* r, const Platform* platform, bool* failed, const std::string& path) {
  r->platform = platform;
  r->failed = failed;
  r->left_out = r->unreadable = false;
  r->decoder = FormDecoder();
  r->decoder.platform = platform;
  if (r->wanted_by_ascii && platform->utf16_others_not_ascii) r->decoder.wanted = r->wanted;
  r->end = r->held = r->line_start = r->searched = 0;
  r->line_wanted = r->skipped_line = false;
  Reserve(r, 2);  // buf is never null, so the searches never see a null pointer
  r->handle = platform->OpenLog(platform->ctx, path);
  r->source_done = r->text_done = r->handle < 0;
  if (r->handle < 0) {
    *failed = r->unreadable = true;
    return;
  }
  // The first two bytes are read apart, to look for the UTF-16LE mark.
  size_t head = 0;
  while (head < 2 && !r->source_done) head += ReadSome(r, head, 2 - head);
  if (head == 2 && r->buf.get()[0] == '\xff' && r->buf.get()[1] == '\xfe') {
    r->decoder.utf16 = true;  // the mark is not part of the first line
  } else {
    r->held = head;  // decoded with the next read, as the start of the log
  }
}

bool NextLine(LogLineReader* r, std::string_view* line) {
  for (;;) {
    if (*r->failed) return false;
    const char* b = r->buf.get();
    if (r->wanted && !r->line_wanted) {
      const char* from = b + r->searched;
      const char* resume;
      const char* hit = r->wanted(b + r->line_start, from, b + r->end, r->text_done, &resume);
      const char* stop = hit ? hit : resume;
      // The lines that end before stop show nothing wanted: all are left out at once.
      if (const char* lf = FindLastLf(from, stop)) {
        r->skipped_line = true;
        r->line_start = static_cast<size_t>(lf + 1 - b);
      }
      r->searched = static_cast<size_t>(stop - b);
      r->line_wanted = hit != nullptr;
    }
    if (!r->wanted || r->line_wanted) {
      const void* lf = std::memchr(b + r->searched, '\n', r->end - r->searched);
      if (lf) {
        size_t at = static_cast<size_t>(static_cast<const char*>(lf) - b);
        return HandOut(r, at, at + 1, line);
      }
      r->searched = r->end;
    }
    if (r->wanted && !r->line_wanted && r->end - r->line_start > kShortenAt) Shorten(r);
    if (!Refill(r)) {
      // The text ended: what waited for more bytes is decided now, by one more search.
      if (r->wanted && !r->line_wanted && r->searched < r->end && !*r->failed) continue;
      // Bytes after the last LF, if only CRs, make one more line.
      bool last = !*r->failed && r->line_start < r->end && (!r->wanted || r->line_wanted);
      return last && HandOut(r, r->end, r->end, line);
    }
  }
}

void Close(LogLineReader* r) {
  if (r->handle >= 0) r->platform->CloseLog(r->platform->ctx, r->handle);
  r->handle = -1;
  r->source_done = r->text_done = true;
  r->buf.reset();
  r->room = r->end = r->held = r->line_start = r->searched = 0;
  std::string().swap(r->text);
  r->decoder = FormDecoder();
}
