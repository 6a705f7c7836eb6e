// The operating-system services LogSift needs, as one record of plain functions.
// A platform file fills it for a real run; tests fill it with an in-memory log, a fixed clock and captured output.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct LocalTime {
  int year;    // e.g. 2026
  int month;   // 1..12
  int day;     // 1..31
  int hour;    // 0..23
  int minute;  // 0..59
};

// What a path names, as far as the system lets us look.
enum class PathKind {
  kAbsent,  // nothing of that name, or a folder on the way to it is missing
  kFile,    // an entry that is not a folder, whatever its attributes
  kFolder,
  kUnknown,  // the look itself failed: no rights on a folder above, an unreachable share,
             // an I/O error, a name the system rejects
  kDevice,   // neither file nor pipe: a serial port, a console, a printer, a null device, a disk;
             // it may open, but a read may wait for ever or never end
};

struct Platform {
  void* ctx;
  PathKind (*LookAt)(void* ctx, const std::string& path);
  // Opens an existing file or pipe read-only, letting others read and write it, without waiting
  // for a writer; a handle >= 0, or -1 (a device is refused here too).
  int64_t (*OpenLog)(void* ctx, const std::string& path);
  // Reads up to size bytes: the count read, 0 at the end of the file (or a closed pipe), -1 on failure.
  int64_t (*ReadLog)(void* ctx, int64_t handle, char* buf, size_t size);
  void (*CloseLog)(void* ctx, int64_t handle);
  // Writes every byte to standard output; false on any failure.
  bool (*WriteOut)(void* ctx, const char* data, size_t size);
  // The local date and time, read anew at every call.
  LocalTime (*Now)(void* ctx);
  // The user's date and time separator settings as the system gives them; false when unreadable.
  bool (*LocaleSeparators)(void* ctx, std::string* date_sep, std::string* time_sep);
  // Appends the 8-bit form of count UTF-16 units, which hold no unpaired surrogate, to out:
  // UTF-8 on POSIX; on Windows the output's code page (the console's, else the OEM code page),
  // a letter and the marks after it composed into one character, one "?" for each character it
  // cannot show. A mark joins only a character in the same call.
  void (*FromUtf16)(void* ctx, const char16_t* units, size_t count, std::string* out);
  // Appends an argument (the log's path, the comment) as the output shows it: its bytes on POSIX;
  // on Windows, where arguments are UTF-8 of the wide command line, in FromUtf16's code page by
  // FromUtf16's rules. File calls take the argument itself.
  void (*ArgumentForOutput)(void* ctx, const std::string& arg, std::string* out);
  // True when FromUtf16 writes each character beyond ASCII as bytes beyond ASCII, or as "?":
  // the ASCII bytes of a line are then those of its units, but for a character a mark after it
  // joined into one beyond ASCII.
  bool utf16_others_not_ascii;
};

// The host's services.
Platform HostPlatform();
// Once at start-up: standard output to binary mode, a closed pipe made harmless.
void PlatformStartUp();
// The one unsplit command line where the system hands one over (Windows, as UTF-8 of its
// UTF-16, lossless); false where it hands over split arguments (POSIX), used as they are.
bool PlatformRawCommandLine(std::string* line);
