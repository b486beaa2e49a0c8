#include "converters/file_kinds.h"
#include "converters/game_menus.h"
#include "converters/mission_templates.h"
#include "converters/scripts.h"
#include "converters/strings.h"
#include "converters/troops.h"
#include "modfile/number_text.h"
#include "operations/dataprocess.h"
#include "support/expected_console.h"
#include "support/test_support.h"

#include <algorithm>
#include <bitset>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Fills `records` with two strings, four troops, one mission template, one
// menu, three scripts.
void fillSampleRecords(ModuleSet& records) {
  for (const char* id : {"hello", "bye"}) {
    StringRecord record;
    record.id = id;
    records.strings.push_back(record);
  }
  loadTroops(records, {"player", "guard", "archer", "knight"});
  MissionTemplateRecord missionTemplate;
  missionTemplate.name = "town_center";
  records.missionTemplates.push_back(missionTemplate);
  GameMenuRecord menu;
  menu.id = "start";
  records.gameMenus.push_back(menu);
  for (const char* name : {"game_start", "init", "tick"}) {
    ScriptRecord record;
    record.name = name;
    records.scripts.push_back(record);
  }
}

// Records filled by fillSampleRecords.
struct SampleRecords {
  SampleRecords() { fillSampleRecords(records); }
  ModuleSet records;
};

// The elements of the statement that `decoder` decodes `operation` to.
Elements decodedBy(Decoder& decoder, const Elements& operation) {
  const OperationBlock source = makeBlock(1, {operation});
  std::string_view operations = source.text;
  TryNesting nesting;
  TextBuilder text;
  decoder.decodeOperation(operations, nesting, text);
  EXPECT_EQ(operations, "");
  OperationBlock out;
  out.text = text.text();
  out.decoded = true;
  return operationsOf(out).at(0);
}

// A decoder with the names of the sample records, reporting on `console`.
class DecodeOperation : public testing::Test {
protected:
  /// The elements of the statement that `operation` decodes to.
  Elements decoded(const Elements& operation) {
    return decodedBy(decoder, operation);
  }

  const SampleRecords sample;
  const NameLists names = buildNameLists(sample.records);
  Console console;
  Decoder decoder{names, console};
};

using DecodeBlock = DecodeOperation;

struct OperandCase {
  std::string_view token;
  std::string_view text;
};

TEST_F(DecodeOperation, WritesEachOperandByItsTag) {
  const OperandCase kCases[] = {
      // Tag 0 and the plain numbers.
      {"0", "0"},
      {"5", "5"},
      {"007", "7"},
      {"+5", "5"},
      {"abc", "0"},
      {"-1", "-1"},
      {"-007", "-7"},
      {"-9223372036854775808", "-9223372036854775808"},
      // Bit 63 with the register tag below it: negative, so not decoded.
      {"-9151314442816847872", "-9151314442816847872"},
      // Wraps modulo 2^64 into a negative value, which stays a number.
      {"18446744073709551615", "-1"},
      // The numbered tags, index 7.
      {"72057594037927936", "reg0"},
      {"144115188075855874", "VAR+2"},
      {"288230376151711751", "ITEM+7"},
      {"432345564227567623", "FACTION+7"},
      {"504403158265495559", "QUEST+7"},
      {"576460752303423495", "PARTY_TPL+7"},
      {"648518346341351431", "PARTY+7"},
      {"720575940379279367", "SCENE+7"},
      {"1008806316530991111", "PARTICLE_SYS+7"},
      {"1080863910568919047", "SCENE_PROP+7"},
      {"1152921504606846983", "SOUND+7"},
      {"1224979098644774916", "\":local_4\""},
      {"1297036692682702855", "MICON+7"},
      {"1369094286720630791", "SKILL+7"},
      {"1441151880758558727", "MESH+7"},
      {"1513209474796486663", "PRESENTATION+7"},
      {"1585267068834414599", "QSTR+7"},
      {"1657324662872342535", "MUSIC+7"},
      {"1729382256910270471", "TABLEAU+7"},
      {"1801439850948198407", "ACTION+7"},
      {"1873497444986126343", "END_UNRECOGNIZED+7"},
      // Bit 55 makes the index field negative.
      {"180143985094819840", "VAR+-36028797018963968"},
      {"1261007895663738885", "\":local_-36028797018963963\""},
      {"1945555039024054271", "END_UNRECOGNIZED+-1"},
      // The names, at the last index of each list.
      {"216172782113783808", "\"str_hello\""},
      {"216172782113783809", "\"str_bye\""},
      {"360287970189639683", "\"trp_knight\""},
      {"792633534417207296", "\"mt_town_center\""},
      {"864691128455135232", "\"mnu_start\""},
      {"936748722493063168", "\"script_game_start\""},
      {"936748722493063170", "\"script_tick\""},
      // Bits 32 to 55 count for the numbered forms, not for the look-ups.
      {"72057598332895235", "reg4294967299"},
      {"360287974484606979", "\"trp_knight\""},
      // Tags above 26 give the plain value.
      {"1945555039024054272", "1945555039024054272"},
      {"9151314442816847877", "9151314442816847877"},
  };
  for (const OperandCase& c : kCases) {
    SCOPED_TRACE(c.token);
    console = Console();
    EXPECT_EQ(decoded({"2133", std::string(c.token)}),
              (Elements{"assign", std::string(c.text)}));
    EXPECT_EQ(console.outText(), "");
    EXPECT_EQ(console.errText(), "");
  }
}

