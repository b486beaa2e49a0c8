// The troops file: which lines begin a troop, the warnings on malformed
// troops, and module_troops.py byte for byte and as Python.
#include "converters/file_kinds.h"
#include "converters/troops.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/flag_values.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// A troops file loaded: its text, kept as long as the troops that view it.
struct LoadedTroops {
  // Loads from the member text and not from fileText: the argument may be a temporary that ends
  // with the declaration, while the troops' views have to stay valid for as long as this object.
  LoadedTroops(std::string_view fileText, Console& console)
      : text(fileText), status(loadTroopsText(text, console, troops, copies)) {}
  // A copy would get its own text, but its troops would still view the text of the original.
  // Declaring the copy deleted also takes away the implicit move, so the object stays where it was
  // built.
  LoadedTroops(const LoadedTroops&) = delete;
  LoadedTroops& operator=(const LoadedTroops&) = delete;

  const std::string text;
  TroopTexts copies;
  TroopList troops;
  // Has to stay last: its initialiser runs the loader, which reads text and fills troops and
  // copies, so those three must already be built. Members are initialised in the order they are
  // declared.
  LoadStatus status;
};

constexpr std::string_view kHeader = "troopsfile version 2\n3\n";

// The five lines after a troop's first line, each with the numbers it needs.
constexpr std::string_view kFiveLines = "12 0\n"
                                        "6 5 4 4 3\n"
                                        "60 10 10 10 10 10 10\n"
                                        "0 0 0 0 0 0\n"
                                        "1 2 0 0 0 0 0 0\n";

// The names that module_troops.py may use.
constexpr std::string_view kTroopNames =
    "troops,upgrade,upgrade2,level,wp_one_handed,wp_two_handed,wp_polearm,"
    "wp_archery,wp_crossbow,wp_throwing,wp_firearm";

const std::string kZeroWord(16, '0');

std::string loadingText(const std::vector<int>& warnedLines) {
  std::string text = loadingStart("troops.txt");
  for (const int line : warnedLines) {
    text += warningLine("troops.txt", std::to_string(line));
  }
  return text + doneLine();
}

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Stops at the last CR LF. What follows it is added after the loop, even when empty, so a text
  // that ends in CR LF yields an empty last line.
  for (std::size_t end; (end = text.find("\r\n", start)) != text.npos;
       start = end + 2) {
    lines.emplace_back(text.substr(start, end - start));
  }
  lines.emplace_back(text.substr(start));
  return lines;
}

TEST(LoadTroops, BeginsATroopAtTrpInTheFirstFourPositions) {
  Console console;
  const std::string text =
      concat({"trp_header 2\n"
              "3\n"
              "trp_a Name_a Plural_a 7 1 2 3 4 2 1 ignored\n"
              "12 0 45 16777216\n"
              "6 5 4 4 3\n"
              "60 10 10 10 10 10 10\n"
              "1 2 3 4 5 6\n"
              "1 2 3 4 5 6 7 8\n"
              "  trp_b B Bs 0 0 0 0 0 0 0\n"
              "trp_taken_as_the_inventory 0\n"
              "6 5 4 4 3\n"
              "60 10 10 10 10 10 10\n"
              "0 0 0 0 0 0\n"
              "1 2 0 0 0 0 0 0\n"
              "   trp_c C Cs 0 0 0 0 0 0 0\n",
              kFiveLines,
              "    trp_skipped S Ss 0 0 0 0 0 0 0\n"
              "\n"
              "abc trp_skipped_too\n"});
  const LoadedTroops loaded(text, console);
  const TroopList& troops = loaded.troops;
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), loadingText({}));
  ASSERT_EQ(troops.size(), 3u);

  // The fourth token, 7, goes to trailingValue, although the module has it last; after it come the
  // four header values and the two upgrades. An eleventh token is dropped without a warning.
  // Upgrades 2 and 1 are valid, since the list has troops 0 to 2.
  TroopRecord a;
  a.id = "a";
  a.name = "Name_a";
  a.pluralName = "Plural_a";
  a.trailingValue = "7";
  a.headerValue1 = "1";
  a.headerValue2 = "2";
  a.headerValue3 = "3";
  a.headerValue4 = "4";
  a.upgrade1 = "2";
  a.upgrade2 = "1";
  a.inventory = "12 0 45 16777216";
  a.attributes = "6 5 4 4 3";
  a.proficiencies = "60 10 10 10 10 10 10";
  a.skills = "1 2 3 4 5 6";
  a.faceWords = "1 2 3 4 5 6 7 8";
  EXPECT_EQ(troops[0], a);
  EXPECT_EQ(troops[1].id, "b");
  EXPECT_EQ(troops[1].inventory, "trp_taken_as_the_inventory 0");
  EXPECT_EQ(troops[2].id, "c");
  EXPECT_EQ(troops[2].name, "C");
}

