// Writes flag values as words by the rules of each group's rows
// (flag_word_table.h), and the constants module's definitions of the words
// written; covered by tests/converters/flag_words_test.cpp.
//
// A value is decided in passes over its group's rows: aliases that span a
// field (or stand only for the whole value), the fields, the other aliases
// by a greedy cover, the single bits, and what is left as one number. The
// words are then written in the rows' order, whatever pass chose them.
#include "converters/flag_words.h"

#include "converters/flag_word_table.h"
#include "modfile/number_text.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace morvane {
namespace {

// The limit sizes RowSet, two 64-bit words with one bit for each row of a group, and also gives
// kNoRow its value. groupsMatchTheEnum checks every group against it, so a row index can be used
// on a RowSet without a test.
constexpr std::size_t kMaxGroupRows = 128;

// The enum's value doubles as the index into kFlagGroupRows and kGroupRules, which is correct only
// while kFlagGroupRows lists the groups in enum order; groupsMatchTheEnum checks that at build
// time.
constexpr std::size_t groupIndex(FlagGroup group) {
  return static_cast<std::size_t>(group);
}

constexpr std::span<const FlagWordRow> rowsOf(FlagGroup group) {
  const FlagRowRange& range = kFlagGroupRows[groupIndex(group)];
  return std::span<const FlagWordRow>(kFlagWordRows)
      .subspan(range.first, range.count);
}

constexpr bool groupsMatchTheEnum() {
  if (std::size(kFlagGroupRows) != kFlagGroupCount) {
    return false;
  }
  // Each group has to start where the one before it ended: after a group with first 0 and count 5,
  // the next must have first 5. A gap or an overlap would give a group another group's rows.
  std::size_t next = 0;
  for (std::size_t i = 0; i < kFlagGroupCount; ++i) {
    const FlagRowRange& range = kFlagGroupRows[i];
    if (groupIndex(range.group) != i || range.first != next ||
        range.count > kMaxGroupRows) {
      return false;
    }
    next += range.count;
  }
  // The last group has to end at the end of the table, so that no row is left outside every group.
  return next == std::size(kFlagWordRows);
}
static_assert(groupsMatchTheEnum(),
              "kFlagGroupRows holds each FlagGroup in order, at most 128 rows");
static_assert(std::size(kFlagDefinitions) <= kFlagDefinitionCapacity,
              "UsedWords has a bit for every definition");

// The row of `group` called `name`, as an index within the group; a name the
// table lacks stops the build.
consteval std::size_t rowOf(FlagGroup group, std::string_view name) {
  const std::span<const FlagWordRow> rows = rowsOf(group);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].name == name) {
      return i;
    }
  }
  // Reaching a throw makes the call no constant expression, and a consteval function must be one;
  // that is how a missing name becomes a build error.
  throw "no such row in the flag-word table";
}

// The result is the row's value in place, not shifted down, so it compares directly with a masked
// flag value.
consteval std::uint64_t valueOf(FlagGroup group, std::string_view name) {
  return rowsOf(group)[rowOf(group, name)].value;
}

consteval std::size_t eventOf(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kEventCodes); ++i) {
    if (kEventCodes[i].name == name) {
      return i;
    }
  }
  throw "no such event code in the flag-word table";
}

// The row is looked up by name, so reordering the event table leaves the test in appendEventName
// correct.
constexpr std::size_t kOnce = eventOf("ti_once");

// A troop's skin takes its skins.txt id from skin 2 on; skins 0 and 1 are
// always the header's (0 silent, 1 tf_female).
constexpr std::uint64_t kFirstNamedSkin = 2;

// The largest number a field can hold is its mask shifted down: a mask of 0xf0 with shift 4 gives
// 15, which needs kSkinCount to be at least 16. appendRow indexes skinWords with that number and
// does no check of its own.
constexpr bool skinFieldsFit() {
  for (const FlagWordRow& row : kFlagWordRows) {
    if (row.form == FlagForm::SkinName &&
        (row.mask >> row.shift) >= kSkinCount) {
      return false;
    }
  }
  return true;
}
static_assert(skinFieldsFit(), "UsedWords has a word for every skin");

// The choice decides whether aliases or fields get the bits they both contain, since
// Decider::decide hands each pass only the bits that earlier passes left.
enum class AliasUse : std::uint8_t {
  Cover,      // greedy cover after the fields
  CoverFirst, // greedy cover of the whole value before the fields
  WholeValue, // an alias only when it is the whole value
};

// This is one past the highest possible row index, so comparing a loop index with an unset rule is
// simply false and needs no separate test.
constexpr std::size_t kNoRow = kMaxGroupRows;

struct GroupRule {
  AliasUse aliases = AliasUse::Cover;
  // The row has two uses: appendFlagWords writes it when the whole value is 0, and decideFields
  // lets it name a zero field inside a value that has other bits. It needs a definition, because
  // the first use marks one without looking at the row's form.
  std::size_t zeroRow = kNoRow; // written for a zero value, or its zero field
  // This and conditionRow are set together: isFormWritten reads the row at conditionRow as soon as
  // the field is the one named here, and kNoRow is not an index it could read.
  std::size_t onlyWithRow = kNoRow;  // a field written only when...
  std::size_t conditionRow = kNoRow; // ...this bit is set
};

