// Triggers: "triggers.txt" to module_triggers.py, and the trigger record
// that mission templates reuse; covered by tests/converters/triggers_test.cpp.
#ifndef CONVERTERS_TRIGGERS_H_
#define CONVERTERS_TRIGGERS_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "operations/operation_block.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kTriggersFile = "triggers.txt";

/// The frame of module_triggers.py.
extern const ModuleFrame kTriggersFrame;

struct TriggerRecord {
  std::string checkInterval; // the three interval texts, exactly as read
  std::string delayInterval;
  std::string rearmInterval;
  OperationBlock conditions;
  OperationBlock consequences;

  bool operator==(const TriggerRecord&) const = default;
};

/// Fills an empty `record` from one trigger line, its tokens taken in
/// order; false when the line is malformed (fewer than three tokens, or a
/// block that cannot be read), the record then keeping what could be read.
[[nodiscard]] bool readTrigger(std::string_view line, TriggerRecord& record);

/// Appends one trigger: its intervals (the check and rearm intervals that
/// are event codes by their names as `flags` says), both blocks, ")," and a
/// line break.
void appendTrigger(std::string& out, const TriggerRecord& record,
                   const FlagWriter& flags);

/// Decodes both blocks of a trigger.
void decodeTrigger(TriggerRecord& record, Decoder& decoder);

/// Loads the text of a triggers file into `triggers`; Ended when it is too
/// short for its header lines.
[[nodiscard]] LoadStatus loadTriggersText(std::string_view text,
                                          Console& console,
                                          std::vector<TriggerRecord>& triggers);

/// Decodes every trigger's blocks.
void decodeTriggers(std::span<TriggerRecord> triggers, Decoder& decoder);

/// Writes module_triggers.py into `folder`; false when it failed.
bool writeTriggers(OutputFolder& folder,
                   const std::vector<TriggerRecord>& triggers,
                   const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_TRIGGERS_H_
