// Cuts one unsplit command line into arguments, for a platform that hands over only that.
// A pair of double quotes is an empty argument, so an unset variable in "%LOG%" is still seen.
#include "app/command_line.h"

namespace {

bool IsSkipped(unsigned char c) { return c >= 1 && c <= 32; }

// Cuts the argument starting at *at, a byte that is no blank, and moves *at past it. A quote
// opens a stretch, to the next quote or the line's end, in which blanks belong to the argument.
std::string CutArgument(std::string_view line, size_t* at) {
  std::string arg;
  bool quoted = false;
  size_t i = *at;
  for (; i < line.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(line[i]);
    if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && c <= 32) {
      break;
    } else {
      arg.push_back(static_cast<char>(c));
    }
  }
  *at = i;
  return arg;
}

}  // namespace

std::vector<std::string> SplitCommandLine(const std::string& whole) {
  std::string_view line(whole.c_str());  // the system's line ends at its first NUL
  std::vector<std::string> args;
  bool program = true;  // the first argument is the program's own name
  for (size_t at = 0;;) {
    while (at < line.size() && IsSkipped(static_cast<unsigned char>(line[at]))) ++at;
    if (at == line.size()) return args;
    std::string arg = CutArgument(line, &at);
    if (!program) args.push_back(std::move(arg));
    program = false;
  }
}
