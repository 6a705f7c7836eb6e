// The mark search's vector pass with AVX-512, 64 bytes at a time, the close look's tests on mask
// bits; this file alone is built with -mavx512bw and runs only where the processor has it.
#include <immintrin.h>

#include "app/scan_marks_kernel.h"

namespace {

// A table of 16 bytes in each quarter of a vector, looked up by a byte's low half as in the AVX2
// body (scan_marks_avx2.cc), which says what each table holds and why. (The masked broadcast:
// GCC 12 warns of the unmasked one's undefined source.)
#define LOGSIFT_TABLE(...) _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_setr_epi8(__VA_ARGS__))

struct Avx512 {
  static constexpr size_t kWidth = 64;
  using Vec = __m512i;
  using Mask = __mmask64;
  static Vec Load(const char* p) { return _mm512_loadu_si512(p); }
  static Vec Look(Vec table, Vec v) { return _mm512_shuffle_epi8(table, v); }
  static Mask Is(Vec table, Vec v) { return _mm512_cmpeq_epi8_mask(Look(table, v), v); }
  static Mask Or(Mask a, Mask b) { return a | b; }
  static Mask Anchors(Vec v) {
    return Is(LOGSIFT_TABLE(-1, -1, -1, -1, -1, 'E', -1, -1, '(', -1, ':', -1, -1, '=', -1, '/'), v);
  }
  struct Tables {
    static constexpr char kBlank = 1, kCr = 2, kDigit = 4, kZero = 8, kR = 16, kX = 32;
    Vec low_half = _mm512_set1_epi8(0x0F);
    Vec what_low = LOGSIFT_TABLE(kBlank | kDigit | kZero, kDigit, kDigit | kR, kDigit, kDigit, kDigit, kDigit, kDigit,
                                 kDigit | kX, kDigit, 0, 0, 0, kCr, 0, 0);
    Vec what_high = LOGSIFT_TABLE(kCr, 0, kBlank, kDigit | kZero, 0, kR, 0, kX, 0, 0, 0, 0, 0, 0, 0, 0);
    Vec accepts = LOGSIFT_TABLE(0, 0, 0, 0, 0, kR | kX | kCr | kDigit, 0, 0, kZero | kCr | kDigit, 0,
                                kBlank | kCr | kDigit, 0, 0, kBlank | kCr | kDigit, 0, kBlank | kCr | kDigit);
    Vec digit = _mm512_set1_epi8(kDigit);
    Vec not_digit = _mm512_set1_epi8(static_cast<char>(~kDigit));
    Vec digit_or_cr = LOGSIFT_TABLE('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', -1, -1, -1, '\r', -1, -1);
    Vec blank_or_cr = LOGSIFT_TABLE(' ', -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\r', -1, -1);
  };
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

#undef LOGSIFT_TABLE

}  // namespace

const char* FindScanMarkCandidateAvx512(const char* lo, const char* p, const char* end) {
  return FindCandidate<Avx512>(lo, p, end);
}
