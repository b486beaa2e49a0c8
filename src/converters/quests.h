// Quests: "quests.txt" to module_quests.py; covered by
// tests/converters/quests_test.cpp.
#ifndef CONVERTERS_QUESTS_H_
#define CONVERTERS_QUESTS_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kQuestsFile = "quests.txt";

/// The frame of module_quests.py.
extern const ModuleFrame kQuestsFrame;

/// One quest, as the quests file holds it. Its fields are views into that
/// file's text, which the run keeps for as long as the records live.
struct QuestRecord {
  std::string_view id; // token 0 less "qst_", whole when it lacks it
  std::string_view name;
  std::string_view flags;
  std::string_view description;

  bool operator==(const QuestRecord&) const = default;
};

template <> struct RecordListOf<QuestRecord> {
  using Type = KeptRecords<QuestRecord>;
};

/// Loads the text of a quests file into `quests`, read as a stream of four
/// tokens per quest whose id begins its line (the description may begin
/// on a line of its own). A malformed line gets the malformed-line warning
/// and its quest keeps its place; a line that holds more tokens than its
/// quest takes has the rest skipped. Never ends the run.
[[nodiscard]] LoadStatus loadQuestsText(std::string_view text, Console& console,
                                        KeptRecords<QuestRecord>& quests);

/// Writes module_quests.py into `folder`, each quest's flags by `flags`;
/// false when it failed.
bool writeQuests(OutputFolder& folder, const KeptRecords<QuestRecord>& quests,
                 const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_QUESTS_H_
