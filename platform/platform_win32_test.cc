// Tests of the Windows layer's helpers: the command line's lossless UTF-8, paths made ready for
// the wide file calls, devices told from logs, text in a code page (composed, one "?" a
// character), and arguments in the output's code page. Windows builds only.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/platform.h"

// From platform/platform_win32.cc, which keeps them out of platform.h.
std::string Utf8Of(const wchar_t* units, size_t count);
std::wstring WideOf(const std::string& text);
std::wstring FilePath(const std::string& path);
void AppendInCodePage(unsigned code_page, const wchar_t* units, size_t count, std::string* out);

namespace {

// Any units the system hands over come back exactly, unpaired surrogates included; well-formed
// text is plain UTF-8, a pair one four-byte character.
TEST(Win32Text, CommandLineUnitsComeBackExactly) {
  const std::wstring rows[] = {
      L"LogSift job.log",  L"caf\u00e9 \u03a9 \u65b0", L"\xD83D\xDE00",  L"a\xD800z",
      L"\xDC00x",          L"x\xD800",                 L"\xDC00\xD800", L"\xD800\xD800\xDC00",
  };
  for (const std::wstring& w : rows) {
    SCOPED_TRACE(testing::PrintToString(std::vector<int>(w.begin(), w.end())));
    EXPECT_EQ(WideOf(Utf8Of(w.data(), w.size())), w);
  }
  EXPECT_EQ(Utf8Of(L"caf\u00e9 \xD83D\xDE00", 7), "caf\xc3\xa9 \xf0\x9f\x98\x80");
  // Each length of UTF-8 at both of its ends.
  struct Row {
    std::wstring units;
    std::string utf8;
  } const lengths[] = {
      {L"\u007f", "\x7f"},
      {L"\u0080", "\xc2\x80"},
      {L"\u07ff", "\xdf\xbf"},
      {L"\u0800", "\xe0\xa0\x80"},
      {L"\uffff", "\xef\xbf\xbf"},
      {L"\xD800\xDC00", "\xf0\x90\x80\x80"},
      {L"\xDBFF\xDFFF", "\xf4\x8f\xbf\xbf"},
  };
  for (const Row& r : lengths) {
    SCOPED_TRACE(r.utf8);
    EXPECT_EQ(Utf8Of(r.units.data(), r.units.size()), r.utf8);
    EXPECT_EQ(WideOf(r.utf8), r.units);
  }
}

// MAX_PATH characters or more: absolute, behind \\?\ (\\?\UNC\ for a share), unless the prefix is
// there already; shorter paths as given.
TEST(Win32Paths, LongPathsGoBehindThePrefix) {
  const std::string part(280, 'x');
  const std::wstring wide_part(280, L'x');
  struct Row {
    std::string path;
    std::wstring want;
  } const rows[] = {
      {"job.log", L"job.log"},
      {"C:\\logs\\job.log", L"C:\\logs\\job.log"},
      {"C:\\" + part + "\\job.log", L"\\\\?\\C:\\" + wide_part + L"\\job.log"},
      {"C:/" + part + "/job.log", L"\\\\?\\C:\\" + wide_part + L"\\job.log"},
      {"C:\\\xce\xa9\\" + part, L"\\\\?\\C:\\\u03a9\\" + wide_part},
      {"\\\\srv01\\share\\" + part, L"\\\\?\\UNC\\srv01\\share\\" + wide_part},
      {"\\\\?\\C:\\" + part, L"\\\\?\\C:\\" + wide_part},
      {"\\\\?\\UNC\\srv01\\share\\" + part, L"\\\\?\\UNC\\srv01\\share\\" + wide_part},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path.substr(0, 40));
    EXPECT_EQ(FilePath(r.path), r.want);
  }
  // A relative one is made absolute first.
  std::wstring relative = FilePath(part + "\\job.log");
  EXPECT_EQ(relative.substr(0, 4), L"\\\\?\\");
  EXPECT_EQ(relative.substr(5, 2), L":\\");
  EXPECT_EQ(relative.substr(relative.size() - part.size() - 9), L"\\" + wide_part + L"\\job.log");
}

