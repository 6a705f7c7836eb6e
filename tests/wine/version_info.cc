// Test helper for Wine runs: reads a program's version resource as Explorer's Properties does,
// prints it, and fails unless it names LogSift.exe at the given version. Usage: version_info EXE VERSION
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads only the string table under the one translation key built here; a file whose strings sit
// under another key, or a value of size zero, gives "", which main reports as missing.
std::string StringValue(std::vector<char>* data, const char* name) {
  std::string key = std::string("\\StringFileInfo\\040904B0\\") + name;
  void* value = nullptr;
  UINT size = 0;
  if (!VerQueryValueA(data->data(), key.c_str(), &value, &size) || size == 0) return "";
  return static_cast<const char*>(value);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: version_info EXE VERSION\n");
    return 2;
  }
  DWORD ignored = 0;
  // A size of zero means no version resource; the vector is then empty, and the check below stops
  // before it is used.
  DWORD size = GetFileVersionInfoSizeA(argv[1], &ignored);
  std::vector<char> data(size);
  if (size == 0 || !GetFileVersionInfoA(argv[1], 0, size, data.data())) {
    std::fprintf(stderr, "version_info: no version resource in %s\n", argv[1]);
    return 1;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  char numbers[64] = "";
  // Only the major and minor parts of the file version are formatted, so dwFileVersionMS
  // 0x00010003 gives "1.3", and VERSION must be given in that two-part form to match.
  if (VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size) && fixed) {
    std::snprintf(numbers, sizeof numbers, "%u.%u", static_cast<unsigned>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned>(LOWORD(fixed->dwFileVersionMS)));
  }
  const std::string want = argv[2];
  struct Field {
    const char* name;
    std::string got, want;
  } fields[] = {
      {"FILEVERSION", numbers, want},
      {"FileVersion", StringValue(&data, "FileVersion"), want},
      {"ProductVersion", StringValue(&data, "ProductVersion"), want},
      {"ProductName", StringValue(&data, "ProductName"), "LogSift"},
      {"OriginalFilename", StringValue(&data, "OriginalFilename"), "LogSift.exe"},
      {"FileDescription", StringValue(&data, "FileDescription"), ""},  // any, but there
  };
  int status = 0;
  for (const Field& f : fields) {
    std::printf("%s=%s\n", f.name, f.got.c_str());
    // Each field is printed before it is checked, so the output shows them all even after a
    // failure; an empty value always fails, and an empty want accepts any value.
    if (f.got.empty() || (!f.want.empty() && f.got != f.want)) {
      std::fprintf(stderr, "version_info: %s is \"%s\", want \"%s\"\n", f.name, f.got.c_str(), f.want.c_str());
      status = 1;
    }
  }
  return status;
}
