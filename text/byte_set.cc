// The set search, written once over a "vector" of bytes, with a thin body per instruction set:
// 16 bytes at a time with SSE2, 8 at a time in a 64-bit word where there is no SSE2.
#include "text/byte_set.h"

#include <cstdint>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const char* FindPlain(const ByteSet& set, const char* p, const char* end) {
  for (; p < end; ++p) {
    char c = *p;
    if (c == set.bytes[0] || c == set.bytes[1] || c == set.bytes[2] || c == set.bytes[3]) return p;
  }
  return end;
}

// Most of a log holds none of the bytes, so four vectors are tested with one branch and only
// the four around a hit are looked at again one by one. V supplies Splat, Match (a mask of the
// lanes holding a byte of the set), Or, Any and First (the lowest such lane).
template <typename V>
const char* FindWith(const ByteSet& set, const char* p, const char* end) {
  constexpr size_t kWidth = V::kWidth;
  if (set.size == 0) return end;
  if (static_cast<size_t>(end - p) < kWidth) return FindPlain(set, p, end);
  const typename V::Lanes lanes = V::Splat(set);
  for (; static_cast<size_t>(end - p) >= 4 * kWidth; p += 4 * kWidth) {
    typename V::Mask m = V::Or(V::Or(V::Match(lanes, p), V::Match(lanes, p + kWidth)),
                               V::Or(V::Match(lanes, p + 2 * kWidth), V::Match(lanes, p + 3 * kWidth)));
    if (V::Any(m)) break;
  }
  for (; static_cast<size_t>(end - p) >= kWidth; p += kWidth) {
    typename V::Mask m = V::Match(lanes, p);
    if (V::Any(m)) return p + V::First(m);
  }
  if (p == end) return end;
  // Fewer bytes than a vector are left: the vector that ends at end looks at them, and again at
  // some already seen, which hold nothing.
  p = end - kWidth;
  typename V::Mask m = V::Match(lanes, p);
  return V::Any(m) ? p + V::First(m) : end;
}

// Eight bytes in a 64-bit word; the mask has the top bit of each byte of the set.
struct Word {
  static constexpr size_t kWidth = 8;
  struct Lanes {
    uint64_t b[kMaxSetBytes];  // each byte of the set in all eight places
  };
  using Mask = uint64_t;

  static Lanes Splat(const ByteSet& set) {
    Lanes lanes;
    for (size_t i = 0; i < kMaxSetBytes; ++i) {
      lanes.b[i] = 0x0101010101010101u * static_cast<unsigned char>(set.bytes[i]);
    }
    return lanes;
  }
  // The top bit of each zero byte of x, exactly: adding to the low seven bits never carries
  // into the next byte. The shorter (x - 0x01..) & ~x may also mark a byte above a zero one,
  // harmless where First takes the lowest but wrong on a big-endian machine.
  static uint64_t ZeroBytes(uint64_t x) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    return ~(((x & kLow7) + kLow7) | x | kLow7);
  }
  static Mask Match(const Lanes& lanes, const char* p) {
    uint64_t x;
    std::memcpy(&x, p, sizeof x);
    return ZeroBytes(x ^ lanes.b[0]) | ZeroBytes(x ^ lanes.b[1]) | ZeroBytes(x ^ lanes.b[2]) |
           ZeroBytes(x ^ lanes.b[3]);
  }
  static Mask Or(Mask a, Mask b) { return a | b; }
  static bool Any(Mask m) { return m != 0; }
  // The first byte in memory is the word's low end, or its high end on a big-endian machine.
  static size_t First(Mask m) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return static_cast<size_t>(__builtin_clzll(m)) / 8;
#else
    return static_cast<size_t>(__builtin_ctzll(m)) / 8;
#endif
  }
};

#if defined(__SSE2__)
// Sixteen bytes in an SSE2 register; the mask is 0xFF in each lane of the set.
struct Sse2 {
  static constexpr size_t kWidth = 16;
  struct Lanes {
    __m128i b[kMaxSetBytes];
  };
  using Mask = __m128i;

  static Lanes Splat(const ByteSet& set) {
    Lanes lanes;
    for (size_t i = 0; i < kMaxSetBytes; ++i) lanes.b[i] = _mm_set1_epi8(set.bytes[i]);
    return lanes;
  }
  static Mask Match(const Lanes& lanes, const char* p) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lanes.b[0]), _mm_cmpeq_epi8(v, lanes.b[1])),
                        _mm_or_si128(_mm_cmpeq_epi8(v, lanes.b[2]), _mm_cmpeq_epi8(v, lanes.b[3])));
  }
  static Mask Or(Mask a, Mask b) { return _mm_or_si128(a, b); }
  static bool Any(Mask m) { return _mm_movemask_epi8(m) != 0; }
  static size_t First(Mask m) {
    return static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(_mm_movemask_epi8(m))));
  }
};
#endif

}  // namespace

const char* FindInSet(const ByteSet& set, const char* begin, const char* end) {
#if defined(__SSE2__)
  return FindWith<Sse2>(set, begin, end);
#else
  return FindWith<Word>(set, begin, end);
#endif
}

const char* FindLastLf(const char* begin, const char* end) {
#if defined(__GLIBC__)
  return static_cast<const char*>(memrchr(begin, '\n', static_cast<size_t>(end - begin)));
#else
  // No memrchr in the C library (mingw): the walk back is over one line, or part of one.
  while (end != begin) {
    if (*--end == '\n') return end;
  }
  return nullptr;
#endif
}

const FindInSetBody kFindInSetBodies[] = {
#if defined(__SSE2__)
    {"sse2", FindWith<Sse2>},
#endif
    {"portable", FindWith<Word>},
};
const size_t kFindInSetBodyCount = std::size(kFindInSetBodies);