TEST(LoadTroops, WarnsOncePerMalformedLineAndKeepsEveryTroop) {
  struct Case {
    std::string_view what;
    std::string body; // the lines after the two header lines
    std::vector<int> warnedLines;
    std::size_t troops;
  };
  const std::string complete =
      concat({"trp_a A As 0 1 2 3 4 0 0\n", kFiveLines});
  const Case cases[] = {
      {"a first line without its last token",
       concat({"trp_a A As 0 1 2 3 4 0\n", kFiveLines}),
       {3},
       1},
      {"each numbers line one number short",
       "trp_a A As 0 1 2 3 4 0 0\n12 0\n6 5 4 4\n60 10 10 10 10 10\n"
       "0 0 0 0 0\n1 2 0 0 0 0 0\n",
       {5, 6, 7, 8},
       1},
      {"two flags words with low bits on one line",
       "trp_a A As 0 1 2 3 4 0 0\n12 1 13 16777218 -1 0\n6 5 4 4 3\n"
       "60 10 10 10 10 10 10\n0 0 0 0 0 0\n1 2 0 0 0 0 0 0\n",
       {4},
       1},
      {"a flags word that is not a number",
       "trp_a A As 0 1 2 3 4 0 0\n12 abc\n6 5 4 4 3\n"
       "60 10 10 10 10 10 10\n0 0 0 0 0 0\n1 2 0 0 0 0 0 0\n",
       {4},
       1},
      {"an upgrade token that is not a number",
       concat({"trp_a A As 0 1 2 3 4 x1 0\n", kFiveLines}),
       {3},
       1},
      {"a block cut short by the end of the file",
       complete + "trp_b B Bs 0 1 2 3 4 0 0\n12 0\n6 5 4 4 3\n",
       {9},
       2},
      {"a cut-short block whose first line is short too",
       "trp_a A As\n12 0\n",
       {3},
       1},
      {"a first line that ends the file without a line break",
       "trp_a A As 0 1 2 3 4 0 0",
       {3},
       1},
      // Upgrade numbers are checked once the list is complete: after the
      // warnings on lines, before "完成".
      {"an upgrade number past the last troop",
       concat({"trp_a A As 0 1 2 3 4 2 0\n", kFiveLines,
               "trp_b B Bs 0 1 2 3 4 0 0\n12 0\n6 5 4\n",
               "60 10 10 10 10 10 10\n0 0 0 0 0 0\n1 2 0 0 0 0 0 0\n"}),
       {11, 3},
       2},
      {"a later troop, a negative second target, one ignored after 0",
       concat({"trp_a A As 0 1 2 3 4 1 0\n", kFiveLines,
               "trp_b B Bs 0 1 2 3 4 2 -1\n", kFiveLines,
               "trp_c C Cs 0 1 2 3 4 0 7\n", kFiveLines}),
       {9},
       3},
      {"a short first line whose upgrade names no troop",
       concat({"trp_a A As 0 1 2 3 4 9\n", kFiveLines}),
       {3},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Console console;
    const LoadedTroops loaded(concat({kHeader, c.body}), console);
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), loadingText(c.warnedLines));
    EXPECT_EQ(loaded.troops.size(), c.troops);
  }
}

