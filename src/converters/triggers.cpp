// The triggers converter: one line per trigger, three intervals and two
// blocks.
#include "converters/triggers.h"

#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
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
// clang-format on

bool readTrigger(std::string_view line, TriggerRecord& record) {
  TokenWalker tokens(line);
  std::string_view token;
  for (std::string* interval :
       {&record.checkInterval, &record.delayInterval, &record.rearmInterval}) {
    // A line of fewer than three tokens is malformed, but the intervals already read stay in the
    // record: with two tokens, the check and delay intervals are set and the rearm interval is
    // left as it was.
    if (!tokens.next(token)) {
      return false;
    }
    *interval = token;
  }
  // Three intervals alone make a well-formed line; both blocks then stay as the caller passed
  // them, which is empty for a new record.
  if (tokens.atEnd()) {
    return true;
  }
  // Both reads share one walker, so the consequences start at the token where the conditions
  // stopped.
  bool wellFormed = readBlock(tokens, record.conditions).wellFormed;
  if (!tokens.atEnd()) {
    // The read stands left of the && so that malformed conditions do not short-circuit it: the
    // consequences are still read into the record.
    wellFormed =
        readBlock(tokens, record.consequences).wellFormed && wellFormed;
  }
  return wellFormed;
}

// Writes the five parts in the order in which readTrigger takes them.
void appendTrigger(std::string& out, const TriggerRecord& record,
                   const FlagWriter& flags) {
  out.push_back('(');
  flags.appendInterval(out, record.checkInterval, IntervalKind::Check);
  out.push_back(',');
  // A delay is a time, never an event.
  appendUnquoted(out, record.delayInterval);
  out.push_back(',');
  flags.appendInterval(out, record.rearmInterval, IntervalKind::Rearm);
  out.push_back(',');
  appendBlock(out, record.conditions);
  out.push_back(',');
  appendBlock(out, record.consequences);
  out.append("),\r\n");
}

void decodeTrigger(TriggerRecord& record, Decoder& decoder) {
  decoder.decodeBlock(record.conditions);
  decoder.decodeBlock(record.consequences);
}

LoadStatus loadTriggersText(std::string_view text, Console& console,
                            std::vector<TriggerRecord>& triggers) {
  printLoading(console, kTriggersFile);
  LineReader lines(text);
  // This return comes before any record is added, so `triggers` is unchanged and printDone is not
  // reached.
  if (!skipHeaderLines(lines)) {
    printFormatError(console, kTriggersFile);
    return LoadStatus::Ended;
  }
  readCleanedLines(lines, [&](std::string_view line, std::size_t lineNumber) {
    TriggerRecord record;
    // A malformed line is warned about but still adds its record, holding what could be read, so
    // the triggers after it keep their positions.
    if (!readTrigger(line, record)) {
      warnMalformedLine(console, kTriggersFile, lineNumber);
    }
    triggers.push_back(std::move(record));
  });
  printDone(console);
  return LoadStatus::Loaded;
}

// The span lets the records change in place but not their number or order, so a trigger's index is
// the same before and after.
void decodeTriggers(std::span<TriggerRecord> triggers, Decoder& decoder) {
  for (TriggerRecord& record : triggers) {
    decodeTrigger(record, decoder);
  }
}

bool writeTriggers(OutputFolder& folder,
                   const std::vector<TriggerRecord>& triggers,
                   const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kTriggersFrame, console, triggers.size(),
                         [&](std::string& out, std::size_t i) {
                           appendTrigger(out, triggers[i], flags);
                         });
}

} // namespace morvane
