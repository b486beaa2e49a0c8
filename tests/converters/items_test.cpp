/*
 * Checks the conversion of item_kinds1.txt into module_items.py by comparing whole outputs rather
 * than fragments. A test hands the source text to load(), which fills the fixture's records and
 * prints warnings to its console; decode() then works on those records, and written() renders them
 * as the Python file. Tests that write the file need that order, and since written() prints to the
 * same console, the point at which a test reads the console decides what it must expect there.
 * Table-driven tests reuse one fixture, so they clear records and console before each case. The
 * splitting of a damage token is tested apart, without the fixture.
 */
#include "converters/file_kinds.h"
#include "converters/identifier_lists.h"
#include "converters/items.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/flag_values.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// The fixed console lines are built once by the shared helpers, so an expected output is a
// concatenation of these with any warnings between them.
const std::string kLoading = loadingStart("item_kinds1.txt");
const std::string kWriting = writingStart("module_items.py");
const std::string kDone = doneLine();

// Holds the text before and after the records. Each expected file is opening, records, closing, so
// a stray byte outside the records fails a test too.
constexpr const ExpectedFrame& kFrame = kExpectedItemsFrame;

// The names that a written items file may use: the stats calls, the damage
// types, the operations and the operand forms of the fixtures' triggers.
constexpr std::string_view kNames =
    "items,weight,abundance,head_armor,body_armor,leg_armor,difficulty,"
    "hit_points,spd_rtng,shoot_speed,weapon_length,max_ammo,thrust_damage,"
    "swing_damage,cut,pierce,blunt,store_trigger_param_1,assign,ITEM";

