// Packs ASCII UTF-16LE units to bytes with AVX2, 32 units a turn; this file alone is built with
// -mavx2 and runs only where the processor says it has AVX2.
#include <immintrin.h>

#include <cstddef>

size_t PackAsciiUnitsPlain(const unsigned char* in, size_t count, char* out);  // utf16_ascii.cc

size_t PackAsciiUnitsAvx2(const unsigned char* in, size_t count, char* out) {
  const __m256i not_ascii = _mm256_set1_epi16(static_cast<short>(0xFF80));
  const __m256i ctrl_z = _mm256_set1_epi16(0x001A);
  size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i));
    __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + 2 * i + 32));
    // A unit stops the run when it has a bit above 7F, or is U+001A: one test for all 32, where
    // two movemasks and two compares cost the SSE2 body four more instructions for half as many.
    __m256i stop = _mm256_or_si256(_mm256_and_si256(_mm256_or_si256(a, b), not_ascii),
                                   _mm256_or_si256(_mm256_cmpeq_epi16(a, ctrl_z), _mm256_cmpeq_epi16(b, ctrl_z)));
    if (!_mm256_testz_si256(stop, stop)) break;
    // The pack works within each 128-bit half (a0-7 b0-7 a8-15 b8-15): the permute puts the
    // quarters back in order.
    __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), packed);
  }
  return i + PackAsciiUnitsPlain(in + 2 * i, count - i, out + i);
}
