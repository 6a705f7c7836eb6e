// Turns the log's raw bytes, fed in pieces of any size, into 8-bit text: each stretch is read in
// the form robocopy wrote it, 8-bit or UTF-16LE, and a log may switch between the two.
#pragma once

#include <cstddef>
#include <string>

#include "platform/platform.h"

// Where the text shows that a line is wanted: the first such place in [from, end) of the text
// held from line on (the start of the line in progress), or null when there is none so far,
// *resume then being where to look again once more text follows (short of end when the last
// bytes could still begin one). With final set, no text follows.
using FindWanted = const char* (*)(const char* line, const char* from, const char* end, bool final,
                                   const char** resume);

struct FormDecoder {
  const Platform* platform = nullptr;
  bool utf16 = false;       // the bytes now come as UTF-16LE units
  bool line_start = true;   // 8-bit: the next byte begins a line (the log's first, or after an LF)
  bool ended = false;       // a Ctrl-Z came: nothing after it is text
  int odd_byte = -1;        // UTF-16: the low byte of a unit whose high byte is still to come
  char16_t high = 0;        // UTF-16: a high surrogate waiting for its low half
  std::u16string units;     // scratch: a stretch's units, well-formed, for the platform
  // When set, a UTF-16 line that wanted finds nothing in is left out before it is converted:
  // told by its units packed a byte each, the others as 80 (see LogLineReader::wanted_by_ascii).
  FindWanted wanted = nullptr;
  std::string as_bytes;  // scratch: a read's units so packed
};

// Decodes raw[0, size). The text is raw's first bytes, the count returned, followed by *more:
// it is written over the raw bytes already decoded (8-bit text mostly stays where it is, ASCII
// UTF-16 text is packed where its units were), and only a piece that would overtake bytes still
// to decode, and all after it, goes to *more. The last *held bytes of raw could begin a switch
// and must come again, in front of the next bytes; they stay where they were. With last set,
// nothing is held, and an unpaired surrogate or an odd byte left in UTF-16 form becomes "?".
// After a Ctrl-Z, ended is set and the rest of raw is no text. With wanted set, the UTF-16 lines
// it finds nothing in, after the first LF of a read, come out as one empty line a run.
size_t DecodeForms(FormDecoder* decoder, char* raw, size_t size, bool last, std::string* more, size_t* held);

// True when the held bytes already end the text (they are 8-bit, and a Ctrl-Z among them ends
// it whatever follows), so that nothing more is read.
bool HeldBytesEndText(const FormDecoder* decoder, const char* held, size_t size);
