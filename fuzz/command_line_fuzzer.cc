// Fuzzes the command-line splitter: no argument holds a double quote, the result matches a
// plain reading of the cutting rules, and quoting the arguments again gives them back.
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "fuzz/check.h"

namespace {

using Args = std::vector<std::string>;

// Cuts every argument up to the end of the line: blanks and controls between them, and an
// argument wherever anything else stands, a quote too, even when it comes out empty.
Args Reference(const std::string& s) {
  Args all;
  size_t i = 0;
  for (;;) {
    while (i < s.size() && static_cast<unsigned char>(s[i]) >= 1 && static_cast<unsigned char>(s[i]) <= 32) ++i;
    if (i == s.size()) break;
    std::string arg;
    bool quoted = false;
    for (; i < s.size(); ++i) {
      unsigned char c = static_cast<unsigned char>(s[i]);
      if (c == '"') {
        quoted = !quoted;
      } else if (!quoted && c <= 32) {
        break;
      } else {
        arg += s[i];
      }
    }
    all.push_back(arg);
  }
  if (!all.empty()) all.erase(all.begin());  // the program's own name
  return all;
}

std::string Joined(const Args& args) {
  std::string all;
  for (const std::string& a : args) all += "[" + a + "]";
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  Args args = SplitCommandLine(line);
  for (const std::string& a : args) {
    Check(a.find('"') == std::string::npos, "no argument holds a double quote");
  }
  // The system's line ends at its first NUL.
  CheckEqual(Joined(args), Joined(Reference(line.substr(0, line.find('\0')))), "the arguments follow the cutting rules");
  std::string again = "LogSift.exe";
  for (const std::string& a : args) again += " \"" + a + "\"";
  CheckEqual(Joined(SplitCommandLine(again)), Joined(args), "quoted arguments split back the same");
  return 0;
}
