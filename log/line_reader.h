// Cuts the log into lines as it streams it through one rolling buffer: LF ends a line, every CR
// is dropped, Ctrl-Z ends the text. Memory grows with the longest wanted line, never with the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "log/form_decoder.h"
#include "platform/platform.h"

constexpr size_t kDefaultBlockSize = 256 * 1024;

// buf comes from malloc, so that realloc may grow a long line's buffer by remapping its pages.
struct FreeBytes {
  void operator()(char* p) const { std::free(p); }
};

struct LogLineReader {
  const Platform* platform = nullptr;
  bool* failed = nullptr;                 // the run's shared failure state
  bool unreadable = false;                // the open or a read failed, not the output
  size_t block_size = kDefaultBlockSize;  // the bytes asked of each read
  // When set, a line where it finds nothing is left out; the reader stays ignorant of why.
  FindWanted wanted = nullptr;
  // wanted tells a line by its ASCII bytes alone: its verdict holds when each run of other bytes
  // in the line, or of "?", becomes another such run, the ASCII character before it joining it
  // or not (a letter and its mark composed). Where the platform writes no character
  // beyond ASCII as ASCII bytes, UTF-16 lines are then told before they are converted, and only
  // those wanted are converted.
  bool wanted_by_ascii = false;
  // Set by each NextLine that returns true: some line was left out between the line handed out
  // before (or the start of the text) and this one. Always false without wanted.
  bool left_out = false;

  int64_t handle = -1;
  bool source_done = true;  // no more is read: the file ended or failed, or a Ctrl-Z came
  bool text_done = true;    // the decoder has given all the text there is
  FormDecoder decoder;
  std::string text;  // text of one read that does not stand where the read put it

  // buf[0, end) is text read and not yet done with, CRs included, up to any Ctrl-Z; then come
  // held raw bytes the decoder must see again with the next read; room bytes are allocated.
  // buf[0, line_start) is done with: handed out (the last line handed out stays valid there
  // until the next call) or left out.
  std::unique_ptr<char, FreeBytes> buf;
  size_t room = 0;
  size_t end = 0;
  size_t held = 0;  // raw bytes at buf[end, end + held)
  size_t line_start = 0;      // the first byte of the line in progress
  size_t searched = 0;        // buf[line_start, searched) holds no LF, and shows no want unless line_wanted
  bool line_wanted = false;   // the line in progress is wanted
  bool skipped_line = false;  // a line was left out after the last line handed out
};

// Opens path read-only and shared. A failure is not reported: the reader is then at its end
// and the shared failure state is set. The log is read in the forms robocopy writes, 8-bit or
// UTF-16LE (with FF FE at the start, or where a switch shows), UTF-16LE decoded to the
// platform's 8-bit form before lines are cut; 8-bit text is read as it is.
void Open(LogLineReader* reader, const Platform* platform, bool* failed, const std::string& path);

// The next line, valid until the next call; false at the end of input, after any failed read
// (the line it cut short is dropped), and once the shared failure state is set. With wanted
// set, the search jumps from one wanted place to the next: the lines in between are never
// looked at one by one, and a long line with nothing wanted so far is kept short (its middle
// shrunk to what the scan can tell from it), so it costs no memory however long.
bool NextLine(LogLineReader* reader, std::string_view* line);

void Close(LogLineReader* reader);