struct OpcodeCase {
  std::string_view word;
  std::string_view text;
  std::string_view reported; // the value in the unknown-opcode report
};

TEST_F(DecodeOperation, NamesTheOpcodeWithItsFlags) {
  const OpcodeCase kCases[] = {
      {"31", "eq", ""},
      {"2147483679", "neg|eq", ""},
      {"1073741854", "this_or_next|ge", ""},
      {"3221225502", "neg|this_or_next|ge", ""},
      // Only the low 32 bits name the operation.
      {"4294967327", "eq", ""},
      // Unknown numbers are written as the whole value, flags included.
      {"0", "0", "0"},
      {"abc", "0", "0"},
      {"2147483648", "2147483648", "2147483648"},
      {"3221228172", "3221228172", "3221228172"},
      {"4294967296", "4294967296", "4294967296"},
      {"-1", "-1", "-1"},
  };
  for (const OpcodeCase& c : kCases) {
    SCOPED_TRACE(c.word);
    console = Console();
    EXPECT_EQ(decoded({std::string(c.word)}), Elements{std::string(c.text)});
    const std::string report =
        c.reported.empty() ? "" : concat({kUnknownOpcodeText, c.reported});
    EXPECT_EQ(console.outText(), report);
    EXPECT_EQ(console.errText(), "");
    EXPECT_EQ(console.keyWaits(), 0);
  }
}

// What the constants module then defines: the registers that the common
// header lacks, and in the names mode every operation and register used.
TEST_F(DecodeOperation, NotesTheRegistersAndOperationsItWrites) {
  const std::uint64_t reg = std::uint64_t{1} << 56;
  for (const std::uint64_t number : {0, 63, 64, 65, 80, 127, 64}) {
    (void)decoded({"2133", "1", std::to_string(reg | number)});
  }
  (void)decoded({"2147483679", "1", std::to_string(reg | 5)});
  (void)decoded({"1073741854", "1", "3"});
  (void)decoded({"2750", "0"}); // no name: nothing to define
  EXPECT_EQ(decoder.highRegisters(), (std::set<std::int64_t>{64, 80, 127}));
  EXPECT_TRUE(decoder.namedRegisters()[0]);
  EXPECT_TRUE(decoder.namedRegisters()[5]);
  EXPECT_TRUE(decoder.namedRegisters()[63]);
  EXPECT_TRUE(decoder.namedRegisters()[65]);
  EXPECT_EQ(decoder.namedRegisters().count(), 4u);
  std::vector<std::uint32_t> used;
  for (std::size_t i = 0; i < decoder.usedOpcodes().size(); ++i) {
    if (decoder.usedOpcodes()[i]) {
      used.push_back(static_cast<std::uint32_t>(i));
    }
  }
  EXPECT_EQ(used, (std::vector<std::uint32_t>{30, 31, 2133}));
  EXPECT_TRUE(decoder.usedNegate());
  EXPECT_TRUE(decoder.usedThisOrNext());
}

struct OutOfRangeCase {
  std::string_view list;
  std::string_view token;
  std::string_view line;
  std::string_view index; // the signed 56-bit index field
};

