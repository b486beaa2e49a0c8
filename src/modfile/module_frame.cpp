// The seven files' fixed texts and the in-memory build of a module file.
#include "modfile/module_frame.h"

#include "modfile/messages.h"
#include "modfile/module_text.h"
#include "modfile/source_encoding.h"
#include "platform/console.h"
#include "platform/files.h"

#include <cassert>
#include <cstring>

namespace morvane {
namespace {

#define MORVANE_STAR_BANNER(middle)                                            \
  "#**************************************************\r\n" middle "\r\n"      \
  "#**************************************************\r\n"

} // namespace

// clang-format off
const ModuleFrame kTroopsFrame = {
    "module_troops.py", "module_troops.py",
    "import random\r\n\r\n"
    "from header_common import *\r\n"
    "from header_items import *\r\n"
    "from header_troops import *\r\n"
    "from header_skills import *\r\n"
    "from ID_factions import *\r\n"
    "from ID_items import *\r\n"
    "from ID_scenes import *\r\n\r\n\r\n",
    "troops = [\r\n",
    "#=====================New Troop Begin=====================\r\n",
    "]\r\n\r\n"};

const ModuleFrame kGameMenusFrame = {
    "module_game_menus.py", "module_menus.py",
    "from header_game_menus import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_music import *\r\n"
    "from header_terrain_types import *\r\n\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "game_menus = [\r\n",
    MORVANE_STAR_BANNER("#*                New Menu Begin                  *"),
    "]\r\n"};

const ModuleFrame kDialogsFrame = {
    "module_dialogs.py", "module_dialogs.py",
    "from header_common import *\r\n"
    "from header_dialogs import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_item_modifiers import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from ID_troops import *\r\n"
    "from ID_party_templates import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "dialogs = [\r\n",
    MORVANE_STAR_BANNER("#*               New Dialog Begin                 *"),
    "]\r\n"};

const ModuleFrame kTriggersFrame = {
    "module_triggers.py", "module_triggers.py",
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_troops import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "triggers = [\r\n",
    MORVANE_STAR_BANNER("#*              New Trigger Begin                 *"),
    "]"};

const ModuleFrame kMissionTemplatesFrame = {
    "module_mission_templates.py", "module_mission_templates.py",
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_animations import *\r\n"
    "from header_sounds import *\r\n"
    "from header_music import *\r\n"
    "from header_items import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "mission_templates = [\r\n",
    MORVANE_STAR_BANNER("#*          New Mission Templates Begin           *"),
    "]"};

const ModuleFrame kScriptsFrame = {
    "module_scripts.py", "module_scripts.py",
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from module_constants import *\r\n"
    "from module_constants import *\r\n"
    "from header_parties import *\r\n"
    "from header_skills import *\r\n"
    "from header_mission_templates import *\r\n"
    "from header_items import *\r\n"
    "from header_triggers import *\r\n"
    "from header_terrain_types import *\r\n"
    "from header_music import *\r\n"
    "from header_map_icons import *\r\n"
    "from ID_animations import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "scripts = [\r\n",
    MORVANE_STAR_BANNER("#*               New Script Begin                 *"),
    "]\r\n"};

const ModuleFrame kStringsFrame = {
    "module_strings.py", "module_strings.py",
    "",
    "strings = [\r\n",
    "",
    "]"};
// clang-format on

#undef MORVANE_STAR_BANNER

void appendFrameStart(std::string& out, const ModuleFrame& frame) {
  out.append(frame.imports).append(frame.opening);
}

void startSourceBuffer(std::string& buffer) {
  buffer.assign(kEncodingLineRoom, ' ');
}

bool writeSourceFile(const std::filesystem::path& path, std::string& buffer) {
  assert(buffer.size() >= kEncodingLineRoom && "buffer from startSourceBuffer");
  const std::string_view text =
      std::string_view(buffer).substr(kEncodingLineRoom);
  const std::string_view line = encodingLineFor(text);
  const std::size_t start = kEncodingLineRoom - line.size();
  // A plain-ASCII file has no line, and an empty view may hold a null
  // pointer, which memcpy must not get even for zero bytes.
  if (!line.empty()) {
    std::memcpy(buffer.data() + start, line.data(), line.size());
  }
  return replaceFile(path, std::string_view(buffer).substr(start));
}

void printWriteFailed(const std::filesystem::path& path) {
  std::string message;
  message.append(kWriteFailedPrefix).append(path.string());
  message.append(kWriteFailedSuffix).append("\n");
  writeOut(message);
}

bool writeModuleFile(const std::filesystem::path& folder,
                     const ModuleFrame& frame,
                     const std::function<void(std::string&)>& writeRecords,
                     const std::function<void(std::string&)>& writeTail) {
  std::string progress;
  progress.append(kWritingPrefix)
      .append(frame.progressName)
      .append(kProgressDots);
  writeOut(progress);
  flushConsole(); // shown while the file is built, as the loaders' texts are

  std::string& buffer = fileBuffer();
  startSourceBuffer(buffer);
  appendFrameStart(buffer, frame);
  writeRecords(buffer);
  buffer.append(frame.closing);
  if (writeTail) {
    writeTail(buffer);
  }
  const std::filesystem::path path = folder / frame.fileName;
  if (!writeSourceFile(path, buffer)) {
    printWriteFailed(path);
    return false;
  }
  printDone();
  return true;
}

} // namespace morvane