constexpr std::array<GroupRule, kFlagGroupCount> makeGroupRules() {
  // Groups not mentioned below keep the defaults: a greedy cover after the fields, "0" for a zero
  // value and no conditional field.
  std::array<GroupRule, kFlagGroupCount> rules{};
  // pf_town and pf_castle hold the label field.
  rules[groupIndex(FlagGroup::PartyFlags)].aliases = AliasUse::CoverFirst;
  // A personality alias is written only when it equals the whole value; one that matches part of
  // the bits is passed over, and the value is spelt by its fields and single bits.
  rules[groupIndex(FlagGroup::Personality)].aliases = AliasUse::WholeValue;
  rules[groupIndex(FlagGroup::TroopInventoryModifier)].zeroRow =
      rowOf(FlagGroup::TroopInventoryModifier, "imod_plain");
  rules[groupIndex(FlagGroup::ItemModifiers)].zeroRow =
      rowOf(FlagGroup::ItemModifiers, "imodbits_none");
  rules[groupIndex(FlagGroup::PartyAiBehavior)].zeroRow =
      rowOf(FlagGroup::PartyAiBehavior, "ai_bhvr_hold");
  rules[groupIndex(FlagGroup::SkillFlags)].zeroRow =
      rowOf(FlagGroup::SkillFlags, "sf_base_att_str");
  // Bits 20 to 27 are hit points only on a destructible prop; otherwise
  // four of them are flags of their own.
  GroupRule& sceneProps = rules[groupIndex(FlagGroup::ScenePropFlags)];
  // Without sokf_destructible the field is left unnamed, so its bits reach the later pass over
  // single bits, which can name them one by one.
  sceneProps.onlyWithRow = rowOf(FlagGroup::ScenePropFlags, "spr_hit_points");
  sceneProps.conditionRow =
      rowOf(FlagGroup::ScenePropFlags, "sokf_destructible");
  return rules;
}

// A named function, not a lambda called in place: GCC 12 at -O2 emits the
// defaults of the elements a lambda does not touch as zeros.
constexpr std::array<GroupRule, kFlagGroupCount> kGroupRules = makeGroupRules();

// Where names share a value, the table's default is written unless one of
// these picks another: by the item's type (in its own flags), the item's id,
// or the action's id. The first that holds wins.
enum class ContextTest : std::uint8_t {
  HeadArmor,
  Weapon,
  WeaponOrAmmunition,
  ItemIdHas,
  ActionIdHas,
  ActionIdStarts,
};

// One exception to a default name. `row` is an index within `group`, and unused pattern slots stay
// empty, which hasAny and startsWithAny skip.
struct ContextChoice {
  FlagGroup group = FlagGroup::TroopFlags;
  std::size_t row = 0;
  ContextTest test = ContextTest::HeadArmor;
  std::array<std::string_view, 6> patterns{};
};

// The row's name is resolved while compiling, so a misspelt name in kContextChoices stops the
// build instead of being ignored.
consteval ContextChoice choice(FlagGroup group, std::string_view name,
                               ContextTest test,
                               std::array<std::string_view, 6> patterns = {}) {
  return {group, rowOf(group, name), test, patterns};
}

constexpr std::array<std::string_view, 6> kBluntWeapons = {
    "mace", "hammer", "club", "morningstar", "flail", "maul"};

// Order matters, as contextChoice takes the first entry that holds. An entry is considered only
// when its row has the same value and mask as the row being chosen, so entries of one group with
// the same pattern, such as the two for "release", compete only if their bits are equal.
constexpr ContextChoice kContextChoices[] = {
    choice(FlagGroup::ItemFlags, "itp_doesnt_cover_hair",
           ContextTest::HeadArmor),
    choice(FlagGroup::ItemFlags, "itp_can_penetrate_shield",
           ContextTest::WeaponOrAmmunition),
    choice(FlagGroup::ItemFlags, "itp_next_item_as_melee", ContextTest::Weapon),
    choice(FlagGroup::ItemFlags, "itp_offset_lance",
           ContextTest::WeaponOrAmmunition),
    choice(FlagGroup::ItemFlags, "itp_couchable",
           ContextTest::WeaponOrAmmunition),
    choice(FlagGroup::ItemModifiers, "imodbits_mace", ContextTest::ItemIdHas,
           kBluntWeapons),
    choice(FlagGroup::ItemMeshBits, "imodbits_mace", ContextTest::ItemIdHas,
           kBluntWeapons),
    choice(FlagGroup::ActionMasterFlags, "amf_priority_ride",
           ContextTest::ActionIdHas, {"ride"}),
    choice(FlagGroup::ActionMasterFlags, "amf_priority_parried",
           ContextTest::ActionIdHas, {"parried"}),
    choice(FlagGroup::ActionMasterFlags, "amf_priority_blocked",
           ContextTest::ActionIdHas, {"blocked"}),
    choice(FlagGroup::ActionMasterFlags, "amf_priority_throw",
           ContextTest::ActionIdHas, {"throw"}),
    choice(FlagGroup::ActionMasterFlags, "amf_priority_jump_end",
           ContextTest::ActionIdHas, {"jump_end"}),
    choice(FlagGroup::SequenceFlags, "blend_in_continue",
           ContextTest::ActionIdStarts, {"release"}),
    choice(FlagGroup::SequenceFlags, "blend_in_walk",
           ContextTest::ActionIdStarts, {"walk", "run", "turn"}),
    choice(FlagGroup::SequenceFlags, "blend_in_defense",
           ContextTest::ActionIdStarts, {"defend"}),
    choice(FlagGroup::SequenceFlags, "blend_in_release",
           ContextTest::ActionIdStarts, {"release"}),
    choice(FlagGroup::SequenceFlags, "blend_in_parry",
           ContextTest::ActionIdStarts, {"blocked", "parried"}),
    choice(FlagGroup::SequenceFlags, "blend_in_ready",
           ContextTest::ActionIdStarts, {"ready"}),
};

