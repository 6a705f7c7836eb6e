// Packs ASCII UTF-16LE units to bytes: 32 units a turn with AVX2 where the processor has it
// (utf16_ascii_avx2.cc), else 16 with SSE2, one at a time elsewhere and for the tail.
#include "text/utf16_ascii.h"

#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#define LOGSIFT_HAS_AVX2_BODY 1
size_t PackAsciiUnitsAvx2(const unsigned char* in, size_t count, char* out);  // utf16_ascii_avx2.cc
#endif

// Also the AVX2 body's tail, hence not in the unnamed namespace.
size_t PackAsciiUnitsPlain(const unsigned char* in, size_t count, char* out) {
  size_t i = 0;
  for (; i < count; ++i) {
    unsigned char low = in[2 * i], high = in[2 * i + 1];
    if (high != 0 || low >= 0x80 || low == 0x1A) break;
    out[i] = static_cast<char>(low);
  }
  return i;
}

namespace {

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
  return i + PackAsciiUnitsPlain(in + 2 * i, count - i, out + i);
}
#endif

#if defined(LOGSIFT_HAS_AVX2_BODY)
bool HasAvx2() {
  __builtin_cpu_init();  // this runs among the static initialisers, maybe before the runtime's
  return __builtin_cpu_supports("avx2");
}
#endif

}  // namespace

const PackAsciiBody kPackAsciiBodies[] = {
#if defined(LOGSIFT_HAS_AVX2_BODY)
    {"avx2", HasAvx2(), PackAsciiUnitsAvx2},
#endif
#if defined(__SSE2__)
    {"sse2", true, PackSse2},
#endif
    {"plain", true, PackAsciiUnitsPlain},
};
const size_t kPackAsciiBodyCount = std::size(kPackAsciiBodies);

namespace {

// Chosen once: the first body the processor runs (the plain one always does).
const auto kPack = [] {
  for (const PackAsciiBody& body : kPackAsciiBodies) {
    if (body.usable) return body.pack;
  }
  return PackAsciiUnitsPlain;
}();

}  // namespace

size_t PackAsciiUnits(const unsigned char* in, size_t count, char* out) { return kPack(in, count, out); }
