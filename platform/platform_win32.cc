// The Windows services behind platform.h: wide Win32 calls for the command line and the log's
// path, and one output code page for everything written. Holds no LogSift rules.
#include "platform/platform.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <climits>
#include <cstdio>

namespace {

// Chosen once at start-up, before anything is written.
struct WinState {
  UINT code_page;
};

WinState* State(void* ctx) { return static_cast<WinState*>(ctx); }

bool IsSurrogate(unsigned c) { return c >= 0xD800 && c <= 0xDFFF; }

bool HasPrefix(const std::wstring& s, const wchar_t* prefix) {
  return s.compare(0, wcslen(prefix), prefix) == 0;
}

}  // namespace

// The three helpers below are also declared by platform/platform_win32_test.cc; nothing else
// uses them, so that the core never sees wide text.

// UTF-8 of UTF-16 units, an unpaired surrogate written as three bytes as if it were a character:
// Windows names may hold one, and WideOf must give back exactly the units the system gave.
std::string Utf8Of(const wchar_t* units, size_t count) {
  std::string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    unsigned c = static_cast<unsigned>(units[i]) & 0xFFFF;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + ((static_cast<unsigned>(units[++i]) & 0xFFFF) - 0xDC00);
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += {static_cast<char>(0xC0 | c >> 6), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      out += {static_cast<char>(0xE0 | c >> 12), static_cast<char>(0x80 | (c >> 6 & 0x3F)),
              static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      out += {static_cast<char>(0xF0 | c >> 18), static_cast<char>(0x80 | (c >> 12 & 0x3F)),
              static_cast<char>(0x80 | (c >> 6 & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return out;
}

// The units of Utf8Of's text. Arguments only ever come from Utf8Of, so a malformed byte cannot
// occur; were one there, it becomes U+FFFD rather than a guess.
std::wstring WideOf(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  size_t n = text.size();
  for (size_t i = 0; i < n;) {
    unsigned b = static_cast<unsigned char>(text[i]);
    int more = b < 0x80 ? 0 : b < 0xC2 ? -1 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : b < 0xF5 ? 3 : -1;
    unsigned c = more == 0 ? b : more == 1 ? b & 0x1F : more == 2 ? b & 0x0F : b & 0x07;
    bool ok = more >= 0 && i + more < n;
    for (int k = 1; ok && k <= more; ++k) {
      unsigned t = static_cast<unsigned char>(text[i + k]);
      ok = (t & 0xC0) == 0x80;
      c = c << 6 | (t & 0x3F);
    }
    if (!ok || (more == 2 && c < 0x800) || (more == 3 && (c < 0x10000 || c > 0x10FFFF))) {
      out += static_cast<wchar_t>(0xFFFD);
      ++i;
      continue;
    }
    i += 1 + more;
    if (c >= 0x10000) {
      out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
      out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      out += static_cast<wchar_t>(c);
    }
  }
  return out;
}

namespace {

// The absolute form Windows gives the path, as the file calls read it; empty when it gives none.
std::wstring FullPath(const std::wstring& wide) {
  DWORD size = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (size == 0) return {};
  std::wstring full(size, L'\0');
  DWORD got = GetFullPathNameW(wide.c_str(), size, &full[0], nullptr);
  if (got == 0 || got >= size) return {};
  full.resize(got);
  return full;
}

}  // namespace

// The path as the wide file calls take it. One that is, or whose absolute form is, MAX_PATH
// characters or more goes absolute behind "\\?\" ("\\?\UNC\" for a share), which lifts the limit;
// one that already has that prefix is passed as it is.
std::wstring FilePath(const std::string& path) {
  std::wstring wide = WideOf(path);
  if (HasPrefix(wide, L"\\\\?\\")) return wide;
  std::wstring full = FullPath(wide);
  if (full.empty()) return wide;
  if ((wide.size() < MAX_PATH && full.size() < MAX_PATH) || HasPrefix(full, L"\\\\?\\") ||
      HasPrefix(full, L"\\\\.\\")) {
    return wide;
  }
  if (HasPrefix(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

namespace {

// Handles travel as int64 so the interface stays the same on both platforms;
// CreateFileW never hands out a negative value other than INVALID_HANDLE_VALUE.
HANDLE ToHandle(int64_t handle) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(handle)); }

// One Win32 read or write moves at most a DWORD; keep well under it.
DWORD Chunk(size_t size) { return size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size); }

// Windows takes a device's name (COM1, AUX, NUL, CON, PRN), with any extension and in any
// folder (C:\logs\aux.log), for the device, and says so in the absolute form: "\\.\" and the
// bare name. A name given in that form (\\.\COM1, \\.\C:) is a device too; a pipe there has a
// folder part (\\.\pipe\job). Told by the name, so that nothing opens the device.
bool NamesDevice(const std::wstring& path) {
  std::wstring full = FullPath(path);
  return HasPrefix(full, L"\\\\.\\") && full.find(L'\\', 4) == std::wstring::npos;
}

// Absent only when the system says so; any other failure to look is no proof of absence.
PathKind LookAt(void*, const std::string& path) {
  std::wstring file = FilePath(path);
  // The attributes of a device may call it a file ("archive"), but no log is one.
  if (NamesDevice(file)) return PathKind::kDevice;
  DWORD attrs = GetFileAttributesW(file.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES) {
    return (attrs & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::kFolder : PathKind::kFile;
  }
  DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? PathKind::kAbsent
                                                                        : PathKind::kUnknown;
}

// Read and write sharing, not delete: a copy job may still be appending to the log.
int64_t OpenLog(void*, const std::string& path) {
  HANDLE h = CreateFileW(FilePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return -1;
  // A log is a file or a pipe; a read from anything else (a serial port, the console, a printer)
  // may wait for ever. What the look let through by a name of another form ends here.
  DWORD type = GetFileType(h);
  if (type != FILE_TYPE_DISK && type != FILE_TYPE_PIPE) {
    CloseHandle(h);
    return -1;
  }
  return static_cast<int64_t>(reinterpret_cast<intptr_t>(h));
}

// Sequential reads with no file offsets in our hands, so no 2 or 4 GiB limit on 32-bit builds.
int64_t ReadLog(void*, int64_t handle, char* buf, size_t size) {
  DWORD got = 0;
  if (ReadFile(ToHandle(handle), buf, Chunk(size), &got, nullptr)) return got;
  return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void CloseLog(void*, int64_t handle) {
  if (handle >= 0) CloseHandle(ToHandle(handle));
}

// WriteFile, not the CRT: no text-mode translation, so CR LF stays CR LF in files and pipes.
bool WriteOut(void*, const char* data, size_t size) {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  while (size > 0) {
    DWORD done = 0;
    if (!WriteFile(out, data, Chunk(size), &done, nullptr) || done == 0) return false;
    data += done;
    size -= done;
  }
  return true;
}

LocalTime Now(void*) {
  SYSTEMTIME t;
  GetLocalTime(&t);
  return LocalTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute};
}

// The setting as stored (Windows allows at most three characters); GetLocaleInfoA counts
// the terminating NUL and gives 0 on failure.
bool LocaleSetting(LCTYPE type, std::string* value) {
  char buf[16];
  int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buf, sizeof buf);
  if (n <= 0) return false;
  value->assign(buf, n - 1);
  return true;
}

bool LocaleSeparators(void*, std::string* date_sep, std::string* time_sep) {
  return LocaleSetting(LOCALE_SDATE, date_sep) && LocaleSetting(LOCALE_STIME, time_sep);
}

// One conversion call; 0 when the code page refuses the flags (UTF-8 and a few others take none).
int ToCodePage(UINT code_page, const wchar_t* units, int count, char* out, int size, bool plain) {
  return WideCharToMultiByte(code_page, plain ? 0 : WC_NO_BEST_FIT_CHARS, units, count, out, size,
                             plain ? nullptr : "?", nullptr);
}

// NFC of a piece whose only ASCII character, if any, is its first; false when it fails or would
// turn a character beyond ASCII into ASCII (the Kelvin sign into K, U+037E into ";").
bool ComposePiece(const wchar_t* units, int count, std::wstring* out) {
  int size = NormalizeString(NormalizationC, units, count, nullptr, 0);
  for (int tries = 0; size > 0 && tries < 4; ++tries) {
    std::wstring composed(static_cast<size_t>(size), L'\0');
    int got = NormalizeString(NormalizationC, units, count, &composed[0], size);
    if (got > 0) {
      composed.resize(static_cast<size_t>(got));
      for (size_t i = units[0] < 0x80 ? 1 : 0; i < composed.size(); ++i) {
        if (composed[i] < 0x80) return false;
      }
      out->append(composed);
      return true;
    }
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
    size = got < 0 ? -got : 2 * size;  // its new estimate, or more room
  }
  return false;
}

// A letter written as a base and its marks (e and U+0301, as names made on a Mac are stored) made
// one character, as NFC does, so that it comes out as the code page's own letter (é, 82 in 437)
// or as one "?". Nothing joins an ASCII character to the one before it, so NFC goes piece by
// piece, each an ASCII character or none and the others up to the next ASCII one; a piece where
// NFC would write a character beyond ASCII as ASCII stays as it is: no such character may come
// out as an ASCII letter (utf16_others_not_ascii). Below U+0300 NFC changes nothing.
std::wstring Composed(const wchar_t* units, size_t count) {
  std::wstring out;
  out.reserve(count);
  size_t i = 0;
  while (i < count) {
    size_t end = i + 1;
    bool marks = units[i] >= 0x300;
    while (end < count && units[end] >= 0x80) marks |= units[end++] >= 0x300;
    size_t n = end - i;
    if (!marks || n > INT_MAX || !ComposePiece(units + i, static_cast<int>(n), &out)) out.append(units + i, n);
    i = end;
  }
  return out;
}

// A character of two units that the code page lacks would come out as "??": one "?" for it.
// Code pages that take no flags (UTF-8, GB18030) have every character.
void OneUnitForEachPairLacking(UINT code_page, std::wstring* text) {
  size_t out = 0;
  for (size_t i = 0; i < text->size(); ++i) {
    wchar_t c = (*text)[i];
    bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text->size() && (*text)[i + 1] >= 0xDC00 &&
                (*text)[i + 1] <= 0xDFFF;
    if (pair) {
      char bytes[8];
      BOOL lacks = FALSE;
      WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, &(*text)[i], 2, bytes, sizeof bytes, "?", &lacks);
      if (lacks) {
        (*text)[out++] = L'?';
        ++i;
        continue;
      }
      (*text)[out++] = c;
      c = (*text)[++i];
    }
    (*text)[out++] = c;
  }
  text->resize(out);
}

}  // namespace

// What the output's code page lacks becomes one "?" a character, not a look-alike letter that
// could pass for a different name. Also declared by platform/platform_win32_test.cc.
void AppendInCodePage(UINT code_page, const wchar_t* given, size_t given_count, std::string* out) {
  std::wstring text = Composed(given, given_count);
  OneUnitForEachPairLacking(code_page, &text);
  const wchar_t* units = text.data();
  size_t count = text.size();
  constexpr size_t kMaxUnits = 1 << 20;  // the call counts in int
  while (count > 0) {
    size_t n = count < kMaxUnits ? count : kMaxUnits;
    if (n < count && units[n - 1] >= 0xD800 && units[n - 1] <= 0xDBFF) --n;  // keep a pair whole
    bool plain = false;
    int size = ToCodePage(code_page, units, static_cast<int>(n), nullptr, 0, plain);
    if (size <= 0) {
      plain = true;
      size = ToCodePage(code_page, units, static_cast<int>(n), nullptr, 0, plain);
    }
    if (size > 0) {
      size_t at = out->size();
      out->resize(at + static_cast<size_t>(size));
      ToCodePage(code_page, units, static_cast<int>(n), &(*out)[at], size, plain);
    }
    units += n;
    count -= n;
  }
}

namespace {

void FromUtf16(void* ctx, const char16_t* units, size_t count, std::string* out) {
  AppendInCodePage(State(ctx)->code_page, reinterpret_cast<const wchar_t*>(units), count, out);
}

// Arguments arrive as Utf8Of's text; in the output they stand in its one code page, as decoded
// log text does. An unpaired surrogate is no character: "?", as in a decoded log.
void ArgumentForOutput(void* ctx, const std::string& arg, std::string* out) {
  std::wstring wide = WideOf(arg);
  for (size_t i = 0; i < wide.size(); ++i) {
    unsigned c = static_cast<unsigned>(wide[i]) & 0xFFFF;
    if (!IsSurrogate(c)) continue;
    bool pair = c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF;
    if (pair) {
      ++i;
    } else {
      wide[i] = L'?';
    }
  }
  AppendInCodePage(State(ctx)->code_page, wide.data(), wide.size(), out);
}

// Tried on every character beyond ASCII: a code page of one byte a character writes each as a
// byte beyond ASCII or "?", but one of two bytes may not (its second bytes can be letters).
bool OthersNotAscii(UINT code_page) {
  std::wstring units;
  for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
    if (!IsSurrogate(c)) units += static_cast<wchar_t>(c);
  }
  units += L"\xD800\xDC00\xD83D\xDE00\xDBFF\xDFFF";  // U+10000, U+1F600, U+10FFFF
  std::string out;
  AppendInCodePage(code_page, units.data(), units.size(), &out);
  for (char c : out) {
    if (static_cast<unsigned char>(c) < 0x80 && c != '?') return false;
  }
  return true;
}

}  // namespace

// One code page for every byte written, the one robocopy's own 8-bit log text is in: the
// console's (what chcp shows), or the OEM code page where there is no console.
Platform HostPlatform() {
  static WinState state;
  state.code_page = GetConsoleOutputCP();
  if (state.code_page == 0) state.code_page = GetOEMCP();
  return Platform{&state,
                  LookAt,
                  OpenLog,
                  ReadLog,
                  CloseLog,
                  WriteOut,
                  Now,
                  LocaleSeparators,
                  FromUtf16,
                  ArgumentForOutput,
                  OthersNotAscii(state.code_page)};
}

// No error dialogs for a missing drive or a crash; the CRT's stdout in binary mode
// in case anything ever writes through it. A closed pipe is just a failed WriteFile.
void PlatformStartUp() {
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
  _setmode(_fileno(stdout), _O_BINARY);
}

// The wide command line, so no name is lost to the ANSI code page; quotes and blanks are ASCII,
// so the split of its UTF-8 is the split of its units.
bool PlatformRawCommandLine(std::string* line) {
  const wchar_t* wide = GetCommandLineW();
  *line = Utf8Of(wide, wcslen(wide));
  return true;
}
