// UTF-8 from UTF-16 units: the 8-bit form of decoded logs on POSIX systems and in the tests'
// fake platform.
#pragma once

#include <cstddef>
#include <string>

// Appends the UTF-8 form of well-formed UTF-16 units (no unpaired surrogate) to out.
void AppendUtf8(const char16_t* units, size_t count, std::string* out);
