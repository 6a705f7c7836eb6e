// What reading a log must give, read plainly byte by byte over the whole log at once: its forms
// (8-bit or UTF-16LE and the switches between them), then its lines. Shared by the reader's
// tests and the scan fuzzer; UTF-16 goes to UTF-8, as on the in-memory platform.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline void ModelAppendUtf8(uint32_t c, std::string* out) {
  if (c < 0x80) {
    *out += static_cast<char>(c);
    return;
  }
  int tail = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
  const unsigned lead[] = {0, 0xC0, 0xE0, 0xF0};
  *out += static_cast<char>(lead[tail] | (c >> (6 * tail)));
  for (int i = tail - 1; i >= 0; --i) *out += static_cast<char>(0x80 | ((c >> (6 * i)) & 0x3F));
}

// Units paired into characters; an unpaired surrogate is "?".
inline void ModelAppendUnits(const std::vector<uint32_t>& units, std::string* out) {
  for (size_t i = 0; i < units.size(); ++i) {
    uint32_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      ModelAppendUtf8(0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00), out);
    } else {
      ModelAppendUtf8(u >= 0xD800 && u <= 0xDFFF ? '?' : u, out);
    }
  }
}

// The 8-bit text of a log, up to its Ctrl-Z. FF FE at the start: UTF-16LE after it. In 8-bit
// form, at a line start (the first byte, or after an LF), a byte 01..7F then 00: UTF-16LE from
// that byte; anywhere, 0D 00 0A 00: a line end, then UTF-16LE. In UTF-16LE form, the unit
// 0A0D: 8-bit from its first byte. An odd last byte in UTF-16LE form is "?". eight_bit, when
// given, says whether the whole log was read in 8-bit form; ctrl_z_end, the offset just past the
// Ctrl-Z that ends the text (a byte 1A, or the unit 001A), or SIZE_MAX without one.
inline std::string ModelText(std::string_view b, bool* eight_bit = nullptr, size_t* ctrl_z_end = nullptr) {
  auto at = [&b](size_t i) { return static_cast<unsigned char>(b[i]); };
  std::string text;
  std::vector<uint32_t> units;
  bool utf16 = b.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE;
  size_t i = utf16 ? 2 : 0;
  if (eight_bit) *eight_bit = !utf16;
  bool line_start = true;
  if (ctrl_z_end) *ctrl_z_end = SIZE_MAX;
  while (i < b.size()) {
    if (!utf16) {
      unsigned char c = at(i);
      if (line_start && c >= 0x01 && c <= 0x7F && i + 1 < b.size() && at(i + 1) == 0) {
        utf16 = true;
        if (eight_bit) *eight_bit = false;
        continue;
      }
      if (i + 3 < b.size() && c == 0x0D && at(i + 1) == 0 && at(i + 2) == 0x0A && at(i + 3) == 0) {
        text += '\n';
        utf16 = true;
        if (eight_bit) *eight_bit = false;
        i += 4;
        continue;
      }
      if (c == 0x1A) {
        if (ctrl_z_end) *ctrl_z_end = i + 1;
        return text;
      }
      text += static_cast<char>(c);
      line_start = c == '\n';
      ++i;
      continue;
    }
    if (i + 1 == b.size()) {
      ModelAppendUnits(units, &text);
      return text + "?";
    }
    uint32_t u = at(i) | at(i + 1) << 8;
    if (u == 0x0A0D || u == 0x001A) {
      ModelAppendUnits(units, &text);
      units.clear();
      if (u == 0x001A) {
        if (ctrl_z_end) *ctrl_z_end = i + 2;
        return text;
      }
      utf16 = false;
      line_start = false;
      continue;  // the same two bytes, now 8-bit CR LF
    }
    units.push_back(u);
    i += 2;
  }
  ModelAppendUnits(units, &text);
  return text;
}

// LF ends a line, CRs vanish, bytes after the last LF (even only CRs) make one more line.
inline std::vector<std::string> ModelLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string line;
  bool started = false;
  for (char c : text) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
      started = false;
    } else {
      started = true;
      if (c != '\r') line += c;
    }
  }
  if (started) lines.push_back(line);
  return lines;
}
