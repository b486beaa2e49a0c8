// The map icons converter: after the header and count lines, per icon a
// line `<id> flags mesh scale sound offset_x offset_y offset_z T`, its T
// trigger lines and blank lines.
#include "converters/map_icons.h"

#include "converters/trigger_records.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"

namespace morvane {

// clang-format off
const ModuleFrame kMapIconsFrame = {
    "module_map_icons.py", "module_map_icons.py",
    "from header_map_icons import *\r\n"
    "from module_constants import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from ID_sounds import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "map_icons = [\r\n",
    "",
    "]\r\n"};
// clang-format on

LoadStatus loadMapIconsText(std::string_view text, Console& console,
                            std::vector<MapIconRecord>& mapIcons) {
  printLoading(console, kMapIconsFile);
  TriggerRecordReader reader(text, console, kMapIconsFile);
  std::span<const std::string_view> fields;
  while (reader.nextRecord(fields)) {
    MapIconRecord record;
    // Read by index, so this relies on a record having at least one token; the later fields go
    // through tokenAt because a malformed line may be shorter.
    record.id = fields[0];
    record.flags = tokenAt(fields, 1);
    record.mesh = tokenAt(fields, 2);
    record.scale = tokenAt(fields, 3);
    record.sound = tokenAt(fields, 4);
    record.offsetX = tokenAt(fields, 5);
    record.offsetY = tokenAt(fields, 6);
    record.offsetZ = tokenAt(fields, 7);
    // Tokens 0 to 7 are the fields above, so 8 is the place of the trigger count. The trigger
    // lines follow the icon's line in the same reader, so they must be taken before the next
    // nextRecord call.
    reader.readTriggers(8, true, record.triggers);
    mapIcons.push_back(std::move(record));
  }
  // Compares the size of the whole vector, so `mapIcons` must be empty on entry: icons already in
  // it would be counted as found in this text.
  reader.checkCount(mapIcons.size());
  printDone(console);
  return LoadStatus::Loaded;
}

// Works on the records in place and touches only their triggers, so the other fields reach
// writeMapIcons as they were read.
void decodeMapIcons(std::span<MapIconRecord> mapIcons, Decoder& decoder) {
  for (MapIconRecord& record : mapIcons) {
    decodeTriggerList(record.triggers, decoder);
  }
}

bool writeMapIcons(OutputFolder& folder,
                   const std::vector<MapIconRecord>& mapIcons,
                   std::span<const std::string_view> soundNames,
                   const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kMapIconsFrame, console, mapIcons.size(),
      [&](std::string& out, std::size_t i) {
        const MapIconRecord& record = mapIcons[i];
        out.append("(\"").append(record.id).append("\",");
        flags.append(out, FlagGroup::MapIconFlags, record.flags);
        out.append(",\"").append(record.mesh).append("\",");
        appendUnquoted(out, record.scale);
        out.push_back(',');
        appendListIndex(out, soundNames, record.sound);
        // The build writes a short-form icon's offsets as the integers
        // "0 0 0"; any other offsets need the long form.
        const bool shortForm = record.offsetX == "0" && record.offsetY == "0" &&
                               record.offsetZ == "0";
        // The comparison is on text, not value: offsets read as "0.000000" still give the long
        // form and are written out.
        if (!shortForm) {
          for (const std::string* offset :
               {&record.offsetX, &record.offsetY, &record.offsetZ}) {
            out.push_back(',');
            appendUnquoted(out, *offset);
          }
        }
        // The long form carries a trigger list even when it is empty, while the short form has one
        // only when there are triggers, directly after the sound. An icon with offsets "0 0 0"
        // thus has five elements, or six with triggers; one with offsets "0.15 0.2 0" has nine.
        if (!shortForm || !record.triggers.empty()) {
          out.push_back(',');
          appendTriggerList(out, record.triggers, flags);
        }
        out.append("),\r\n");
      });
}

} // namespace morvane