TEST_F(DecodeOperation, ReportsANameIndexOutsideItsListAndKeepsItsValue) {
  const OutOfRangeCase kCases[] = {
      {"strings", "216172782113783810", "561", "2"},
      {"troops", "360287974484606980", "565", "4294967300"},
      {"mission templates", "792633534417207297", "589", "1"},
      {"menus", "864691128455135233", "593", "1"},
      {"scripts", "972777519512027139", "597", "-36028797018963965"},
  };
  for (const OutOfRangeCase& c : kCases) {
    SCOPED_TRACE(c.list);
    console = Console();
    EXPECT_EQ(decoded({"1", std::string(c.token), "5"}),
              (Elements{"call_script", std::string(c.token), "5"}));
    EXPECT_EQ(console.outText(), outOfRangeLine());
    EXPECT_EQ(console.errText(), subscriptErrorText(c.line, c.index));
    EXPECT_EQ(console.keyWaits(), 1);
  }
}

TEST_F(DecodeBlock, ReportsEachUnknownOpcodeOnTheSameLine) {
  OperationBlock block = makeBlock(3, {{"2700"}, {"31", "1", "2"}, {"2700"}});
  decoder.decodeBlock(block);
  EXPECT_EQ(operationsOf(block),
            (std::vector<Elements>{{"2700"}, {"eq", "1", "2"}, {"2700"}}));
  EXPECT_EQ(console.outText(),
            concat({kUnknownOpcodeText, "2700", kUnknownOpcodeText, "2700"}));
}

// Past the budget of kept statements, a block keeps its text as read and
// is decoded again as it is written: the same bytes, the same reports, and
// the reports printed once, when it is decoded.
TEST_F(DecodeBlock, WritesABlockPastTheBudgetAsItWouldHaveKeptIt) {
  const std::vector<Elements> operations = {
      {"4"}, {"2133", "1", "360287974484606980"}, {"2700"}, {"3"}};
  OperationBlock kept = makeBlock(4, operations);
  decoder.decodeBlock(kept);
  const std::string keptReports = console.allText();
  ASSERT_NE(keptReports.find("2700"), std::string::npos);
  std::string keptText;
  appendBlock(keptText, kept);

  // A budget of one block: the first is kept, the second is not.
  BlockDecoding decoding(names, nullptr, kept.text.size());
  for (const bool keeps : {true, false}) {
    SCOPED_TRACE(keeps);
    console = Console();
    Decoder budgeted(names, console);
    budgeted.keepDecodedWithin(decoding);
    OperationBlock block = makeBlock(4, operations);
    const std::string read = block.text;
    budgeted.decodeBlock(block);
    EXPECT_EQ(console.allText(), keptReports);
    EXPECT_EQ(block.decoded, keeps);
    EXPECT_EQ(block.decodedWith == nullptr, keeps);
    if (!keeps) {
      EXPECT_EQ(block.text, read);
    }
    console = Console();
    std::string text;
    appendBlock(text, block);
    EXPECT_EQ(text, keptText);
    EXPECT_EQ(console.allText(), "");
  }
}

// A decoder takes room for many blocks at once, and what it keeps in all
// still stays within the budget: with room for 256 blocks, asked for four
// blocks' worth at a time, exactly 256 are kept, and every later one is
// decoded again as it is written.
TEST_F(DecodeBlock, KeepsBlocksUpToTheBudgetFromTheRoomItTakes) {
  const std::vector<Elements> operations = {{"2133", "1", "3"}};
  OperationBlock first = makeBlock(1, operations);
  decoder.decodeBlock(first);
  const std::size_t size = first.text.size();
  BlockDecoding decoding(names, nullptr, 256 * size);
  ASSERT_EQ(decoding.roomAsked(), 4 * size);
  Decoder budgeted(names, console);
  budgeted.keepDecodedWithin(decoding);
  std::size_t kept = 0;
  for (int i = 0; i < 300; ++i) {
    OperationBlock block = makeBlock(1, operations);
    budgeted.decodeBlock(block);
    if (!block.decoded) {
      break;
    }
    ++kept;
  }
  EXPECT_EQ(kept, 256u);
  OperationBlock later = makeBlock(1, operations);
  budgeted.decodeBlock(later);
  EXPECT_FALSE(later.decoded);
}

