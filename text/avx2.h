// Whether this build holds AVX2 bodies of its vector passes, and whether the processor runs
// them: asked in one place, by each pass as it chooses its body.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define LOGSIFT_HAS_AVX2_BODY 1
bool ProcessorHasAvx2();
#endif
