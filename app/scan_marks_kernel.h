// The vector pass of the mark search, written once over a vector type V and built once per
// instruction set (SSE2 in scan_marks.cc, AVX2 and AVX-512 in their own files with their flags).
#pragma once

#include <cstddef>

// Internal linkage on purpose: each file that includes this builds its own copy for its own
// instruction set, so no AVX2 copy can stand in for the SSE2 one at link time.
namespace {

inline bool IsMarkAnchor(char c) { return c == ':' || c == '=' || c == '/' || c == '(' || c == 'E'; }

// The first candidate in [p, end), or end; bytes [lo, end) may be read. A candidate is an
// anchor whose neighbours, read raw, may make it a mark: a superset of the marks, so a CR beside
// an anchor makes it one, as the CR will not be there when the line is handed out. V supplies
// Load, and on a Mask of a vector's bytes (a vector of 00 or FF bytes, or a bit a byte): Or, Any,
// First (the first byte set), Anchors (set where a byte is an anchor) and CandidatesAt (the
// candidates of the vector at p, given its anchors, with the constants of the close look in a
// Tables made once; it reads p - 1 to p + kWidth + 2). Most of a log holds no anchor at all, so
// two vectors are tested for anchors with one branch, and only a turn that holds one is looked
// at closely. A /FP or /TS log has anchors on nearly every turn, at no foreseeable place, so
// both vectors of such a turn are looked at, whichever holds them: one branch that the
// processor cannot foresee costs more than a close look.
template <typename V>
const char* FindCandidate(const char* lo, const char* p, const char* end) {
  constexpr size_t kWidth = V::kWidth;
  using Mask = typename V::Mask;
  if (p == lo && p < end) {  // no byte before it to load
    if (IsMarkAnchor(*p)) return p;
    ++p;
  }
  const typename V::Tables tables;
  // The last turn reads up to p + 2 * kWidth + 2, so turns start before end - (2 * kWidth + 2).
  const char* last = static_cast<size_t>(end - p) > 2 * kWidth + 2 ? end - (2 * kWidth + 2) : p;
  for (; p < last; p += 2 * kWidth) {
    Mask a0 = V::Anchors(V::Load(p)), a1 = V::Anchors(V::Load(p + kWidth));
    if (!V::Any(V::Or(a0, a1))) continue;
    Mask m0 = V::CandidatesAt(tables, p, a0), m1 = V::CandidatesAt(tables, p + kWidth, a1);
    if (!V::Any(V::Or(m0, m1))) continue;
    return V::Any(m0) ? p + V::First(m0) : p + kWidth + V::First(m1);
  }
  for (; static_cast<size_t>(end - p) >= kWidth + 3; p += kWidth) {
    Mask m = V::CandidatesAt(tables, p, V::Anchors(V::Load(p)));
    if (V::Any(m)) return p + V::First(m);
  }
  for (; p < end; ++p) {
    if (IsMarkAnchor(*p)) return p;
  }
  return end;
}

}  // namespace