// A version-1 first line lacks token 3 of version 2, the trailing value:
// the same troop with that token written as 0 loads the same record.
TEST(LoadTroops, ReadsTheOlderFormatsNineTokensWithTrailingValueZero) {
  struct Case {
    std::string_view what;
    std::string_view header; // the first header line
    std::string_view firstLine;
    std::vector<int> warnedLines;
  };
  // Both upgrades are 1, which names trp_b, so the second troop has to be in the file or the
  // upgrades would be reported. Eight tokens leave the second upgrade missing, and the trailing
  // value is 0 there too, because the layout fills it in.
  const Case cases[] = {
      {"nine tokens", "troopsfile version 1", "trp_a A As 1 2 3 4 1 1", {}},
      {"ten tokens, the last ignored",
       "troopsfile version 1",
       "trp_a A As 1 2 3 4 1 1 77",
       {}},
      {"a byte-order mark and trailing blanks",
       "\xef\xbb\xbftroopsfile version 1  ",
       "trp_a A As 1 2 3 4 1 1",
       {}},
      {"CR CR LF line ends",
       "troopsfile version 1\r\r",
       "trp_a A As 1 2 3 4 1 1\r",
       {}},
      {"eight tokens: one short",
       "troopsfile version 1",
       "trp_a A As 1 2 3 4 1",
       {3}},
  };
  Console console2;
  const LoadedTroops loaded2(
      concat({"troopsfile version 2\n2\n", "trp_a A As 0 1 2 3 4 1 1\n",
              kFiveLines, "trp_b B Bs 0 0 0 0 0 0 0\n", kFiveLines}),
      console2);
  const TroopList& version2 = loaded2.troops;
  ASSERT_EQ(loaded2.status, LoadStatus::Loaded);
  ASSERT_EQ(console2.outText(), loadingText({}));
  ASSERT_EQ(version2.size(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Console console;
    const LoadedTroops loaded(
        concat({c.header, "\n2\n", c.firstLine, "\n", kFiveLines,
                "trp_b B Bs 0 0 0 0 0 0\n", kFiveLines}),
        console);
    const TroopList& troops = loaded.troops;
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), loadingText(c.warnedLines));
    ASSERT_EQ(troops.size(), 2u);
    EXPECT_EQ(troops[1], version2[1]);
    if (c.warnedLines.empty()) {
      EXPECT_EQ(troops[0], version2[0]);
    } else {
      EXPECT_EQ(troops[0].upgrade1, "1");
      EXPECT_EQ(troops[0].upgrade2, "");
      EXPECT_EQ(troops[0].trailingValue, "0");
    }
  }
}

// Only a last header token of exactly "1" selects the older layout.
TEST(LoadTroops, ReadsEveryOtherHeaderAsVersionTwo) {
  // Version 10 starts with the digit 1 but is another token, and in "troopsfile 1 x" the 1 is not
  // last. Read in the older layout, the 7 below would land in headerValue1 and trailingValue would
  // be 0.
  for (const std::string_view header :
       {"troopsfile version 2", "troopsfile version 10", "troopsfile 1 x",
        "troopsfile version", ""}) {
    SCOPED_TRACE(header);
    Console console;
    const LoadedTroops loaded(
        concat({header, "\n1\n", "trp_a A As 7 1 2 3 4 0 0\n", kFiveLines}),
        console);
    const TroopList& troops = loaded.troops;
    ASSERT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), loadingText({}));
    ASSERT_EQ(troops.size(), 1u);
    EXPECT_EQ(troops[0].trailingValue, "7");
    EXPECT_EQ(troops[0].headerValue1, "1");
    EXPECT_EQ(troops[0].upgrade2, "0");
  }
}

TEST(LoadTroops, KeepsWhatACutShortBlockHolds) {
  Console console;
  // The block has three of its six lines, and its first line has two tokens. What was read stays
  // and the other fields stay empty, the trailing value too: no 0 is filled in, as happens for the
  // older layout.
  const LoadedTroops loaded(concat({kHeader, "trp_a A\n-1 0\n1 2 3 4 5\n"}),
                            console);
  const TroopList& troops = loaded.troops;
  ASSERT_EQ(loaded.status, LoadStatus::Loaded);
  ASSERT_EQ(troops.size(), 1u);
  TroopRecord expected;
  expected.id = "a";
  expected.name = "A";
  expected.inventory = "-1 0";
  expected.attributes = "1 2 3 4 5";
  EXPECT_EQ(troops[0], expected);
}

