// The vector pass of the mark search, written once over a vector type V and built once per
// instruction set (SSE2 here and in scan_marks.cc, AVX2 in scan_marks_avx2.cc with -mavx2).
#pragma once

#include <cstddef>

// Internal linkage on purpose: each file that includes this builds its own copy for its own
// instruction set, so no AVX2 copy can stand in for the SSE2 one at link time.
namespace {

inline bool IsMarkAnchor(char c) { return c == ':' || c == '=' || c == '/' || c == '(' || c == 'E'; }

// The kinds of anchor, as bits of what V::Anchors gives.
constexpr char kSlashBit = 1, kColonEqualsBit = 2, kEBit = 4, kParenBit = 8;

// A superset of the marks, decided from the raw bytes around each position: a CR beside an
// anchor makes it a candidate, as the CR will not be there when the line is handed out. The
// anchors' kinds come from the search for them (kinds, below). V supplies Load, Eq (0xFF where
// equal), Or, And, Digit, Anchors (the kind bits of each byte, 0 for no anchor; a body that
// cannot tell the kinds apart gives all bits, a looser but still whole superset), Kinds (the
// lanes of kinds of the given bits), Any and First (of the lanes that are not 0).
template <typename V>
[[gnu::always_inline]] inline typename V::Vec CandidatesAt(const char* p, typename V::Vec kinds) {
  using Vec = typename V::Vec;
  Vec prev = V::Load(p - 1), n1 = V::Load(p + 1), n3 = V::Load(p + 3);
  Vec cr1 = V::Eq(n1, '\r');
  Vec near = V::Or(V::Or(V::Eq(prev, ' '), V::Eq(prev, '\r')), V::Or(V::Eq(n1, ' '), cr1));
  // Three digits after a colon: a CR among them is either n1 (near, above) or makes n3 a digit
  // or a CR. The kind holds '=' too, which the close look then turns down.
  Vec digits = V::Or(V::And(V::Digit(n1), V::Digit(n3)), V::Eq(n3, '\r'));
  Vec a = V::Or(V::And(V::Kinds(kinds, kSlashBit | kColonEqualsBit), near),
                V::And(V::Kinds(kinds, kColonEqualsBit), digits));
  Vec c = V::And(V::Kinds(kinds, kParenBit), V::Or(V::Eq(n1, '0'), cr1));
  Vec d = V::And(V::Kinds(kinds, kEBit), V::Or(V::Or(V::Eq(n1, 'R'), V::Eq(n1, 'x')), cr1));
  return V::Or(a, V::Or(c, d));
}


// The first candidate in [p, end), or end; bytes [lo, end) may be read. Most of a log holds no
// anchor at all, so four vectors are tested for anchors with one branch, and only a turn that
// holds one is looked at closely.
template <typename V>
const char* FindCandidate(const char* lo, const char* p, const char* end) {
  constexpr size_t kWidth = V::kWidth;
  if (p == lo && p < end) {  // no byte before it to load
    if (IsMarkAnchor(*p)) return p;
    ++p;
  }
  // A vector at p reads p - 1 to p + kWidth + 2.
  for (; static_cast<size_t>(end - p) >= 4 * kWidth + 3; p += 4 * kWidth) {
    typename V::Vec anchors[4] = {V::Anchors(V::Load(p)), V::Anchors(V::Load(p + kWidth)),
                                  V::Anchors(V::Load(p + 2 * kWidth)), V::Anchors(V::Load(p + 3 * kWidth))};
    if (!V::Any(V::Or(V::Or(anchors[0], anchors[1]), V::Or(anchors[2], anchors[3])))) continue;
    // A /FP or /TS log has anchors on every line: only the vectors that hold one are looked at.
    for (size_t k = 0; k < 4; ++k) {
      if (!V::Any(anchors[k])) continue;
      typename V::Vec m = CandidatesAt<V>(p + k * kWidth, anchors[k]);
      if (V::Any(m)) return p + k * kWidth + V::First(m);
    }
  }
  for (; static_cast<size_t>(end - p) >= kWidth + 3; p += kWidth) {
    typename V::Vec m = CandidatesAt<V>(p, V::Anchors(V::Load(p)));
    if (V::Any(m)) return p + V::First(m);
  }
  for (; p < end; ++p) {
    if (IsMarkAnchor(*p)) return p;
  }
  return end;
}

}  // namespace
