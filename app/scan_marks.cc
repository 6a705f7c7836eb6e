// The marks without which a line passes none of the scan's tests: a vector pass finds the
// candidates, and a look at the few bytes around each, CRs passed over, decides.
#include "app/scan_marks.h"

#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "app/scan_marks_kernel.h"

#include "text/avx2.h"

#if defined(LOGSIFT_HAS_AVX2_BODY)
const char* FindScanMarkCandidateAvx2(const char* lo, const char* p, const char* end);  // scan_marks_avx2.cc
#endif
#if defined(LOGSIFT_HAS_AVX512_BODY)
const char* FindScanMarkCandidateAvx512(const char* lo, const char* p, const char* end);  // scan_marks_avx512.cc
#endif

namespace {

bool IsDigit(int c) { return c >= '0' && c <= '9'; }

constexpr int kLineEnd = -1;  // an LF, or the end of the text: nothing follows in the line
constexpr int kUnknown = -2;  // the byte has not been read yet

// The byte at q or the first after it that is no CR; q moves to it.
int NextByte(const char** q, const char* end, bool final) {
  while (*q < end && **q == '\r') ++*q;
  if (*q == end) return final ? kLineEnd : kUnknown;
  return **q == '\n' ? kLineEnd : static_cast<unsigned char>(**q);
}

// 1 when a mark starts at the anchor at p, 0 when none does, -1 when the bytes to decide are
// still to come. line is where the line in progress begins, or earlier at an LF.
int MarkAt(const char* line, const char* p, const char* end, bool final) {
  char c = *p;
  if (c == ':' || c == '=' || c == '/' || c == '-') {
    const char* b = p;
    while (b > line && b[-1] == '\r') --b;
    bool blank_before = b > line && b[-1] == ' ';
    // A blank on either side of ':', '=' or '/', on both sides of '-'.
    if (c != '-' && blank_before) return 1;  // decided before any byte that follows
    if (c == '-' && !blank_before) return 0;
  }
  const char* q = p + 1;
  int n1 = NextByte(&q, end, final);
  if (n1 == kUnknown) return -1;
  switch (c) {
    case '-':
      return n1 == ' ';
    case ':':
    case '=':
    case '/': {
      if (n1 == ' ') return 1;
      if (c != ':' || !IsDigit(n1)) return 0;
      for (int i = 0; i < 2; ++i) {
        ++q;
        int n = NextByte(&q, end, final);
        if (n == kUnknown) return -1;
        if (!IsDigit(n)) return 0;
      }
      return 1;
    }
    case '(':
      return n1 == '0';
    case 'E':
      return n1 == 'R' || n1 == 'x';
  }
  return 0;
}

const char* FindPlain(const char* /*lo*/, const char* p, const char* end) {
  for (; p < end; ++p) {
    if (IsMarkAnchor(*p)) return p;
  }
  return end;
}

#if defined(__SSE2__)
struct Sse2 {
  static constexpr size_t kWidth = 16;
  using Vec = __m128i;
  using Mask = Vec;
  static Vec Load(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static Vec Eq(Vec v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }
  static Vec Or(Vec a, Vec b) { return _mm_or_si128(a, b); }
  static Vec And(Vec a, Vec b) { return _mm_and_si128(a, b); }
  // Signed compares: a byte of 0x80 or more is negative, so below '0'.
  static Vec Digit(Vec v) {
    return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmpgt_epi8(_mm_set1_epi8('9' + 1), v));
  }
  struct Tables {};  // compares need none
  static Vec Anchors(const Tables&, Vec v) {
    Vec a = Or(Or(Eq(v, ':'), Eq(v, '=')), Or(Eq(v, '/'), Eq(v, '-')));
    return Or(a, Or(Eq(v, '('), Eq(v, 'E')));
  }
  // By compares alone, each neighbour test is taken for every kind of anchor: telling the kinds
  // apart would cost more compares than the few extra candidates do.
  static Vec CandidatesAt(const Tables&, const char* p, Vec anchors) {
    Vec prev = Load(p - 1), n1 = Load(p + 1), n3 = Load(p + 3);
    Vec near = Or(Or(Eq(prev, ' '), Eq(prev, '\r')), Or(Eq(n1, ' '), Eq(n1, '\r')));
    // Three digits after a colon: a CR among them is either n1 (near, above) or makes n3 a
    // digit or a CR.
    Vec digits = Or(And(Digit(n1), Digit(n3)), Eq(n3, '\r'));
    Vec follows = Or(Or(Eq(n1, '0'), Eq(n1, 'R')), Eq(n1, 'x'));
    return And(anchors, Or(Or(near, digits), follows));
  }
  static unsigned Zeros(Vec m) { return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(m, _mm_setzero_si128()))); }
  static bool Any(Vec m) { return Zeros(m) != 0xFFFF; }
  static size_t First(Vec m) { return static_cast<size_t>(__builtin_ctz(~Zeros(m))); }
};
#endif

}  // namespace

const ScanMarkBody kScanMarkBodies[] = {
#if defined(LOGSIFT_HAS_AVX512_BODY)
    {"avx512", ProcessorHasAvx512(), FindScanMarkCandidateAvx512},
#endif
#if defined(LOGSIFT_HAS_AVX2_BODY)
    {"avx2", ProcessorHasAvx2(), FindScanMarkCandidateAvx2},
#endif
#if defined(__SSE2__)
    {"sse2", true, FindCandidate<Sse2>},
#endif
    {"plain", true, FindPlain},
};
const size_t kScanMarkBodyCount = std::size(kScanMarkBodies);

namespace {

const ScanMarkBody& kBody = FirstUsable(kScanMarkBodies);  // chosen once

}  // namespace

const char* FindScanMark(const char* line, const char* from, const char* end, bool final, const char** resume) {
  return FindScanMarkWith(kBody, line, from, end, final, resume);
}

const char* FindScanMarkWith(const ScanMarkBody& body, const char* line, const char* from, const char* end,
                             bool final, const char** resume) {
  for (const char* p = from;;) {
    const char* c = body.find(line, p, end);
    if (c == end) {
      *resume = end;
      return nullptr;
    }
    int mark = MarkAt(line, c, end, final);
    if (mark > 0) return c;
    if (mark < 0) {
      *resume = c;
      return nullptr;
    }
    p = c + 1;
  }
}

bool HoldsScanMark(std::string_view line) {
  const char* end = line.data() + line.size();
  for (const char* p = line.data(); p != end; ++p) {
    if (IsMarkAnchor(*p) && MarkAt(line.data(), p, end, true) > 0) return true;
  }
  return false;
}