TEST(LoadTroops, LoadsEveryPrefixOfAFileWithinIt) {
  const std::string text =
      concat({kHeader, "trp_a A\"q As\\ 35 1 2 3 4 1 9\n",
              "12 3 45 16777216 7\n6 5\n60\n\n1 -1 18446744073709551615\n",
              "  trp_b B Bs 0 0 0 0 0 0 0\n", kFiveLines});
  std::size_t troopsBefore = 0;
  // Runs from the empty text to the whole file, so the end falls once after each byte, also inside
  // a token or a number. The view has no terminator at its end, where the rest of text goes on, so
  // the loader has to go by the length.
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(size);
    Console console;
    TroopList troops;
    TroopTexts copies;
    ASSERT_EQ(loadTroopsText(std::string_view(text).substr(0, size), console,
                             troops, copies),
              LoadStatus::Loaded);
    TroopExpressions expressions;
    // Building waits for the finished list, because an upgrade can name a later troop by its place
    // in ids(). Records that were cut off must get through it too.
    for (std::size_t i = 0; i < troops.size(); ++i) {
      buildTroopExpressions(troops[i], troops.ids(), expressions);
    }
    EXPECT_GE(troops.size(), troopsBefore);
    troopsBefore = troops.size();
  }
  EXPECT_EQ(troopsBefore, 2u);
}

struct BlockStartCase {
  std::string_view line;
  bool starts;
};

TEST(IsTroopBlockStart, FindsTrpInTheFirstFourPositions) {
  // Other characters may stand before trp_, and a tab counts as one position. "12 trp_x 0" has it
  // at index 3 and passes; "1234trp_x" has it at index 4 and fails. The bare "trp" lacks the
  // underscore.
  constexpr BlockStartCase kCases[] = {
      {"trp_a A As 0", true},
      {"   trp_a", true},
      {"xyztrp_a", true},
      {"    trp_a", false},
      {"\ttrp_a", true},
      {"trp", false},
      {"", false},
      {"12 trp_x 0", true},
      {"1234trp_x", false},
  };
  for (const BlockStartCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(isTroopBlockStart(c.line), c.starts);
  }
}

struct UpgradeCase {
  std::string_view token;
  std::int64_t target;
};

TEST(UpgradeTarget, NamesOnlyTroopsOfTheList) {
  // With three troops the valid numbers are 0 to 2, and -1 stands for no troop. Leading zeros do
  // not matter: 02 is 2, and 007 is 7, which is past the end. 4294967298 is 2^32 + 2, hence 2.
  constexpr UpgradeCase kCases[] = {
      {"0", 0},
      {"2", 2},
      {"3", -1},
      {"-1", -1},
      {"007", -1},
      {"02", 2},
      {"abc", -1},
      {"1x", -1},
      {"", -1},
      // The low 32 bits of the number, as every 32-bit count is read.
      {"4294967298", 2},
  };
  for (const UpgradeCase& c : kCases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(upgradeTarget(c.token, 3), c.target);
  }
}

// Converts a troops file into module_troops.py.
// Line `offset` of the troop "t<index>" named "T" whose four header values
// are 0, counted from its first written line; empty, with a failure, when
// the file has no such line.
std::string lineOfTroop(const std::vector<std::string>& lines,
                        std::size_t index, std::ptrdiff_t offset) {
  // The whole line is matched, and the quote that closes the id keeps t1 from matching t10 or t11.
  const std::string first =
      "  [\"t" + std::to_string(index) + "\",\"T\",\"Ts\",0,0,0,0,";
  const auto found = std::find(lines.begin(), lines.end(), first);
  // The difference counts the lines from the troop's first one on, so an offset equal to it is
  // already past the end. This has to be tested before found[offset] is read.
  if (found == lines.end() || lines.end() - found <= offset) {
    ADD_FAILURE() << "no line " << offset << " of the troop " << first;
    return "";
  }
  // Offset 1 is the inventory, 2 the attributes and proficiencies, 3 the skills, and 4 the face
  // codes.
  return found[offset];
}

