// The scene props converter: after the header and count lines, per scene
// prop a line `spr_<id> flags hit_points mesh physics T`, its T trigger
// lines and blank lines.
#include "converters/scene_props.h"

#include "converters/trigger_records.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

#include <cstdint>

namespace morvane {
namespace {

// Whether `hitPoints` is the number that the flags hold in bits 20 to 27,
// where the module system's spr_hit_points puts it.
bool hitPointsFromFlags(std::string_view flags, std::string_view hitPoints) {
  const std::uint64_t fromFlags =
      static_cast<std::uint64_t>(parseInt64(flags)) >> 20 & 0xFF;
  return isInteger(hitPoints) &&
         static_cast<std::uint64_t>(parseInt64(hitPoints)) == fromFlags;
}

} // namespace

// clang-format off
const ModuleFrame kScenePropsFrame = {
    "module_scene_props.py", "module_scene_props.py",
    "from header_common import *\r\n"
    "from header_scene_props import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from header_sounds import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "scene_props = [\r\n",
    "",
    "]\r\n"};
// clang-format on

LoadStatus loadScenePropsText(std::string_view text, Console& console,
                              std::vector<ScenePropRecord>& sceneProps) {
  printLoading(console, kScenePropsFile);
  TriggerRecordReader reader(text, console, kScenePropsFile);
  std::span<const std::string_view> fields;
  while (reader.nextRecord(fields)) {
    ScenePropRecord record;
    record.id = withoutFilePrefix(fields[0], "spr_");
    record.flags = tokenAt(fields, 1);
    record.mesh = tokenAt(fields, 3);
    record.physics = tokenAt(fields, 4);
    reader.readTriggers(5, hitPointsFromFlags(record.flags, tokenAt(fields, 2)),
                        record.triggers);
    sceneProps.push_back(std::move(record));
  }
  reader.checkCount(sceneProps.size());
  printDone(console);
  return LoadStatus::Loaded;
}

void decodeSceneProps(std::span<ScenePropRecord> sceneProps, Decoder& decoder) {
  for (ScenePropRecord& record : sceneProps) {
    decodeTriggerList(record.triggers, decoder);
  }
}

bool writeSceneProps(OutputFolder& folder,
                     const std::vector<ScenePropRecord>& sceneProps,
                     const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kScenePropsFrame, console, sceneProps.size(),
      [&](std::string& out, std::size_t i) {
        const ScenePropRecord& record = sceneProps[i];
        out.append("(\"").append(record.id).append("\",");
        flags.append(out, FlagGroup::ScenePropFlags, record.flags);
        out.append(",\"").append(record.mesh);
        out.append("\",\"").append(record.physics).append("\",");
        appendTriggerList(out, record.triggers, flags);
        out.append("),\r\n");
      });
}

} // namespace morvane
