#include "operations/opcode_table.h"
#include "operations/operand_kind_rows.h"
#include "operations/operand_kinds.h"
#include "support/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// For failure messages: the tag's number and the zero flag.
void PrintTo(const PositionKind& kind, std::ostream* out) {
  *out << "{tag " << static_cast<int>(kind.tag) << ", zeroMeansNone "
       << kind.zeroMeansNone << "}";
}

namespace {

constexpr PositionKind kNone{};

constexpr PositionKind kind(OperandTag tag) {
  return {tag, false};
}

struct OperandCase {
  std::uint32_t opcode;
  std::size_t position;
  PositionKind expected;
};

TEST(OperandKinds, GivesTheKindOfEachTypedPosition) {
  const OperandCase kCases[] = {
      {500, 0, kind(OperandTag::Troop)}, // troop_set_slot
      {500, 1, kNone},                   // the slot
      {500, 2, kNone},                   // the value
      {500, 9, kNone},
      {1, 0, kind(OperandTag::Script)}, // call_script: the script
      {1, 1, kNone},                    // its parameters depend on it
      {1543, 0, kind(OperandTag::Troop)},
      {1543, 1, kNone}, // troop_set_inventory_slot: a gap between two kinds
      {1543, 2, kind(OperandTag::Item)},
      // Typed from the data alone.
      {938, 3, kind(OperandTag::Troop)},
      {2254, 2, kind(OperandTag::Party)},
      // Animations are the actions' list.
      {1740, 1, kind(OperandTag::Action)},
      // Only the banner and the extra icon take 0 for "no icon".
      {1676, 1, kind(OperandTag::MapIcon)},
      {1677, 1, {OperandTag::MapIcon, true}},
      {1682, 1, {OperandTag::MapIcon, true}},
      // Menus, mission templates and music stay numbers.
      {1304, 0, kNone}, // set_passage_menu
      {2060, 0, kNone}, // jump_to_menu
      {1911, 0, kNone}, // set_jump_mission
      {1942, 0, kNone}, // mission_tpl_entry_add_override_item
      {1942, 2, kind(OperandTag::Item)},
      {601, 0, kNone}, // play_track
      // Operations that the opcode table does not name.
      {16, 1, kind(OperandTag::SceneProp)},
      {2751, 0, kind(OperandTag::Troop)},
      // Positions whose data conflict, and numbers with no rows.
      {1640, 0, kNone}, // party_set_ai_behavior
      {1641, 0, kNone}, // party_set_ai_object
      {1641, 1, kind(OperandTag::Party)},
      {0, 0, kNone},
      {2752, 0, kNone},
      {0x3fffffffu, 0, kNone},
      {0xffffffffu, 0, kNone},
  };
  for (const OperandCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.opcode << " " << c.position);
    EXPECT_EQ(kindAt(operandKinds(c.opcode), c.position), c.expected);
  }
  // A span ends at the operation's last typed position.
  EXPECT_EQ(operandKinds(1543).size(), 3u);
  EXPECT_EQ(operandKinds(2060).size(), 0u);
}

struct ParameterCase {
  std::string_view script;
  std::size_t position;
  PositionKind expected;
};

TEST(ScriptParameterKinds, GivesTheKindOfEachTypedParameterByName) {
  const ParameterCase kCases[] = {
      {"abort_quest", 0, kNone}, // the script itself
      {"abort_quest", 1, kind(OperandTag::Quest)},
      {"abort_quest", 2, kNone},
      {"cf_craft_item_stockpile", 3, kind(OperandTag::Skill)},
      {"cf_craft_item_stockpile", 4, kNone},
      {"cf_craft_item_stockpile", 5, kind(OperandTag::Skill)},
      {"cf_craft_item_stockpile", 10, kind(OperandTag::Item)},
      {"cf_craft_item_stockpile", 11, kNone},
      {"cf_hit_regrowing_resource", 11, kind(OperandTag::Script)},
      {"cf_chairs_do_custom_anims", 2, kind(OperandTag::Action)},
      // Names that one is the start of the other.
      {"appoint_faction_marshal", 2, kind(OperandTag::Troop)},
      {"appoint_faction_marshall", 1, kind(OperandTag::Faction)},
      {"zengqiangnpc", 1, kind(OperandTag::Troop)},
      // A menu and a mission template stay numbers.
      {"add_notification_menu", 1, kNone},
      {"enter_dungeon", 2, kNone},
      {"set_disguise_override_items", 1, kNone},
      // Names as scripts.txt holds them, exactly.
      {"script_abort_quest", 1, kNone},
      {"abort_ques", 1, kNone},
      {"abort_quest_", 1, kNone},
      {"", 1, kNone},
      {"game_start", 1, kNone},
  };
  for (const ParameterCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.script << " " << c.position);
    EXPECT_EQ(kindAt(scriptParameterKinds(c.script), c.position), c.expected);
  }
}

