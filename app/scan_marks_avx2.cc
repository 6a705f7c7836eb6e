// The mark search's vector pass with AVX2, 32 bytes at a time; this file alone is built with
// -mavx2 and runs only where the processor says it has AVX2.
#include <immintrin.h>

#include "app/scan_marks_kernel.h"

namespace {

// A table of 16 bytes, in both halves of a vector, that each byte looks up by its low half
// (bytes from 80 to FF get 0). The anchors' low halves differ (E 5, ( 8, : A, = D, / F), so
// such a look-up tells an anchor's kind, and the bytes that may stand beside it, in one step.
#define LOGSIFT_TABLE(...) _mm256_setr_epi8(__VA_ARGS__, __VA_ARGS__)

struct Avx2 {
  static constexpr size_t kWidth = 32;
  using Vec = __m256i;
  using Mask = Vec;
  static Vec Load(const char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static Vec Or(Vec a, Vec b) { return _mm256_or_si256(a, b); }
  static Vec And(Vec a, Vec b) { return _mm256_and_si256(a, b); }
  static Vec Look(Vec table, Vec v) { return _mm256_shuffle_epi8(table, v); }
  // Where the table gives back the byte itself: each low half has at most one byte to stand
  // for, and the others get one that no byte of that low half equals.
  static Vec Is(Vec table, Vec v) { return _mm256_cmpeq_epi8(Look(table, v), v); }
  static Vec Eq(Vec a, Vec b) { return _mm256_cmpeq_epi8(a, b); }
  static Vec Anchors(Vec v) {
    return Is(LOGSIFT_TABLE(-1, -1, -1, -1, -1, 'E', -1, -1, '(', -1, ':', -1, -1, '=', -1, '/'), v);
  }
  // The close look by table. Each byte after an anchor gets the bits of what it is (a blank, a
  // CR, a digit, "0", "R", "x": each a low half and a high half, so two look-ups and an AND tell
  // them), and each anchor looks up the bits it accepts by its kind: one AND tests every kind at
  // once. Three digits after any anchor make a candidate, as after a colon (others are seldom
  // followed so), and a blank or CR before any anchor, as before ':', '=' or '/': still a superset.
  struct Tables {
    static constexpr char kBlank = 1, kCr = 2, kDigit = 4, kZero = 8, kR = 16, kX = 32;
    Vec low_half = _mm256_set1_epi8(0x0F);
    Vec what_low = LOGSIFT_TABLE(kBlank | kDigit | kZero, kDigit, kDigit | kR, kDigit, kDigit, kDigit, kDigit, kDigit,
                                 kDigit | kX, kDigit, 0, 0, 0, kCr, 0, 0);
    Vec what_high = LOGSIFT_TABLE(kCr, 0, kBlank, kDigit | kZero, 0, kR, 0, kX, 0, 0, 0, 0, 0, 0, 0, 0);
    Vec accepts = LOGSIFT_TABLE(0, 0, 0, 0, 0, kR | kX | kCr | kDigit, 0, 0, kZero | kCr | kDigit, 0,
                                kBlank | kCr | kDigit, 0, 0, kBlank | kCr | kDigit, 0, kBlank | kCr | kDigit);
    Vec not_digit = _mm256_set1_epi8(static_cast<char>(~kDigit));
    Vec digit_or_cr = LOGSIFT_TABLE('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', -1, -1, -1, '\r', -1, -1);
    Vec blank_or_cr = LOGSIFT_TABLE(' ', -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, '\r', -1, -1);
  };
  static Vec CandidatesAt(const Tables& t, const char* p, Vec anchors) {
    Vec v = Load(p), prev = Load(p - 1), n1 = Load(p + 1), n3 = Load(p + 3);
    // The low half needs no mask: a look-up reads only the low half of its index, and gives 0
    // for 80 to FF, which are none of these.
    Vec what = And(Look(t.what_low, n1), Look(t.what_high, And(_mm256_srli_epi16(n1, 4), t.low_half)));
    // A digit after the anchor counts only with a digit or CR two bytes on (a CR among the three
    // digits is n1 itself, or makes n3 a digit or a CR).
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

#undef LOGSIFT_TABLE

}  // namespace

const char* FindScanMarkCandidateAvx2(const char* lo, const char* p, const char* end) {
  return FindCandidate<Avx2>(lo, p, end);
}
