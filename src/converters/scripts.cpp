// The scripts converter: a name line and a block line per script.
#include "converters/scripts.h"

#include "modfile/module_frame.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"
#include "operations/dataprocess.h"
#include "operations/name_lists.h"

namespace morvane {

std::vector<ScriptRecord> scriptList;

namespace {

void appendScripts(std::string& out) {
  for (const ScriptRecord& record : scriptList) {
    out.append(kScriptsFrame.banner);
    out.append("  (\"").append(record.name).append("\",");
    writeBlock(out, record.block);
    out.append("),\r\n");
  }
}

} // namespace

std::size_t scriptCount() {
  return scriptList.size();
}
std::string_view scriptName(std::size_t index) {
  return scriptList[index].name;
}

LoadStatus loadScripts() {
  return loadModuleFile(kScriptsFile, loadScriptsText);
}

LoadStatus loadScriptsText(std::string_view text) {
  printLoading(kScriptsFile);
  LineReader lines(text);
  if (!skipHeaderLines(lines)) {
    printFormatError(kScriptsFile);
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
      warnMalformedLine(kScriptsFile, lines.lineNumber());
    }
    scriptList.push_back(std::move(record));
  }
  printDone();
  return LoadStatus::Loaded;
}

void decodeScripts() {
  for (ScriptRecord& record : scriptList) {
    decodeBlock(record.block);
  }
}

bool writeScripts(const std::filesystem::path& folder) {
  return writeModuleFile(folder, kScriptsFrame, appendScripts);
}

} // namespace morvane
