// Items: "item_kinds1.txt" to module_items.py; covered by
// tests/converters/items_test.cpp.
#ifndef CONVERTERS_ITEMS_H_
#define CONVERTERS_ITEMS_H_

#include "converters/simple_triggers.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "operations/dataprocess.h"
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kItemsFile = "item_kinds1.txt";

/// The frame of module_items.py.
extern const ModuleFrame kItemsFrame;

/// The fields of an item's stats word, in the order of the item's line.
inline constexpr std::size_t kItemStatsCount = 13;

struct ItemRecord {
  std::string id;   // token 0 of the first line less "itm_", when it has it
  std::string name; // token 1, cleaned; the plural is the same text
  /// The meshes, as the cleaned line holds them: each a name and its
  /// modifier bits, separated by blanks (a last mesh may lack its bits).
  std::string meshes;
  std::string flags; // these four and the stats as read
  std::string capabilities;
  std::string value;
  std::string modifiers;
  /// weight, abundance, head, body and leg armor, difficulty, hit points,
  /// speed, missile speed, weapon length, max ammo, thrust and swing damage.
  std::array<std::string, kItemStatsCount> stats;
  /// Whether the record has a faction element, which may be empty.
  bool hasFactions = false;
  std::string factions; // the faction numbers' line as cleaned
  std::vector<SimpleTriggerRecord> triggers;

  bool operator==(const ItemRecord&) const = default;
};

/// Loads the text of an items file into `items`; the file's header lines
/// may be missing, as its records may.
[[nodiscard]] LoadStatus loadItemsText(std::string_view text, Console& console,
                                       std::vector<ItemRecord>& items);

/// Decodes the block of every trigger of every item.
void decodeItems(std::span<ItemRecord> items, Decoder& decoder);

/// Appends a damage field of the stats, `damage | type << 8`, as the module
/// form's arguments: "damage,type", the type named where it has a name
/// (noted with `flags`, for the constants module of the names mode).
void appendDamage(std::string& out, std::string_view token,
                  const FlagWriter& flags);

/// Writes module_items.py into `folder`, each faction by its name in
/// `factionNames` where it has one there (see names_mode.h), else its
/// number, and the flag fields as `flags` says; false when it failed.
bool writeItems(OutputFolder& folder, const std::vector<ItemRecord>& items,
                std::span<const std::string_view> factionNames,
                const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_ITEMS_H_
