// How a vector pass chooses its body: whether this build holds AVX2 (and AVX-512) bodies, whether
// the processor runs them (asked in one place), and the first body of a pass's table it runs.
#pragma once

#include <cstddef>

#if defined(__x86_64__) || defined(__i386__)
#define LOGSIFT_HAS_AVX2_BODY 1
bool ProcessorHasAvx2();
#endif
// The 64-bit build also holds an AVX-512 body of the mark search (512-bit byte operations: BW).
#if defined(__x86_64__)
#define LOGSIFT_HAS_AVX512_BODY 1
bool ProcessorHasAvx512();
#endif

// The first body of the table that the processor runs; the last, the plain one, always runs.
template <typename Body, size_t N>
const Body& FirstUsable(const Body (&bodies)[N]) {
  for (const Body& body : bodies) {
    if (body.usable) return body;
  }
  return bodies[N - 1];
}
