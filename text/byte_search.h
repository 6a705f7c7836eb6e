// The search for the first of two bytes in one pass, where two memchr calls would read the
// bytes twice: the decoder's look for a NUL or a Ctrl-Z, then for an LF or a Ctrl-Z. And the
// search back for the last LF, where the lines left out end.
#pragma once

#include <cstddef>

// Where the first byte of p[0, n) that is a or b stands, or n when there is none.
size_t FindEitherByte(const unsigned char* p, size_t n, unsigned char a, unsigned char b);

// The last LF of [begin, end), or nullptr.
const char* FindLastLf(const char* begin, const char* end);

// Every body this build holds (the first is the one in use where the processor has it), so a
// test can hold each to the plain one.
struct EitherByteBody {
  const char* name;
  bool usable;  // the processor runs it
  size_t (*find)(const unsigned char* p, size_t n, unsigned char a, unsigned char b);
};
extern const EitherByteBody kEitherByteBodies[];
extern const size_t kEitherByteBodyCount;