class TroopsFile : public testing::Test {
protected:
  // Loads, decodes and writes `text`; returns the file written, checked with
  // Python 3 (`texts` must be whole literals).
  std::string convert(std::string_view text,
                      const std::vector<std::string>& texts = {}) {
    Console console;
    // The troops view the text they were loaded from, so it is kept in records, next to them, and
    // outlives this call; the argument may be a temporary of the caller. Assigning to it again
    // ends those views, so a test calls convert() once.
    std::string& kept =
        records.keptInputs[static_cast<std::size_t>(FileKindId::Troops)];
    kept = text;
    EXPECT_EQ(loadTroopsText(kept, console, records.troops, records.troopTexts),
              LoadStatus::Loaded);
    decodeKind(FileKindId::Troops, records, console);
    std::string written = writtenModule(FileKindId::Troops, records, flags,
                                        console, names, texts);
    console_ = console.outText();
    return written;
  }

  ModuleSet records;
  FlagWriter flags; // as read, unless a test sets words
  std::string names = std::string(kTroopNames); // what the file may use
  std::string console_; // what the last convert() printed
};

constexpr const ExpectedFrame& kFrame = kExpectedTroopsFrame;

std::string writingText() {
  return concat({writingStart("module_troops.py"), doneLine()});
}

TEST_F(TroopsFile, WritesOnlyTheFrameForNoTroops) {
  EXPECT_EQ(convert(""), concat({kFrame.opening, kFrame.closing}));
  EXPECT_EQ(console_, loadingText({}) + writingText());
  EXPECT_TRUE(records.troops.empty());
}

TEST_F(TroopsFile, WritesSixLinesPerTroopAndTheUpgradesAfterTheList) {
  // The troops differ in what decides the layout. The player has an all-zero second face code and
  // trailing value 0, so one code is written; the recruit's last word, 255, brings in the second;
  // the veteran's trailing 35 does so although that code is zero. The veteran's upgrades 0 and 1
  // give no statement, because the first is 0, while the knight's 1 and 2 name recruit and
  // veteran.
  const std::string written =
      convert("troopsfile version 2\n"
              "4\n"
              "trp_player Player Players 0 136 0 0 1 0 0\n"
              "-1 0 12 0\n"
              "4 4 4 4 1\n"
              "15 15 15 15 15 15 15\n"
              "0 0 0 0 0 0\n"
              "0 0 0 0 0 0 0 0\n"
              "trp_recruit Recruit Recruits 0 0 0 0 3 2 0\n"
              "12 0 45 16777216\n"
              "6 5 4 4 3\n"
              "60 10 10 10 10 10 10\n"
              "1 0 2 0 0 0\n"
              "1 2 0 0 0 0 0 255\n"
              "trp_veteran Veteran Veterans 35 0 0 0 3 0 1\n"
              "-1 0\n"
              "8 8 8 8 10\n"
              "80 80 80 80 80 80 80\n"
              "2 2 2 2 2 2\n"
              "0 0 0 0 0 0 0 0\n"
              "trp_knight Knight Knights 35 4 0 0 3 1 2\n"
              "-1 0 -1 0\n"
              "9 9 9 9 20\n"
              "100 100 100 100 100 100 100\n"
              "3 3 3 3 3 3\n"
              "0 0 0 -1 0 0 0 1\n");
  const std::string& z = kZeroWord;
  const std::string banner(kFrame.banner);
  // Inventory pairs with item -1 vanish, 12 0 becomes 12, and 45 16777216 becomes (45,1), since
  // 16777216 is 1 * 2^24. The upgrade statements stand after the closing frame, in the order of
  // the troops.
  const std::string expected =
      std::string(kFrame.opening) + banner +
      "  [\"player\",\"Player\",\"Players\",136,0,0,1,\r\n"
      "  [12],\r\n"
      "  (4)|(4<<8)|(4<<16)|(4<<24)|level(1),"
      "wp_one_handed(15)|wp_two_handed(15)|wp_polearm(15)|wp_archery(15)|"
      "wp_crossbow(15)|wp_throwing(15)|wp_firearm(15),\r\n"
      "  (0)|(0<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160),\r\n"
      "  0x" +
      z + z + z + z + "],\r\n" + banner +
      "  [\"recruit\",\"Recruit\",\"Recruits\",0,0,0,3,\r\n"
      "  [12,(45,1)],\r\n"
      "  (6)|(5<<8)|(4<<16)|(4<<24)|level(3),"
      "wp_one_handed(60)|wp_two_handed(10)|wp_polearm(10)|wp_archery(10)|"
      "wp_crossbow(10)|wp_throwing(10)|wp_firearm(10),\r\n"
      "  (1)|(0<<32)|(2<<64)|(0<<96)|(0<<128)|(0<<160),\r\n"
      "  0x00000000000000010000000000000002" +
      z + z + ",0x" + z + z + z + "00000000000000FF],\r\n" + banner +
      "  [\"veteran\",\"Veteran\",\"Veterans\",0,0,0,3,\r\n"
      "  [],\r\n"
      "  (8)|(8<<8)|(8<<16)|(8<<24)|level(10),"
      "wp_one_handed(80)|wp_two_handed(80)|wp_polearm(80)|wp_archery(80)|"
      "wp_crossbow(80)|wp_throwing(80)|wp_firearm(80),\r\n"
      "  (2)|(2<<32)|(2<<64)|(2<<96)|(2<<128)|(2<<160),\r\n"
      "  0x" +
      z + z + z + z + ",0x" + z + z + z + z + ",35],\r\n" + banner +
      "  [\"knight\",\"Knight\",\"Knights\",4,0,0,3,\r\n"
      "  [],\r\n"
      "  (9)|(9<<8)|(9<<16)|(9<<24)|level(20),"
      "wp_one_handed(100)|wp_two_handed(100)|wp_polearm(100)|"
      "wp_archery(100)|wp_crossbow(100)|wp_throwing(100)|wp_firearm(100),\r\n"
      "  (3)|(3<<32)|(3<<64)|(3<<96)|(3<<128)|(3<<160),\r\n"
      "  0x" +
      z + z + z + "FFFFFFFFFFFFFFFF,0x" + z + z + z +
      "0000000000000001,35],\r\n" + std::string(kFrame.closing) +
      "upgrade(troops,\"recruit\",\"veteran\")\r\n"
      "upgrade2(troops,\"knight\",\"recruit\",\"veteran\")\r\n";
  EXPECT_EQ(written, expected);
  EXPECT_EQ(console_, loadingText({}) + writingText());
}

