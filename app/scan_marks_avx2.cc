// The mark search's vector pass with AVX2, 32 bytes at a time; this file alone is built with
// -mavx2 and runs only where the processor says it has AVX2.
#include <immintrin.h>

#include "app/scan_marks_kernel.h"

namespace {

struct Avx2 {
  static constexpr size_t kWidth = 32;
  using Vec = __m256i;
  using Mask = Vec;
  using Tables = CloseLookTables<Avx2>;
  static Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  // A table of the close look in both halves of a vector.
  static Vec Table(const char (&bytes)[16]) {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
  }
  static Vec Splat(char c) { return _mm256_set1_epi8(c); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec Look(Vec table, Vec v) { return _mm256_shuffle_epi8(table, v); }
  static Vec Is(Vec table, Vec v) { return _mm256_cmpeq_epi8(Look(table, v), v); }
  static Vec Anchors(const Tables& t, Vec v) {
    return _mm256_cmpeq_epi8(Look(t.is_anchor, _mm256_avg_epu8(v, t.zero)), v);
  }
  static Vec CandidatesAt(const Tables& t, const char* p, Vec anchors) {
    Vec v = Load(p), prev = Load(p - 1), n1 = Load(p + 1), n3 = Load(p + 3);
    // The low half needs no mask: a look-up reads only the low half of its index, and gives 0
    // for 80 to FF, which are none of these.
    Vec what = And(Look(t.what_low, n1), Look(t.what_high, And(_mm256_srli_epi16(n1, 4), t.low_half)));
    Vec gate = Or(Is(t.digit_or_cr, n3), t.not_digit);
    Vec next = And(And(what, Look(t.accepts, v)), gate);
    return And(anchors, Or(next, Is(t.blank_or_cr, prev)));
  }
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
