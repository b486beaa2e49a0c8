// Scenes: "scenes.txt" to module_scenes.py; covered by
// tests/converters/scenes_test.cpp.
#ifndef CONVERTERS_SCENES_H_
#define CONVERTERS_SCENES_H_

#include "converters/flag_words.h"
#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kScenesFile = "scenes.txt";

/// The frame of module_scenes.py.
extern const ModuleFrame kScenesFrame;

/// One scene, every field a token as read (empty where its line lacks it).
/// The fields are views into the file's text, which the run keeps for as
/// long as the records live.
struct SceneRecord {
  /// Token 1, the id as the module record gives it; the build makes token 0
  /// from it ("scn_" and its identifier conversion).
  std::string_view id;
  std::string_view flags;
  std::string_view mesh;
  std::string_view body;
  std::string_view minX;
  std::string_view minY;
  std::string_view maxX;
  std::string_view maxY;
  std::string_view waterLevel;
  std::string_view terrainCode;
  std::string_view passages;     // the passages line after its count
  std::string_view chestTroops;  // the chest troops line after its count
  std::string_view outerTerrain; // "0" where the scene has none
  /// The chest troops' line, where checkChestTroops warns, unless loading
  /// warned there already.
  std::size_t chestTroopsLine = 0;
  bool chestTroopsWarned = false;

  bool operator==(const SceneRecord&) const = default;
};

/// Loads the text of a scenes file into `scenes`: the header and count
/// lines, then four lines per scene (its fields, its passages, its chest
/// troops, its outer terrain). A line that lacks a field, holds one that is
/// not of its number type, or a count that is not its list's length gets
/// the malformed-line warning and the scene keeps its place; so does a
/// first line whose token 0 is not what the build makes of token 1, and,
/// once the list is whole, a passages line with a passage that no id gives
/// back (a scene that an earlier one shares its id with, one whose id is
/// "exit" or empty, an index outside the list). A text that ends inside a
/// scene ends the list there, warned. Never ends the run.
[[nodiscard]] LoadStatus loadScenesText(std::string_view text, Console& console,
                                        std::vector<SceneRecord>& scenes);

/// Warns, for scenes.txt, at the chest troops line of each scene that names
/// a troop by an index that no id gives back: one outside `troopIds`, or
/// one whose id an earlier troop has. `troopIds` holds each troop's id as
/// module_troops.py writes it between its quotes, by index. Called once
/// both files are loaded; prints nothing else.
void checkChestTroops(const std::vector<SceneRecord>& scenes,
                      std::span<const std::string_view> troopIds,
                      Console& console);

/// Writes module_scenes.py into `folder`: each passage as the id of the
/// scene it names ("exit" for 100000, "" for 0, and for an index outside
/// the list), each chest troop as the id that `troopIds` (as
/// checkChestTroops takes it) has at its index, or, outside it, as the
/// number; each scene's flags by `flags`. False when it failed.
bool writeScenes(OutputFolder& folder, const std::vector<SceneRecord>& scenes,
                 std::span<const std::string_view> troopIds,
                 const FlagWriter& flags, Console& console);

} // namespace morvane

#endif // CONVERTERS_SCENES_H_
