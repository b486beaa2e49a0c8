// The scripts converter: a name line and a block line per script.
#include "converters/scripts.h"

#include "modfile/list_cursor.h"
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
                           std::vector<ScriptRecord>& scripts,
                           unsigned threads) {
  printLoading(console, kScriptsFile);
  LineReader header(text);
  if (!skipHeaderLines(header)) {
    printFormatError(console, kScriptsFile);
    return LoadStatus::Ended;
  }
  // Each script is a name line and a block line, so the lines after the
  // header load in parts; a last name line alone is dropped.
  (void)loadLinesInParts(
      header.rest(), header.lineNumber(), 2, threads, console, scripts,
      [](LineReader& lines, std::span<ScriptRecord> places, Console& out) {
        std::string scratch;
        std::string_view line;
        std::size_t at = 0;
        while (lines.next(line)) {
          // A blank line where a name line is due ends the scripts.
          const std::string_view nameLine = cleanLine(line, scratch);
          if (nameLine.empty() || !lines.next(line)) {
            break;
          }
          ScriptRecord& record = places[at++];
          std::string_view name;
          (void)TokenWalker(nameLine).next(name); // a cleaned line has one
          record.name = name;
          TokenWalker tokens(cleanLine(line, scratch));
          if (!readBlock(tokens, record.block).wellFormed) {
            warnMalformedLine(out, kScriptsFile, lines.lineNumber());
          }
        }
        return at;
      });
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
