// Simple triggers: "simple_triggers.txt" to module_simple_triggers.py, and
// the simple trigger record, an interval and a block, that the trigger lists
// of presentations, scene props, items and map icons reuse; covered by
// tests/converters/simple_triggers_test.cpp.
#ifndef CONVERTERS_SIMPLE_TRIGGERS_H_
#define CONVERTERS_SIMPLE_TRIGGERS_H_

#include "converters/flag_words.h"
#include "modfile/line_reader.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kSimpleTriggersFile = "simple_triggers.txt";

/// The frame of module_simple_triggers.py.
extern const ModuleFrame kSimpleTriggersFrame;

struct SimpleTriggerRecord {
  std::string interval; // hours between checks, or an event code, as read
  OperationBlock block;

  bool operator==(const SimpleTriggerRecord&) const = default;
};

/// Fills an empty `record` from one cleaned trigger line, its tokens taken
/// in order: the interval, then the block. False when the line lacks them
/// or the block is malformed, the record then keeping what could be read.
[[nodiscard]] bool readSimpleTrigger(std::string_view line,
                                     SimpleTriggerRecord& record);

/// Appends one simple trigger as the module form has it: "(", the interval
/// (an event code by its name as `flags` says), ",", the block, ")".
void appendSimpleTrigger(std::string& out, const SimpleTriggerRecord& record,
                         const FlagWriter& flags);

/// Reads a trigger list: `count` trigger lines from `lines`, each cleaned
/// and one trigger, warning at each malformed one. False when the text ends
/// first (the triggers read so far are kept).
[[nodiscard]] bool readTriggerList(LineReader& lines, std::int32_t count,
                                   Console& console, std::string_view fileName,
                                   std::vector<SimpleTriggerRecord>& triggers);

/// Appends a trigger list: "[", a line break, each trigger as
/// appendSimpleTrigger writes it followed by "," and a line break, then "]";
/// "[]" when there is none.
void appendTriggerList(std::string& out,
                       const std::vector<SimpleTriggerRecord>& triggers,
                       const FlagWriter& flags);

/// Decodes the block of every trigger of a list.
void decodeTriggerList(std::span<SimpleTriggerRecord> triggers,
                       Decoder& decoder);

/// Loads the text of a simple triggers file into `triggers`; the file's
/// header lines may be missing, as its records may.
[[nodiscard]] LoadStatus
loadSimpleTriggersText(std::string_view text, Console& console,
                       std::vector<SimpleTriggerRecord>& triggers);

/// Writes module_simple_triggers.py into `folder`; false when it failed.
bool writeSimpleTriggers(OutputFolder& folder,
                         const std::vector<SimpleTriggerRecord>& triggers,
                         const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_SIMPLE_TRIGGERS_H_