TEST_F(TroopsFile, WritesInventoryPairsAsItemsAndModifiers) {
  struct Case {
    std::string_view line;
    std::string_view written;
    bool warns;
  };
  // An item with flags 0 is written bare, another one as a pair with its flags divided by 2^24:
  // 4278190080 is 255 * 2^24 and gives (45,255), while 3 gives (12,0). A -1 entry is left out, but
  // an item gets its comma whenever more tokens follow it, so "abc 0 -1" ends in a comma, which
  // Python allows in a list. Item 0 is a real item and stays.
  const Case cases[] = {
      {"12 0 45 0 -1 0 -1 0", "  [12,45,],", false},
      {"-1 0 12 0", "  [12],", false},
      {"12 16777216", "  [(12,1)],", false},
      // A lone last token is an item with flags 0.
      {"12 0 45 4278190080 7", "  [12,(45,255),7],", false},
      {"5 0 0 0 7 0", "  [5,0,7],", false},
      {"007 0 +3 0", "  [7,+3],", false},
      {"abc 0 -1", "  [\"abc\",],", false},
      {"", "  [],", false},
      {"-1 0 -1 0", "  [],", false},
      {"-1", "  [],", false},
      // Flags with any of their low 24 bits set.
      {"12 3 45 0", "  [(12,0),45],", true},
      {"12 16777217 13 5", "  [(12,1),(13,0)],", true},
  };
  std::string text(kHeader);
  std::vector<int> warnedLines;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text += concat({"trp_t", std::to_string(i), " T Ts 0 0 0 0 0 0 0\n",
                    cases[i].line, "\n6 5 4 4 3\n60 10 10 10 10 10 10\n",
                    "0 0 0 0 0 0\n1 2 0 0 0 0 0 0\n"});
    if (cases[i].warns) {
      warnedLines.push_back(static_cast<int>(4 + 6 * i));
    }
  }
  const std::vector<std::string> lines = linesOf(convert(text));
  EXPECT_EQ(console_, loadingText(warnedLines) + writingText());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].line);
    EXPECT_EQ(lineOfTroop(lines, i, 1), cases[i].written);
  }
}

