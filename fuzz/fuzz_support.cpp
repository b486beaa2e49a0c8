// The fuzz targets' output folder and checks.
#include "fuzz_support.h"

#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace morvane::fuzz {
namespace {

void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder(), ignored);
}

[[noreturn]] void findingIn(const char* what, const std::filesystem::path& path,
                            std::size_t offset) {
  std::fprintf(stderr, "FINDING: %s in %s at byte %zu\n", what, path.c_str(),
               offset);
  std::abort();
}

} // namespace

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvane-fuzz-XXXXXX")
            .string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    std::atexit(removeScratchFolder);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void finding(const char* what) {
  std::fprintf(stderr, "FINDING: %s\n", what);
  std::abort();
}

void checkGeneratedFile(const std::filesystem::path& path) {
  std::string text;
  if (!readFile(path, text)) {
    findingIn("a file reported as written is missing", path, 0);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if ((byte < 32 && byte != '\t') || byte == 127) {
      findingIn("a control byte", path, i);
    }
  }
}

} // namespace morvane::fuzz