// The mask is taken from one type's row because the item types are values of one field. They have
// to be compared as whole masked values, since two types may have bits in common.
constexpr std::uint64_t kItemTypeMask =
    rowsOf(FlagGroup::ItemFlags)[rowOf(FlagGroup::ItemFlags, "itp_type_horse")]
        .mask;
constexpr std::uint64_t kWeaponTypes[] = {
    valueOf(FlagGroup::ItemFlags, "itp_type_one_handed_wpn"),
    valueOf(FlagGroup::ItemFlags, "itp_type_two_handed_wpn"),
    valueOf(FlagGroup::ItemFlags, "itp_type_polearm"),
    valueOf(FlagGroup::ItemFlags, "itp_type_bow"),
    valueOf(FlagGroup::ItemFlags, "itp_type_crossbow"),
    valueOf(FlagGroup::ItemFlags, "itp_type_thrown"),
    valueOf(FlagGroup::ItemFlags, "itp_type_pistol"),
    valueOf(FlagGroup::ItemFlags, "itp_type_musket"),
};
constexpr std::uint64_t kAmmunitionTypes[] = {
    valueOf(FlagGroup::ItemFlags, "itp_type_arrows"),
    valueOf(FlagGroup::ItemFlags, "itp_type_bolts"),
    valueOf(FlagGroup::ItemFlags, "itp_type_bullets"),
};
constexpr std::uint64_t kHeadArmor =
    valueOf(FlagGroup::ItemFlags, "itp_type_head_armor");
// In a dialog speaker value this bit decides which list the record number indexes: party templates
// when it is set, troops otherwise (bareNameOf).
constexpr std::uint64_t kPartyTemplateSpeaker =
    valueOf(FlagGroup::DialogSpeaker, "party_tpl");
constexpr std::uint64_t kEveryCulture =
    valueOf(FlagGroup::MusicFlags, "mtf_culture_all");
// The speaker row has a single prefix in the table, and that one serves the troops, so the party
// templates' prefix is given here.
constexpr std::string_view kPartyTemplatePrefix = "pt_";

bool isOneOf(std::uint64_t type, std::span<const std::uint64_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

bool hasAny(std::string_view id, std::span<const std::string_view> patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [&](auto pattern) {
    // The test for an empty pattern is essential: an empty string is found in every id, so the
    // unused slots of a choice would make it hold for all records.
    return !pattern.empty() && id.find(pattern) != std::string_view::npos;
  });
}

bool startsWithAny(std::string_view id,
                   std::span<const std::string_view> patterns) {
  return std::any_of(patterns.begin(), patterns.end(), [&](auto pattern) {
    return !pattern.empty() && id.starts_with(pattern);
  });
}

bool holds(const ContextChoice& choice, std::uint64_t value,
           const FlagContext& context) {
  // The type means something only for values of ItemFlags. It is computed for every group, but the
  // tests that read it appear in kContextChoices only with ItemFlags rows.
  const std::uint64_t type = value & kItemTypeMask;
  switch (choice.test) {
  case ContextTest::HeadArmor:
    return type == kHeadArmor;
  case ContextTest::Weapon:
    return isOneOf(type, kWeaponTypes);
  case ContextTest::WeaponOrAmmunition:
    return isOneOf(type, kWeaponTypes) || isOneOf(type, kAmmunitionTypes);
  case ContextTest::ItemIdHas:
    return hasAny(context.itemId, choice.patterns);
  case ContextTest::ActionIdHas:
    return hasAny(context.actionId, choice.patterns);
  case ContextTest::ActionIdStarts:
    return startsWithAny(context.actionId, choice.patterns);
  }
  return false;
}

// Bytes are compared with ASCII ranges, so the result does not depend on the locale. A leading
// digit passes, because callers either require a prefix in the name or put one before it.
bool isPlainLowerName(std::string_view name) {
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  });
}

// The bare name of record `index` of `list`, or an empty view where the list
// has none or the name is not `prefix` and more plain lower-case bytes.
std::string_view nameAt(std::span<const std::string_view> list,
                        std::uint64_t index, std::string_view prefix) {
  // The index comes straight from a flag value and may exceed the list, so it is compared at full
  // width before it is narrowed for the lookup.
  if (index >= list.size()) {
    return {};
  }
  const std::string_view name = list[static_cast<std::size_t>(index)];
  // The name has to be longer than its prefix: with "trp_", "trp_guard" is accepted, while "trp_"
  // alone and "trp_Guard" give an empty view.
  const bool plain = name.size() > prefix.size() && name.starts_with(prefix) &&
                     isPlainLowerName(name);
  return plain ? name : std::string_view();
}

// Orders prefix + stem against name, as byte strings.
int compareJoined(std::string_view prefix, std::string_view stem,
                  std::string_view name) {
  // The prefix is compared first, then the stem, so no joined string is built. For "tf_" + "male"
  // against "tf_male" the first three bytes are equal and the stems decide, giving 0.
  const std::size_t head = std::min(prefix.size(), name.size());
  if (const int order = prefix.substr(0, head).compare(name.substr(0, head));
      order != 0) {
    return order;
  }
  // The name ended inside the prefix with all its bytes equal, as "tf" does against "tf_": the
  // joined text is longer and therefore sorts after it.
  if (name.size() < prefix.size()) {
    return 1;
  }
  return stem.compare(name.substr(prefix.size()));
}

