// Skills: "skills.txt" to module_skills.py; covered by
// tests/converters/skills_test.cpp.
#ifndef CONVERTERS_SKILLS_H_
#define CONVERTERS_SKILLS_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kSkillsFile = "skills.txt";

/// The frame of module_skills.py.
extern const ModuleFrame kSkillsFrame;

/// One skill, every field as read. The fields are views into the skills
/// file's text, which the run keeps as long as the records.
struct SkillRecord {
  std::string_view id; // token 0 less "skl_"; whole when it lacks it
  std::string_view name;
  std::string_view flags;
  std::string_view maxLevel;
  std::string_view description;

  bool operator==(const SkillRecord&) const = default;
};

template <> struct RecordListOf<SkillRecord> {
  using Type = KeptRecords<SkillRecord>;
};

/// Loads the text of a skills file into `skills`: the count line, then one
/// line of five fields per skill. A line of other than five tokens, an id
/// without its prefix or a number field that holds no integer gets the
/// malformed-line warning and keeps its place; the count line is checked
/// against the skills found, which are kept. Never ends the run.
[[nodiscard]] LoadStatus loadSkillsText(std::string_view text, Console& console,
                                        KeptRecords<SkillRecord>& skills);

/// Writes module_skills.py into `folder`, each skill's flags by `flags`;
/// false when it failed.
bool writeSkills(OutputFolder& folder, const KeptRecords<SkillRecord>& skills,
                 const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_SKILLS_H_
