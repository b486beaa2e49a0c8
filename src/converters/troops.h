// Troops: "troops.txt" to module_troops.py, with the expressions that
// buildTroopExpressions makes as each troop is written; covered by
// tests/converters/troops_test.cpp and
// tests/converters/troop_encoding_test.cpp.
#ifndef CONVERTERS_TROOPS_H_
#define CONVERTERS_TROOPS_H_

#include "converters/flag_words.h"
#include "converters/line_fields.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "modfile/offset_list.h"
#include "platform/console.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kTroopsFile = "troops.txt";

/// The frame of module_troops.py.
extern const ModuleFrame kTroopsFrame;

/// One troop, as the troops file holds it. Its fields are views into that
/// file's text, or into a copy of a line that clean-up escaped; the run's
/// records keep both as long as the troops (a file of a million small
/// troops would otherwise cost many times its size).
struct TroopRecord {
  std::string_view id; // token 0 of the first line less its first four bytes
  std::string_view name;
  std::string_view pluralName;
  std::string_view trailingValue;
  std::string_view headerValue1;
  std::string_view headerValue2;
  std::string_view headerValue3;
  std::string_view headerValue4;
  std::string_view upgrade1; // troop numbers as read
  std::string_view upgrade2;
  // Lines 2 to 6 as cleaned, their entries separated by blanks: items and
  // their flags by turns, attributes, proficiencies, skills, face words.
  std::string_view inventory;
  std::string_view attributes;
  std::string_view proficiencies;
  std::string_view skills;
  std::string_view faceWords;

  bool operator==(const TroopRecord&) const = default;
};

/// Copies of the troops' lines that clean-up escaped, which the troops view;
/// a deque, so that a copy stays where it is as more are added.
using TroopTexts = std::deque<std::string>;

/// The troops of a run, kept as where each troop's block begins in the
/// troops file's text, with the troop's id: some thirty bytes a troop,
/// however many its fields (a file of a million small troops would
/// otherwise take its size again). A troop is read again from its lines,
/// by the loader's rules and without its warnings, whenever it is asked
/// for; its fields view the text, or the copies of escaped lines that
/// loading made, which the run keeps as long as the list.
class TroopList {
public:
  /// Empties the list, for troops of `text` (a "version 1" file when
  /// `version1`) whose escaped lines `copies` holds.
  void reset(std::string_view text, const TroopTexts& copies, bool version1);

  /// Adds the troop whose id is `id`, whose block begins at `start` of the
  /// text and whose first escaped line is copy `firstCopy`; `upgrades`
  /// when its first upgrade token names an upgrade (neither empty nor 0).
  void add(std::string_view id, std::size_t start, std::size_t firstCopy,
           bool upgrades);

  std::size_t size() const { return ids_.size(); }
  bool empty() const { return ids_.empty(); }

  /// Troop `index` (below size()), read again.
  TroopRecord operator[](std::size_t index) const;

  /// The troops' ids by index, as module_troops.py writes them.
  std::span<const std::string_view> ids() const { return ids_; }

  /// Whether troop `index` names an upgrade, which its statement writes.
  bool upgrades(std::size_t index) const { return upgrades_[index]; }

private:
  std::string_view text_;
  const TroopTexts* copies_ = nullptr;
  bool version1_ = false;
  std::vector<std::string_view> ids_;
  OffsetList starts_;
  OffsetList firstCopies_;
  std::vector<bool> upgrades_;
};

template <> struct RecordListOf<TroopRecord> { using Type = TroopList; };

/// What the module file writes for a troop beyond its fields as read: the
/// attribute, proficiency and skill expressions, the face codes, and the
/// upgrade targets' ids with their statement.
struct TroopExpressions {
  std::string attributes;
  std::string proficiencies;
  std::string skills;
  std::string faceCode1;
  std::string faceCode2;
  std::string_view upgrade1; // the target's id, or the token as read
  std::string_view upgrade2;
  std::string upgradeLine; // empty when the troop has no upgrade
};

/// Builds the expressions of `record` into `expressions`, whose storage it
/// reuses; `troopIds` are the list's ids, which name the upgrade targets.
void buildTroopExpressions(const TroopRecord& record,
                           std::span<const std::string_view> troopIds,
                           TroopExpressions& expressions);

/// Builds only the attribute, proficiency and skill expressions and the
/// face codes of `record`: what its entry in the list writes.
void buildTroopFieldExpressions(const TroopRecord& record,
                                TroopExpressions& expressions);

/// Builds only the upgrade targets and statement of `record`.
void buildTroopUpgrades(const TroopRecord& record,
                        std::span<const std::string_view> troopIds,
                        TroopExpressions& expressions);

/// Loads the text of a troops file into `troops`, whose fields view `text`
/// and the copies that the loader adds to `copies`; both must live as long
/// as the troops.
[[nodiscard]] LoadStatus loadTroopsText(std::string_view text, Console& console,
                                        TroopList& troops, TroopTexts& copies);

/// True when a line as read begins a troop block: "trp_" first occurs at
/// one of its first four positions.
bool isTroopBlockStart(std::string_view line);

/// The troop number that an upgrade token names, or -1 when it names none
/// of the `troopCount` troops of the list.
std::int64_t upgradeTarget(std::string_view token, std::size_t troopCount);

/// The bare names that a troop's faction and inventory items may be written
/// as, by index; empty where the number is written (see names_mode.h).
struct TroopNames {
  std::span<const std::string_view> factions;
  std::span<const std::string_view> items;
};

/// Writes module_troops.py into `folder`, the flags, the site and the
/// inventory's modifiers as `flags` says; false when it failed.
bool writeTroops(OutputFolder& folder, const TroopList& troops,
                 const TroopNames& names, const FlagWriter& flags,
                 Console& console);

} // namespace morvane

#endif // CONVERTERS_TROOPS_H_
