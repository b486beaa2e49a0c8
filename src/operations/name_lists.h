// The names that tagged operands give by position, one list per tag, and
// the written forms of each tag; the decoder's only view of the run's
// records. Covered by tests/operations/name_lists_test.cpp and
// tests/operations/dataprocess_test.cpp.
#ifndef OPERATIONS_NAME_LISTS_H_
#define OPERATIONS_NAME_LISTS_H_

#include "modfile/offset_list.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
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

/// Names by index, each index with a name or with none, held compactly: the
/// names one after another in one text, where each ends, and a bit for each
/// index that has one. A look-up is a bounds check and a few word
/// operations; an index without a name costs two bits.
class NameTable {
public:
  NameTable() = default;
  /// A table whose every index has its name.
  NameTable(std::initializer_list<std::string_view> names);

  /// Gives the next index the name `name`.
  void add(std::string_view name);

  /// Gives the next index the name that `append(text)` appends to the
  /// table's text, where a name is made (escaped) without a copy.
  template <typename Append> void addAppended(Append&& append) {
    addNone();
    named_.back() |= std::uint64_t{1} << ((size_ - 1) % kWordBits);
    append(text_);
    ends_.add(text_.size());
    ++count_;
  }
  /// Gives the next index no name.
  void addNone();

  /// How many indexes the table has.
  std::size_t size() const { return size_; }

  /// Sets `name` to the name of `index`; false when `index` is past the
  /// end or has no name. Every operand of a run's blocks asks, so it is
  /// inline, and a table whose every index has a name (most lists) finds
  /// the name's place without counting bits.
  bool find(std::size_t index, std::string_view& name) const {
    if (index >= size_) {
      return false;
    }
    std::size_t rank = index;
    if (count_ != size_) {
      const std::uint64_t word = named_[index / kWordBits];
      const std::size_t bit = index % kWordBits;
      if (((word >> bit) & 1) == 0) {
        return false;
      }
      rank = namesBefore_[index / kWordBits] +
             static_cast<std::size_t>(
                 std::popcount(word & ((std::uint64_t{1} << bit) - 1)));
    }
    const std::size_t start = rank == 0 ? 0 : ends_[rank - 1];
    name = std::string_view(text_).substr(start, ends_[rank] - start);
    return true;
  }

  /// The name of `index`, empty where it has none; `index` is below size().
  std::string_view operator[](std::size_t index) const;

private:
  static constexpr std::size_t kWordBits = 64;

  std::string text_;
  OffsetList ends_;                      // where each name ends in `text_`
  std::vector<std::uint64_t> named_;     // bit i: index i has a name
  std::vector<std::size_t> namesBefore_; // per word of named_
  std::size_t size_ = 0;
  std::size_t count_ = 0; // indexes with a name
};

/// The names of one tag's list, by index (valid while the run's records
/// live unchanged).
struct NameList {
  bool filled = false; // false: the tag's operands keep their numbered form
  /// The names; an index without one keeps its numbered form.
  NameTable names;
  /// Where set, the table that stands for `names`: a names mode list's
  /// own (valid while the run's records live).
  const NameTable* shared = nullptr;
  /// Where not empty, one flag per name: set for a name that is written in
  /// the numbered form because a module build would not turn it back into
  /// its index.
  std::vector<bool> numbered;
  /// For positional naming: each record's ID constant ("trp_player") by
  /// index, which every module build turns into the plain index; empty where
  /// the plain number must be written, and past the last that has one.
  std::vector<std::string_view> bareNames;

  /// The names: `shared` where set, else `names`.
  const NameTable& table() const { return shared != nullptr ? *shared : names; }
};

/// One list per tag, built once after loading.
using NameLists = std::array<NameList, kTagCount>;

/// The list of `tag`.
inline NameList& listOf(NameLists& names, OperandTag tag) {
  return names[static_cast<std::size_t>(tag)];
}

} // namespace morvane

#endif // OPERATIONS_NAME_LISTS_H_
