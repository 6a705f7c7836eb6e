// Reads each stretch of the log in its form. Every switch out of 8-bit text holds a NUL near an
// LF, so a block without NUL or Ctrl-Z costs one search for both. In UTF-16 stretches, long runs
// of ASCII units are packed to bytes a vector at a time, where the units were read; the other
// characters, with the short ASCII runs between them and the character before them, go to the
// platform a stretch at a time, and only in lines the reader's filter may want.
#include "log/form_decoder.h"

#include <algorithm>
#include <cstring>

#include "text/byte_search.h"
#include "text/utf16_ascii.h"

namespace {

constexpr unsigned char kCr = 0x0D;
constexpr unsigned char kLf = 0x0A;
constexpr unsigned char kCtrlZ = 0x1A;
constexpr char16_t kCtrlZUnit = 0x001A;
constexpr char16_t kBackTo8Bit = 0x0A0D;  // the bytes CR LF on the unit grid: no character

enum class Switch { kNone, kAtLineStart, kAfterCrLf };

bool IsHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool IsLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// A byte from 01 to 7F: how robocopy's UTF-16 output begins a line (CR, dash, tab, digit, blank).
bool IsAsciiNotNul(unsigned char c) { return c >= 0x01 && c <= 0x7F; }

// The unit after a held high surrogate: paired, or the surrogate becomes "?".
void Put(FormDecoder* d, char16_t u) {
  if (d->high != 0) {
    if (IsLow(u)) {
      d->units.push_back(d->high);
      d->units.push_back(u);
      d->high = 0;
      return;
    }
    d->units.push_back(u'?');
    d->high = 0;
  }
  if (IsHigh(u)) {
    d->high = u;
  } else {
    d->units.push_back(IsLow(u) ? u'?' : u);
  }
}

// Ends a UTF-16 stretch for good: a surrogate still waiting has no partner.
void CloseStretch(FormDecoder* d) {
  if (d->high != 0) d->units.push_back(u'?');
  d->high = 0;
}

// The text decoded so far: raw[0, in_place), written over raw bytes already decoded, then
// *more, once a piece of text would have overtaken bytes still to decode (a character the
// platform writes in more bytes than its units took). From then on all goes to *more, in order.
struct Text {
  char* raw;
  size_t in_place;
  std::string* more;
};

// Appends s[0, n), which came from raw bytes before raw[decoded] (s may be among them).
void Emit(Text* t, const char* s, size_t n, size_t decoded) {
  if (t->more->empty() && t->in_place + n <= decoded) {
    if (t->raw + t->in_place != s) std::memmove(t->raw + t->in_place, s, n);
    t->in_place += n;
  } else {
    t->more->append(s, n);
  }
}

// Appends the units waiting for the platform, which came from raw bytes before raw[decoded].
void ConvertUnits(FormDecoder* d, Text* t, size_t decoded) {
  if (d->units.empty()) return;
  bool was_in_place = t->more->empty();
  d->platform->FromUtf16(d->platform->ctx, d->units.data(), d->units.size(), t->more);
  d->units.clear();
  if (was_in_place && t->in_place + t->more->size() <= decoded) {
    std::memcpy(t->raw + t->in_place, t->more->data(), t->more->size());
    t->in_place += t->more->size();
    t->more->clear();
  }
}

// Takes back the last byte a run packed: its unit goes to the platform after all.
void UnpackLast(Text* t) {
  if (t->more->empty()) {
    --t->in_place;
  } else {
    t->more->pop_back();
  }
}

// Packs the run of ASCII units at raw[at, at + 2 * count) after the text; returns its units.
size_t PackRun(Text* t, size_t at, size_t count) {
  const unsigned char* in = reinterpret_cast<const unsigned char*>(t->raw + at);
  if (t->more->empty()) {  // in place: the text never passes the units it came from
    size_t k = PackAsciiUnits(in, count, t->raw + t->in_place);
    t->in_place += k;
    return k;
  }
  // After a spill, a piece at a time: a run is mostly short, and count may be the whole read.
  char packed[256];
  size_t total = 0;
  for (;;) {
    size_t k = PackAsciiUnits(in + 2 * total, std::min(count - total, sizeof packed), packed);
    t->more->append(packed, k);
    total += k;
    if (k < sizeof packed) return total;
  }
}

// The first switch out of 8-bit form in p[0, n) before any Ctrl-Z: rule "X 00" at a line start
// (X from 01 to 7F), tried first at a place, or "0D 00 0A 00" anywhere. Both hold a NUL just
// after their first byte and an LF just before or two after it, so only the LFs near a NUL are
// looked at: a stretch of NULs without LF costs one search for each. Each search stops at a
// Ctrl-Z too, so no pass of its own looks for one: with no switch, *ctrl_z is where the first
// Ctrl-Z stands, or n.
Switch FindSwitch(const unsigned char* p, size_t n, bool line_start, size_t* at, size_t* ctrl_z) {
  *ctrl_z = n;
  if (line_start && n >= 2 && IsAsciiNotNul(p[0]) && p[0] != kCtrlZ && p[1] == 0) {
    *at = 0;
    return Switch::kAtLineStart;
  }
  // p[0, from) holds no Ctrl-Z and no switch.
  size_t from = 0;
  for (;;) {
    size_t z = from + FindEitherByte(p + from, n - from, 0, kCtrlZ);
    if (z == n) return Switch::kNone;
    if (p[z] == kCtrlZ) {
      *ctrl_z = z;
      return Switch::kNone;
    }
    // A switch whose NUL is at z has its LF at z - 2 at the earliest.
    size_t lf_from = z >= from + 2 ? z - 2 : from;
    size_t f = lf_from + FindEitherByte(p + lf_from, n - lf_from, kLf, kCtrlZ);
    if (f == n) return Switch::kNone;
    if (p[f] == kCtrlZ) {
      *ctrl_z = f;
      return Switch::kNone;
    }
    // Candidates in order of place: "0D 00 0A 00" around this LF, then "X 00" after it, each
    // wholly before any Ctrl-Z (its NULs are none).
    if (f >= 2 && f + 1 < n && p[f - 2] == kCr && p[f - 1] == 0 && p[f + 1] == 0) {
      *at = f - 2;
      return Switch::kAfterCrLf;
    }
    if (f + 2 < n && IsAsciiNotNul(p[f + 1]) && p[f + 1] != kCtrlZ && p[f + 2] == 0) {
      *at = f + 1;
      return Switch::kAtLineStart;
    }
    // Any later switch has its NUL after this LF.
    from = f + 1;
  }
}

// How many of the last bytes of p[0, n), none of them a switch, could begin one with what comes
// next: part of "0D 00 0A 00", or a byte from 01 to 7F at a line start.
size_t HoldBack(const unsigned char* p, size_t n, bool line_start) {
  if (n >= 3 && p[n - 3] == kCr && p[n - 2] == 0 && p[n - 1] == kLf) return 3;
  if (n >= 2 && p[n - 2] == kCr && p[n - 1] == 0) return 2;
  if (p[n - 1] == kCr) return 1;
  bool at_line_start = n >= 2 ? p[n - 2] == kLf : line_start;
  return at_line_start && IsAsciiNotNul(p[n - 1]) ? 1 : 0;
}

// An 8-bit stretch from p[0, n): its text is p[0, *text) plus a line end when a "0D 00 0A 00"
// ended it. Returns the bytes used; the rest, if any, is UTF-16 or held back.
size_t EightBitStretch(FormDecoder* d, const unsigned char* p, size_t n, bool last, size_t* text, bool* line_end,
                       size_t* held) {
  *line_end = false;
  *held = 0;
  size_t at = 0;
  size_t ctrl_z;
  Switch s = FindSwitch(p, n, d->line_start, &at, &ctrl_z);
  if (s != Switch::kNone) {
    *text = at;
    d->utf16 = true;
    if (s == Switch::kAtLineStart) return at;
    *line_end = true;
    return at + 4;
  }
  if (ctrl_z < n) {
    *text = ctrl_z;
    d->ended = true;
    return n;
  }
  *held = last || n == 0 ? 0 : HoldBack(p, n, d->line_start);
  *text = n - *held;
  if (*text > 0) d->line_start = p[*text - 1] == kLf;
  return n;
}

// A whole unit at p[i] (of n bytes) that is ASCII and not Ctrl-Z: one a run can pack.
bool PackableAt(const unsigned char* p, size_t i, size_t n) {
  return i + 1 < n && p[i + 1] == 0 && p[i] < 0x80 && p[i] != kCtrlZ;
}

// A UTF-16 stretch from raw[from, size), its characters appended to the text; returns the
// bytes used. It stops after a Ctrl-Z unit, or at a 0A0D unit, where 8-bit text resumes at the
// unit's first byte (an 8-bit CR LF).
size_t DecodeUnits(FormDecoder* d, Text* t, size_t from, size_t size) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(t->raw) + from;
  size_t n = size - from;
  size_t i = 0;
  bool long_ascii = false;  // a long run of ASCII begins at i
  for (;;) {
    // Most units are ASCII: a run of them is packed to bytes a vector at a time, after the
    // units waiting for the platform, so the order stays. While units wait, only a long run is
    // packed apart; a short one waits with them (MixedUnits).
    bool whole = d->odd_byte < 0 && d->high == 0 && i + 1 < n;
    if (whole && PackableAt(p, i, n) && (d->units.empty() || long_ascii)) {
      ConvertUnits(d, t, from + i);
      i += 2 * PackRun(t, from + i, (n - i) / 2);
      long_ascii = false;
      // A mark among the units after the run may make one character of its last one (e and
      // U+0301): that one goes to the platform with them.
      if (i + 1 < n && (p[i] >= 0x80 || p[i + 1] != 0)) {
        UnpackLast(t);
        d->units.push_back(p[i - 2]);
      }
      continue;
    }
    if (whole) {
      size_t k = MixedUnits(p + i, (n - i) / 2);
      size_t waiting = d->units.size();
      d->units.resize(waiting + k);
      for (size_t j = 0; j < k; ++j) d->units[waiting + j] = static_cast<char16_t>(p[i + 2 * j] | p[i + 2 * j + 1] << 8);
      i += 2 * k;
      // It stopped at a unit taken below, at the end of the bytes, or at a long run of ASCII.
      long_ascii = PackableAt(p, i, n);
      if (long_ascii || k > 0) continue;
    }
    char16_t u;
    size_t unit_at = i;  // where the unit began, unless its first byte came in the piece before
    bool split = d->odd_byte >= 0;
    if (split) {
      if (i >= n) break;
      u = static_cast<char16_t>(d->odd_byte | p[i] << 8);
      d->odd_byte = -1;
      i += 1;
    } else if (i + 1 < n) {
      u = static_cast<char16_t>(p[i] | p[i + 1] << 8);
      i += 2;
    } else {
      if (i < n) d->odd_byte = p[i++];
      break;
    }
    if (u == kCtrlZUnit) {
      CloseStretch(d);
      d->ended = true;
      i = n;
      break;
    }
    if (u == kBackTo8Bit) {
      CloseStretch(d);
      d->utf16 = false;
      d->line_start = false;
      // 8-bit text goes on at the CR; a CR that came in the piece before is taken as it is.
      if (split) d->units.push_back(u'\r');
      i = unit_at;
      break;
    }
    Put(d, u);
  }
  ConvertUnits(d, t, from + i);
  return i;
}

