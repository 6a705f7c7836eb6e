// The processor's answer on AVX2 and AVX-512, for the vector passes that choose their body by it.
#include "text/avx2.h"

#if defined(LOGSIFT_HAS_AVX2_BODY)
bool ProcessorHasAvx2() {
  __builtin_cpu_init();  // this runs among the static initialisers, maybe before the runtime's
  return __builtin_cpu_supports("avx2");
}
#endif

#if defined(LOGSIFT_HAS_AVX512_BODY)
// The runtime asks the system too (XGETBV), so a system that does not save the wider registers
// gets the AVX2 body.
bool ProcessorHasAvx512() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
}
#endif
