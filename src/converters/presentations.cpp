// The presentations converter: after the header and count lines, per
// presentation a line `prsnt_<id> flags mesh T`, its T trigger lines and
// blank lines.
#include "converters/presentations.h"

#include "converters/trigger_records.h"
#include "modfile/number_text.h"
#include "modfile/split_at.h"
#include "modfile/text_clean.h"

namespace morvane {

// clang-format off
const ModuleFrame kPresentationsFrame = {
    "module_presentations.py", "module_presentations.py",
    "from header_common import *\r\n"
    "from header_presentations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from ID_meshes import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from module_constants import *\r\n\r\n"
    "from morvane_constant import *\r\n\r\n\r\n",
    "presentations = [\r\n",
    "",
    "]\r\n"};
// clang-format on

LoadStatus
loadPresentationsText(std::string_view text, Console& console,
                      std::vector<PresentationRecord>& presentations) {
  printLoading(console, kPresentationsFile);
  TriggerRecordReader reader(text, console, kPresentationsFile);
  std::span<const std::string_view> fields;
  // The loop ends when the reader has no further record, so a file without presentations leaves
  // the list as it was passed in.
  while (reader.nextRecord(fields)) {
    // A fresh record each time round keeps one presentation's triggers from carrying over into the
    // next.
    PresentationRecord record;
    // The id, flags and mesh are strings, so the record holds its own copies of them and not views
    // into the text.
    record.id = withoutFilePrefix(fields[0], "prsnt_");
    record.flags = tokenAt(fields, 1);
    record.mesh = tokenAt(fields, 2);
    // Tokens 0 to 2 are the id, flags and mesh, so 3 is the position of the trigger count T.
    reader.readTriggers(3, true, record.triggers);
    presentations.push_back(std::move(record));
  }
  // Must follow the loop, as the number of presentations found is final only then.
  reader.checkCount(presentations.size());
  printDone(console);
  return LoadStatus::Loaded;
}

// Changes the triggers in place. The span lets records be altered but not added or removed, so
// their number and order stay as loaded.
void decodePresentations(std::span<PresentationRecord> presentations,
                         Decoder& decoder) {
  for (PresentationRecord& record : presentations) {
    decodeTriggerList(record.triggers, decoder);
  }
}

bool writePresentations(OutputFolder& folder,
                        const std::vector<PresentationRecord>& presentations,
                        std::span<const std::string_view> meshNames,
                        const FlagWriter& flags, Console& console) {
  return writeModuleFile(
      folder, kPresentationsFrame, console, presentations.size(),
      [&](std::string& out, std::size_t i) {
        const PresentationRecord& record = presentations[i];
        // The id goes between the quotes exactly as the loader stored it.
        out.append("(\"").append(record.id).append("\",");
        flags.append(out, FlagGroup::PresentationFlags, record.flags);
        out.push_back(',');
        appendListIndex(out, meshNames, record.mesh);
        out.push_back(',');
        appendTriggerList(out, record.triggers, flags);
        out.append("),\r\n");
      });
}

} // namespace morvane
