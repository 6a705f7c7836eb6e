// The one byte search the line reader is built on: the first byte of a buffer that belongs to
// a set of up to four bytes, with an SSE2 body and a portable body of the same algorithm.
#pragma once

#include <cstddef>
#include <string_view>

constexpr size_t kMaxSetBytes = 4;

// A set of up to four bytes (a longer string keeps its first four). The free places repeat the
// first byte, so the search always compares four and needs no count; an empty set finds nothing.
struct ByteSet {
  char bytes[kMaxSetBytes] = {};
  size_t size = 0;  // bytes[0, size) are the set

  constexpr ByteSet(std::string_view set) : size(set.size() < kMaxSetBytes ? set.size() : kMaxSetBytes) {
    for (size_t i = 0; i < kMaxSetBytes; ++i) bytes[i] = set.empty() ? '\0' : set[i < size ? i : 0];
  }
};

// The first byte of [begin, end) that is in set, or end when none is.
const char* FindInSet(const ByteSet& set, const char* begin, const char* end);

// The last LF of [begin, end), or nullptr: where the line around a found byte begins.
const char* FindLastLf(const char* begin, const char* end);

// Every body of FindInSet this build holds, so a test can hold each to a plain loop.
struct FindInSetBody {
  const char* name;
  const char* (*find)(const ByteSet& set, const char* begin, const char* end);
};
extern const FindInSetBody kFindInSetBodies[];
extern const size_t kFindInSetBodyCount;
