// Most of a UTF-16LE robocopy log is ASCII: its units are packed to bytes a vector at a time,
// and only the few other characters take the way through the platform's conversion.
#pragma once

#include <cstddef>

// Packs the leading units of in (count units, little-endian) that are ASCII and not Ctrl-Z
// (U+001A, which ends the text) into out, one byte each, and returns how many there were.
// out has room for count bytes. out may be in itself or any place before it, so that text can
// be packed where its units were read: each unit is read before its byte, or a later one, is
// written.
size_t PackAsciiUnits(const unsigned char* in, size_t count, char* out);

// How many leading units of in (count units, little-endian) go to the platform's conversion
// together: those before the first surrogate, U+001A (Ctrl-Z) or 0A0D (the switch back to 8-bit),
// and before the first of four blocks of eight units in a row (counted from in) that are all
// ASCII: such a run is packed instead. A stretch of words that are not ASCII, with the blanks
// and tabs between them, so takes one conversion, not one a word.
size_t MixedUnits(const unsigned char* in, size_t count);

// Packs the leading units of in (count units, little-endian) before the first U+001A (Ctrl-Z)
// or 0A0D (the switch back to 8-bit) into out, one byte each: an ASCII unit as itself, any other
// as 80. Returns how many there were. out has room for count bytes and is apart from in. The
// bytes stand for the units' text wherever only the ASCII characters count: line ends, blanks,
// digits, letters.
size_t PackUnitsAsBytes(const unsigned char* in, size_t count, char* out);

// Every body this build holds (the first is the one in use where the processor has it), so a
// test can hold each to the plain one.
struct PackAsciiBody {
  const char* name;
  bool usable;  // the processor runs it
  size_t (*pack)(const unsigned char* in, size_t count, char* out);
};
extern const PackAsciiBody kPackAsciiBodies[];
extern const size_t kPackAsciiBodyCount;

extern const PackAsciiBody kPackUnitsAsBytesBodies[];
extern const size_t kPackUnitsAsBytesBodyCount;

struct MixedUnitsBody {
  const char* name;
  size_t (*measure)(const unsigned char* in, size_t count);
};
extern const MixedUnitsBody kMixedUnitsBodies[];
extern const size_t kMixedUnitsBodyCount;
