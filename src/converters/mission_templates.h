// Mission templates: "mission_templates.txt" to
// module_mission_templates.py; covered by
// tests/converters/mission_templates_test.cpp.
#ifndef CONVERTERS_MISSION_TEMPLATES_H_
#define CONVERTERS_MISSION_TEMPLATES_H_

#include "converters/triggers.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kMissionTemplatesFile =
    "mission_templates.txt";

/// The frame of module_mission_templates.py.
extern const ModuleFrame kMissionTemplatesFrame;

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

/// Loads the text of a mission-templates file into `missionTemplates`; Ended
/// when it is too short for its header lines or ends inside a template.
[[nodiscard]] LoadStatus
loadMissionTemplatesText(std::string_view text, Console& console,
                         std::vector<MissionTemplateRecord>& missionTemplates);

/// Decodes the blocks of every template's triggers.
void decodeMissionTemplates(std::span<MissionTemplateRecord> missionTemplates,
                            Decoder& decoder);

/// Writes module_mission_templates.py into `folder`; false when it failed.
bool writeMissionTemplates(
    OutputFolder& folder,
    const std::vector<MissionTemplateRecord>& missionTemplates,
    const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_MISSION_TEMPLATES_H_
