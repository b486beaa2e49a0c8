// The triggers converter: one line per trigger, three intervals and two
// blocks.
#include "converters/triggers.h"

#include "modfile/module_frame.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"
#include "operations/dataprocess.h"

namespace morvane {

std::vector<TriggerRecord> triggerList;

namespace {

void appendTriggers(std::string& out) {
  for (const TriggerRecord& record : triggerList) {
    out.append(kTriggersFrame.banner);
    writeTrigger(out, record);
  }
}

} // namespace

bool readTrigger(std::span<const std::string_view> tokens,
                 TriggerRecord& record) {
  const std::size_t n = tokens.size();
  if (n > 0) {
    record.checkInterval = tokens[0];
  }
  if (n > 1) {
    record.delayInterval = tokens[1];
  }
  if (n > 2) {
    record.rearmInterval = tokens[2];
  }
  if (n <= 3) {
    return n == 3;
  }
  const BlockRead conditions = readBlock(tokens.subspan(3), record.conditions);
  bool wellFormed = conditions.wellFormed;
  if (3 + conditions.taken < n) {
    wellFormed =
        readBlock(tokens.subspan(3 + conditions.taken), record.consequences)
            .wellFormed &&
        wellFormed;
  }
  return wellFormed;
}

void writeTrigger(std::string& out, const TriggerRecord& record) {
  out.push_back('(');
  appendUnquoted(out, record.checkInterval);
  out.push_back(',');
  appendUnquoted(out, record.delayInterval);
  out.push_back(',');
  appendUnquoted(out, record.rearmInterval);
  out.push_back(',');
  writeBlock(out, record.conditions);
  out.push_back(',');
  writeBlock(out, record.consequences);
  out.append("),\r\n");
}

void decodeTrigger(TriggerRecord& record) {
  decodeBlock(record.conditions);
  decodeBlock(record.consequences);
}

LoadStatus loadTriggers() {
  return loadModuleFile(kTriggersFile, loadTriggersText);
}

LoadStatus loadTriggersText(std::string_view text) {
  printLoading(kTriggersFile);
  LineReader lines(text);
  if (!skipHeaderLines(lines)) {
    printFormatError(kTriggersFile);
    return LoadStatus::Ended;
  }
  std::string scratch;
  std::vector<std::string_view> tokens;
  std::string_view line;
  while (lines.next(line)) {
    const std::string_view cleaned = cleanLine(line, scratch);
    if (cleaned.empty()) {
      continue;
    }
    splitAt(cleaned, " ", tokens);
    TriggerRecord record;
    if (!readTrigger(tokens, record)) {
      warnMalformedLine(kTriggersFile, lines.lineNumber());
    }
    triggerList.push_back(std::move(record));
  }
  printDone();
  return LoadStatus::Loaded;
}

void decodeTriggers() {
  for (TriggerRecord& record : triggerList) {
    decodeTrigger(record);
  }
}

bool writeTriggers(const std::filesystem::path& folder) {
  return writeModuleFile(folder, kTriggersFrame, appendTriggers);
}

} // namespace morvane
