// Whole-file reads and temp-then-rename writes in binary mode, on the C
// library's streams so that every open, write, flush and close is checked.
#include "platform/files.h"

#include <cstdio>
#include <system_error>

namespace morvane {
namespace {

std::FILE* openFile(const std::filesystem::path& path, bool forWriting) {
#if defined(_WIN32)
  return _wfopen(path.c_str(), forWriting ? L"wb" : L"rb");
#else
  return std::fopen(path.c_str(), forWriting ? "wb" : "rb");
#endif
}

} // namespace

bool readFile(const std::filesystem::path& path, std::string& contents) {
  contents.clear();
  std::FILE* file = openFile(path, false);
  if (file == nullptr) {
    return false;
  }
  std::error_code error;
  const std::uintmax_t expected = std::filesystem::file_size(path, error);
  // One read for a regular file; the loop only matters for a file that
  // grows while it is read, or one whose size the system cannot tell.
  std::size_t chunk = error ? 1 << 16 : static_cast<std::size_t>(expected) + 1;
  bool ok = true;
  for (;;) {
    const std::size_t used = contents.size();
    contents.resize(used + chunk);
    const std::size_t got = std::fread(contents.data() + used, 1, chunk, file);
    contents.resize(used + got);
    if (got < chunk) {
      ok = std::ferror(file) == 0;
      break;
    }
    chunk = contents.size();
  }
  std::fclose(file);
  if (!ok) {
    contents.clear();
  }
  return ok;
}

bool canOpenForReading(const std::filesystem::path& path) {
  std::FILE* file = openFile(path, false);
  if (file == nullptr) {
    return false;
  }
  std::fclose(file);
  return true;
}

void createFolder(const std::filesystem::path& path) {
  std::error_code ignored;
  std::filesystem::create_directory(path, ignored);
}

bool replaceFile(const std::filesystem::path& path, std::string_view contents) {
  std::filesystem::path temporary = path;
  temporary += ".tmp";
  std::FILE* file = openFile(temporary, true);
  if (file == nullptr) {
    return false;
  }
  bool ok =
      std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  std::error_code error;
  if (ok) {
    std::filesystem::rename(temporary, path, error);
    ok = !error;
  }
  if (!ok) {
    std::filesystem::remove(temporary, error);
  }
  return ok;
}

} // namespace morvane