// The tables keep every row but those of menus (2 and 1), mission templates
// (5 and 4) and music (2): 317 - 9 and 257 - 5.
TEST(OperandKindRows, KeepTheRowsOfNamedKindsUnderTheOpcodeTablesNames) {
  EXPECT_EQ(std::size(kOperandKindRows), 308u);
  EXPECT_EQ(std::size(kScriptParameterKindRows), 252u);
  for (const OperandKindRow& row : kOperandKindRows) {
    SCOPED_TRACE(row.opcode);
    EXPECT_EQ(row.operation, opcodeName(row.opcode));
  }
}

std::string word(std::uint64_t tag, std::uint64_t index) {
  return std::to_string((tag << 56) | index);
}

TEST(HasObjectTag, FindsAnyOperandWithAnObjectTag) {
  for (std::uint64_t tag = 0; tag < 128; ++tag) {
    SCOPED_TRACE(tag);
    const bool object = (tag >= 4 && tag <= 16) || (tag >= 18 && tag <= 21) ||
                        (tag >= 23 && tag <= 26);
    const OperationBlock block =
        makeBlock(2, {{"500", "1", "2", "3"}, {"2133", "5", word(tag, 3)}});
    EXPECT_EQ(hasObjectTag(block), object);
  }
}

TEST(HasObjectTag, ReadsOperandsAsTheDecoderDoes) {
  struct Case {
    std::string_view line;
    bool found;
  };
  const Case kCases[] = {
      {"0", false},
      {"1 3 0", false},
      // Registers, globals, strings, locals and quick strings.
      {"2 2133 2 72057594037927936 144115188075855874 "
       "1 3 216172782113783808 1224979098644774916 1585267068834414592",
       false},
      {"1 500 3 360287970189639683 2 2", true},
      // An object tag in the last operand of the last operation.
      {"3 4 0 3 0 2133 2 1 360287970189639683", true},
      // Every operation held counts, also in a block that is not decoded.
      {"-1 3 0 500 3 360287970189639683 2 2", true},
      // Opcode words and operand counts are no operands.
      {"1 360287970189639683 1 5", false},
      // Leading zeros, a sign, and bytes after the digits, as parsed.
      {"1 500 1 0000360287970189639683", true},
      {"1 500 1 +360287970189639683", true},
      {"1 500 1 360287970189639683x", true},
      {"1 500 1 0000000000000000000000005", false},
      // Negative words are never decoded: bit 63 set above tag 5.
      {"1 500 1 -8863084066665136125", false},
      // Wraps modulo 2^64 into -1.
      {"1 500 1 18446744073709551615", false},
      // The highest plain word, 2^56 - 1.
      {"1 500 1 72057594037927935", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    TokenWalker tokens(c.line);
    OperationBlock block;
    (void)readBlock(tokens, block);
    EXPECT_EQ(hasObjectTag(block), c.found);
  }
}

TEST(BuildPositionalNaming, LooksUpEachScriptOfTheListByName) {
  NameList scripts;
  scripts.filled = true;
  scripts.names = {"abort_quest", "game_start", "give_center_to_lord"};
  const PositionalNaming naming = buildPositionalNaming(scripts);
  ASSERT_EQ(naming.scriptParameters.size(), 3u);
  EXPECT_EQ(kindAt(naming.scriptParameters[0], 1), kind(OperandTag::Quest));
  EXPECT_TRUE(naming.scriptParameters[1].empty());
  EXPECT_EQ(kindAt(naming.scriptParameters[2], 1), kind(OperandTag::Party));
  EXPECT_EQ(kindAt(naming.scriptParameters[2], 2), kind(OperandTag::Troop));
}

} // namespace
} // namespace morvane
