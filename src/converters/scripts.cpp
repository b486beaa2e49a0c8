// The scripts converter: a name line and a block line per script.
#include "converters/scripts.h"

#include "modfile/split_at.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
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
// clang-format on

namespace {

void appendScript(std::string& out, const ScriptRecord& record) {
  out.append("  (\"").append(record.name).append("\",");
  appendBlock(out, record.block);
  out.append("),\r\n");
}

} // namespace

LoadStatus loadScriptsText(std::string_view text, Console& console,
                           std::vector<ScriptRecord>& scripts) {
  printLoading(console, kScriptsFile);
  LineReader lines(text);
  if (!skipHeaderLines(lines)) {
    printFormatError(console, kScriptsFile);
    return LoadStatus::Ended;
  }
  std::string scratch;
  std::vector<std::string_view> tokens;
  std::string_view line;
  // A blank line where a name line is due ends the scripts, by the format.
  while (lines.next(line)) {
    const std::string_view nameLine = cleanLine(line, scratch);
    if (nameLine.empty()) {
      break;
    }
    splitAt(nameLine, " ", tokens);
    ScriptRecord record;
    record.name = tokens[0];
    if (!lines.next(line)) {
      break; // a name line without its block line is dropped
    }
    splitAt(cleanLine(line, scratch), " ", tokens);
    if (!readBlock(tokens, record.block).wellFormed) {
      warnMalformedLine(console, kScriptsFile, lines.lineNumber());
    }
    scripts.push_back(std::move(record));
  }
  printDone(console);
  return LoadStatus::Loaded;
}

void decodeScripts(std::span<ScriptRecord> scripts, Decoder& decoder) {
  for (ScriptRecord& record : scripts) {
    decoder.decodeBlock(record.block);
  }
}

bool writeScripts(OutputFolder& folder,
                  const std::vector<ScriptRecord>& scripts, Console& console) {
  return writeModuleFile(
      folder, kScriptsFrame, console, scripts.size(),
      [&](std::string& out, std::size_t i) { appendScript(out, scripts[i]); });
}

} // namespace morvane