// The definition called prefix + stem, or kNoDefinition.
std::uint16_t definitionOf(std::string_view prefix, std::string_view stem) {
  // A binary search that relies on kFlagDefinitions being sorted by name in byte order. It stops
  // at the first definition that is not less than the joined name, which is the wanted one or
  // proof that there is none.
  const auto* const found = std::partition_point(
      std::begin(kFlagDefinitions), std::end(kFlagDefinitions),
      [&](const FlagDefinition& definition) {
        return compareJoined(prefix, stem, definition.name) > 0;
      });
  if (found == std::end(kFlagDefinitions) ||
      compareJoined(prefix, stem, found->name) != 0) {
    return kNoDefinition;
  }
  // The position is the same index that a row keeps in its `definition` field, which lets
  // decideSkin compare the two.
  return static_cast<std::uint16_t>(found - std::begin(kFlagDefinitions));
}

// Definition 70 sets bit 6 of word 1. The argument must be a real index into kFlagDefinitions;
// kNoDefinition is not one.
void markDefinition(UsedWords& used, std::uint16_t definition) {
  used.definitions[definition / 64] |= std::uint64_t{1} << (definition % 64);
}

bool hasDefinition(const UsedWords& used, std::size_t definition) {
  return (used.definitions[definition / 64] >> (definition % 64)) & 1;
}

void appendHex(std::string& out, std::uint64_t value) {
  char digits[16];
  std::size_t count = 0;
  // Digits come out lowest first and are written back in reverse: 0x2f is stored as "f", "2".
  // Sixteen places are enough for 64 bits, and testing at the end of the loop gives zero its one
  // digit.
  do {
    digits[count++] = "0123456789abcdef"[value & 0xf];
    value >>= 4;
  } while (value != 0);
  out += "0x";
  while (count > 0) {
    out += digits[--count];
  }
}

// Bits no name covers: decimal below 10, else hexadecimal.
void appendLeftover(std::string& out, std::uint64_t value) {
  // So 7 is written as "7" and 16 as "0x10".
  if (value < 10) {
    out += static_cast<char>('0' + value);
  } else {
    appendHex(out, value);
  }
}

using RowSet = std::array<std::uint64_t, kMaxGroupRows / 64>;

// What one value is written as: rows by their index in the group, the names
// that the record-naming rows write, and the number for the rest.
struct Decision {
  RowSet rows{};
  // This differs from the value when aliases were covered first: the bits they took are removed,
  // so a number that appendRow computes from a field does not repeat them.
  std::uint64_t fields = 0; // the value the fields are read from
  std::uint64_t remainder = 0;
  // There is room for one name of each sort, so a value can have at most one BareName field
  // written. The three views point into the context's lists or at literals and have to be written
  // out while those lists live.
  std::string_view bareName; // a BareName row's name
  std::string_view callName; // a BareNameCall row's troop, empty for n
  std::string_view skinStem; // a SkinName row's id
};

// Decides one value. The passes add to decision_ and nothing resets it, so each object is good for
// one call of decide. `rest` shrinks from pass to pass, which keeps a bit from being written under
// two names.
class Decider {
public:
  Decider(FlagGroup group, std::uint64_t value, const FlagContext& context)
      : group_(group), rows_(rowsOf(group)),
        rule_(kGroupRules[groupIndex(group)]), value_(value),
        context_(context) {}

  Decision decide() {
    std::uint64_t rest = value_;
    if (rule_.aliases == AliasUse::WholeValue) {
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        // The early return leaves `fields` and `remainder` at zero, so the alias is the only thing
        // written.
        if (isCandidate(i, FlagKind::Alias) && rows_[i].value == value_) {
          choose(i);
          return decision_;
        }
      }
    } else if (rule_.aliases == AliasUse::CoverFirst) {
      // The covered bits are gone before the fields are read. A field whose bits an alias holds
      // then reads as zero and gets no word of its own.
      rest &= ~cover(rest);
    }
    // This has to be set before the call of decideFields, which reads its input from here, as do
    // isFormWritten and decideSkin.
    decision_.fields = rest;
    rest &= ~decideFields();
    if (rule_.aliases == AliasUse::Cover) {
      // Only what the fields left is offered, so an alias that includes any bit of a named field
      // can no longer be chosen.
      rest &= ~cover(rest);
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const std::uint64_t bit = rows_[i].value;
      // A row of several bits needs all of them present. Without the test for zero, a row of value
      // 0 would match every value.
      if (isCandidate(i, FlagKind::Bit) && bit != 0 && (rest & bit) == bit) {
        choose(i);
        rest &= ~bit;
      }
    }
    // What remains is bits that no row names and fields that found no usable word; appendFlagWords
    // writes them as one number.
    decision_.remainder = rest;
    return decision_;
  }

