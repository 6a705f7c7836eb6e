# Build for i686 Linux with the host's g++ (Debian g++-multilib): static, so that qemu-i386 runs
# it and the tests on a 64-bit kernel without 32-bit libraries or 32-bit support of its own.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# SSE2 as in the i686 Windows build: the baseline of the vector passes, beside the AVX2 ones chosen
# at run time where the processor (here the emulated one) has AVX2.
set(CMAKE_C_FLAGS_INIT "-m32 -msse2")
set(CMAKE_CXX_FLAGS_INIT "-m32 -msse2")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")

# Nothing of the 64-bit host's libraries or packages may end up in the build.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every test program, and every LogSift the end-to-end tests start, runs under the emulator.
find_program(QEMU_I386 qemu-i386 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QEMU_I386})
