// Reads each stretch of the log in its form. Every switch out of 8-bit text holds a NUL near an
// LF, so a block without NUL costs one search; UTF-16 stretches go unit by unit, but for their
// runs of ASCII units, which are packed to bytes a vector at a time.
#include "log/form_decoder.h"

#include <algorithm>
#include <cstring>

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

void ConvertUnits(FormDecoder* d, std::string* out) {
  if (!d->units.empty()) d->platform->FromUtf16(d->platform->ctx, d->units.data(), d->units.size(), out);
  d->units.clear();
}

// The first switch out of 8-bit form in p[0, n): rule "X 00" at a line start (X from 01 to 7F),
// tried first at a place, or "0D 00 0A 00" anywhere. Both hold a NUL just after their first
// byte and an LF just before or two after it, so only the LFs near a NUL are looked at: a
// stretch of NULs without LF costs one search for each.
Switch FindSwitch(const unsigned char* p, size_t n, bool line_start, size_t* at) {
  if (line_start && n >= 2 && IsAsciiNotNul(p[0]) && p[1] == 0) {
    *at = 0;
    return Switch::kAtLineStart;
  }
  size_t from = 0;
  for (;;) {
    const void* nul = std::memchr(p + from, 0, n - from);
    if (!nul) return Switch::kNone;
    size_t z = static_cast<size_t>(static_cast<const unsigned char*>(nul) - p);
    // A switch whose NUL is at z has its LF at z - 2 at the earliest.
    size_t lf_from = z >= from + 2 ? z - 2 : from;
    const void* lf = std::memchr(p + lf_from, kLf, n - lf_from);
    if (!lf) return Switch::kNone;
    size_t f = static_cast<size_t>(static_cast<const unsigned char*>(lf) - p);
    // Candidates in order of place: "0D 00 0A 00" around this LF, then "X 00" after it.
    if (f >= 2 && f + 1 < n && p[f - 2] == kCr && p[f - 1] == 0 && p[f + 1] == 0) {
      *at = f - 2;
      return Switch::kAfterCrLf;
    }
    if (f + 2 < n && IsAsciiNotNul(p[f + 1]) && p[f + 2] == 0) {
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
  const void* z = std::memchr(p, kCtrlZ, n);
  size_t limit = z ? static_cast<size_t>(static_cast<const unsigned char*>(z) - p) : n;
  size_t at = 0;
  Switch s = FindSwitch(p, limit, d->line_start, &at);
  if (s != Switch::kNone) {
    *text = at;
    d->utf16 = true;
    if (s == Switch::kAtLineStart) return at;
    *line_end = true;
    return at + 4;
  }
  if (z) {
    *text = limit;
    d->ended = true;
    return n;
  }
  *held = last || n == 0 ? 0 : HoldBack(p, n, d->line_start);
  *text = n - *held;
  if (*text > 0) d->line_start = p[*text - 1] == kLf;
  return n;
}

// A UTF-16 stretch from p[0, n), its characters appended to out; returns the bytes used. It
// stops after a Ctrl-Z unit, or at a 0A0D unit, where 8-bit text resumes at the unit's first
// byte (an 8-bit CR LF).
size_t Utf16Stretch(FormDecoder* d, const unsigned char* p, size_t n, std::string* out) {
  size_t i = 0;
  for (;;) {
    // Most units are ASCII: a run of them is packed to bytes a vector at a time, after the
    // units waiting for the platform, so the order stays.
    if (d->odd_byte < 0 && d->high == 0 && i + 1 < n && p[i + 1] == 0 && p[i] < 0x80 && p[i] != kCtrlZ) {
      ConvertUnits(d, out);
      char packed[4096];
      size_t k;
      do {
        k = PackAsciiUnits(p + i, std::min((n - i) / 2, sizeof packed), packed);
        out->append(packed, k);
        i += 2 * k;
      } while (k == sizeof packed);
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
  ConvertUnits(d, out);
  return i;
}

}  // namespace

size_t DecodeForms(FormDecoder* d, const char* raw, size_t size, bool last, std::string* more, size_t* held) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(raw);
  more->clear();
  *held = 0;
  size_t in_place = 0;
  size_t i = 0;
  bool first = true;
  while (i < size && !d->ended) {
    if (d->utf16) {
      i += Utf16Stretch(d, p + i, size - i, more);
    } else {
      size_t text;
      bool line_end;
      size_t used = EightBitStretch(d, p + i, size - i, last, &text, &line_end, held);
      if (first) {
        in_place = text;  // the usual case: the bytes stay where they were read
      } else {
        more->append(raw + i, text);
      }
      if (line_end) more->push_back('\n');
      i += used;
    }
    first = false;
  }
  if (last && d->utf16 && !d->ended) {
    CloseStretch(d);
    if (d->odd_byte >= 0) d->units.push_back(u'?');
    d->odd_byte = -1;
    ConvertUnits(d, more);
  }
  return in_place;
}

bool HeldBytesEndText(const FormDecoder* d, const char* held, size_t size) {
  return !d->utf16 && std::memchr(held, kCtrlZ, size) != nullptr;
}
