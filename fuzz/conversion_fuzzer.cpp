// Fuzzes the whole run: one input is cut at kFileSeparator into the seven
// module text files, in loading order; an input with fewer pieces lacks the
// last files, which then fail to open. The steps run in process in the
// driver's order (driver/conversion.cpp), stopping where it stops, and
// every file written is checked.
#include "converters/dialogs.h"
#include "converters/game_menus.h"
#include "converters/mission_templates.h"
#include "converters/scripts.h"
#include "converters/strings.h"
#include "converters/triggers.h"
#include "converters/troops.h"
#include "fuzz_support.h"
#include "modfile/constants_module.h"
#include "modfile/module_text.h"
#include "platform/files.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

using morvane::LoadStatus;

constexpr std::string_view kFileSeparator = "\n@@FILE@@\n";

struct Loader {
  std::string_view fileName;
  LoadStatus (*loadText)(std::string_view);
};

// The loading order of the driver.
constexpr std::array<Loader, 7> kLoaders = {{
    {"troops.txt", morvane::loadTroopsText},
    {"conversation.txt", morvane::loadDialogsText},
    {"scripts.txt", morvane::loadScriptsText},
    {"triggers.txt", morvane::loadTriggersText},
    {"mission_templates.txt", morvane::loadMissionTemplatesText},
    {"menus.txt", morvane::loadGameMenusText},
    {"strings.txt", morvane::loadStringsText},
}};

constexpr std::array<std::string_view, 8> kOutputNames = {
    "module_troops.py",  "morvane_constant.py", "module_game_menus.py",
    "module_dialogs.py", "module_triggers.py",  "module_mission_templates.py",
    "module_scripts.py", "module_strings.py"};

[[noreturn]] void finding(const char* what) {
  std::fprintf(stderr, "FINDING: %s\n", what);
  std::abort();
}

// Loads every piece as its file; false when a loader ended the run. A
// missing piece is a file that cannot be opened.
bool loadAll(std::string_view input) {
  const std::filesystem::path missing =
      morvane::fuzz::scratchFolder() / "no-such-folder";
  std::size_t start = 0;
  for (const Loader& loader : kLoaders) {
    LoadStatus status = LoadStatus::Loaded;
    if (start > input.size()) {
      // As a missing file: the troops loader reads nothing, the others
      // print the open failure and end the run.
      const std::string path = (missing / loader.fileName).string();
      status = loader.loadText == morvane::loadTroopsText
                   ? morvane::loadTroopsText({})
                   : morvane::loadModuleFile(path, loader.loadText);
    } else {
      const std::size_t found = input.find(kFileSeparator, start);
      const std::size_t end =
          found == std::string_view::npos ? input.size() : found;
      status = loader.loadText(input.substr(start, end - start));
      start = found == std::string_view::npos ? input.size() + 1
                                              : found + kFileSeparator.size();
    }
    if (status == LoadStatus::Ended) {
      return false;
    }
  }
  return true;
}

void decodeAll() {
  morvane::decodeTroops();
  morvane::decodeTriggers();
  morvane::decodeScripts();
  morvane::decodeMissionTemplates();
  morvane::decodeDialogs();
  morvane::decodeGameMenus();
}

bool writeAll(const std::filesystem::path& folder) {
  bool ok = true;
  ok = morvane::writeTroops(folder) && ok;
  ok = morvane::writeConstants(folder) && ok;
  ok = morvane::writeGameMenus(folder) && ok;
  ok = morvane::writeDialogs(folder) && ok;
  ok = morvane::writeTriggers(folder) && ok;
  ok = morvane::writeMissionTemplates(folder) && ok;
  ok = morvane::writeScripts(folder) && ok;
  ok = morvane::writeStrings(folder) && ok;
  return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  morvane::fuzz::setUpOnce();
  morvane::fuzz::resetState();
  const std::filesystem::path& folder = morvane::fuzz::scratchFolder();
  morvane::createConstantsFile(folder);
  if (loadAll(std::string_view(reinterpret_cast<const char*>(data), size))) {
    decodeAll();
    if (!writeAll(folder)) {
      finding("a write failed");
    }
    for (const std::string_view name : kOutputNames) {
      morvane::fuzz::checkGeneratedFile(folder / name);
    }
  }
  morvane::fuzz::resetState();
  return 0;
}
