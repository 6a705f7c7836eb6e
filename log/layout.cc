// Recognises robocopy's layout, the same in every language it writes: the banner, header
// fields, path values, the error line's shape and the summary's rows of six counts.
#include "log/layout.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text at at matches the pattern, where '9' stands for any decimal digit.
bool MatchesPattern(std::string_view line, size_t at, std::string_view pattern) {
  if (at > line.size() || line.size() - at < pattern.size()) return false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = line[at + i];
    if (pattern[i] == '9' ? !IsDigit(c) : c != pattern[i]) return false;
  }
  return true;
}

// An error code has at most ten digits (32 bits), and robocopy's word for "error" is short in
// every language. The bounds keep the shape within a few dozen bytes of its "(0x", which is
// what lets the reader shorten a long line before it without changing what is found in it.
constexpr size_t kMostCodeDigits = 10;
constexpr size_t kMostWordBytes = 64;

// The error shape ending in the "(0x" at x, read backwards: blanks, digits and the word are
// each a maximal run, so there is only one way to read it.
bool ShapeEndsAt(std::string_view line, size_t x, size_t* word_end) {
  if (!MatchesPattern(line, x, "(0x")) return false;
  for (size_t i = x + 3; i < x + 11; ++i) {
    if (i >= line.size() || !IsHexDigit(line[i])) return false;
  }
  if (x + 11 >= line.size() || line[x + 11] != ')') return false;
  if (x < 1 || line[x - 1] != ' ') return false;
  size_t digits = x - 1;  // the run of digits ends just before this blank
  while (digits > 0 && x - 1 - digits < kMostCodeDigits && IsDigit(line[digits - 1])) --digits;
  if (digits == x - 1 || digits < 1 || line[digits - 1] != ' ') return false;
  size_t blank = digits - 1;  // the blank after the word
  size_t word = blank;
  while (word > 0 && blank - word < kMostWordBytes && line[word - 1] != ' ') --word;
  if (word == blank || word < 20 || line[word - 1] != ' ') return false;
  if (!MatchesPattern(line, word - 20, "9999/99/99 99:99:99 ")) return false;
  *word_end = blank;
  return true;
}

}  // namespace

bool IsBanner(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && line[i] == ' ') ++i;
  if (line.substr(i, 8) != "ROBOCOPY") return false;
  i += 8;
  size_t blanks = i;
  while (i < line.size() && line[i] == ' ') ++i;
  return i > blanks && line.substr(i, 2) == "::";
}

bool FindFieldValue(std::string_view line, std::string_view* value) {
  bool named = false;  // a non-blank byte stands before the separator
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    char c = line[i];
    bool dash = c == '-' && i > 0 && line[i - 1] == ' ';
    if ((c == ':' || c == '=' || dash) && line[i + 1] == ' ') {
      if (!named) return false;
      *value = line.substr(i + 2);
      return true;
    }
    named = named || c != ' ';
  }
  return false;
}

bool IsPathValue(std::string_view value) {
  return value.substr(0, 2) == "\\\\" || (value.size() >= 3 && IsLetter(value[0]) && value.substr(1, 2) == ":\\");
}

bool FindErrorShape(std::string_view line, size_t* word_end) {
  for (size_t x = line.find("(0x"); x != std::string_view::npos; x = line.find("(0x", x + 1)) {
    if (ShapeEndsAt(line, x, word_end)) return true;
  }
  return false;
}

bool IsCountRow(std::string_view line) {
  if (line.size() <= kCountRowFields || line[line.size() - kCountRowFields - 1] != ':') return false;
  for (size_t field = line.size() - kCountRowFields; field < line.size(); field += 10) {
    size_t i = field;
    while (i < field + 10 && line[i] == ' ') ++i;
    if (i == field + 10) return false;  // blanks only: no digit
    for (; i < field + 10; ++i) {
      if (!IsDigit(line[i])) return false;
    }
  }
  return true;
}