// Carries one conversion through its stages. The members are the only link between the stages:
// load() fills records, decode() changes them in place and written() reads them together with
// flags and names.
class ItemsConverter : public testing::Test {
protected:
  // Goes straight to the text loader, so no input file is needed. Warnings land in console, and
  // malformed text still yields LoadStatus::Loaded in these tests, which is why they check the
  // console as well as the status.
  LoadStatus load(std::string_view text) {
    return loadItemsText(text, console, records.items);
  }
  // Has to run between load() and written(), as the expected triggers contain decoded operations
  // and operands.
  void decode() { decodeKind(FileKindId::Items, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    // Passes the current flags and names, so a test that wants words instead of numbers changes
    // those members before calling this.
    return writtenModule(FileKindId::Items, records, flags, console, names,
                         texts);
  }

  /// The ids of the records loaded.
  std::vector<std::string> ids() const {
    std::vector<std::string> found;
    for (const ItemRecord& record : records.items) {
      found.push_back(record.id);
    }
    return found;
  }

  // Shared by the three stages; a second load within one test needs resetRecords first, or earlier
  // items could mix with the new ones.
  ModuleSet records;
  // Output accumulates over loading and writing, so an expectation made after written() includes
  // the writing lines as well.
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

/// What loading prints with a warning at each of `lines`.
std::string loadingText(const std::vector<int>& lines) {
  std::string text = kLoading;
  for (const int line : lines) {
    text += warningLine("item_kinds1.txt", std::to_string(line));
  }
  return text + kDone;
}

// The last two elements of an item are optional. Without triggers or factions the record ends
// after its modifiers; triggers alone add one list; factions, even an empty faction line, add
// both, because the trigger list has to hold its place before them. Hence arrows ends in [],[]
// while plain has neither.
TEST_F(ItemsConverter, WritesEachItemOfVersion3WithTheElementsItHas) {
  // The file puts the modifiers right after the price, but the record puts them after the stats:
  // 41876193280 in the horse line moves behind swing_damage. Operands carry a kind above their low
  // 56 bits: 288230376151711745 is 4 * 2^56 + 1 and becomes ITEM+1, while 1224979098644774912 is
  // 17 * 2^56 + 0 and becomes local_0.
  ASSERT_EQ(
      load("itemsfile version 3\n"
           "4\n"
           // Two factions and a trigger.
           " itm_horse Horse Horse 1  horse_a 0  65537 0 192 41876193280 "
           "0.000000 80 0 10 0 2 120 51 40 98 0 8 0\n"
           " 2\n"
           " 1 0\n"
           "1\n"
           "-50.000000  2 2071 1 1224979098644774912 2133 2 "
           "1224979098644774913 288230376151711745 \n"
           "\n"
           // An empty faction line: an empty faction element; no trigger.
           " itm_arrows Arrows Arrows 2  arrow 0  arrow_b 16777216  3 0 72 "
           "0x5 3.5 100 0 0 0 0 0 0 0 95 30 0 281\n"
           " 0\n"
           "\n"
           "0\n"
           "\n"
           // Neither factions nor triggers; no meshes.
           " itm_plain Plain Plain 0  1 0 2 0 1.3 100 1 2 3 4 5 6 7 8 9 "
           "537 808\n"
           " 0\n"
           "0\n"
           "\n"
           // Texts to escape, and a trigger without factions.
           " itm_say Say_\"hi\"\\ Say_\"hi\"\\ 1  m\\x 0  1 0 2 0 75 100 0 0 0 "
           "0 0 0 0 0 0 -1 0\n"
           " 0\n"
           "1\n"
           "-51.000000  0 \n"
           "\n"),
      LoadStatus::Loaded);
  decode();
  // The listed texts must come out as whole Python literals. Quotes and backslashes need escaping
  // for that, and the modifier token 0x5 is written as a quoted string instead of a number.
  EXPECT_EQ(
      written({"Say_\"hi\"\\", "m\\x", "0x5"}),
      concat(
          {kFrame.opening,
           "[\"horse\",\"Horse\",[(\"horse_a\",0)],65537,0,192,"
           "weight(0.000000)|abundance(80)|head_armor(0)|body_armor(10)|"
           "leg_armor(0)|difficulty(2)|hit_points(120)|spd_rtng(51)|"
           "shoot_speed(40)|weapon_length(98)|max_ammo(0)|"
           "thrust_damage(8,cut)|swing_damage(0,cut),41876193280,[\r\n"
           "(-50.000000,\r\n"
           "\t[\r\n"
           "\t\t(store_trigger_param_1,\":local_0\"),\r\n"
           "\t\t(assign,\":local_1\",ITEM+1),\r\n"
           "\t]),\r\n"
           "],[1,0]],\r\n",
           "[\"arrows\",\"Arrows\",[(\"arrow\",0),(\"arrow_b\",16777216)],3,0,"
           "72,weight(3.5)|abundance(100)|head_armor(0)|body_armor(0)|"
           "leg_armor(0)|difficulty(0)|hit_points(0)|spd_rtng(0)|"
           "shoot_speed(0)|weapon_length(95)|max_ammo(30)|"
           "thrust_damage(0,cut)|swing_damage(25,pierce),\"0x5\",[],[]],\r\n",
           "[\"plain\",\"Plain\",[],1,0,2,weight(1.3)|abundance(100)|"
           "head_armor(1)|body_armor(2)|leg_armor(3)|difficulty(4)|"
           "hit_points(5)|spd_rtng(6)|shoot_speed(7)|weapon_length(8)|"
           "max_ammo(9)|thrust_damage(25,blunt)|swing_damage(40,3),0],\r\n",
           "[\"say\",\"Say_\\\"hi\\\"\\\\\",[(\"m\\\\x\",0)],1,0,2,weight(75)|"
           "abundance(100)|head_armor(0)|body_armor(0)|leg_armor(0)|"
           "difficulty(0)|hit_points(0)|spd_rtng(0)|shoot_speed(0)|"
           "weapon_length(0)|max_ammo(0)|thrust_damage(255,-1)|"
           "swing_damage(0,cut),0,[\r\n"
           "(-51.000000,\r\n"
           "\t[]),\r\n"
           "]],\r\n",
           kFrame.closing}));
  // Read after written(), so the loading output without warnings is followed by the lines for
  // writing the module.
  EXPECT_EQ(console.outText(), concat({loadingText({}), kWriting, kDone}));
}

// In version 2 the trigger count follows the item line directly. Neither record may therefore gain
// a faction element, and item b, which has a trigger, ends after its trigger list.
TEST_F(ItemsConverter, ReadsVersion2WithoutFactionLines) {
  // CR LF line ends, and no trailing blanks.
  ASSERT_EQ(load("itemsfile version 2\r\n"
                 "2\r\n"
                 " itm_a A A 0  1 0 2 0 0.5 10 0 0 0 0 0 0 0 0 0 0 0\r\n"
                 "0\r\n"
                 "\r\n"
                 " itm_b B B 0  1 0 2 0 0.5 10 0 0 0 0 0 0 0 0 0 0 0\r\n"
                 "1\r\n"
                 "-50.000000  0\r\n"
                 "\r\n"),
            LoadStatus::Loaded);
  decode();
  EXPECT_EQ(written(),
            concat({kFrame.opening,
                    "[\"a\",\"A\",[],1,0,2,weight(0.5)|abundance(10)|"
                    "head_armor(0)|body_armor(0)|leg_armor(0)|difficulty(0)|"
                    "hit_points(0)|spd_rtng(0)|shoot_speed(0)|"
                    "weapon_length(0)|max_ammo(0)|thrust_damage(0,cut)|"
                    "swing_damage(0,cut),0],\r\n",
                    "[\"b\",\"B\",[],1,0,2,weight(0.5)|abundance(10)|"
                    "head_armor(0)|body_armor(0)|leg_armor(0)|difficulty(0)|"
                    "hit_points(0)|spd_rtng(0)|shoot_speed(0)|"
                    "weapon_length(0)|max_ammo(0)|thrust_damage(0,cut)|"
                    "swing_damage(0,cut),0,[\r\n"
                    "(-50.000000,\r\n"
                    "\t[]),\r\n"
                    "]],\r\n",
                    kFrame.closing}));
  EXPECT_EQ(console.outText(), concat({loadingText({}), kWriting, kDone}));
}

TEST_F(ItemsConverter, TakesVersion2OnlyFromAHeaderEndingIn2) {
  const std::string first =
      " itm_a A A 0  1 0 2 0 0.5 10 0 0 0 0 0 0 0 0 0 0 0\n";
  // The body that each version reads as one item with one trigger and no
  // warning; read as the other version, it is malformed.
  const std::string version2Body = first + "1\n-50.000000  0\n\n";
  // Differs from the version 2 body only by the faction count line. Read as version 2, that 0
  // would be taken for the trigger count and the real trigger would be lost.
  const std::string version3Body = first + " 0\n1\n-50.000000  0\n\n";
  struct Case {
    std::string_view header;
    // Selects the body that matches the header, so a wrong decision shows up as warnings or a
    // missing trigger.
    bool version2;
  };
  // The last token as a whole decides. A byte-order mark in front or a blank behind does not
  // matter and a lone 2 is enough, whereas 22 and 2.0 are different tokens. Any other header here,
  // even an empty one, is read as version 3.
  const Case kCases[] = {
      {"itemsfile version 2", true},
      {"\xef\xbb\xbfitemsfile version 2", true},
      {"itemsfile version 2 ", true},
      {"2", true},
      {"itemsfile version 3", false},
      {"itemsfile version 1", false},
      {"itemsfile version 22", false},
      {"itemsfile version 2.0", false},
      {"itemsfile", false},
      {"", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.header);
    // Both members outlive the loop body, so without these two resets the items and output of one
    // header would count against the next.
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(concat({c.header, "\n1\n",
                           c.version2 ? version2Body : version3Body})),
              LoadStatus::Loaded);
    // Stops the test unless exactly one item was loaded, which makes the access to items[0] below
    // valid.
    ASSERT_EQ(ids(), std::vector<std::string>{"a"});
    EXPECT_EQ(records.items[0].triggers.size(), 1u);
    // Holds for both versions: version 2 has no faction lines, and the version 3 body has a count
    // of 0 with no faction line after it.
    EXPECT_FALSE(records.items[0].hasFactions);
    EXPECT_EQ(console.outText(), loadingText({}));
  }
}

// Each case: an items file, the lines warned about, and the records written.
struct MalformedCase {
  std::string_view what;
  std::string_view text;
  std::vector<int> warned;
  // Only the text between the frame's opening and closing.
  std::string_view records;
};

// The item line of the cases, 21 tokens, and what it writes before its
// trigger and faction elements.
#define ITEM_A " itm_a A A 0  1 2 3 4 0.5 6 7 8 9 10 11 12 13 14 15 16 17\n"
// The item's numbers are nearly all distinct, so a field read from the wrong place changes the
// output. The fourth number, the modifiers, is missing here because it is written after the stats.
#define STATS_A                                                                \
  "weight(0.5)|abundance(6)|head_armor(7)|body_armor(8)|leg_armor(9)|"         \
  "difficulty(10)|hit_points(11)|spd_rtng(12)|shoot_speed(13)|"                \
  "weapon_length(14)|max_ammo(15)|thrust_damage(16,cut)|"                      \
  "swing_damage(17,cut)"
// Leaves the record's bracket open, so that a case can close it at once or first add its trigger
// and faction lists.
#define WRITTEN_A "[\"a\",\"A\",[],1,2,3," STATS_A ",4"
// What the stats become when the line ends before them: each missing field is written as 0, and a
// missing damage as 0,cut.
#define ZERO_STATS                                                             \
  "weight(0)|abundance(0)|head_armor(0)|body_armor(0)|leg_armor(0)|"           \
  "difficulty(0)|hit_points(0)|spd_rtng(0)|shoot_speed(0)|weapon_length(0)|"   \
  "max_ammo(0)|thrust_damage(0,cut)|swing_damage(0,cut)"
#define V3 "itemsfile version 3\n"

// A shortfall of triggers is reported at the count line (5) when another item follows, but at the
// last trigger line (6) when the text ends. A mesh count of 1 without a mesh takes the tokens 1
// and 2 as the mesh, so the flags become 3 and both damages run out. Of a block cut inside its
// second operation, the first one is kept. A faction or trigger count that cannot be read ends the
// loading but keeps the item already begun, so the record count of 2 is then warned about as well.
const MalformedCase kMalformedCases[] = {
    {"a plural that differs from the name",
     V3 "1\n itm_a A B 0  1 2 3 4 0.5 6 7 8 9 10 11 12 13 14 15 16 17\n"
        " 0\n0\n\n",
     {3},
     WRITTEN_A "],\r\n"},
    {"a first line cut short",
     V3 "1\n itm_a A A 0  1 2 3\n 0\n0\n\n",
     {3},
     "[\"a\",\"A\",[],1,2,3," ZERO_STATS ",0],\r\n"},
    {"a token too many and a plural that differs: one warning",
     V3 "1\n itm_a A B 0  1 2 3 4 0.5 6 7 8 9 10 11 12 13 14 15 16 17 18\n"
        " 0\n0\n\n",
     {3},
     WRITTEN_A "],\r\n"},
    {"a mesh count that is no count",
     V3 "1\n itm_a A A x  1 2 3 4 0.5 6 7 8 9 10 11 12 13 14 15 16 17\n"
        " 0\n0\n\n",
     {3},
     WRITTEN_A "],\r\n"},
    {"a mesh the line lacks: the fields keep their places by the count",
     V3 "1\n itm_a A A 1  1 2 3 4 0.5 6 7 8 9 10 11 12 13 14 15 16 17\n"
        " 0\n0\n\n",
     {3},
     "[\"a\",\"A\",[(\"1\",2)],3,4,0.5,weight(7)|abundance(8)|head_armor(9)|"
     "body_armor(10)|leg_armor(11)|difficulty(12)|hit_points(13)|"
     "spd_rtng(14)|shoot_speed(15)|weapon_length(16)|max_ammo(17)|"
     "thrust_damage(0,cut)|swing_damage(0,cut),6],\r\n"},
    {"a faction line that disagrees with its count",
     V3 "1\n" ITEM_A " 2\n 1 2 3\n0\n\n",
     {5},
     WRITTEN_A ",[],[1,2,3]],\r\n"},
    {"a faction count line with a second token",
     V3 "1\n" ITEM_A " 0 1\n0\n\n",
     {4},
     WRITTEN_A "],\r\n"},
    {"a record count that disagrees",
     V3 "2\n" ITEM_A " 0\n0\n\n",
     {2},
     WRITTEN_A "],\r\n"},
    {"fewer triggers than the count: the next item begins",
     V3 "2\n" ITEM_A " 0\n2\n-50.000000  0\n" ITEM_A " 0\n0\n\n",
     {5},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[]),\r\n]],\r\n" WRITTEN_A "],\r\n"},
    {"a second token on the trigger count line, and fewer triggers: one "
     "warning",
     V3 "2\n" ITEM_A " 0\n2 x\n-50.000000  0\n\n" ITEM_A " 0\n0\n\n",
     {5},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[]),\r\n]],\r\n" WRITTEN_A "],\r\n"},
    {"a block that ends inside an operation",
     V3 "1\n" ITEM_A " 0\n1\n-50.000000  2 2071 1 5 2133 2 6\n\n",
     {6},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[\r\n\t\t(store_trigger_param_1,5),"
               "\r\n\t]),\r\n]],\r\n"},
    {"a block with fewer operations than its count",
     V3 "1\n" ITEM_A " 0\n1\n-50.000000  2 2071 1 5\n\n",
     {6},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[\r\n\t\t(store_trigger_param_1,5),"
               "\r\n\t]),\r\n]],\r\n"},
    {"a token after the block",
     V3 "1\n" ITEM_A " 0\n1\n-50.000000  0 7\n\n",
     {6},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[]),\r\n]],\r\n"},
    {"a trigger line of the interval alone",
     V3 "1\n" ITEM_A " 0\n1\n-50.000000\n\n",
     {6},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[]),\r\n]],\r\n"},
    {"cut short after the first line",
     V3 "1\n" ITEM_A,
     {3},
     WRITTEN_A "],\r\n"},
    {"cut short after the faction count",
     V3 "1\n" ITEM_A " 0\n",
     {4},
     WRITTEN_A "],\r\n"},
    {"cut short after an empty faction line",
     V3 "1\n" ITEM_A " 0\n\n",
     {4},
     WRITTEN_A ",[],[]],\r\n"},
    {"cut short before the faction line",
     V3 "1\n" ITEM_A " 2\n\n",
     {4},
     WRITTEN_A "],\r\n"},
    {"cut short inside the triggers",
     V3 "1\n" ITEM_A " 0\n2\n-50.000000  0\n\n",
     {6},
     WRITTEN_A ",[\r\n(-50.000000,\r\n\t[]),\r\n]],\r\n"},
    {"a faction count that is no count ends the loading",
     V3 "2\n" ITEM_A " x\n0\n\n" ITEM_A " 0\n0\n\n",
     {4, 2},
     WRITTEN_A "],\r\n"},
    {"a trigger count that is no count ends the loading",
     V3 "2\n" ITEM_A " 0\n-1\n\n" ITEM_A " 0\n0\n\n",
     {5, 2},
     WRITTEN_A "],\r\n"},
    {"version 2 cut short after the first line",
     "itemsfile version 2\n1\n" ITEM_A,
     {3},
     WRITTEN_A "],\r\n"},
};

