// The mark search's vector pass with AVX-512, 64 bytes at a time, the close look's tests on mask
// bits; this file alone is built with -mavx512bw and runs only where the processor has it.
#include <immintrin.h>

#include "app/scan_marks_kernel.h"

namespace {

struct Avx512 {
  static constexpr size_t kWidth = 64;
  using Vec = __m512i;
  using Mask = __mmask64;
  using Tables = CloseLookTables<Avx512>;
  static Vec Load(const char* p) { return _mm512_loadu_si512(p); }
  // A table of the close look in each quarter of a vector. (The masked broadcast: GCC 12 warns
  // of the unmasked one's undefined source.)
  static Vec Table(const char (&bytes)[16]) {
    return _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
  }
  static Vec Splat(char c) { return _mm512_set1_epi8(c); }
  static Vec Look(Vec table, Vec v) { return _mm512_shuffle_epi8(table, v); }
  static Mask Is(Vec table, Vec v) { return _mm512_cmpeq_epi8_mask(Look(table, v), v); }
  static Mask Or(Mask a, Mask b) { return a | b; }
  static Mask Anchors(const Tables& t, Vec v) {
    return _mm512_cmpeq_epi8_mask(Look(t.is_anchor, _mm512_avg_epu8(v, t.zero)), v);
  }
  // As the AVX2 body's, with one three-way AND for the class bits, and the digit's gate as the
  // mask of a test.
  static Mask CandidatesAt(const Tables& t, const char* p, Mask anchors) {
    Vec v = Load(p), n1 = Load(p + 1);
    Vec high = _mm512_and_si512(_mm512_srli_epi16(n1, 4), t.low_half);
    Vec what = _mm512_ternarylogic_epi32(Look(t.what_low, n1), Look(t.what_high, high), Look(t.accepts, v), 0x80);
    Mask gate = Is(t.digit_or_cr, Load(p + 3));
    Mask next = _mm512_test_epi8_mask(what, t.not_digit) | _mm512_mask_test_epi8_mask(gate, what, t.digit);
    return anchors & (next | Is(t.blank_or_cr, Load(p - 1)));
  }
  static bool Any(Mask m) { return m != 0; }
  static size_t First(Mask m) { return static_cast<size_t>(__builtin_ctzll(m)); }
};

}  // namespace

const char* FindScanMarkCandidateAvx512(const char* lo, const char* p, const char* end) {
  return FindCandidate<Avx512>(lo, p, end);
}
