// The fuzz targets' output folder and checks.
#include "fuzz_support.h"

#include "platform/files.h"

#include <cstdint>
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
  // abort runs no exit handlers, so the scratch folder and the faulty file can still be read
  // afterwards.
  std::abort();
}

[[noreturn]] void findingAt(const char* what, const char* fault,
                            std::string_view text, std::size_t offset) {
  std::fprintf(stderr, "FINDING: %s %s at byte %zu of \"", what, fault, offset);
  // Bytes that are not printable ASCII are shown in hex, a line feed as <0a>, which keeps the
  // finding on one line.
  for (const char byte : text) {
    const auto value = static_cast<unsigned char>(byte);
    if (value >= 32 && value < 127) {
      std::fputc(value, stderr);
    } else {
      std::fprintf(stderr, "<%02x>", value);
    }
  }
  std::fputs("\"\n", stderr);
  std::abort();
}

bool isHexDigit(char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'a' && byte <= 'f');
}

bool isNameByte(char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '_';
}

} // namespace

const std::filesystem::path& scratchFolder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "morvane-fuzz-XXXXXX")
            .string();
    // mkdtemp writes the chosen name over the X characters, so it needs a string it can modify,
    // and `pattern` then holds the real path.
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
    // CR and LF are passed over as a pair, so either one alone reaches the test below: "a\r\nb"
    // passes, while "a\nb" is a finding at byte 1.
    if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if ((byte < 32 && byte != '\t') || byte == 127) {
      findingIn("a control byte", path, i);
    }
  }
}

void checkQuotable(std::string_view text, const char* what) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\\') {
      const std::string_view rest = text.substr(i + 1);
      // Skipping the escaped byte keeps pairs in step: in two backslashes and a quote, the
      // backslashes use each other up and the quote is reported. A backslash at the very end
      // leaves `rest` empty and is a finding too.
      if (rest.starts_with('"') || rest.starts_with('\\')) {
        i += 1;
      } else if (rest.size() >= 3 && rest[0] == 'x' && isHexDigit(rest[1]) &&
                 isHexDigit(rest[2])) {
        // With the loop's own step this moves past all four bytes of an escape such as \x0a.
        i += 3;
      } else {
        findingAt(what, "holds a backslash that escapes nothing", text, i);
      }
    } else if (byte == '"') {
      findingAt(what, "holds an unescaped quote", text, i);
    } else if ((byte < 32 && byte != '\t') || byte == 127) {
      findingAt(what, "holds a control byte", text, i);
    }
  }
}

void checkBareName(std::string_view name) {
  if (!name.empty() && name.front() >= '0' && name.front() <= '9') {
    findingAt("a bare name", "begins with a digit", name, 0);
  }
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!isNameByte(name[i])) {
      findingAt("a bare name", "holds a byte outside [A-Za-z0-9_]", name, i);
    }
  }
}

void checkViewInto(std::string_view part, std::string_view text,
                   const char* what) {
  // An empty view may point anywhere, or be null, so its address says nothing.
  if (part.empty()) {
    return;
  }
  // The addresses are compared as integers because the order of pointers into unrelated memory is
  // unspecified.
  const auto begin = reinterpret_cast<std::uintptr_t>(text.data());
  const auto start = reinterpret_cast<std::uintptr_t>(part.data());
  // The order of the tests matters: only when `start` is not below `begin` does the subtraction
  // not wrap. In a text of 10 bytes, a part that starts at 4 may hold at most 6.
  if (start < begin || start - begin > text.size() ||
      part.size() > text.size() - (start - begin)) {
    std::fprintf(stderr, "FINDING: %s is not a view into the text\n", what);
    std::abort();
  }
}

} // namespace morvane::fuzz