#undef ITEM_A
#undef STATS_A
#undef WRITTEN_A
#undef ZERO_STATS
#undef V3

TEST_F(ItemsConverter, WarnsOnceAtEachMalformedLineAndKeepsTheRecords) {
  for (const MalformedCase& c : kMalformedCases) {
    SCOPED_TRACE(c.what);
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(c.text), LoadStatus::Loaded);
    // Compared before decode() and written(), as the latter adds its own lines. It also shows that
    // faults inside a trigger block are reported while loading.
    EXPECT_EQ(console.outText(), loadingText(c.warned));
    decode();
    // The surviving records must still form a valid file, so each malformed case goes through the
    // same Python check as the well-formed ones.
    EXPECT_EQ(written(), concat({kFrame.opening, c.records, kFrame.closing}));
  }
}

// Operands name items by their place in the list that the names mode reads,
// so the converter must find the records that list holds.
TEST_F(ItemsConverter, LoadsNoRecordFromAFileTooShortForItsHeader) {
  const struct {
    std::string_view text;
    int warned;
  } kCases[] = {
      {"", 1}, {"itemsfile version 3", 2}, {"itemsfile version 3\n", 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(c.text), LoadStatus::Loaded);
    // A header alone must not produce a placeholder item, since that would shift the places by
    // which operands name items.
    EXPECT_TRUE(records.items.empty());
    EXPECT_EQ(console.outText(), loadingText({c.warned}));
  }
}

