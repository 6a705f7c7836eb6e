// The mark search's vector pass with AVX2, 32 bytes at a time; this file alone is built with
// -mavx2 and runs only where the processor says it has AVX2.
#include <immintrin.h>

#include "app/scan_marks_kernel.h"

namespace {

struct Avx2 {
  static constexpr size_t kWidth = 32;
  using Vec = __m256i;
  static Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Vec Eq(Vec v, char c) { return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(c)); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  // Signed compares: a byte of 0x80 or more is negative, so below '0'.
  static Vec Digit(Vec v) {
    return _mm256_and_si256(_mm256_cmpgt_epi8(v, _mm256_set1_epi8('0' - 1)),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8('9' + 1), v));
  }
  // The five anchors by the two halves of each byte, looked up in two tables: an anchor is a
  // byte whose low half and high half share a bit, the bit of its kind ('/' 2F, '(' 28, ':' 3A
  // and '=' 3D, 'E' 45). Five instructions for a vector, where five compares and four ORs are
  // nine, and the kinds spare the close look its own compares.
  static Vec Anchors(Vec v) {
    constexpr char s = kSlashBit, c = kColonEqualsBit, e = kEBit, p = kParenBit;
    const __m256i low_bits = _mm256_setr_epi8(0, 0, 0, 0, 0, e, 0, 0, p, 0, c, 0, 0, c, 0, s,  //
                                              0, 0, 0, 0, 0, e, 0, 0, p, 0, c, 0, 0, c, 0, s);
    const __m256i high_bits = _mm256_setr_epi8(0, 0, s | p, c, e, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                                               0, 0, s | p, c, e, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i nibble = _mm256_set1_epi8(0x0F);
    __m256i low = _mm256_shuffle_epi8(low_bits, _mm256_and_si256(v, nibble));
    __m256i high = _mm256_shuffle_epi8(high_bits, _mm256_and_si256(_mm256_srli_epi16(v, 4), nibble));
    return _mm256_and_si256(low, high);
  }
  static Vec Kinds(Vec kinds, char bits) { return _mm256_and_si256(kinds, _mm256_set1_epi8(bits)); }
  static bool Any(Vec m) { return !_mm256_testz_si256(m, m); }
  static size_t First(Vec m) {
    unsigned zeros = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(m, _mm256_setzero_si256())));
    return static_cast<size_t>(__builtin_ctz(~zeros));
  }
};

}  // namespace

const char* FindScanMarkCandidateAvx2(const char* lo, const char* p, const char* end) {
  return FindCandidate<Avx2>(lo, p, end);
}