private:
  // Alternative rows are kept out of the passes over aliases, words and bits; they are reached
  // through contextChoice, in place of a default with the same bits.
  bool isCandidate(std::size_t row, FlagKind kind) const {
    return rows_[row].kind == kind &&
           rows_[row].share != FlagShare::Alternative;
  }

  void choose(std::size_t row) {
    if (rows_[row].share == FlagShare::Default) {
      // The swap does not disturb the callers' bookkeeping: they subtract the bits of the row they
      // asked for, and contextChoice returns that row or one with the same value and mask.
      row = contextChoice(row);
    }
    decision_.rows[row / 64] |= std::uint64_t{1} << (row % 64);
  }

  // The tests get the whole value, not the bits still undecided, because an item's type would
  // otherwise be missing once its field had been named.
  std::size_t contextChoice(std::size_t row) const {
    for (const ContextChoice& choice : kContextChoices) {
      if (choice.group == group_ &&
          rows_[choice.row].value == rows_[row].value &&
          rows_[choice.row].mask == rows_[row].mask &&
          holds(choice, value_, context_)) {
        return choice.row;
      }
    }
    return row;
  }

  // Chooses aliases wholly inside `base`, each adding the most bits not yet
  // covered (at least two; the first in the table on a tie); returns the
  // bits they cover.
  std::uint64_t cover(std::uint64_t base) {
    std::uint64_t covered = 0;
    for (;;) {
      std::size_t best = kNoRow;
      // Starting at 1 demands a gain of two or more. With base 0b1111 and aliases 0b0111 and
      // 0b1100, the first round takes 0b0111; the other would then add only bit 3, so the loop
      // ends and that bit is left to the single-bit pass.
      int bestGain = 1;
      for (std::size_t i = 0; i < rows_.size(); ++i) {
        const std::uint64_t alias = rows_[i].value;
        // An alias may overlap bits already covered but must not bring in one that the value
        // lacks, as the written OR would then give a different number.
        if (!isCandidate(i, FlagKind::Alias) || (alias & ~base) != 0) {
          continue;
        }
        const int gain = std::popcount(alias & ~covered);
        if (gain > bestGain) {
          best = i;
          bestGain = gain;
        }
      }
      // The loop ends because every round that chooses a row adds at least two of at most 64 bits.
      if (best == kNoRow) {
        return covered;
      }
      choose(best);
      covered |= rows_[best].value;
    }
  }

  // Chooses a word for each field that has one for its value; returns the
  // bits of those fields. A field without a word stays in the number.
  std::uint64_t decideFields() {
    // Three passes, from the most specific spelling to the most general: named skins, words for an
    // exact value, then forms that carry a number. `named` collects the masks already decided, so
    // a field gets one spelling.
    const std::uint64_t fields = decision_.fields;
    std::uint64_t named = 0;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const FlagWordRow& row = rows_[i];
      // Skins go first because a word of the table may have the same field value, and the skin's
      // own id is preferred when it is usable.
      if (row.form == FlagForm::SkinName &&
          ((fields & row.mask) >> row.shift) >= kFirstNamedSkin &&
          decideSkin(i)) {
        named |= row.mask;
      }
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const FlagWordRow& row = rows_[i];
      if (!isCandidate(i, FlagKind::Field) || row.form != FlagForm::Word ||
          (named & row.mask) != 0) {
        continue;
      }
      const std::uint64_t field = fields & row.mask;
      // With mask 0xf0 and fields 0x135 the field is 0x30, and only a row with that value matches.
      // A zero field is named only by the group's zero row; otherwise any word of value 0 would
      // appear in every value whose field is empty.
      if (field == row.value && (field != 0 || i == rule_.zeroRow)) {
        choose(i);
        named |= row.mask;
      }
    }
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const FlagWordRow& row = rows_[i];
      // isFormWritten comes last in the test because it records the name to write, and should do
      // so only for a field that is still undecided and not zero.
      if (row.kind != FlagKind::Field || (named & row.mask) != 0 ||
          (fields & row.mask) == 0 || !isFormWritten(i)) {
        continue;
      }
      choose(i);
      named |= row.mask;
    }
    return named;
  }

  // Whether row `row`, a field with a form of its own and a value other
  // than zero, is written; notes the name it writes.
  bool isFormWritten(std::size_t row) {
    const FlagWordRow& form = rows_[row];
    const std::uint64_t number = (decision_.fields & form.mask) >> form.shift;
    switch (form.form) {
    case FlagForm::Function:
    case FlagForm::FunctionHex:
    case FlagForm::FunctionRating:
    case FlagForm::Shifted:
      // The conditional field looks for its bit in the whole value, since the pass over single
      // bits has not run yet. Rows other than onlyWithRow pass without reading conditionRow.
      return row != rule_.onlyWithRow ||
             (value_ & rows_[rule_.conditionRow].value) != 0;
    case FlagForm::BareName:
      // There is no numbered spelling for a bare name, so without a usable one the field is
      // refused and its bits go into the leftover number.
      decision_.bareName = bareNameOf(form, number);
      return !decision_.bareName.empty();
    case FlagForm::BareNameCall:
      // An empty name is no obstacle here: appendRow then writes the number inside the call, so
      // this form can be written for any record.
      decision_.callName = nameAt(context_.troops, number, "trp_");
      return true;
    // These have no spelling at this stage: words and skins had their chance in the earlier
    // passes, and a Number field is meant to stay in the remainder.
    case FlagForm::Word:
    case FlagForm::SkinName:
    case FlagForm::Number:
      break;
    }
    return false;
  }

  std::string_view bareNameOf(const FlagWordRow& row,
                              std::uint64_t index) const {
    // The group tells which list the number indexes. A group without a list gets an empty name, so
    // its field stays a number.
    switch (group_) {
    case FlagGroup::TroopSite:
      return nameAt(context_.scenes, index, row.name);
    case FlagGroup::PartyFlags:
    case FlagGroup::PartyTemplateFlags:
      return nameAt(context_.mapIcons, index, row.name);
    case FlagGroup::DialogSpeaker:
      if ((value_ & kPartyTemplateSpeaker) != 0) {
        return nameAt(context_.partyTemplates, index, kPartyTemplatePrefix);
      }
      return nameAt(context_.troops, index, row.name);
    default:
      return {};
    }
  }

  // A skin from 2 on is "tf_" and its skins.txt id (man and woman spelt as
  // the header's male and female), unless that is a word of the table with
  // another value: the constants module defines each name once. False when
  // the skin has no usable name.
  bool decideSkin(std::size_t row) {
    const FlagWordRow& skin = rows_[row];
    const std::uint64_t index = (decision_.fields & skin.mask) >> skin.shift;
    // A number past the end of the loaded skins is no error; the word pass may still find a match,
    // and failing that the bits are written as a number.
    if (index >= context_.skinNames.size()) {
      return false;
    }
    std::string_view stem = context_.skinNames[static_cast<std::size_t>(index)];
    if (!isPlainLowerName(stem)) {
      return false;
    }
    // The spelling changes before the lookup, so the search below is for the name that would
    // really be written: the id "man" is looked up as the prefix followed by "male".
    stem = stem == "man" ? "male" : stem == "woman" ? "female" : stem;
    const std::uint16_t definition = definitionOf(skin.name, stem);
    // No definition in the table has this name, so the skin's word is free to be defined as the
    // skin's number.
    if (definition == kNoDefinition) {
      decision_.skinStem = stem;
      choose(row);
      return true;
    }
    // The name is already defined in the table. It can stand for this skin only if its row has the
    // same mask and the same value; that row is then chosen, so the table's definition is the one
    // marked and no skin word is recorded.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i].definition == definition && rows_[i].mask == skin.mask &&
          rows_[i].value == (decision_.fields & skin.mask)) {
        choose(i);
        return true;
      }
    }
    return false;
  }

  FlagGroup group_;
  std::span<const FlagWordRow> rows_;
  const GroupRule& rule_;
  // The value stays unreduced throughout: the context rules, the conditional field and the
  // speaker's list choice need bits that a pass may already have taken.
  std::uint64_t value_;
  const FlagContext& context_;
  Decision decision_;
};

