// The vector pass of the search for either of two bytes, written once over a vector type V and
// built once per instruction set (SSE2 in byte_search.cc, AVX2 in byte_search_avx2.cc).
#pragma once

#include <cstddef>

// Internal linkage on purpose: each file that includes this builds its own copy for its own
// instruction set, so no AVX2 copy can stand in for the SSE2 one at link time.
namespace {

// A byte is a or b exactly when the smaller of its XORs with a and with b is 0; so is one of
// four vectors when the smallest of their four is. Two instructions a vector and one test for
// four: where two memchr calls pay a compare a vector each and read every vector twice. V
// supplies kWidth, Vec, Load, Splat, Xor, Min and ZeroMask (a bit for each byte that is 0).
template <typename V>
size_t FindEither(const unsigned char* p, size_t n, unsigned char a, unsigned char b) {
  using Vec = typename V::Vec;
  constexpr size_t kWidth = V::kWidth;
  const Vec va = V::Splat(a), vb = V::Splat(b);
  auto misses = [&](size_t at) {  // 0 where p[at + k] is a or b
    Vec v = V::Load(p + at);
    return V::Min(V::Xor(v, va), V::Xor(v, vb));
  };
  size_t i = 0;
  for (; i + 4 * kWidth <= n; i += 4 * kWidth) {
    Vec m[4] = {misses(i), misses(i + kWidth), misses(i + 2 * kWidth), misses(i + 3 * kWidth)};
    if (V::ZeroMask(V::Min(V::Min(m[0], m[1]), V::Min(m[2], m[3]))) == 0) continue;
    for (size_t k = 0;; ++k) {
      if (unsigned z = V::ZeroMask(m[k])) return i + k * kWidth + static_cast<size_t>(__builtin_ctz(z));
    }
  }
  for (; i + kWidth <= n; i += kWidth) {
    if (unsigned z = V::ZeroMask(misses(i))) return i + static_cast<size_t>(__builtin_ctz(z));
  }
  if (i == n) return n;
  if (n >= kWidth) {  // the last vector again, ending at n: the bytes before i hold neither
    unsigned z = V::ZeroMask(misses(n - kWidth));
    return z ? n - kWidth + static_cast<size_t>(__builtin_ctz(z)) : n;
  }
  for (; i < n && p[i] != a && p[i] != b; ++i) {
  }
  return i;
}

}  // namespace
