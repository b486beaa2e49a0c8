// In-process harness: the console is captured, so key waits and messages
// cost nothing and nothing reaches the terminal.
#include "fuzz_support.h"

#include "converters/dialogs.h"
#include "converters/game_menus.h"
#include "converters/mission_templates.h"
#include "converters/scripts.h"
#include "converters/strings.h"
#include "converters/triggers.h"
#include "converters/troops.h"
#include "operations/opcode_table.h"
#include "platform/console.h"
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>

namespace morvane::fuzz {
namespace {

ConsoleCapture capture;

void removeScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchFolder(), ignored);
}

[[noreturn]] void finding(const char* what, const std::filesystem::path& path,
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
    return std::filesystem::path(pattern);
  }();
  return folder;
}

void setUpOnce() {
  static const bool done = [] {
    buildOpcodeTable();
    setConsoleCapture(&capture);
    (void)scratchFolder();
    std::atexit(removeScratchFolder);
    return true;
  }();
  (void)done;
}

void resetState() {
  // Freed, not only emptied: memory still held after an input would look
  // like a leak to the fuzzer and cost a leak check.
  troopList = {};
  dialogList = {};
  scriptList = {};
  triggerList = {};
  missionTemplateList = {};
  gameMenuList = {};
  stringList = {};
  capture = {};
}

void checkGeneratedFile(const std::filesystem::path& path) {
  std::string text;
  if (!readFile(path, text)) {
    finding("a file reported as written is missing", path, 0);
  }
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    if ((byte < 32 && byte != '\t') || byte == 127) {
      finding("a control byte", path, i);
    }
  }
}

void runOneKind(const ModuleKind& kind, const std::uint8_t* data,
                std::size_t size) {
  setUpOnce();
  resetState();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Records loaded before an early end are complete ones, so they are
  // decoded and written as well.
  (void)kind.loadText(text);
  if (kind.decode != nullptr) {
    kind.decode();
  }
  if (!kind.write(scratchFolder())) {
    finding("a write failed", scratchFolder() / kind.outputName, 0);
  }
  checkGeneratedFile(scratchFolder() / kind.outputName);
  resetState();
}

} // namespace morvane::fuzz
