// Mission templates: "mission_templates.txt" to
// module_mission_templates.py; covered by
// tests/converters/mission_templates_test.cpp.
#ifndef CONVERTERS_MISSION_TEMPLATES_H_
#define CONVERTERS_MISSION_TEMPLATES_H_

#include "converters/triggers.h"
#include "modfile/module_text.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kMissionTemplatesFile =
    "mission_templates.txt";

struct MissionEntryRecord {
  // The entry's tokens 0 to 4 and then its extra values, tokens 6 on, as
  // read and separated by blanks; token 5 is not kept.
  std::string values;

  bool operator==(const MissionEntryRecord&) const = default;
};

struct MissionTemplateRecord {
  std::string name; // token 1 of the header line
  std::string headerValue1;
  std::string headerValue2;
  std::string description;
  std::string entryCount; // token 0 of the entry-count line, as read
  std::vector<MissionEntryRecord> entries;
  std::vector<TriggerRecord> triggers;

  bool operator==(const MissionTemplateRecord&) const = default;
};

extern std::vector<MissionTemplateRecord> missionTemplateList;

/// Loads "mission_templates.txt" of the working folder.
[[nodiscard]] LoadStatus loadMissionTemplates();

/// Loads the text of a mission-templates file; Ended when it is too short for
/// its header lines or ends inside a template.
[[nodiscard]] LoadStatus loadMissionTemplatesText(std::string_view text);

/// Decodes the blocks of every template's triggers.
void decodeMissionTemplates();

/// Writes module_mission_templates.py into `folder`; false when it failed.
bool writeMissionTemplates(const std::filesystem::path& folder);

} // namespace morvane

#endif // CONVERTERS_MISSION_TEMPLATES_H_
