// The skills converter: a count line, then per skill one line
// `skl_<id> <name> <flags> <max level> <description>`.
#include "converters/skills.h"

#include "converters/line_fields.h"
#include "modfile/number_text.h"
#include "modfile/text_clean.h"

#include <array>

namespace morvane {

// clang-format off
const ModuleFrame kSkillsFrame = {
    "module_skills.py", "module_skills.py",
    "from header_common import *\r\n"
    "from header_skills import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "skills = [\r\n",
    "",
    "]\r\n"};
// clang-format on

namespace {

// Taken off the front of the id, so "skl_riding" is kept as "riding".
constexpr std::string_view kIdPrefix = "skl_";

// The cursor parameter is unnamed because a skill takes just the one line; it is there to fit the
// call that keepLineRecords makes.
void readSkill(ListCursor&, std::string_view line, std::size_t lineNumber,
               Warnings& warnings, SkillRecord& record) {
  std::array<std::string_view, 5> fields;
  // Not const, since idWithout also takes this flag and can clear it when the prefix is missing.
  // The id therefore has to be handled before the flag is tested below.
  bool wellFormed = readFields(line, fields);
  record.id = idWithout(fields[0], kIdPrefix, wellFormed);
  record.name = fields[1];
  record.flags = fields[2];
  record.maxLevel = fields[3];
  record.description = fields[4];
  // One test for all faults, so a line with several of them is warned about once. The fields are
  // already filled by then, and the record stays either way.
  if (!wellFormed || !allIntegers({record.flags, record.maxLevel})) {
    warnings.at(lineNumber);
  }
}

void appendSkill(std::string& out, const SkillRecord& record,
                 const FlagWriter& flags) {
  out.push_back('(');
  appendQuoted(out, record.id);
  out.push_back(',');
  appendQuoted(out, record.name);
  out.push_back(',');
  // The only field whose form depends on the FlagWriter; the others are written from their tokens
  // alone.
  flags.append(out, FlagGroup::SkillFlags, record.flags);
  out.push_back(',');
  appendUnquoted(out, record.maxLevel);
  out.push_back(',');
  appendQuoted(out, record.description);
  out.append("),\r\n");
}

} // namespace

LoadStatus loadSkillsText(std::string_view text, Console& console,
                          KeptRecords<SkillRecord>& skills) {
  printLoading(console, kSkillsFile);
  Warnings warnings(console, kSkillsFile);
  // The text opens with its count line, hence Header::Absent. readSkill is passed as a template
  // argument and handles one line per skill.
  keepLineRecords<SkillRecord, readSkill>(text, Header::Absent, warnings,
                                          skills);
  printDone(console);
  return LoadStatus::Loaded;
}

bool writeSkills(OutputFolder& folder, const KeptRecords<SkillRecord>& skills,
                 const FlagWriter& flags, Console& console) {
  // appendSkill ends each record with its own comma and line break, so nothing is added here.
  return writeModuleFile(folder, kSkillsFrame, console, skills.size(),
                         [&](std::string& out, std::size_t i) {
                           appendSkill(out, skills[i], flags);
                         });
}

} // namespace morvane
