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
  // Each kind's neighbours by table: one compare tests every kind at once. A CR beside any
  // anchor, or a byte FF beside one (what a kind without that neighbour looks up), makes a
  // candidate too: rare, and still a superset.
  struct Tables {
    Vec follows_a = LOGSIFT_TABLE(-1, -1, -1, -1, -1, 'R', -1, -1, '0', -1, ' ', -1, -1, ' ', -1, ' ');
    Vec follows_b = LOGSIFT_TABLE(-1, -1, -1, -1, -1, 'x', -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
    Vec precedes = LOGSIFT_TABLE(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, ' ', -1, -1, ' ', -1, ' ');
    Vec colon = LOGSIFT_TABLE(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0);
    Vec digit_or_cr = LOGSIFT_TABLE('0', '1', '2', '3', '4', '5', '6', '7', '8', '9', -1, -1, -1, '\r', -1, -1);
    Vec cr = _mm256_set1_epi8('\r');
  };
  static Vec CandidatesAt(const Tables& t, const char* p, Vec anchors) {
    Vec v = Load(p), prev = Load(p - 1), n1 = Load(p + 1), n3 = Load(p + 3);
    Vec next = Or(Or(Eq(n1, Look(t.follows_a, v)), Eq(n1, Look(t.follows_b, v))), Eq(n1, t.cr));
    Vec before = Or(Eq(prev, Look(t.precedes, v)), Eq(prev, t.cr));
    // A colon and three digits; a CR among them is n1 (next, above) or makes n3 a digit or a CR.
    Vec digits = And(Look(t.colon, v), And(Is(t.digit_or_cr, n1), Is(t.digit_or_cr, n3)));
    return And(anchors, Or(Or(next, before), digits));
  }
  static bool Any(Vec m) { return !_mm256_testz_si256(m, m); }
  static size_t First(Vec m) { return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(_mm256_movemask_epi8(m)))); }
};

#undef LOGSIFT_TABLE

}  // namespace

const char* FindScanMarkCandidateAvx2(const char* lo, const char* p, const char* end) {
  return FindCandidate<Avx2>(lo, p, end);
}
