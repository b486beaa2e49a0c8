// The mission-templates converter. A template in the file, line by line: a
// header line beginning "mst_"; a description line; one line that is not
// read; the entry count followed by the first entry (or, when the count is
// 0, by the trigger count); one line per further entry; when there are
// entries, the trigger count; one line per trigger. Lines between templates
// that do not begin "mst_" are skipped.
#include "converters/mission_templates.h"

#include "modfile/messages.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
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
// clang-format on

namespace {

// Builds an entry from its tokens; false when the line lacks one of the five
// values. Token 5 is never kept, so a line that ends after value 5 is whole.
bool readEntry(const std::vector<std::string_view>& tokens,
               MissionEntryRecord& entry) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i == 5) {
      continue;
    }
    if (!entry.values.empty()) {
      entry.values.push_back(' ');
    }
    entry.values.append(tokens[i]);
  }
  return tokens.size() >= 5;
}

class TemplateReader {
public:
  TemplateReader(LineReader& lines, Console& console)
      : lines_(lines), console_(console) {}

  // Reads the body of the template whose header line was just read.
  LoadStatus read(std::string_view headerLine, MissionTemplateRecord& record);

private:
  // Reads and cleans the next line of the template's body.
  bool nextCleaned(std::string_view& cleaned) {
    std::string_view line;
    if (!lines_.next(line)) {
      return false;
    }
    cleaned = cleanLine(line, scratch_);
    return true;
  }

  void warn() {
    warnMalformedLine(console_, kMissionTemplatesFile, lines_.lineNumber());
  }

  LoadStatus endWith(const ConsoleText& message) {
    console_.out(message);
    console_.out("\n");
    return LoadStatus::Ended;
  }

  LineReader& lines_;
  Console& console_;
  std::string scratch_;
  std::vector<std::string_view> tokens_;
};

LoadStatus TemplateReader::read(std::string_view headerLine,
                                MissionTemplateRecord& record) {
  splitAt(headerLine, " ", tokens_);
  record.name = tokenAt(tokens_, 1);
  record.headerValue1 = tokenAt(tokens_, 2);
  record.headerValue2 = tokenAt(tokens_, 3);
  if (tokens_.size() < 4) {
    warn();
  }

  std::string_view cleaned;
  if (!nextCleaned(cleaned)) {
    return endWith(kMissionUnexpectedEnding);
  }
  splitAt(cleaned, " ", tokens_);
  record.description = tokenAt(tokens_, 0);
  if (tokens_.empty()) {
    warn();
  }
  std::string_view ignored;
  if (!lines_.next(ignored) || !nextCleaned(cleaned)) {
    return endWith(kMissionUnexpectedEnding);
  }

  // The entry-count line: the count, then the first entry's tokens.
  splitAt(cleaned, " ", tokens_);
  bool lineWarned = false;
  if (tokens_.empty()) {
    warn();
    lineWarned = true;
  } else {
    record.entryCount = tokens_.front();
    tokens_.erase(tokens_.begin());
  }
  const std::int32_t entryCount = parseInt32(record.entryCount);
  for (std::int32_t i = 0; i < entryCount; ++i) {
    MissionEntryRecord entry;
    if (!readEntry(tokens_, entry) && !lineWarned) {
      warn();
    }
    record.entries.push_back(std::move(entry));
    if (!nextCleaned(cleaned)) {
      return endWith(kMissionUnexpectedEnding);
    }
    if (i == entryCount - 1) {
      break; // the line just read holds the trigger count
    }
    splitAt(cleaned, " ", tokens_);
    lineWarned = false;
  }

  std::int32_t triggerCount = 0;
  if (record.entryCount == "0") {
    // No entries: the trigger count follows the 0 on the same line.
    if (tokens_.empty()) {
      warn(); // the line held the 0 alone
    } else {
      triggerCount = parseInt32(tokens_.front());
    }
  } else {
    triggerCount = parseInt32(cleaned);
  }

  for (std::int32_t i = 0; i < triggerCount; ++i) {
    std::string_view line;
    if (!lines_.next(line)) {
      return endWith(kMissionUnexpectedEmptyLine);
    }
    // Trigger lines are split as read, without clean-up.
    splitAt(line, " ", tokens_);
    TriggerRecord trigger;
    if (!readTrigger(tokens_, trigger)) {
      warn();
    }
    record.triggers.push_back(std::move(trigger));
  }
  return LoadStatus::Loaded;
}

