// Animations: "actions.txt" to module_animations.py; covered by
// tests/converters/animations_test.cpp.
#ifndef CONVERTERS_ANIMATIONS_H_
#define CONVERTERS_ANIMATIONS_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kActionsFile = "actions.txt";

/// The frame of module_animations.py.
extern const ModuleFrame kAnimationsFrame;

/// One action, every field a token as read (empty where its line lacks
/// it). The fields are views into the file's text, which the run keeps for
/// as long as the records live.
struct AnimationRecord {
  std::string_view id;
  std::string_view flags;
  /// Empty where the action's line has none (the older generation's files):
  /// written as 0.
  std::string_view masterFlags;
  /// The action's sequence lines, from the first one's duration to the end
  /// of the last one, each `duration resource start end flags v6 x y z v8`;
  /// the blank lines between them are no part of any.
  std::string_view sequences;

  bool operator==(const AnimationRecord&) const = default;
};

/// Loads the text of an actions file into `animations`: the count line,
/// which counts distinct ids, then per action its line `id flags
/// master_flags F` and F sequence lines. Gets the malformed-line warning
/// and keeps its place: an action line without master flags (written as 0,
/// which the build then writes), of another length, or whose id an earlier
/// action has (the build keeps only the first of an id); an action whose
/// count says more sequence lines than follow it (a line that does not
/// begin with a number begins the next action); a sequence line that lacks
/// a field, holds one that is not of its number type, or leaves out some
/// of x y z or all of them before a given v8 (no module record writes
/// that). A count that cannot be read ends the list there, warned. The line
/// `none 0 0` that another compiler writes after an action without
/// sequences is no action. Never ends the run.
[[nodiscard]] LoadStatus loadAnimationsText(std::string_view text,
                                            Console& console,
                                            std::vector<AnimationRecord>& list);

/// Writes module_animations.py into `folder`, each record a list and each
/// sequence with 5 to 8 fields, as its literals say; the action's flags,
/// master flags and each sequence's flags by `flags`, their shared values
/// chosen by the action's id. False when it failed.
bool writeAnimations(OutputFolder& folder,
                     const std::vector<AnimationRecord>& list,
                     const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_ANIMATIONS_H_