// Covers both directions: numbers are written as words, and the words, evaluated in Python, must
// give the same numbers back.
TEST_F(ItemsConverter, WritesFlagFieldsAsWordsInTheNamesMode) {
  WordSink sink;
  // Replaces the default writer, which leaves flag fields as read. The sink is declared first
  // because the writer made from it is used until the end of the test.
  flags = namesModeFlags(sink);
  // The written file now contains these words too, so they have to join the names it may use.
  names = concat(
      {kNames, ",ixmesh_carry,ixmesh_inventory,imodbits_mace,imodbits_none,",
       "imodbits_horse_basic,imodbit_champion,itp_type_one_handed_wpn,",
       "itp_primary,itp_secondary,itc_longsword,itp_type_head_armor,",
       "itp_covers_head,itp_fit_to_head,itp_doesnt_cover_hair,",
       "itp_type_polearm,itp_couchable,itp_offset_lance,",
       "itp_can_penetrate_shield,itp_next_item_as_melee,itc_greatlance,",
       "ti_on_init_item"});
  // A weapon's flags, capabilities that one alias covers, mesh bits and
  // modifiers named by the item's id; a helmet's flags, whose shared bits
  // its type names, zeros and an event; a lance's, an alias and a bit, a
  // leftover number, an interval of no event, a token that is no number.
  ASSERT_EQ(load("itemsfile version 3\n"
                 "3\n"
                 " itm_spiked_mace Spiked_Mace Spiked_Mace 2  mace 0  "
                 "mace_carry 3458764513820803092  12582914 "
                 "9223388529554358287 300 262164 2.5 100 0 0 0 0 0 95 0 80 0 "
                 "281 537\n"
                 " 0\n0\n\n"
                 " itm_helmet Helmet Helmet 1  helmet 0  3238002700 0 100 0 "
                 "1 100 40 0 0 0 0 0 0 0 0 0 0\n"
                 " 0\n1\n-50.000000  0\n\n"
                 " itm_lance Lance Lance 1  lance 1154047404513689600  "
                 "3774873604 201326848 500 110595670016 3 100 0 0 0 0 0 80 0 "
                 "250 0 0 x\n"
                 " 0\n1\n-41.000000  0\n\n"),
            LoadStatus::Loaded);
  decode();
  // Kept in a variable because the same text is compared here and evaluated further down.
  const std::string text = written();
  // The mace's mesh bits are 3 * 2^60 + 262164, and 262164 is also its modifier field, so
  // imodbits_mace appears in both places. The lance's are 2^60 + 2^50; no word covers the second
  // part, so it stays as 0x4000000000000. A zero becomes imodbits_none for modifiers but remains 0
  // for capabilities. The interval -50 has an event word, while -41 stays a number.
  EXPECT_EQ(
      text,
      concat(
          {kFrame.opening,
           "[\"spiked_mace\",\"Spiked_Mace\",[(\"mace\",0),(\"mace_carry\","
           "ixmesh_carry|imodbits_mace)],itp_type_one_handed_wpn|"
           "itp_primary|itp_secondary,itc_longsword,300,weight(2.5)|"
           "abundance(100)|head_armor(0)|body_armor(0)|leg_armor(0)|"
           "difficulty(0)|hit_points(0)|spd_rtng(95)|shoot_speed(0)|"
           "weapon_length(80)|max_ammo(0)|thrust_damage(25,pierce)|"
           "swing_damage(25,blunt),imodbits_mace],\r\n",
           "[\"helmet\",\"Helmet\",[(\"helmet\",0)],itp_type_head_armor|"
           "itp_covers_head|itp_fit_to_head|itp_doesnt_cover_hair,0,100,"
           "weight(1)|abundance(100)|head_armor(40)|body_armor(0)|"
           "leg_armor(0)|difficulty(0)|hit_points(0)|spd_rtng(0)|"
           "shoot_speed(0)|weapon_length(0)|max_ammo(0)|thrust_damage(0,cut)|"
           "swing_damage(0,cut),imodbits_none,[\r\n"
           "(ti_on_init_item,\r\n"
           "\t[]),\r\n"
           "]],\r\n",
           "[\"lance\",\"Lance\",[(\"lance\",ixmesh_inventory|"
           "0x4000000000000)],itp_type_polearm|itp_couchable|"
           "itp_offset_lance|itp_can_penetrate_shield|itp_next_item_as_melee,"
           "itc_greatlance,500,weight(3)|abundance(100)|head_armor(0)|"
           "body_armor(0)|leg_armor(0)|difficulty(0)|hit_points(0)|"
           "spd_rtng(80)|shoot_speed(0)|weapon_length(250)|max_ammo(0)|"
           "thrust_damage(0,cut)|swing_damage(\"x\",0),imodbits_horse_basic|"
           "imodbit_champion,[\r\n"
           "(-41.000000,\r\n"
           "\t[]),\r\n"
           "]],\r\n",
           kFrame.closing}));
  // The indexes follow the written order: 2 is the mesh list, 3 the flags, 4 the capabilities, 7
  // the modifiers and 8 the triggers. The results equal the numbers in the source text, so no bit
  // was lost or added by the words. The last expression ties cut, pierce and blunt to the types 0,
  // 1 and 2 that the damage split yields.
  EXPECT_EQ(flagValues(text, sink.definitions(),
                       "[i[2] for i in items]\n"
                       "[(i[3], i[4], i[7]) for i in items]\n"
                       "items[1][8][0][0]\n"
                       "(cut, pierce, blunt)\n"),
            "[[('mace', 0), ('mace_carry', 3458764513820803092)], "
            "[('helmet', 0)], [('lance', 1154047404513689600)]]\n"
            "[(12582914, 9223388529554358287, 262164), (3238002700, 0, 0), "
            "(3774873604, 201326848, 110595670016)]\n"
            "-50.0\n"
            "(0, 1, 2)\n");
}