// An entry's tokens 0 to 4: the entry point, the spawn, alter and AI flags,
// the troop count.
void appendEntry(std::string& out, const MissionEntryRecord& entry,
                 const FlagWriter& flags,
                 std::vector<std::string_view>& values) {
  splitAt(entry.values, " ", values);
  out.push_back('(');
  appendUnquoted(out, tokenAt(values, 0));
  out.push_back(',');
  flags.append(out, FlagGroup::EntrySpawnFlags, tokenAt(values, 1));
  out.push_back(',');
  flags.append(out, FlagGroup::EntryAlterFlags, tokenAt(values, 2));
  out.push_back(',');
  flags.append(out, FlagGroup::EntryAiFlags, tokenAt(values, 3));
  out.push_back(',');
  appendUnquoted(out, tokenAt(values, 4));
  out.push_back(',');
  out.push_back('[');
  for (std::size_t i = 5; i < values.size(); ++i) {
    appendUnquoted(out, values[i]);
    out.push_back(',');
  }
  out.append("]),\r\n     ");
}

void appendMissionTemplate(std::string& out,
                           const MissionTemplateRecord& record,
                           const FlagWriter& flags,
                           std::vector<std::string_view>& values) {
  out.append("(\r\n\"").append(record.name).append("\",");
  flags.append(out, FlagGroup::MissionTemplateFlags, record.headerValue1);
  out.push_back(',');
  flags.append(out, FlagGroup::MissionTemplateType, record.headerValue2);
  out.append(",\r\n\"").append(record.description).append("\",\r\n     [");
  for (const MissionEntryRecord& entry : record.entries) {
    appendEntry(out, entry, flags, values);
  }
  out.append("],\r\n     [\r\n");
  for (const TriggerRecord& trigger : record.triggers) {
    appendTrigger(out, trigger, flags);
  }
  out.append("    ]\r\n  ),\r\n");
}

} // namespace

LoadStatus
loadMissionTemplatesText(std::string_view text, Console& console,
                         std::vector<MissionTemplateRecord>& missionTemplates) {
  printLoading(console, kMissionTemplatesFile);
  LineReader lines(text);
  if (!skipHeaderLines(lines)) {
    printFormatError(console, kMissionTemplatesFile);
    return LoadStatus::Ended;
  }
  TemplateReader reader(lines, console);
  std::string scratch;
  std::string_view line;
  while (lines.next(line)) {
    const std::string_view cleaned = cleanLine(line, scratch);
    if (!cleaned.starts_with("mst_")) {
      continue;
    }
    MissionTemplateRecord record;
    if (reader.read(cleaned, record) == LoadStatus::Ended) {
      return LoadStatus::Ended;
    }
    missionTemplates.push_back(std::move(record));
  }
  printDone(console);
  return LoadStatus::Loaded;
}

void decodeMissionTemplates(std::span<MissionTemplateRecord> missionTemplates,
                            Decoder& decoder) {
  for (MissionTemplateRecord& record : missionTemplates) {
    for (TriggerRecord& trigger : record.triggers) {
      decodeTrigger(trigger, decoder);
    }
  }
}

bool writeMissionTemplates(
    OutputFolder& folder,
    const std::vector<MissionTemplateRecord>& missionTemplates,
    const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kMissionTemplatesFrame, console, missionTemplates.size(),
      [&, values = std::vector<std::string_view>()](std::string& out,
                                                    std::size_t i) mutable {
        appendMissionTemplate(out, missionTemplates[i], flags, values);
      });
}

} // namespace morvane
