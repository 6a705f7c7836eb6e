// Packs UTF-16LE units to bytes with AVX2: ASCII ones, 64 units a turn, or any, the others as
// one byte each; this file alone is built with -mavx2 and runs only where the processor has AVX2.
#include <immintrin.h>

#include <cstddef>
#include <cstring>

size_t PackAsciiUnitsPlain(const unsigned char* in, size_t count, char* out);     // utf16_ascii.cc
size_t PackUnitsAsBytesPlain(const unsigned char* in, size_t count, char* out);  // utf16_ascii.cc

namespace {

// The 32 units a and b packed to bytes, in order; a byte is 80 where its unit is not ASCII, as
// each unit is first made 80 at most (the pack would make 8000 to FFFF bytes of 0).
[[gnu::always_inline]] inline __m256i PackPair(__m256i a, __m256i b) {
  const __m256i top = _mm256_set1_epi16(0x80);
  // The pack works within each 128-bit half (a0-7 b0-7 a8-15 b8-15): the permute puts the
  // quarters back in order.
  return _mm256_permute4x64_epi64(_mm256_packus_epi16(_mm256_min_epu16(a, top), _mm256_min_epu16(b, top)), 0xD8);
}

[[gnu::always_inline]] inline __m256i Load(const unsigned char* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// 32 units from in packed to bytes.
[[gnu::always_inline]] inline __m256i Pack32(const unsigned char* in) { return PackPair(Load(in), Load(in + 32)); }

// The bytes that stop a run: not ASCII (the top bit), or Ctrl-Z.
[[gnu::always_inline]] inline __m256i Stops(__m256i packed) {
  return _mm256_or_si256(packed, _mm256_cmpeq_epi8(packed, _mm256_set1_epi8(0x1A)));
}

}  // namespace

// The test comes after the pack, on bytes: one compare for Ctrl-Z where units need two, and one
// test for 64 units. About 13 instructions for 32 units, where the test before the pack took 20
// (callgrind). Where a run ends, the stop's place comes from the test, not from a plain walk.
size_t PackAsciiUnitsAvx2(const unsigned char* in, size_t count, char* out) {
  size_t i = 0;
  for (; i + 64 <= count; i += 64) {
    __m256i p = Pack32(in + 2 * i), q = Pack32(in + 2 * i + 64);
    if (_mm256_movemask_epi8(_mm256_or_si256(Stops(p), Stops(q))) != 0) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), q);
  }
  for (; i + 32 <= count; i += 32) {
    __m256i p = Pack32(in + 2 * i);
    if (unsigned stops = static_cast<unsigned>(_mm256_movemask_epi8(Stops(p)))) {
      // The run ends in this vector: its bytes up to the stop, and not one more, as out may
      // be where units still to read are.
      size_t ascii = static_cast<size_t>(__builtin_ctz(stops));
      alignas(32) char bytes[32];
      _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), p);
      std::memcpy(out + i, bytes, ascii);
      return i + ascii;
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
  }
  return i + PackAsciiUnitsPlain(in + 2 * i, count - i, out + i);
}

// 64 units a turn, one test for all. Ctrl-Z is found among the bytes, where nothing else
// becomes 1A; 0A0D becomes 80 like any other unit, so it is found among the units. The turn that
// holds a stop, and the tail, go one unit at a time.
size_t PackUnitsAsBytesAvx2(const unsigned char* in, size_t count, char* out) {
  const __m256i back_to_8bit = _mm256_set1_epi16(0x0A0D);
  const __m256i ctrl_z = _mm256_set1_epi8(0x1A);
  size_t i = 0;
  for (; i + 64 <= count; i += 64) {
    const unsigned char* u = in + 2 * i;
    __m256i a = Load(u), b = Load(u + 32), c = Load(u + 64), d = Load(u + 96);
    __m256i p = PackPair(a, b), q = PackPair(c, d);
    __m256i switches = _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi16(a, back_to_8bit), _mm256_cmpeq_epi16(b, back_to_8bit)),
                                       _mm256_or_si256(_mm256_cmpeq_epi16(c, back_to_8bit), _mm256_cmpeq_epi16(d, back_to_8bit)));
    __m256i stops = _mm256_or_si256(switches, _mm256_or_si256(_mm256_cmpeq_epi8(p, ctrl_z), _mm256_cmpeq_epi8(q, ctrl_z)));
    if (!_mm256_testz_si256(stops, stops)) break;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), p);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i + 32), q);
  }
  return i + PackUnitsAsBytesPlain(in + 2 * i, count - i, out + i);
}