// A token that fits a signed 64-bit integer is split into its low 8 bits and the rest, shifted
// with its sign: 300 is 44 + 1 * 256, giving 44,pierce, and -1 gives 255 with type -1. Types other
// than 0 to 2 stay numbers. One past the largest value no longer fits, so it is written whole with
// type 0, and a token that is no number is quoted as well.
TEST(ItemDamage, SplitsTheDamageFromItsTypeAboveTheLow8Bits) {
  const struct {
    std::string_view token;
    std::string_view written;
  } kCases[] = {
      {"0", "0,cut"},
      {"28", "28,cut"},
      {"281", "25,pierce"}, // 25 | 1 << 8
      {"537", "25,blunt"},  // 25 | 2 << 8
      {"808", "40,3"},      // 40 | 3 << 8: a type without a name
      {"256", "0,pierce"},
      {"-1", "255,-1"}, // -1 = 255 | -1 << 8
      {"+300", "44,pierce"},
      {"007", "7,cut"},
      {"-0", "0,cut"},
      {"", "0,cut"}, // a missing field, as the unquoted-token rule reads it
      {"9223372036854775807", "255,36028797018963967"},
      {"-9223372036854775808", "0,-36028797018963968"},
      // Tokens that do not split: the whole token is the damage.
      {"9223372036854775808", "9223372036854775808,0"},
      {"1.5", "1.5,0"},
      {"abc", "\"abc\",0"},
      {"0x10", "\"0x10\",0"},
      {"1\\\"", "\"1\\\\\\\"\",0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.token);
    std::string out;
    // Even a default FlagWriter gives the words cut, pierce and blunt, so the damage types do not
    // depend on the names mode.
    appendDamage(out, c.token, FlagWriter());
    EXPECT_EQ(out, c.written);
  }
}

} // namespace
} // namespace morvane
