// The vector pass of the search for either of two bytes, written once over a vector type V and
// built once per instruction set (SSE2 in byte_search.cc, AVX2 in byte_search_avx2.cc).
#pragma once

#include <cstddef>

// Internal linkage on purpose: each file that includes this builds its own copy for its own
// instruction set, so no AVX2 copy can stand in for the SSE2 one at link time.
namespace {

// Eight vectors a turn, each compared with a and with b, and one test of them all: 36
// instructions for 256 bytes with AVX2, where two memchr calls take about 27 for 128
// (callgrind). V supplies kWidth, Vec, Load, Splat, Eq (0xFF where equal), Or, Any (a lane not
// 0) and Mask (a bit for each lane not 0).
template <typename V>
size_t FindEither(const unsigned char* p, size_t n, unsigned char a, unsigned char b) {
  using Vec = typename V::Vec;
  constexpr size_t kWidth = V::kWidth;
  constexpr size_t kTurn = 8;
  const Vec va = V::Splat(a), vb = V::Splat(b);
  auto hits = [&](const unsigned char* q) {  // 0xFF where a byte of q is a or b
    Vec v = V::Load(q);
    return V::Or(V::Eq(v, va), V::Eq(v, vb));
  };
  auto first = [](Vec m) { return static_cast<size_t>(__builtin_ctz(V::Mask(m))); };
  const unsigned char* q = p;
  for (size_t turns = n / (kTurn * kWidth); turns > 0; --turns, q += kTurn * kWidth) {
    Vec m[kTurn];
    for (size_t k = 0; k < kTurn; ++k) m[k] = hits(q + k * kWidth);
    Vec all = V::Or(V::Or(V::Or(m[0], m[1]), V::Or(m[2], m[3])), V::Or(V::Or(m[4], m[5]), V::Or(m[6], m[7])));
    if (!V::Any(all)) continue;
    for (size_t k = 0;; ++k) {
      if (V::Any(m[k])) return static_cast<size_t>(q - p) + k * kWidth + first(m[k]);
    }
  }
  const unsigned char* end = p + n;
  for (; static_cast<size_t>(end - q) >= kWidth; q += kWidth) {
    Vec m = hits(q);
    if (V::Any(m)) return static_cast<size_t>(q - p) + first(m);
  }
  if (q == end) return n;
  if (n >= kWidth) {  // the last vector again, ending at n: the bytes before q hold neither
    Vec m = hits(end - kWidth);
    return V::Any(m) ? n - kWidth + first(m) : n;
  }
  for (; q < end && *q != a && *q != b; ++q) {
  }
  return static_cast<size_t>(q - p);
}

}  // namespace
