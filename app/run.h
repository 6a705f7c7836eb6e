// The program's main routine: usage text, the absent-log line, or the scan of the whole log.
// Everything it needs from the system comes through the Platform record.
#pragma once

#include <string>
#include <vector>

#include "platform/platform.h"

enum ExitCode {
  kExitOk = 0,          // the log was scanned, or the usage text was written
  kExitUnfinished = 1,  // out of memory, or the output could not be written
  kExitNoLog = 5,       // the log is absent or not readable
};

// args: the arguments after the program's name (log path, optional comment; the rest ignored).
int RunLogSift(const std::vector<std::string>& args, const Platform& platform);
