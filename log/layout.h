// Recognises robocopy's layout, the same in every language it writes: the banner, header
// fields, path values, the error line's shape and the summary's rows of six counts.
#pragma once

#include <cstddef>
#include <string_view>

// A banner opens every run: blanks, "ROBOCOPY", blanks, "::".
bool IsBanner(std::string_view line);

// The value of a header field: what follows the first ": ", "= " or " - " (robocopy's form when
// it could not get a file system type) when some non-blank byte stands before it. False for a
// line with no such separator.
bool FindFieldValue(std::string_view line, std::string_view* value);

// Two backslashes, or a letter, a colon and a backslash.
bool IsPathValue(std::string_view value);

// Where the error shape first stands: "yyyy/mm/dd hh:mm:ss WORD 123 (0x0000001F)". word_end is
// the 0-based offset just past its word; the message starts one byte after it.
bool FindErrorShape(std::string_view line, size_t* word_end);

// Six right-aligned counts in fields of ten bytes at the line's end, right after a colon.
constexpr size_t kCountRowFields = 60;
bool IsCountRow(std::string_view line);
