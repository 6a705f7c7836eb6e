// Turns the log's raw bytes, fed in pieces of any size, into 8-bit text: each stretch is read in
// the form robocopy wrote it, 8-bit or UTF-16LE, and a log may switch between the two.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

struct FormDecoder {
  const Platform* platform = nullptr;
  bool utf16 = false;       // the bytes now come as UTF-16LE units
  bool line_start = true;   // 8-bit: the next byte begins a line (the log's first, or after an LF)
  bool ended = false;       // a Ctrl-Z came: nothing after it is text
  int odd_byte = -1;        // UTF-16: the low byte of a unit whose high byte is still to come
  char16_t high = 0;        // UTF-16: a high surrogate waiting for its low half
  std::u16string units;     // scratch: a stretch's units, well-formed, for the platform
};

// Decodes raw[0, size). The text is raw's first bytes, the count returned, followed by *more:
// it is written over the raw bytes already decoded (8-bit text mostly stays where it is, ASCII
// UTF-16 text is packed where its units were), and only a piece that would overtake bytes still
// to decode, and all after it, goes to *more. The last *held bytes of raw could begin a switch
// and must come again, in front of the next bytes; they stay where they were. With last set,
// nothing is held, and an unpaired surrogate or an odd byte left in UTF-16 form becomes "?".
// After a Ctrl-Z, ended is set and the rest of raw is no text.
size_t DecodeForms(FormDecoder* decoder, char* raw, size_t size, bool last, std::string* more, size_t* held);

// True when the held bytes already end the text (they are 8-bit, and a Ctrl-Z among them ends
// it whatever follows), so that nothing more is read.
bool HeldBytesEndText(const FormDecoder* decoder, const char* held, size_t size);
