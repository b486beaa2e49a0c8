// The mission-templates converter. A template in the file, line by line: a
// header line beginning "mst_"; a description line; one line that is not
// read; the entry count followed by the first entry (or, when the count is
// 0, by the trigger count); one line per further entry; when there are
// entries, the trigger count; one line per trigger. Lines between templates
// that do not begin "mst_" are skipped.
#include "converters/mission_templates.h"

#include "modfile/list_cursor.h"
#include "modfile/list_text.h"
#include "modfile/messages.h"
#include "modfile/number_text.h"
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

// Builds an entry from the tokens that `tokens` gives; false when the line
// lacks one of the five values. Token 5 is never kept, so a line that ends
// after value 5 is whole.
bool readEntry(TokenWalker& tokens, MissionEntryRecord& entry) {
  std::size_t count = 0;
  for (std::string_view token; tokens.next(token); ++count) {
    if (count == 5) {
      continue;
    }
    if (!entry.values.empty()) {
      entry.values.push_back(' ');
    }
    entry.values.append(token);
  }
  return count >= 5;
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
};

LoadStatus TemplateReader::read(std::string_view headerLine,
                                MissionTemplateRecord& record) {
  TokenWalker header(headerLine);
  std::string_view token;
  (void)header.next(token); // the id, which begins the line
  bool headerWhole = true;
  for (std::string* field :
       {&record.name, &record.headerValue1, &record.headerValue2}) {
    if (header.next(token)) {
      *field = token;
    } else {
      headerWhole = false;
    }
  }
  if (!headerWhole) {
    warn();
  }

  std::string_view cleaned;
  if (!nextCleaned(cleaned)) {
    return endWith(kMissionUnexpectedEnding);
  }
  if (TokenWalker(cleaned).next(token)) {
    record.description = token;
  } else {
    warn();
  }
  std::string_view ignored;
  if (!lines_.next(ignored) || !nextCleaned(cleaned)) {
    return endWith(kMissionUnexpectedEnding);
  }

  // The entry-count line: the count, then the first entry's tokens.
  TokenWalker tokens(cleaned);
  bool lineWarned = false;
  if (!tokens.next(token)) {
    warn();
    lineWarned = true;
  } else {
    record.entryCount = token;
  }
  const std::int32_t entryCount = parseInt32(record.entryCount);
  for (std::int32_t i = 0; i < entryCount; ++i) {
    MissionEntryRecord entry;
    if (!readEntry(tokens, entry) && !lineWarned) {
      warn();
    }
    record.entries.push_back(std::move(entry));
    if (!nextCleaned(cleaned)) {
      return endWith(kMissionUnexpectedEnding);
    }
    if (i == entryCount - 1) {
      break; // the line just read holds the trigger count
    }
    tokens = TokenWalker(cleaned);
    lineWarned = false;
  }

  std::int32_t triggerCount = 0;
  if (record.entryCount == "0") {
    // No entries: the trigger count follows the 0 on the same line.
    if (!tokens.next(token)) {
      warn(); // the line held the 0 alone
    } else {
      triggerCount = parseInt32(token);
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
    TriggerRecord trigger;
    if (!readTrigger(line, trigger)) {
      warn();
    }
    record.triggers.push_back(std::move(trigger));
  }
  return LoadStatus::Loaded;
}

// An entry's tokens 0 to 4: the entry point, the spawn, alter and AI flags,
// the troop count; the rest is its list of extra values. A missing token is
// written empty.
void appendEntry(std::string& out, const MissionEntryRecord& entry,
                 const FlagWriter& flags) {
  TokenWalker values(entry.values);
  const auto nextValue = [&values] {
    std::string_view value;
    (void)values.next(value);
    return value;
  };
  out.push_back('(');
  appendUnquoted(out, nextValue());
  for (const FlagGroup group :
       {FlagGroup::EntrySpawnFlags, FlagGroup::EntryAlterFlags,
        FlagGroup::EntryAiFlags}) {
    out.push_back(',');
    flags.append(out, group, nextValue());
  }
  out.push_back(',');
  appendUnquoted(out, nextValue());
  out.push_back(',');
  out.push_back('[');
  appendList(out, values.rest(), [](std::string& to, TokenWalker& extra) {
    std::string_view value;
    if (!extra.next(value)) {
      return false;
    }
    appendUnquoted(to, value);
    to.push_back(',');
    return true;
  });
  out.append("]),\r\n     ");
}

void appendMissionTemplate(std::string& out,
                           const MissionTemplateRecord& record,
                           const FlagWriter& flags) {
  out.append("(\r\n\"").append(record.name).append("\",");
  flags.append(out, FlagGroup::MissionTemplateFlags, record.headerValue1);
  out.push_back(',');
  flags.append(out, FlagGroup::MissionTemplateType, record.headerValue2);
  out.append(",\r\n\"").append(record.description).append("\",\r\n     [");
  for (const MissionEntryRecord& entry : record.entries) {
    appendEntry(out, entry, flags);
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
      [&](std::string& out, std::size_t i) {
        appendMissionTemplate(out, missionTemplates[i], flags);
      });
}

} // namespace morvane