TEST_F(TroopsFile, LeavesOutOnlyATrailingValueOfExactlyZero) {
  // Any trailing value but the text "0" is written, as an unquoted token,
  // and takes the second face code with it even when that is all zeros.
  struct Case {
    std::string_view firstLineTail; // the tokens after the plural name
    std::string_view faceLine;      // the troop's last written line
    bool warns;
  };
  const std::string z64(64, '0');
  const std::string zeroCodes = "  0x" + z64 + ",0x" + z64;
  const std::string onlyFirst = "  0x" + z64 + "],";
  const std::string withZero = zeroCodes + ",0],";
  const std::string withSeven = zeroCodes + ",7],";
  const std::string minusZero = zeroCodes + ",-0],";
  const std::string quoted = zeroCodes + ",\"x\"],";
  const Case cases[] = {
      {"0 0 0 0 0 0 0", onlyFirst, false},
      {"00 0 0 0 0 0 0", withZero, false},
      {"7 0 0 0 0 0 0", withSeven, false},
      {"007 0 0 0 0 0 0", withSeven, false},
      {"-0 0 0 0 0 0 0", minusZero, false},
      {"x 0 0 0 0 0 0", quoted, false},
      // A first line that ends after the plural name has no trailing value:
      // it is written as 0.
      {"", withZero, true},
  };
  std::string text(kHeader);
  std::vector<int> warnedLines;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    text +=
        concat({"trp_t", std::to_string(i), " T Ts ", cases[i].firstLineTail,
                "\n-1 0\n1 1 1 1 1\n1 1 1 1 1 1 1\n1 1 1 1 1 1\n",
                "0 0 0 0 0 0 0 0\n"});
    if (cases[i].warns) {
      warnedLines.push_back(static_cast<int>(3 + 6 * i));
    }
  }
  const std::vector<std::string> lines = linesOf(convert(text));
  EXPECT_EQ(console_, loadingText(warnedLines) + writingText());
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].firstLineTail);
    EXPECT_EQ(lineOfTroop(lines, i, 4), cases[i].faceLine);
  }
}

TEST_F(TroopsFile, KeepsHostileTextInsideStringLiterals) {
  // Quoted fields hold the text as read; unquoted tokens that are no numbers
  // become literals of their cleaned text.
  const std::vector<std::string> literals = {
      "ev\"il\\\x7f",
      "__import__(\"os\").system(\"x\")",
      "\"+__import__('os').system('x')+\"",
      "exec('t')",
      "1+1",
      "a\\\"b\\\\c",
      "0x10",
      "\\\"));exec('x')#",
      "9\")+exec('u')+(\"",
      "-1\")#",
      "exec('i')",
      "\\\"x",
      "a\\\\",
      "exec('a')",
      "exec('p')",
      "exec('s')",
      "rp_\"x"};
  // The first line has its ten tokens, so nothing is missing; it is reported for upgrades that are
  // not numbers, once for both. Texts in the lines after it raise no warning. exec('f') is not
  // among the literals, because face codes are written as hex digits. In the second troop "a" with
  // its quotes takes three positions, so trp_ is at index 3 and still begins a block.
  convert(
      concat({kHeader,
              "trp_ev\"il\\\x7f __import__(\"os\").system(\"x\") "
              "\"+__import__('os').system('x')+\" exec('t') 1+1 a\"b\\c 0x10 "
              "\"));exec('x')# 9\")+exec('u')+(\" -1\")#\n",
              "exec('i') 0 \"x 16777216 a\\ 0\n"
              "exec('a') 1 1 1 1\n"
              "exec('p') 1 1 1 1 1 1\n"
              "exec('s') 1 1 1 1 1\n"
              "exec('f') 1 1 1 1 1 1 1\n",
              // The first four bytes as read go, whole escapes with them.
              "\"a\"trp_\"x A As 0 0 0 0 0 0 0\n", kFiveLines}),
      literals);
  EXPECT_EQ(console_, loadingText({3}) + writingText());
}

// The skins and scenes whose ids the names mode hands the troops' words.
constexpr std::string_view kSkins[] = {"man", "woman", "orc"};
// A scene's place in the list is its number. Index 2 has an empty name, so a value that holds
// scene 2 is written with the number.
constexpr std::string_view kScenes[] = {"scn_random", "scn_town_1", "",
                                        "scn_castle"};

