// The processor's answer on AVX2, for the vector passes that choose their body by it.
#include "text/avx2.h"

#if defined(LOGSIFT_HAS_AVX2_BODY)
bool ProcessorHasAvx2() {
  __builtin_cpu_init();  // this runs among the static initialisers, maybe before the runtime's
  return __builtin_cpu_supports("avx2");
}
#endif
