// UTF-8 from UTF-16 units: a surrogate pair becomes one four-byte character; the caller has
// already replaced any unpaired surrogate.
#include "text/utf8.h"

#include <cstdint>

void AppendUtf8(const char16_t* units, size_t count, std::string* out) {
  // A piece at a time through a buffer on the stack, appended once: the calls come for a few
  // units each (the characters between two runs of ASCII), so a check of the string's room for
  // each byte, or room made and cut back for each call, costs more than the characters.
  constexpr size_t kPiece = 128;
  char buf[4 * kPiece];  // a unit gives at most three bytes, a pair (two units) four
  for (size_t i = 0; i < count;) {
    char* o = buf;
    for (size_t end = i + kPiece < count ? i + kPiece : count; i < end; ++i) {
      uint32_t c = units[i];
      if (c < 0x80) {
        *o++ = static_cast<char>(c);
        continue;
      }
      if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count) {
        c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
      }
      if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | c >> 6);
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | c >> 12);
        *o++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      } else {
        *o++ = static_cast<char>(0xF0 | c >> 18);
        *o++ = static_cast<char>(0x80 | (c >> 12 & 0x3F));
        *o++ = static_cast<char>(0x80 | (c >> 6 & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    out->append(buf, static_cast<size_t>(o - buf));
  }
}