// A UTF-16 stretch as DecodeUnits takes it, but for the lines that d->wanted finds nothing in,
// told by their units packed a byte each: a run of them becomes one empty line, which is left
// out as they would have been, and their units are never converted. Only whole lines after the
// read's first LF are so told; the first may have begun in the read before.
size_t Utf16Stretch(FormDecoder* d, Text* t, size_t from, size_t size) {
  if (!d->wanted || d->odd_byte >= 0 || d->high != 0) return DecodeUnits(d, t, from, size);
  size_t count = (size - from) / 2;
  if (d->as_bytes.size() < count) d->as_bytes.resize(count);  // grown once, never filled again
  const char* s = d->as_bytes.data();
  // The units up to a Ctrl-Z or a switch back to 8-bit; the rest is converted whole.
  size_t packed = PackUnitsAsBytes(reinterpret_cast<const unsigned char*>(t->raw) + from, count, d->as_bytes.data());
  const char* first_lf = static_cast<const char*>(std::memchr(s, '\n', packed));
  const char* last_lf = first_lf ? FindLastLf(first_lf, s + packed) : nullptr;
  if (!last_lf) return DecodeUnits(d, t, from, size);
  size_t at = static_cast<size_t>(first_lf + 1 - s);  // units told or converted so far
  size_t stop = static_cast<size_t>(last_lf + 1 - s);
  DecodeUnits(d, t, from, from + 2 * at);  // no stop among them: all are used
  while (at < stop) {
    const char* resume;
    const char* hit = d->wanted(s + at, s + at, s + stop, false, &resume);
    if (const char* lf = FindLastLf(s + at, hit ? hit : resume)) {
      at = static_cast<size_t>(lf + 1 - s);
      Emit(t, "\n", 1, from + 2 * at);
    }
    if (!hit) break;  // the last lines may wait for more: they are converted
    // The wanted line is converted whole; it ends at or before the last LF.
    size_t line_end = static_cast<size_t>(static_cast<const char*>(std::memchr(hit, '\n', s + stop - hit)) + 1 - s);
    DecodeUnits(d, t, from + 2 * at, from + 2 * line_end);
    at = line_end;
  }
  return 2 * at + DecodeUnits(d, t, from + 2 * at, size);
}

}  // namespace

size_t DecodeForms(FormDecoder* d, char* raw, size_t size, bool last, std::string* more, size_t* held) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(raw);
  more->clear();
  *held = 0;
  Text t = {raw, 0, more};
  size_t i = 0;
  while (i < size && !d->ended) {
    if (d->utf16) {
      i += Utf16Stretch(d, &t, i, size);
    } else {
      size_t text;
      bool line_end;
      size_t used = EightBitStretch(d, p + i, size - i, last, &text, &line_end, held);
      // Usually the whole read, and already in place.
      Emit(&t, raw + i, text, i + text);
      if (line_end) Emit(&t, "\n", 1, i + used);
      i += used;
    }
  }
  if (last && d->utf16 && !d->ended) {
    CloseStretch(d);
    if (d->odd_byte >= 0) d->units.push_back(u'?');
    d->odd_byte = -1;
    ConvertUnits(d, &t, size);
  }
  return t.in_place;
}

bool HeldBytesEndText(const FormDecoder* d, const char* held, size_t size) {
  return !d->utf16 && std::memchr(held, kCtrlZ, size) != nullptr;
}
