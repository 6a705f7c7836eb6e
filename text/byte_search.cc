// The search for either of two bytes: AVX2 where the processor has it (byte_search_avx2.cc),
// else SSE2, and a plain loop where neither is built.
#include "text/byte_search.h"

#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/byte_search_kernel.h"

#include "text/avx2.h"

#if defined(LOGSIFT_HAS_AVX2_BODY)
size_t FindEitherByteAvx2(const unsigned char* p, size_t n, unsigned char a, unsigned char b);  // byte_search_avx2.cc
#endif

namespace {

size_t FindPlain(const unsigned char* p, size_t n, unsigned char a, unsigned char b) {
  size_t i = 0;
  for (; i < n && p[i] != a && p[i] != b; ++i) {
  }
  return i;
}

#if defined(__SSE2__)
struct Sse2 {
  static constexpr size_t kWidth = 16;
  using Vec = __m128i;
  static Vec Load(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Vec Splat(unsigned char c) { return _mm_set1_epi8(static_cast<char>(c)); }
  static Vec Eq(Vec a, Vec b) { return _mm_cmpeq_epi8(a, b); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static bool Any(Vec m) { return Mask(m) != 0; }
  static unsigned Mask(Vec m) { return static_cast<unsigned>(_mm_movemask_epi8(m)); }
};
#endif

}  // namespace

const EitherByteBody kEitherByteBodies[] = {
#if defined(LOGSIFT_HAS_AVX2_BODY)
    {"avx2", ProcessorHasAvx2(), FindEitherByteAvx2},
#endif
#if defined(__SSE2__)
    {"sse2", true, FindEither<Sse2>},
#endif
    {"plain", true, FindPlain},
};
const size_t kEitherByteBodyCount = std::size(kEitherByteBodies);

namespace {

const auto kFind = FirstUsable(kEitherByteBodies).find;  // chosen once

}  // namespace

size_t FindEitherByte(const unsigned char* p, size_t n, unsigned char a, unsigned char b) { return kFind(p, n, a, b); }

const char* FindLastLf(const char* begin, const char* end) {
#if defined(__GLIBC__)
  return static_cast<const char*>(memrchr(begin, '\n', static_cast<size_t>(end - begin)));
#else
  // No memrchr in the C library (mingw): the walk back is over one line, or part of one.
  while (end != begin) {
    if (*--end == '\n') return end;
  }
  return nullptr;
#endif
}
