// Packs ASCII UTF-16LE units to bytes: 32 units a turn with AVX2 where the processor has it
// (utf16_ascii_avx2.cc), else 16 with SSE2, one at a time elsewhere and for the tail; the same
// for any units, the others as one byte each.
#include "text/utf16_ascii.h"

#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "text/avx2.h"

#if defined(LOGSIFT_HAS_AVX2_BODY)
size_t PackAsciiUnitsAvx2(const unsigned char* in, size_t count, char* out);     // utf16_ascii_avx2.cc
size_t PackUnitsAsBytesAvx2(const unsigned char* in, size_t count, char* out);  // utf16_ascii_avx2.cc
#endif

// Also the AVX2 body's tail, hence not in the unnamed namespace.
size_t PackAsciiUnitsPlain(const unsigned char* in, size_t count, char* out) {
  size_t i = 0;
  for (; i < count; ++i) {
    unsigned char low = in[2 * i], high = in[2 * i + 1];
    if (high != 0 || low >= 0x80 || low == 0x1A) break;
    out[i] = static_cast<char>(low);
  }
  return i;
}

// Also the AVX2 body's tail.
size_t PackUnitsAsBytesPlain(const unsigned char* in, size_t count, char* out) {
  size_t i = 0;
  for (; i < count; ++i) {
    unsigned u = in[2 * i] | in[2 * i + 1] << 8;
    if (u == 0x001A || u == 0x0A0D) break;
    out[i] = static_cast<char>(u < 0x80 ? u : 0x80);
  }
  return i;
}

namespace {

constexpr size_t kBlock = 8;        // units
constexpr size_t kAsciiBlocks = 4;  // in a row: a run of ASCII long enough to pack apart

bool IsSpecial(unsigned u) { return (u >= 0xD800 && u <= 0xDFFF) || u == 0x001A || u == 0x0A0D; }

size_t MixedUnitsPlain(const unsigned char* in, size_t count) {
  size_t ascii_blocks = 0;
  for (size_t b = 0; b < count; b += kBlock) {
    size_t end = b + kBlock < count ? b + kBlock : count;
    bool all_ascii = end - b == kBlock;
    for (size_t i = b; i < end; ++i) {
      unsigned u = in[2 * i] | in[2 * i + 1] << 8;
      if (IsSpecial(u)) return i;
      all_ascii = all_ascii && u < 0x80;
    }
    ascii_blocks = all_ascii ? ascii_blocks + 1 : 0;
    if (ascii_blocks == kAsciiBlocks) return b + kBlock - kAsciiBlocks * kBlock;
  }
  return count;
}

#if defined(__SSE2__)
// A block of eight units a vector: a test for the three kinds of special unit, and one for ASCII.
size_t MixedUnitsSse2(const unsigned char* in, size_t count) {
  const __m128i surrogate_bits = _mm_set1_epi16(static_cast<short>(0xF800));
  const __m128i surrogate = _mm_set1_epi16(static_cast<short>(0xD800));
  const __m128i ctrl_z = _mm_set1_epi16(0x001A);
  const __m128i back_to_8bit = _mm_set1_epi16(0x0A0D);
  const __m128i not_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  size_t ascii_blocks = 0;
  size_t b = 0;
  for (; b + kBlock <= count; b += kBlock) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * b));
    __m128i special = _mm_or_si128(_mm_cmpeq_epi16(_mm_and_si128(v, surrogate_bits), surrogate),
                                   _mm_or_si128(_mm_cmpeq_epi16(v, ctrl_z), _mm_cmpeq_epi16(v, back_to_8bit)));
    if (unsigned m = static_cast<unsigned>(_mm_movemask_epi8(special))) return b + __builtin_ctz(m) / 2;
    bool all_ascii = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(v, not_ascii), _mm_setzero_si128())) == 0xFFFF;
    ascii_blocks = all_ascii ? ascii_blocks + 1 : 0;
    if (ascii_blocks == kAsciiBlocks) return b + kBlock - kAsciiBlocks * kBlock;
  }
  // The last units, fewer than a block: never all ASCII, as in the plain body.
  for (; b < count; ++b) {
    if (IsSpecial(in[2 * b] | in[2 * b + 1] << 8)) return b;
  }
  return count;
}

