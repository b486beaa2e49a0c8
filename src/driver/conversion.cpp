// The phase order: start-up, loading, decoding, writing, closing.
#include "driver/conversion.h"

#include "converters/dialogs.h"
#include "converters/game_menus.h"
#include "converters/mission_templates.h"
#include "converters/scripts.h"
#include "converters/strings.h"
#include "converters/triggers.h"
#include "converters/troops.h"
#include "modfile/constants_module.h"
#include "modfile/messages.h"
#include "modfile/module_text.h"
#include "operations/opcode_table.h"
#include "platform/console.h"
#include "platform/files.h"

#include <filesystem>
#include <string>

namespace morvane {
namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

bool loadAll() {
  reserveFileBuffer({kTroopsFile, kDialogsFile, kScriptsFile, kTriggersFile,
                     kMissionTemplatesFile, kMenusFile, kStringsFile});
  using Loader = LoadStatus (*)();
  for (const Loader load : {loadTroops, loadDialogs, loadScripts, loadTriggers,
                            loadMissionTemplates, loadGameMenus, loadStrings}) {
    if (load() == LoadStatus::Ended) {
      return false;
    }
  }
  return true;
}

void decodeAll() {
  decodeTroops();
  decodeTriggers();
  decodeScripts();
  decodeMissionTemplates();
  decodeDialogs();
  decodeGameMenus();
}

bool writeAll(const std::filesystem::path& folder) {
  bool ok = true;
  // Every writer runs, also after one has failed.
  ok = writeTroops(folder) && ok;
  ok = writeConstants(folder) && ok;
  ok = writeGameMenus(folder) && ok;
  ok = writeDialogs(folder) && ok;
  ok = writeTriggers(folder) && ok;
  ok = writeMissionTemplates(folder) && ok;
  ok = writeScripts(folder) && ok;
  ok = writeStrings(folder) && ok;
  return ok;
}

void printClosingBlock() {
  std::string text = "\n";
  text.append(kAllDoneBanner).append("\n\n");
  text.append(kFilesPlacedNote).append("\n");
  text.append(kConstantsNote).append("\n");
  writeOut(text);
}

} // namespace

int runConversion() {
  const std::filesystem::path folder = "reserved";
  createFolder(folder);
  createConstantsFile(folder);
  buildOpcodeTable();
  checkVariablesFile();

  if (!loadAll()) {
    flushConsole();
    return kExitFailure;
  }
  decodeAll();
  const bool written = writeAll(folder);
  printClosingBlock();
  waitForKey();
  return written ? kExitSuccess : kExitFailure;
}

} // namespace morvane
