// Packs ASCII UTF-16LE units to bytes: 16 units a time with SSE2 (one test of all their high
// bits and the Ctrl-Z unit, one pack), one at a time elsewhere and for the tail.
#include "text/utf16_ascii.h"

#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

size_t PackPlain(const unsigned char* in, size_t count, char* out) {
  size_t i = 0;
  for (; i < count; ++i) {
    unsigned char low = in[2 * i], high = in[2 * i + 1];
    if (high != 0 || low >= 0x80 || low == 0x1A) break;
    out[i] = static_cast<char>(low);
  }
  return i;
}

#if defined(__SSE2__)
size_t PackSse2(const unsigned char* in, size_t count, char* out) {
  const __m128i not_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i ctrl_z = _mm_set1_epi16(0x001A);
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16));
    // A unit stops the run when it has a bit above 7F, or is U+001A; a and b are tested at once.
    __m128i high = _mm_and_si128(_mm_or_si128(a, b), not_ascii);
    __m128i z = _mm_or_si128(_mm_cmpeq_epi16(a, ctrl_z), _mm_cmpeq_epi16(b, ctrl_z));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF || _mm_movemask_epi8(z) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  return i + PackPlain(in + 2 * i, count - i, out + i);
}
#endif

}  // namespace

const PackAsciiBody kPackAsciiBodies[] = {
#if defined(__SSE2__)
    {"sse2", PackSse2},
#endif
    {"plain", PackPlain},
};
const size_t kPackAsciiBodyCount = std::size(kPackAsciiBodies);

size_t PackAsciiUnits(const unsigned char* in, size_t count, char* out) {
  return kPackAsciiBodies[0].pack(in, count, out);
}