void appendRow(std::string& out, const FlagWordRow& row,
               const Decision& decision, UsedWords& used) {
  // With mask 0xff00, shift 8 and fields 0x0300 this is 3. Only the forms that write or index by a
  // number use it.
  const std::uint64_t number = (decision.fields & row.mask) >> row.shift;
  switch (row.form) {
  case FlagForm::Word:
    out += row.name;
    // Marking happens as the word is written, so the constants module later defines exactly the
    // table words that appear in the output.
    markDefinition(used, row.definition);
    return;
  case FlagForm::Function:
    out += row.name;
    out += '(';
    appendUnsigned(out, number);
    out += ')';
    return;
  case FlagForm::FunctionHex:
    out += row.name;
    out += '(';
    appendHex(out, number);
    out += ')';
    return;
  case FlagForm::FunctionRating:
    // The field holds 100 - the rating; a byte, so the difference fits.
    out += row.name;
    out += '(';
    // The arithmetic is signed because a byte can exceed 100: a field of 30 is written as 70, and
    // one of 120 as -20.
    appendDecimal(out, 100 - static_cast<std::int64_t>(number));
    out += ')';
    return;
  case FlagForm::Shifted:
    out += '(';
    appendUnsigned(out, number);
    out += "<<";
    appendUnsigned(out, row.shift);
    out += ')';
    return;
  case FlagForm::BareName:
    out += decision.bareName;
    return;
  case FlagForm::BareNameCall:
    out += row.name;
    out += '(';
    if (decision.callName.empty()) {
      appendUnsigned(out, number);
    } else {
      out += decision.callName;
    }
    out += ')';
    return;
  case FlagForm::SkinName: {
    out += row.name;
    out += decision.skinStem;
    // The skin number is the index, and appendWordDefinitions later writes that index as the
    // word's value. The static_assert on skinFieldsFit keeps it in range.
    std::string& word = used.skinWords[static_cast<std::size_t>(number)];
    if (word.empty()) {
      word.assign(row.name);
      word.append(decision.skinStem);
    }
    return;
  }
  case FlagForm::Number:
    return;
  }
}

void appendDefinition(std::string& out, std::string_view name,
                      std::string_view value) {
  out += name;
  out += " = ";
  out += value;
  // listWordDefinitions splits the text at this line ending and at " = ", so the format must
  // change in both places together.
  out += "\r\n";
}

} // namespace

