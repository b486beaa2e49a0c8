// Fuzzes the whole run: one input is cut at kFileSeparator into the seven
// module text files, in loading order, and "variables.txt" (present when the
// input has an eighth piece); missing pieces are missing files. The run
// happens in process, in the scratch folder, through runConversion.
#include "driver/conversion.h"
#include "fuzz_support.h"
#include "modfile/messages.h"
#include "platform/console.h"
#include "platform/files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kFileSeparator = "\n@@FILE@@\n";

constexpr std::array<std::string_view, 8> kInputNames = {
    "troops.txt",   "conversation.txt",      "scripts.txt",
    "triggers.txt", "mission_templates.txt", "menus.txt",
    "strings.txt",  "variables.txt"};

constexpr std::array<std::string_view, 8> kOutputNames = {
    "module_troops.py",   "module_game_menus.py",        "module_dialogs.py",
    "module_triggers.py", "module_mission_templates.py", "module_scripts.py",
    "module_strings.py",  "morvane_constant.py"};

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "FINDING: %s\n", what);
  std::abort();
}

void enterScratchFolder() {
  static const bool done = [] {
    if (chdir(morvane::fuzz::scratchFolder().c_str()) != 0) {
      finding("cannot enter the scratch folder");
    }
    return true;
  }();
  (void)done;
}

// Writes the input's pieces as the run's files and removes the files of the
// pieces that it lacks, and the previous run's output.
void layOutFiles(std::string_view input) {
  std::error_code ignored;
  std::filesystem::remove_all("reserved", ignored);
  std::size_t start = 0;
  for (const std::string_view name : kInputNames) {
    const std::filesystem::path path(name);
    if (start > input.size()) {
      std::filesystem::remove(path, ignored);
      continue;
    }
    const std::size_t found = input.find(kFileSeparator, start);
    const std::size_t end =
        found == std::string_view::npos ? input.size() : found;
    if (!morvane::replaceFile(path, input.substr(start, end - start))) {
      finding("cannot lay out an input file");
    }
    start = found == std::string_view::npos ? input.size() + 1
                                            : found + kFileSeparator.size();
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  morvane::fuzz::setUpOnce();
  morvane::fuzz::resetState();
  enterScratchFolder();
  layOutFiles(std::string_view(reinterpret_cast<const char*>(data), size));

  const int status = morvane::runConversion();
  const morvane::ConsoleCapture& console = *morvane::consoleCapture();
  const bool closed =
      console.out.find(morvane::kAllDoneBanner) != std::string::npos;
  if (status == 0) {
    if (!closed) {
      finding("a run that succeeded printed no closing block");
    }
    for (const std::string_view name : kOutputNames) {
      morvane::fuzz::checkGeneratedFile(std::filesystem::path("reserved") /
                                        name);
    }
  } else if (status == 1) {
    // Writes cannot fail here, so only an early end gives 1: nothing has
    // been written then, and the constants module is still empty.
    if (closed) {
      finding("a run that ended early printed the closing block");
    }
    std::error_code error;
    if (std::filesystem::file_size("reserved/morvane_constant.py", error) !=
            0 ||
        error) {
      finding("an early end left a constants module that is not empty");
    }
    if (std::filesystem::exists("reserved/module_troops.py")) {
      finding("an early end left a module file");
    }
  } else {
    finding("an exit status other than 0 and 1");
  }
  return 0;
}