TEST_F(TroopsFile, WritesFlagsSitesAndModifiersAsWordsInTheNamesMode) {
  WordSink sink;
  FlagContext context;
  context.skinNames = kSkins;
  context.scenes = kScenes;
  flags = namesModeFlags(sink, context);
  names = concat({kTroopNames, ",entry,scn_town_1,scn_castle,imod_cracked,",
                  "imod_champion,tf_hero,tf_guarantee_horse,tf_orc,",
                  "tf_guarantee_all,tf_female"});
  const std::string_view otherLines = "1 1 1 1 1\n"
                                      "1 1 1 1 1 1 1\n"
                                      "0 0 0 0 0 0\n"
                                      "0 0 0 0 0 0 0 0\n";
  // Bits and a scene with its entry point; a skin named by skins.txt and an
  // alias; skin 1, a bit no name covers, a scene without a name after the
  // entry; zeros; a skin and a scene past the lists.
  const std::string written = convert(
      concat({"troopsfile version 2\n5\n",
              "trp_player P Ps 0 16777232 196609 0 0 0 0\n",
              "12 0 45 16777216 46 603979776 13 4278190080\n", otherLines,
              "trp_orc O Os 0 133169154 3 0 0 0 0\n-1 0\n", otherLines,
              "trp_lady L Ls 0 536870913 327682 0 0 0 0\n-1 0\n", otherLines,
              "trp_none N Ns 0 0 0 0 0 0 0\n-1 0\n", otherLines,
              "trp_far F Fs 0 4 9 0 0 0 0\n-1 0\n", otherLines}));
  const std::string banner(kFrame.banner);
  const std::string rest =
      "  (1)|(1<<8)|(1<<16)|(1<<24)|level(1),"
      "wp_one_handed(1)|wp_two_handed(1)|wp_polearm(1)|wp_archery(1)|"
      "wp_crossbow(1)|wp_throwing(1)|wp_firearm(1),\r\n"
      "  (0)|(0<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160),\r\n"
      "  0x" +
      std::string(64, '0') + "],\r\n";
  // The second header value is the entry times 65536 plus the scene: 196609 is 3 * 65536 + 1, so
  // scene 1 with entry(3), and 327682 is 5 * 65536 + 2, so entry(5)|2. Of the first value,
  // 536870913 is 2^29 + 1: skin 1 is written tf_female although the list calls it woman, and 2^29
  // stays a hex number. Skin 4 and scene 9 are past their lists and stay as read. The item flags
  // 603979776 are 36 * 2^24, written imod_champion.
  EXPECT_EQ(
      written,
      concat({kFrame.opening, banner,
              "  [\"player\",\"P\",\"Ps\",tf_hero|tf_guarantee_horse,"
              "scn_town_1|entry(3),0,0,\r\n"
              "  [12,(45,imod_cracked),(46,imod_champion),(13,0xff)],\r\n",
              rest, banner,
              "  [\"orc\",\"O\",\"Os\",tf_orc|tf_guarantee_all,scn_castle,0,"
              "0,\r\n  [],\r\n",
              rest, banner,
              "  [\"lady\",\"L\",\"Ls\",tf_female|0x20000000,entry(5)|2,0,"
              "0,\r\n  [],\r\n",
              rest, banner, "  [\"none\",\"N\",\"Ns\",0,0,0,0,\r\n  [],\r\n",
              rest, banner, "  [\"far\",\"F\",\"Fs\",4,9,0,0,\r\n  [],\r\n",
              rest, kFrame.closing}));
  // What a build makes of the words is what the file held.
  EXPECT_EQ(flagValues(written, sink.definitions(),
                       "[t[3] for t in troops]\n"
                       "[t[4] for t in troops]\n"
                       "troops[0][7]\n",
                       {{"scn_town_1", "1"}, {"scn_castle", "3"}}),
            "[16777232, 133169154, 536870913, 0, 4]\n"
            "[196609, 3, 327682, 0, 9]\n"
            "[12, (45, 1), (46, 36), (13, 255)]\n");
}

} // namespace
} // namespace morvane
