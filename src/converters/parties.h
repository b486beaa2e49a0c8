// Parties: "parties.txt" to module_parties.py; covered by
// tests/converters/parties_test.cpp.
#ifndef CONVERTERS_PARTIES_H_
#define CONVERTERS_PARTIES_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kPartiesFile = "parties.txt";

/// The frame of module_parties.py.
extern const ModuleFrame kPartiesFrame;

/// One party, as the parties file holds it: the fields that its module
/// record gives (the build derives the others). Its fields are views into
/// that file's text, which the run keeps for as long as the records live.
struct PartyRecord {
  std::string_view id; // token 3 less "p_", whole when it lacks it
  std::string_view name;
  std::string_view flags; // the low byte is a map icon
  std::string_view menu;
  std::string_view partyTemplate;
  std::string_view faction;
  std::string_view personality;
  std::string_view aiBehavior;
  std::string_view aiTarget;
  std::string_view x;
  std::string_view y;
  /// The first line after the stack count: four tokens a stack, `troop
  /// count 0 member_flags`.
  std::string_view stacks;
  std::string_view bearing; // the second line's token, in radians

  bool operator==(const PartyRecord&) const = default;
};

template <> struct RecordListOf<PartyRecord> {
  using Type = KeptRecords<PartyRecord>;
};

/// Loads the text of a parties file into `parties`, two lines a party; a
/// malformed line gets the malformed-line warning and its party keeps its
/// place, as does a derived token (the leading 1, the index, the copies of
/// the personality, ai target and position, the 0.0, a stack's 0) that
/// differs from what the build derives, and an id or name that the build
/// would change (capitals in the id, which it lowers; a tab in the name,
/// which it makes "_"). Never ends the run.
[[nodiscard]] LoadStatus loadPartiesText(std::string_view text,
                                         Console& console,
                                         KeptRecords<PartyRecord>& parties);

/// The bearing's module value: the degrees with the fewest decimals that
/// the build turns back into a bearing of `token` (a bearing that is no
/// number as an unquoted token); empty for a bearing of 0, which the module
/// record leaves out. `exact` is cleared when no degrees give the token
/// back, and the nearest are written.
std::string bearingDegrees(std::string_view token, bool& exact);

/// Writes module_parties.py into `folder`, each position as a tuple and
/// each bearing in degrees. Where the spans have a name for a record's
/// index (see names_mode.h), the troop of each stack is written by
/// `troopNames`, the faction by `factionNames`, the template by
/// `templateNames`, and the menu and the ai target by the quoted ids of
/// `menuStrings` and `partyStrings`; else as numbers. The flags (with their
/// map icon), the personality, the ai behaviour and each stack's member
/// flags are written by `flags`. False when it failed.
bool writeParties(OutputFolder& folder, const KeptRecords<PartyRecord>& parties,
                  std::span<const std::string_view> troopNames,
                  std::span<const std::string_view> factionNames,
                  std::span<const std::string_view> templateNames,
                  std::span<const std::string_view> menuStrings,
                  std::span<const std::string_view> partyStrings,
                  const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_PARTIES_H_