// A device is told by the name Windows maps to one, before anything opens it; whatever names one
// otherwise (\\?\NUL, where the look fails) is refused by the open, which takes files.
TEST(Win32Files, DevicesAreNoLogs) {
  Platform p = HostPlatform();
  wchar_t dir[MAX_PATH], name[MAX_PATH];
  ASSERT_NE(GetTempPathW(MAX_PATH, dir), 0u);
  ASSERT_NE(GetTempFileNameW(dir, L"log", 0, name), 0u);  // creates it, empty
  char file[MAX_PATH * 3];
  ASSERT_GT(WideCharToMultiByte(CP_UTF8, 0, name, -1, file, sizeof file, nullptr, nullptr), 0);
  struct Row {
    std::string path;
    bool device;  // seen as one by the look; only the file opens
  } const rows[] = {
      {file, false},
      {"COM1", true},
      {"aux.log", true},
      {"NUL", true},
      {"CON", true},
      {"C:\\logs\\com1.log", true},
      {"\\\\.\\NUL", true},
      {"\\\\?\\NUL", false},
      {"\\\\.\\pipe\\job", false},  // a pipe is no device
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.path);
    EXPECT_EQ(p.LookAt(p.ctx, r.path) == PathKind::kDevice, r.device);
    int64_t handle = p.OpenLog(p.ctx, r.path);
    EXPECT_EQ(handle >= 0, r.path == file);
    if (handle >= 0) p.CloseLog(p.ctx, handle);
  }
  DeleteFileW(name);
}

// A letter written as base and mark comes out as the code page's own letter, or as one "?" where
// it has none; a character of two units the code page lacks is one "?". Nothing beyond ASCII
// becomes ASCII, the Kelvin sign included, whose NFC is K.
TEST(Win32Output, ComposedAndOneQuestionMarkACharacter) {
  struct Row {
    unsigned code_page;
    std::wstring units;
    std::string want;
  } const rows[] = {
      {437, L"caf\u00e9 cafe\u0301", "caf\x82 caf\x82"},
      {850, L"E\u0301e\u0302\u0323", "\x90?"},  // É; 850 has no ệ
      {866, L"e\u0301 \u0438\u0306", "? \xa9"},    // no é in 866; й
      {1252, L"e\u0301", "\xe9"},
      {932, L"\u304b\u3099", "\x82\xaa"},          // か and its dakuten: が
      {437, L"q\u0301", "q?"},                       // no such letter anywhere: the mark alone
      {437, L"x\xD83D\xDE00y \xD842\xDFB7", "x?y ?"},
      {932, L"\xD83D\xDE00\u65b0", "?\x90\x56"},
      {65001, L"x\xD83D\xDE00" L"e\u0301", "x\xf0\x9f\x98\x80\xc3\xa9"},
      {437, L"\u212a \u037e \u2126", "? ? \xea"},    // Kelvin, Greek question mark: no ASCII; ohm: Ω
      {65001, L"\u212a", "\xe2\x84\xaa"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::PrintToString(r.code_page) + " " + r.want);
    std::string got;
    AppendInCodePage(r.code_page, r.units.data(), r.units.size(), &got);
    EXPECT_EQ(got, r.want);
  }
}

// An argument stands in the output as the same text from a decoded log would; an unpaired
// surrogate, no character, as "?".
TEST(Win32Output, ArgumentsAsDecodedText) {
  Platform p = HostPlatform();
  struct Row {
    std::string arg;
    std::u16string text;
  } const rows[] = {
      {"plain", u"plain"},
      {"caf\xc3\xa9 \xce\xa9 \xe6\x96\xb0 \xd0\x96", u"caf\u00e9 \u03a9 \u65b0 \u0416"},
      {"a\xed\xa0\x80z", u"a?z"},  // how Utf8Of writes an unpaired U+D800
      {"c\xe0\xa0\x80x", u"c\u0800x"},
      {"x\xf0\x9f\x98\x80y", u"x\U0001F600y"},
      {"cafe\xcc\x81", u"caf\u00e9"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.arg);
    std::string got, want;
    p.ArgumentForOutput(p.ctx, r.arg, &got);
    p.FromUtf16(p.ctx, r.text.data(), r.text.size(), &want);
    EXPECT_EQ(got, want);
  }
}

}  // namespace
