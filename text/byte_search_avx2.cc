// The search for either of two bytes with AVX2, 32 bytes a vector; this file alone is built with
// -mavx2 and runs only where the processor says it has AVX2.
#include <immintrin.h>

#include "text/byte_search_kernel.h"

namespace {

struct Avx2 {
  static constexpr size_t kWidth = 32;
  using Vec = __m256i;
  static Vec Load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Vec Splat(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
  static Vec Eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static bool Any(Vec m) { return !_mm256_testz_si256(m, m); }
  static unsigned Mask(Vec m) { return static_cast<unsigned>(_mm256_movemask_epi8(m)); }
};

}  // namespace

size_t FindEitherByteAvx2(const unsigned char* p, size_t n, unsigned char a, unsigned char b) {
  return FindEither<Avx2>(p, n, a, b);
}
