// UTF-8 from UTF-16 units: a surrogate pair becomes one four-byte character; the caller has
// already replaced any unpaired surrogate.
#include "text/utf8.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void AppendUtf8(const char16_t* units, size_t count, std::string* out) {
  // A piece at a time through a buffer on the stack, appended once: a check of the string's room
  // for each byte, or room made and cut back for each call, costs more than the characters.
  constexpr size_t kPiece = 128;
  char buf[4 * kPiece];  // a unit gives at most three bytes, a pair (two units) four
  for (size_t i = 0; i < count;) {
    char* o = buf;
    size_t end = i + kPiece < count ? i + kPiece : count;
    while (i < end) {
      size_t stop = end;  // the units up to here go one at a time
#if defined(__SSE2__)
      // Most units are ASCII, also between the words of a Japanese log: eight are packed at once,
      // and as many of them kept as lead the eight; the other units up to the next ASCII one in
      // the eight go one at a time. The buffer has room for the eight bytes written.
      if (end - i >= 8) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(v, _mm_set1_epi16(static_cast<short>(0xFF80))), _mm_setzero_si128());
        unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(ascii));  // two bits a unit
        _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
        size_t lead = mask == 0xFFFF ? 8 : static_cast<size_t>(__builtin_ctz(~mask)) / 2;
        o += lead;
        i += lead;
        if (lead == 8) continue;
        unsigned rest = mask >> (2 * lead);
        stop = i + (rest != 0 ? static_cast<size_t>(__builtin_ctz(rest)) / 2 : 8 - lead);
      }
#endif
      for (; i < stop; ++i) {
        uint32_t c = units[i];
        if (c < 0x80) {
          *o++ = static_cast<char>(c);
        } else if (c < 0x800) {
          o[0] = static_cast<char>(0xC0 | c >> 6);
          o[1] = static_cast<char>(0x80 | (c & 0x3F));
          o += 2;
        } else if (c < 0xD800 || c > 0xDBFF || i + 1 == count) {  // not the first of a pair
          o[0] = static_cast<char>(0xE0 | c >> 12);
          o[1] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
          o[2] = static_cast<char>(0x80 | (c & 0x3F));
          o += 3;
        } else {
          c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
          o[0] = static_cast<char>(0xF0 | c >> 18);
          o[1] = static_cast<char>(0x80 | (c >> 12 & 0x3F));
          o[2] = static_cast<char>(0x80 | (c >> 6 & 0x3F));
          o[3] = static_cast<char>(0x80 | (c & 0x3F));
          o += 4;
        }
      }
    }
    out->append(buf, static_cast<size_t>(o - buf));
  }
}