size_t PackSse2(const unsigned char* in, size_t count, char* out) {
  const __m128i not_ascii = _mm_set1_epi16(static_cast<short>(0xFF80));
  const __m128i ctrl_z = _mm_set1_epi16(0x001A);
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16));
    // A unit stops the run when it has a bit above 7F, or is U+001A; a and b are tested at once.
    __m128i high = _mm_and_si128(_mm_or_si128(a, b), not_ascii);
    __m128i z = _mm_or_si128(_mm_cmpeq_epi16(a, ctrl_z), _mm_cmpeq_epi16(b, ctrl_z));
    if (_mm_movemask_epi8(_mm_cmpeq_epi16(high, _mm_setzero_si128())) != 0xFFFF || _mm_movemask_epi8(z) != 0) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  return i + PackAsciiUnitsPlain(in + 2 * i, count - i, out + i);
}

// 16 units a turn; the plain loop takes the turn that holds a stop, and the tail.
size_t PackAsBytesSse2(const unsigned char* in, size_t count, char* out) {
  const __m128i top = _mm_set1_epi16(0x80);
  const __m128i ctrl_z = _mm_set1_epi16(0x001A);
  const __m128i back_to_8bit = _mm_set1_epi16(0x0A0D);
  size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * i + 16));
    __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(a, ctrl_z), _mm_cmpeq_epi16(a, back_to_8bit)),
                                 _mm_or_si128(_mm_cmpeq_epi16(b, ctrl_z), _mm_cmpeq_epi16(b, back_to_8bit)));
    if (_mm_movemask_epi8(stops) != 0) break;
    // Each unit made 80 at most (x - (x - 80 saturated) is the smaller of the two), so the pack
    // never turns one into a byte of 0.
    a = _mm_sub_epi16(a, _mm_subs_epu16(a, top));
    b = _mm_sub_epi16(b, _mm_subs_epu16(b, top));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  return i + PackUnitsAsBytesPlain(in + 2 * i, count - i, out + i);
}
#endif

}  // namespace

const PackAsciiBody kPackAsciiBodies[] = {
#if defined(LOGSIFT_HAS_AVX2_BODY)
    {"avx2", ProcessorHasAvx2(), PackAsciiUnitsAvx2},
#endif
#if defined(__SSE2__)
    {"sse2", true, PackSse2},
#endif
    {"plain", true, PackAsciiUnitsPlain},
};
const size_t kPackAsciiBodyCount = std::size(kPackAsciiBodies);

const PackAsciiBody kPackUnitsAsBytesBodies[] = {
#if defined(LOGSIFT_HAS_AVX2_BODY)
    {"avx2", ProcessorHasAvx2(), PackUnitsAsBytesAvx2},
#endif
#if defined(__SSE2__)
    {"sse2", true, PackAsBytesSse2},
#endif
    {"plain", true, PackUnitsAsBytesPlain},
};
const size_t kPackUnitsAsBytesBodyCount = std::size(kPackUnitsAsBytesBodies);

const MixedUnitsBody kMixedUnitsBodies[] = {
#if defined(__SSE2__)
    {"sse2", MixedUnitsSse2},
#endif
    {"plain", MixedUnitsPlain},
};
const size_t kMixedUnitsBodyCount = std::size(kMixedUnitsBodies);

namespace {

const auto kPack = FirstUsable(kPackAsciiBodies).pack;  // chosen once
const auto kPackAsBytes = FirstUsable(kPackUnitsAsBytesBodies).pack;

}  // namespace

size_t PackAsciiUnits(const unsigned char* in, size_t count, char* out) { return kPack(in, count, out); }

size_t PackUnitsAsBytes(const unsigned char* in, size_t count, char* out) { return kPackAsBytes(in, count, out); }

size_t MixedUnits(const unsigned char* in, size_t count) { return kMixedUnitsBodies[0].measure(in, count); }