void appendFlagWords(std::string& out, FlagGroup group, std::uint64_t value,
                     const FlagContext& context, UsedWords& used) {
  const std::span<const FlagWordRow> rows = rowsOf(group);
  // Zero has no bits for the passes to name, so it is settled here, by the group's zero row or the
  // digit.
  if (value == 0) {
    const std::size_t zeroRow = kGroupRules[groupIndex(group)].zeroRow;
    if (zeroRow == kNoRow) {
      out += '0';
    } else {
      out += rows[zeroRow].name;
      markDefinition(used, rows[zeroRow].definition);
    }
    return;
  }
  const Decision decision = Decider(group, value, context).decide();
  bool first = true;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (((decision.rows[i / 64] >> (i % 64)) & 1) == 0) {
      continue;
    }
    if (!first) {
      out += '|';
    }
    first = false;
    appendRow(out, rows[i], decision, used);
  }
  // The number comes last, after the same separator: a chosen word and leftover bits 0x40 give
  // "word|0x40", and with no word chosen the number stands alone.
  if (decision.remainder != 0) {
    if (!first) {
      out += '|';
    }
    appendLeftover(out, decision.remainder);
  }
}

// The whole token has to be a decimal number that fits 64 bits. A sign, trailing characters or an
// overflow give false, and `value` is then left as it was.
bool readFlagValue(std::string_view token, std::uint64_t& value) {
  std::uint64_t read = 0;
  const char* const end = token.data() + token.size();
  const auto [position, error] = std::from_chars(token.data(), end, read);
  // The emptiness test has to come first, because front() on an empty view is undefined.
  if (token.empty() || token.front() < '0' || token.front() > '9' ||
      error != std::errc() || position != end) {
    return false;
  }
  value = read;
  return true;
}

// A token that is not a plain number is passed to the output as text, with no word marked, so
// unexpected input does not stop the writing.
void appendFlagToken(std::string& out, FlagGroup group, std::string_view token,
                     const FlagContext& context, UsedWords& used) {
  std::uint64_t value = 0;
  if (readFlagValue(token, value)) {
    appendFlagWords(out, group, value, context, used);
  } else {
    appendUnquoted(out, token);
  }
}

void appendMusicContinueFlags(std::string& out, std::uint64_t flags,
                              std::uint64_t flagsAndContinue, UsedWords& used) {
  // Only the bits that continuing adds are written: flags 0x1 with a combined value of 0x5 give
  // 0x4.
  std::uint64_t added = flagsAndContinue & ~flags;
  // The common spelling: every culture, though the flags hold some already.
  if ((flagsAndContinue & kEveryCulture) == kEveryCulture &&
      (added & kEveryCulture) != 0) {
    // Widening does not change the combined result, since these bits are all in flagsAndContinue
    // already. Were the culture bits 0x7, flags 0x1 and a combined 0x7 would give 0x6, which is
    // widened to 0x7 so that the single name fits.
    added |= kEveryCulture;
  }
  appendFlagWords(out, FlagGroup::MusicFlags, added, FlagContext(), used);
}

// Returns false with `out` untouched when the token is not wholly a number or no event has its
// value, so the caller can write the token itself.
bool appendEventName(std::string& out, std::string_view token,
                     IntervalKind kind, UsedWords& used) {
  double value = 0;
  const char* const end = token.data() + token.size();
  const auto [position, error] = std::from_chars(token.data(), end, value);
  if (token.empty() || error != std::errc() || position != end) {
    return false;
  }
  for (std::size_t i = 0; i < std::size(kEventCodes); ++i) {
    const EventCodeRow& row = kEventCodes[i];
    // The comparison is by value, so "1" and "1.000000" find the same row. Alternative rows are
    // skipped, as no context rule exists here to pick them, and ti_once is accepted only as a
    // re-arm interval.
    if (row.value != value || row.share == FlagShare::Alternative ||
        (i == kOnce && kind != IntervalKind::Rearm)) {
      continue;
    }
    out += row.name;
    markDefinition(used, row.definition);
    return true;
  }
  return false;
}

void appendInterval(std::string& out, std::string_view token, IntervalKind kind,
                    UsedWords& used) {
  if (!appendEventName(out, token, kind, used)) {
    appendUnquoted(out, token);
  }
}

// Definitions are united, while for a skin that both sides name the word already in `into` stays.
void mergeUsedWords(UsedWords& into, const UsedWords& from) {
  for (std::size_t i = 0; i < into.definitions.size(); ++i) {
    into.definitions[i] |= from.definitions[i];
  }
  for (std::size_t i = 0; i < kSkinCount; ++i) {
    if (into.skinWords[i].empty()) {
      into.skinWords[i] = from.skinWords[i];
    }
  }
}

bool hasUsedWords(const UsedWords& used) {
  return std::any_of(used.definitions.begin(), used.definitions.end(),
                     [](std::uint64_t bits) { return bits != 0; }) ||
         std::any_of(used.skinWords.begin(), used.skinWords.end(),
                     [](const std::string& word) { return !word.empty(); });
}

