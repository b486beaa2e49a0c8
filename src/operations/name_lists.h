// The names that tagged operands give by position, one list per tag, and
// the written forms of each tag; the decoder's only view of the run's
// records. Covered by tests/operations/dataprocess_test.cpp.
#ifndef OPERATIONS_NAME_LISTS_H_
#define OPERATIONS_NAME_LISTS_H_

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

namespace morvane {

/// The tags of operand words, bits 56 to 62 (dataprocess.h).
enum class OperandTag : unsigned char {
  Plain = 0,
  Register = 1,
  Variable = 2,
  String = 3,
  Item = 4,
  Troop = 5,
  Faction = 6,
  Quest = 7,
  PartyTemplate = 8,
  Party = 9,
  Scene = 10,
  MissionTemplate = 11,
  GameMenu = 12,
  Script = 13,
  ParticleSystem = 14,
  SceneProp = 15,
  Sound = 16,
  Local = 17,
  MapIcon = 18,
  Skill = 19,
  Mesh = 20,
  Presentation = 21,
  QuickString = 22,
  Music = 23,
  Tableau = 24,
  Action = 25,
  Unrecognized = 26,
};

/// Operand tags run from 0 to 26.
inline constexpr std::size_t kTagCount = 27;

/// How operands of one tag are written.
struct TagForm {
  /// Before the signed index field: "VAR+", "reg"; empty for a plain value.
  std::string_view numbered;
  /// Before a record's name, which a closing quote follows: "\"str_".
  std::string_view named;
  /// The line that the report of an index past the list shows; 0 when such
  /// an operand is written in the numbered form without a report.
  int reportLine = 0;
};

/// The forms of every tag, indexed by tag.
extern const std::array<TagForm, kTagCount> kTagForms;

/// The names of one tag's list, by index, as views into the run's records
/// (valid while they live unchanged).
struct NameList {
  bool filled = false; // false: the tag's operands keep their numbered form
  std::vector<std::string_view> names;
  /// Where not empty, one flag per name: set for a name that is written in
  /// the numbered form because a module build would not turn it back into
  /// its index.
  std::vector<bool> numbered;
  /// For positional naming: each record's ID constant ("trp_player") by
  /// index, which every module build turns into the plain index; empty where
  /// the plain number must be written.
  std::vector<std::string_view> bareNames;
};

/// One list per tag, built once after loading.
using NameLists = std::array<NameList, kTagCount>;

/// The list of `tag`.
inline NameList& listOf(NameLists& names, OperandTag tag) {
  return names[static_cast<std::size_t>(tag)];
}

} // namespace morvane

#endif // OPERATIONS_NAME_LISTS_H_
