// Tests of the Windows layer's helpers: the command line's lossless UTF-8, paths made ready for
// the wide file calls, and arguments in the output's code page. Windows builds only.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

// From platform/platform_win32.cc, which keeps them out of platform.h.
std::string Utf8Of(const wchar_t* units, size_t count);
std::wstring WideOf(const std::string& text);
std::wstring FilePath(const std::string& path);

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