// Merges two sorted sequences, the marked table definitions and the skin words, into one list in
// name order. The table part relies on kFlagDefinitions being sorted by name.
void appendWordDefinitions(std::string& out, const UsedWords& used) {
  std::array<std::size_t, kSkinCount> skins{};
  std::size_t skinCount = 0;
  for (std::size_t i = 0; i < kSkinCount; ++i) {
    if (!used.skinWords[i].empty()) {
      skins[skinCount++] = i;
    }
  }
  // Only the first skinCount entries hold skins; the zeros behind them must stay out of the sort,
  // or skin 0 would appear where no word was recorded.
  std::sort(skins.begin(), skins.begin() + skinCount,
            [&](std::size_t left, std::size_t right) {
              return used.skinWords[left] < used.skinWords[right];
            });
  // The skin words go in among the table's names, in order.
  std::size_t nextSkin = 0;
  // Writes the waiting skin words that sort before `name`; a null pointer means there is no later
  // table name, so all the rest are written. nextSkin is kept between calls, so each word goes out
  // once.
  auto appendSkinsBefore = [&](const std::string_view* name) {
    for (; nextSkin < skinCount &&
           (name == nullptr || used.skinWords[skins[nextSkin]] < *name);
         ++nextSkin) {
      const std::size_t skin = skins[nextSkin];
      out += used.skinWords[skin];
      out += " = ";
      appendUnsigned(out, skin);
      out += "\r\n";
    }
  };
  for (std::size_t i = 0; i < std::size(kFlagDefinitions); ++i) {
    if (hasDefinition(used, i)) {
      appendSkinsBefore(&kFlagDefinitions[i].name);
      appendDefinition(out, kFlagDefinitions[i].name,
                       kFlagDefinitions[i].value);
    }
  }
  // Skin words that sort after the last marked definition, or all of them when no definition is
  // marked, are still waiting here.
  appendSkinsBefore(nullptr);
}

void listWordDefinitions(const UsedWords& used, std::vector<Definition>& out) {
  std::string text;
  appendWordDefinitions(text, used);
  // One "name = value\r\n" a line, as appendWordDefinitions writes them.
  std::size_t start = 0;
  while (start < text.size()) {
    // The search finds an ending each time, because every definition in the text was written with
    // one; `start` then skips its two bytes.
    const std::size_t end = text.find("\r\n", start);
    const std::string_view line(text.data() + start, end - start);
    const std::size_t equals = line.find(" = ");
    out.push_back({std::string(line.substr(0, equals)),
                   std::string(line.substr(equals + 3))});
    start = end + 2;
  }
}

// Callers on several threads can add at once: the definition bits are merged by atomic OR, and the
// lock is taken only when there is a skin word to store.
void WordSink::add(const UsedWords& used) {
  for (std::size_t i = 0; i < definitions_.size(); ++i) {
    if (used.definitions[i] != 0) {
      definitions_[i].fetch_or(used.definitions[i]);
    }
  }
  for (std::size_t i = 0; i < kSkinCount; ++i) {
    if (!used.skinWords[i].empty()) {
      const std::lock_guard<std::mutex> held(lock_);
      // The test is made under the lock, so of two threads bringing a word for the same skin the
      // first one's stays.
      if (skinWords_[i].empty()) {
        skinWords_[i] = used.skinWords[i];
      }
    }
  }
}

void WordSink::addName(std::string_view name, std::string_view value) {
  const std::lock_guard<std::mutex> held(lock_);
  // The first value given for a name is kept, and a later one for the same name is ignored. The
  // search runs through the whole list, so the cost grows with the number of names.
  for (const Definition& known : names_) {
    if (known.name == name) {
      return;
    }
  }
  names_.push_back({std::string(name), std::string(value)});
}

// The words are loaded one at a time, so a result taken while add is still running may hold only
// part of it; call this after the writers have finished. Names from addName come first, in the
// order added, then the table and skin words in name order.
std::vector<Definition> WordSink::definitions() const {
  UsedWords used;
  for (std::size_t i = 0; i < definitions_.size(); ++i) {
    used.definitions[i] = definitions_[i].load();
  }
  std::vector<Definition> all;
  {
    const std::lock_guard<std::mutex> held(lock_);
    used.skinWords = skinWords_;
    all = names_;
  }
  listWordDefinitions(used, all);
  return all;
}

// With `words` off the token goes out as it was read and `sink` is not touched; with it on, `sink`
// has to point to a live WordSink.
void FlagWriter::append(std::string& out, FlagGroup group,
                        std::string_view token, std::string_view itemId,
                        std::string_view actionId) const {
  if (!words) {
    appendUnquoted(out, token);
    return;
  }
  // The ids are set on a copy because the writer is const and its context serves every record.
  FlagContext record = context;
  record.itemId = itemId;
  record.actionId = actionId;
  // Words are gathered locally and handed over in one call, so the shared sink is reached once for
  // each token.
  UsedWords used;
  appendFlagToken(out, group, token, record, used);
  sink->add(used);
}

void FlagWriter::appendInterval(std::string& out, std::string_view token,
                                IntervalKind kind) const {
  if (!words) {
    appendUnquoted(out, token);
    return;
  }
  UsedWords used;
  // The qualification is needed: inside the class, the member of the same name hides the free
  // function.
  morvane::appendInterval(out, token, kind, used);
  sink->add(used);
}

void FlagWriter::appendMusicContinue(std::string& out, std::string_view flags,
                                     std::string_view flagsAndContinue,
                                     bool& written) const {
  std::uint64_t first = 0;
  std::uint64_t both = 0;
  // `written` is false if either text is not a plain number, and nothing is appended then, which
  // leaves the caller to write the field another way.
  written =
      readFlagValue(flags, first) && readFlagValue(flagsAndContinue, both);
  if (!written) {
    return;
  }
  if (!words) {
    // In this mode the added bits are one decimal number, without the widening to every culture
    // that the word spelling gets.
    appendUnsigned(out, both & ~first);
    return;
  }
  UsedWords used;
  appendMusicContinueFlags(out, first, both, used);
  sink->add(used);
}

// Names are collected only in the words mode, so a writer without a sink can be given to the same
// code.
void FlagWriter::noteName(std::string_view name, std::string_view value) const {
  if (words) {
    sink->addName(name, value);
  }
}

} // namespace morvane
