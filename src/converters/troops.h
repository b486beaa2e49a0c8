// Troops: "troops.txt" to module_troops.py, with the expressions that
// decodeTroops builds; covered by tests/converters/troops_test.cpp and
// tests/converters/troop_encoding_test.cpp.
#ifndef CONVERTERS_TROOPS_H_
#define CONVERTERS_TROOPS_H_

#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kTroopsFile = "troops.txt";

/// The frame of module_troops.py.
extern const ModuleFrame kTroopsFrame;

struct TroopRecord {
  std::string id; // token 0 of the first line less its first four bytes
  std::string name;
  std::string pluralName;
  std::string headerValue1;
  std::string headerValue2;
  std::string headerValue3;
  std::string headerValue4;
  // Lines 2 to 6 as cleaned, their entries separated by blanks: items and
  // their flags by turns, attributes, proficiencies, skills, face words.
  std::string inventory;
  std::string attributes;
  std::string attributesText;
  std::string proficienciesText;
  std::string skillsText;
  std::string upgradeLine; // empty when the troop has no upgrade
  std::string proficiencies;
  std::string skills;
  std::string faceWords;
  std::string faceCode1;
  std::string faceCode2;
  std::string trailingValue;
  std::string upgrade1; // a troop number as read; its id once decoded
  std::string upgrade2;

  bool operator==(const TroopRecord&) const = default;
};

/// Loads the text of a troops file into `troops`.
[[nodiscard]] LoadStatus loadTroopsText(std::string_view text, Console& console,
                                        std::vector<TroopRecord>& troops);

/// True when a line as read begins a troop block: "trp_" first occurs at
/// one of its first four positions.
bool isTroopBlockStart(std::string_view line);

/// The troop number that an upgrade token names, or -1 when it names none
/// of the `troopCount` troops of the list.
std::int64_t upgradeTarget(std::string_view token, std::size_t troopCount);

/// Builds the expressions, face codes and upgrade statement of every troop
/// of `range`, a part of `troops`, whose ids name the upgrade targets.
void decodeTroops(std::span<TroopRecord> range,
                  std::span<const TroopRecord> troops);

/// The bare names that a troop's faction and inventory items may be written
/// as, by index; empty where the number is written (see names_mode.h).
struct TroopNames {
  std::span<const std::string_view> factions;
  std::span<const std::string_view> items;
};

/// Writes module_troops.py into `folder`; false when it failed.
bool writeTroops(OutputFolder& folder, const std::vector<TroopRecord>& troops,
                 const TroopNames& names, Console& console);

} // namespace morvane

#endif // CONVERTERS_TROOPS_H_