TEST_F(DecodeBlock, DecodesOnlyBlocksWithAPositiveCount) {
  struct Case {
    std::string_view line;
    std::vector<Elements> operations;
  };
  const Case kCases[] = {
      // Short of its count: both operations are decoded.
      {"3 31 2 1 1 3 0", {{"eq", "1", "1"}, {"try_end"}}},
      {"-1 31 2 1 1 3 0 2133 2 72057594037927936 007",
       {{"31", "1", "1"}, {"3"}, {"2133", "72057594037927936", "007"}}},
      {"0 31 2 1 1", {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    TokenWalker tokens(c.line);
    OperationBlock block;
    (void)readBlock(tokens, block);
    console = Console();
    decoder.decodeBlock(block);
    EXPECT_EQ(operationsOf(block), c.operations);
    EXPECT_EQ(console.outText(), "");
  }
  // A count of 0 never decodes, even with operations in the block.
  OperationBlock block = makeBlock(0, {{"31", "1", "1"}});
  decoder.decodeBlock(block);
  EXPECT_EQ(operationsOf(block), (std::vector<Elements>{{"31", "1", "1"}}));
}

TEST_F(DecodeBlock, LaysOutTheStatementsThatAppendBlockCopies) {
  struct Case {
    std::string_view line;
    std::string_view written;
  };
  const Case kCases[] = {
      // Short of its count: both operations are written.
      {"3 31 2 1 1 3 0", "\r\n\t[\r\n\t\t(eq,1,1),\r\n\t\t(try_end),\r\n\t]"},
      // The nesting follows the decoded names, also across else_try.
      {"6 4 0 6 3 72057594037927936 0 3 31 2 1 1 5 0 2133 2 1 2 3 0 3 0",
       "\r\n\t[\r\n"
       "\t\t(try_begin),\r\n"
       "\t\t\t(try_for_range,reg0,0,3),\r\n"
       "\t\t\t\t(eq,1,1),\r\n"
       "\t\t\t(else_try),\r\n"
       "\t\t\t\t(assign,1,2),\r\n"
       "\t\t\t(try_end),\r\n"
       "\t]"},
      // With a flag the name is no opener.
      {"2 2147483652 0 31 2 1 1",
       "\r\n\t[\r\n\t\t(neg|try_begin),\r\n\t\t(eq,1,1),\r\n\t]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    TokenWalker tokens(c.line);
    OperationBlock block;
    (void)readBlock(tokens, block);
    decoder.decodeBlock(block);
    std::string out;
    appendBlock(out, block);
    EXPECT_EQ(out, c.written);
  }
}

// In the names mode, a name that a module build would turn into another
// index, and an index past a list that reports none, keep the numbered form.
TEST(DecodeOperandWithNames, WritesNamesOnlyWhereABuildGivesTheIndexBack) {
  ModuleSet records;
  fillSampleRecords(records);
  records.scripts[2].name = "Game_Start"; // the build would find script 0
  NameLists names = buildNameLists(records, true);
  NameList& items = listOf(names, OperandTag::Item);
  items.filled = true;
  items.names = {"sword", "sword", "axe"};
  items.numbered = {false, true, false};
  NameList& quickStrings = listOf(names, OperandTag::QuickString);
  quickStrings.filled = true;
  quickStrings.names = {"Hello there"};
  Console console;
  Decoder decoder(names, console);
  const OperandCase kCases[] = {
      {"288230376151711744", "\"itm_sword\""},
      {"288230376151711745", "ITEM+1"},
      {"288230376151711746", "\"itm_axe\""},
      {"288230376151711747", "ITEM+3"}, // past the list: no report
      {"1585267068834414592", "\"@Hello there\""},
      {"1585267068834414593", "QSTR+1"},
      {"432345564227567616", "FACTION+0"}, // no list: numbered as ever
      {"936748722493063168", "\"script_game_start\""},
      {"936748722493063170", "SCRIPT+2"},
      {"360287970189639683", "\"trp_knight\""},
  };
  for (const OperandCase& c : kCases) {
    SCOPED_TRACE(c.token);
    TextBuilder out;
    decoder.appendOperand(out, parseInt64(c.token));
    EXPECT_EQ(out.text(), c.text);
  }
  EXPECT_EQ(console.allText(), "");
  // The five lists still report an index past their end.
  TextBuilder out;
  decoder.appendOperand(out, 936748722493063171);
  EXPECT_EQ(out.text(), "936748722493063171");
  EXPECT_EQ(console.outText(), outOfRangeLine());
  EXPECT_EQ(console.errText(), subscriptErrorText("597", "3"));
}

// Hand-made lists for positional naming: four troops, the second without a
// bare name (its id is repeated), two quests, two map icons, two scripts,
// two items, and a menu with a bare name that must never be written; no
// parties.
NameLists positionalNames() {
  NameLists names;
  NameList& troops = listOf(names, OperandTag::Troop);
  troops.filled = true;
  troops.names = {"player", "guard", "archer", "knight"};
  troops.bareNames = {"trp_player", "", "trp_archer", "trp_knight"};
  listOf(names, OperandTag::Quest).bareNames = {"qst_rescue", "qst_deliver"};
  listOf(names, OperandTag::MapIcon).bareNames = {"icon_flag", "icon_town"};
  NameList& scripts = listOf(names, OperandTag::Script);
  scripts.filled = true;
  scripts.names = {"abort_quest", "game_start"};
  scripts.bareNames = {"script_abort_quest", "script_game_start"};
  listOf(names, OperandTag::Item).bareNames = {"itm_no_item", "itm_sword"};
  NameList& menus = listOf(names, OperandTag::GameMenu);
  menus.filled = true;
  menus.names = {"start"};
  menus.bareNames = {"menu_start"};
  return names;
}

class DecodeByPosition : public testing::Test {
protected:
  Elements decoded(const Elements& operation) {
    return decodedBy(decoder, operation);
  }

  NameLists names = positionalNames();
  PositionalNaming naming =
      buildPositionalNaming(listOf(names, OperandTag::Script));
  Console console;
  Decoder decoder{names, console, &naming};
};

struct PositionCase {
  Elements operation;
  Elements statement;
};

TEST_F(DecodeByPosition, WritesAPlainIndexAtATypedPositionAsItsBareName) {
  const PositionCase kCases[] = {
      // troop_set_slot: a troop, then a slot and a value, which stay.
      {{"500", "0", "2", "2"}, {"troop_set_slot", "trp_player", "2", "2"}},
      {{"500", "3", "0", "1"}, {"troop_set_slot", "trp_knight", "0", "1"}},
      {{"500", "002", "2", "2"}, {"troop_set_slot", "trp_archer", "2", "2"}},
      // Variables, negatives and tagged words keep their forms.
      {{"500", "72057594037927936", "2", "2"},
       {"troop_set_slot", "reg0", "2", "2"}},
      {{"500", "1224979098644774916", "2", "2"},
       {"troop_set_slot", "\":local_4\"", "2", "2"}},
      {{"500", "-1", "2", "2"}, {"troop_set_slot", "-1", "2", "2"}},
      {{"500", "360287970189639682", "2", "2"},
       {"troop_set_slot", "\"trp_archer\"", "2", "2"}},
      // Past the list, also where the low 32 bits would be inside it.
      {{"500", "4", "2", "2"}, {"troop_set_slot", "4", "2", "2"}},
      {{"500", "4294967296", "2", "2"},
       {"troop_set_slot", "4294967296", "2", "2"}},
      // A record without a bare name, as a repeated id.
      {{"500", "1", "2", "2"}, {"troop_set_slot", "1", "2", "2"}},
      // The flags do not change the kinds.
      {{"2147484188", "2", "1", "0"},
       {"neg|troop_slot_eq", "trp_archer", "1", "0"}},
      {{"507", "1", "3", "4"}, {"item_set_slot", "itm_sword", "3", "4"}},
      // Untyped positions; a party list without bare names.
      {{"2133", "0", "3"}, {"assign", "0", "3"}},
      {{"1610", "0", "3", "1"}, {"party_add_members", "0", "trp_knight", "1"}},
      // 0 is no icon at a party's banner and extra icon, an icon elsewhere.
      {{"1677", "0", "0"}, {"party_set_banner_icon", "0", "0"}},
      {{"1677", "0", "1"}, {"party_set_banner_icon", "0", "icon_town"}},
      {{"1682", "0", "0"}, {"party_set_extra_icon", "0", "0"}},
      {{"1676", "0", "0"}, {"party_set_icon", "0", "icon_flag"}},
      // call_script: the script, then the parameters by that script's kinds.
      {{"1", "0", "1"}, {"call_script", "script_abort_quest", "qst_deliver"}},
      {{"1", "0", "1", "1"},
       {"call_script", "script_abort_quest", "qst_deliver", "1"}},
      {{"1", "0"}, {"call_script", "script_abort_quest"}},
      {{"1", "1", "1"}, {"call_script", "script_game_start", "1"}},
      {{"1", "72057594037927936", "1"}, {"call_script", "reg0", "1"}},
      {{"1", "2", "1"}, {"call_script", "2", "1"}},
      {{"1", "-1", "1"}, {"call_script", "-1", "1"}},
      // Menus stay numbers; a tagged one keeps its quoted name.
      {{"2060", "0"}, {"jump_to_menu", "0"}},
      {{"2060", "864691128455135232"}, {"jump_to_menu", "\"mnu_start\""}},
  };
  for (const PositionCase& c : kCases) {
    SCOPED_TRACE(c.operation.at(0) + " " + c.operation.at(1));
    EXPECT_EQ(decoded(c.operation), c.statement);
  }
  EXPECT_EQ(console.allText(), "");
  // An operation that the opcode table lacks is reported and named by its
  // number, and its operands still by their positions.
  EXPECT_EQ(decoded({"2751", "0", "5"}), (Elements{"2751", "trp_player", "5"}));
  EXPECT_EQ(console.outText(), concat({kUnknownOpcodeText, "2751"}));
}

TEST_F(DecodeByPosition, NotesTheListsWhoseBareNamesItWrote) {
  std::bitset<kTagCount> named;
  for (const Elements& numbersOnly :
       {Elements{"500", "1", "2", "2"}, Elements{"2060", "0"},
        Elements{"1677", "0", "0"}, Elements{"1", "2", "1"}}) {
    decoded(numbersOnly);
  }
  EXPECT_EQ(decoder.bareNamedTags(), named);
  decoded({"500", "0", "2", "2"});
  named.set(static_cast<std::size_t>(OperandTag::Troop));
  EXPECT_EQ(decoder.bareNamedTags(), named);
  decoded({"1", "0", "1"});
  named.set(static_cast<std::size_t>(OperandTag::Script));
  named.set(static_cast<std::size_t>(OperandTag::Quest));
  EXPECT_EQ(decoder.bareNamedTags(), named);
}

// The blocks of a run, decoded with positional naming only when none of
// them holds an object-tagged operand, each written as appendBlock writes it.
std::vector<std::string> decodeRun(std::vector<OperationBlock> blocks,
                                   const NameLists& names,
                                   const PositionalNaming& naming) {
  const bool untagged =
      std::none_of(blocks.begin(), blocks.end(),
                   [](const OperationBlock& b) { return hasObjectTag(b); });
  Console console;
  Decoder decoder(names, console, untagged ? &naming : nullptr);
  std::vector<std::string> written;
  for (OperationBlock& block : blocks) {
    decoder.decodeBlock(block);
    written.emplace_back();
    appendBlock(written.back(), block);
  }
  return written;
}

TEST_F(DecodeByPosition, OneObjectTagInAnyBlockKeepsEveryNumber) {
  const std::vector<Elements> first = {{"500", "0", "2", "2"}, {"1", "0", "1"}};
  EXPECT_EQ(decodeRun({makeBlock(2, first), makeBlock(1, {{"2133", "3", "0"}})},
                      names, naming),
            (std::vector<std::string>{
                "\r\n\t[\r\n\t\t(troop_set_slot,trp_player,2,2),\r\n"
                "\t\t(call_script,script_abort_quest,qst_deliver),\r\n\t]",
                "\r\n\t[\r\n\t\t(assign,3,0),\r\n\t]"}));
  // A quest's tag in the last operand of the last block: QUEST+0.
  EXPECT_EQ(
      decodeRun({makeBlock(2, first),
                 makeBlock(1, {{"2133", "3", "504403158265495552"}})},
                names, naming),
      (std::vector<std::string>{"\r\n\t[\r\n\t\t(troop_set_slot,0,2,2),\r\n"
                                "\t\t(call_script,0,1),\r\n\t]",
                                "\r\n\t[\r\n\t\t(assign,3,QUEST+0),\r\n\t]"}));
}

} // namespace
} // namespace morvane
