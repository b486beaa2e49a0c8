// The simple triggers converter: after the header and count lines, one line
// per trigger, its interval and its block. The trigger lists inside other
// records are lines of the same form.
#include "converters/simple_triggers.h"

#include "modfile/list_cursor.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
const ModuleFrame kSimpleTriggersFrame = {
    "module_simple_triggers.py", "module_simple_triggers.py",
    "from header_common import *\r\n"
    "from header_operations import *\r\n"
    "from header_parties import *\r\n"
    "from header_items import *\r\n"
    "from header_skills import *\r\n"
    "from header_triggers import *\r\n"
    "from header_troops import *\r\n"
    "from header_music import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "simple_triggers = [\r\n",
    "",
    "]\r\n"};
// clang-format on

bool readSimpleTrigger(std::string_view line, SimpleTriggerRecord& record) {
  TokenWalker tokens(line);
  std::string_view interval;
  // A line with no token returns here before anything is stored, so the record stays as empty as
  // it came in.
  if (!tokens.next(interval)) {
    return false;
  }
  // The interval is stored before the block is read, so a malformed block still leaves it in the
  // record. The field is a std::string and holds its own copy of the token.
  record.interval = interval;
  // The same walker goes on to readBlock, which therefore starts at the token after the interval.
  return readBlock(tokens, record.block).wellFormed;
}

// Adds no comma or line break after ")"; both callers, the nested list and the module file, append
// ",\r\n" themselves.
void appendSimpleTrigger(std::string& out, const SimpleTriggerRecord& record,
                         const FlagWriter& flags) {
  out.push_back('(');
  flags.appendInterval(out, record.interval, IntervalKind::Check);
  out.push_back(',');
  appendBlock(out, record.block);
  out.push_back(')');
}

bool readTriggerList(LineReader& lines, std::int32_t count, Console& console,
                     std::string_view fileName,
                     std::vector<SimpleTriggerRecord>& triggers) {
  std::string scratch;
  // A count of zero or below reads no line and returns true. With a count of 3 and two lines left,
  // two triggers are added and the third pass returns false.
  for (std::int32_t i = 0; i < count; ++i) {
    std::string_view line;
    if (!lines.next(line)) {
      return false;
    }
    SimpleTriggerRecord trigger;
    // A malformed trigger is warned about but still added below, so the triggers after it keep
    // their positions in the list.
    if (!readSimpleTrigger(cleanLine(line, scratch), trigger)) {
      warnMalformedLine(console, fileName, lines.lineNumber());
    }
    triggers.push_back(std::move(trigger));
  }
  return true;
}

void appendTriggerList(std::string& out,
                       const std::vector<SimpleTriggerRecord>& triggers,
                       const FlagWriter& flags) {
  // Without this case an empty list would come out as "[", a line break and "]".
  if (triggers.empty()) {
    out.append("[]");
    return;
  }
  out.append("[\r\n");
  for (const SimpleTriggerRecord& trigger : triggers) {
    appendSimpleTrigger(out, trigger, flags);
    // The last trigger gets its comma too, which Python allows in a list.
    out.append(",\r\n");
  }
  out.push_back(']');
}

void decodeTriggerList(std::span<SimpleTriggerRecord> triggers,
                       Decoder& decoder) {
  // Taken by reference, so that decodeBlock works on the list's own block and not on a copy.
  for (SimpleTriggerRecord& trigger : triggers) {
    decoder.decodeBlock(trigger.block);
  }
}

LoadStatus loadSimpleTriggersText(std::string_view text, Console& console,
                                  std::vector<SimpleTriggerRecord>& triggers) {
  printLoading(console, kSimpleTriggersFile);
  CleanedLineCursor lines(text);
  Warnings warnings(console, kSimpleTriggersFile);
  std::string_view header;
  std::string_view countLine;
  if (!lines.nextRawLine(header) || !lines.nextRawLine(countLine)) {
    // The missing line is the one after the last line read. A text this short still counts as
    // loaded, with no triggers added and no count check.
    warnings.at(lines.lineNumber() + 1);
    printDone(console);
    return LoadStatus::Loaded;
  }
  // Kept now because the loop moves the cursor on, while the count check after it needs the number
  // of this line.
  const std::size_t countLineNumber = lines.lineNumber();
  // One trigger a line; a blank line between them is warned about.
  std::string_view line;
  // The loop runs to the end of the text, not to the stated count: if the count line says 5 and 7
  // trigger lines follow, all 7 are kept.
  while (lines.nextLine(line, warnings)) {
    SimpleTriggerRecord record;
    if (!readSimpleTrigger(line, record)) {
      warnings.at(lines.lineNumber());
    }
    triggers.push_back(std::move(record));
  }
  // Compares the size of the whole vector, so `triggers` has to be empty on entry for the check to
  // be right.
  checkRecordCount(console, kSimpleTriggersFile, countLine, countLineNumber,
                   triggers.size());
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeSimpleTriggers(OutputFolder& folder,
                         const std::vector<SimpleTriggerRecord>& triggers,
                         const FlagWriter& flags, Console& console) {
  return writeModuleFile(folder, kSimpleTriggersFrame, console, triggers.size(),
                         [&](std::string& out, std::size_t i) {
                           const SimpleTriggerRecord& record = triggers[i];
                           appendSimpleTrigger(out, record, flags);
                           out.append(",\r\n");
                         });
}

} // namespace morvane
