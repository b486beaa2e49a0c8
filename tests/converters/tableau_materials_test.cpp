/*
 * Checks the tableau materials converter in three stages that share one ModuleSet and one Console:
 * load() reads the text into records.tableauMaterials, decode() prepares the operation blocks, and
 * written() returns the module text. Tests that write tableaus call decode() first; with an empty
 * list it can be left out. Loading keeps malformed lines as records and reports them by line
 * number, so the tests compare the console text as well as the records.
 */
#include "converters/file_kinds.h"
#include "converters/tableau_materials.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

constexpr const ExpectedFrame& kFrame = kExpectedTableauMaterialsFrame;

std::string loaded(std::string_view rest) {
  return concat({loadingStart("tableau_materials.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("tableau_materials.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_tableau_materials.py"), doneLine()});

// The names that the written files may use: operations and operand forms.
constexpr std::string_view kNames =
    "tableaus,cur_tableau_set_background_color,call_script,"
    "cur_tableau_add_tableau_mesh,cur_tableau_render_as_alpha_mask,"
    "store_script_param_1,TABLEAU";

class TableauMaterials : public testing::Test {
protected:
  LoadStatus load(std::string_view text) {
    return loadTableauMaterialsText(text, console, records.tableauMaterials);
  }
  void decode() { decodeKind(FileKindId::TableauMaterials, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::TableauMaterials, records, console, kNames,
                         texts);
  }

  const std::vector<TableauMaterialRecord>& tableaus() const {
    return records.tableauMaterials;
  }

  ModuleSet records;
  Console console;
};

TEST_F(TableauMaterials, ConvertsEachLineToOneTableau) {
  // Script 1 for the call; CR LF and CR CR LF line ends, a blank line
  // (warned: no layout puts one there), two
  // blanks before a block's count, an id without its prefix, and a
  // reference to the second tableau.
  records.scripts.emplace_back().name = "game_start";
  // Its place in the list matters: the operand 936748722493063169 is 13 * 2^56 + 1, and the 1
  // picks scripts[1], written as "script_add_troop_to_cur_tableau". The entry before it only fills
  // index 0. Both must be in records before decode() and written() run.
  records.scripts.emplace_back().name = "add_troop_to_cur_tableau";
  ASSERT_EQ(
      load("3\r\n"
           "tab_troop_note 0 mat_troop_portrait_mask 1024 1024 0 0 400 400 "
           "2 1985 1 8947848 1 2 936748722493063169 1224979098644774912 \r\n"
           "\r\n"
           "tab_party_window 0 party_window 256 256 -1 -1 101 101 0 \r\r\n"
           "flag_square 3 mat_flag 512 512 0 0 200 200  2 "
           "1980 3 1729382256910270465 1 0 1984 0\r\n"),
      LoadStatus::Loaded);
  ASSERT_EQ(tableaus().size(), 3u);
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warningLine("tableau_materials.txt", "3"), doneLine()})));
  decode();

  const std::string expected = concat(
      {kFrame.opening,
       "(\"troop_note\",0,\"mat_troop_portrait_mask\",1024,1024,0,0,400,400,"
       "\r\n\t[\r\n"
       "\t\t(cur_tableau_set_background_color,8947848),\r\n"
       "\t\t(call_script,\"script_add_troop_to_cur_tableau\",\":local_0\"),"
       "\r\n\t]),\r\n",
       "(\"party_window\",0,\"party_window\",256,256,-1,-1,101,101,\r\n"
       "\t[]),\r\n",
       "(\"flag_square\",3,\"mat_flag\",512,512,0,0,200,200,\r\n\t[\r\n"
       "\t\t(cur_tableau_add_tableau_mesh,TABLEAU+1,1,0),\r\n"
       "\t\t(cur_tableau_render_as_alpha_mask),\r\n"
       "\t]),\r\n",
       kFrame.closing});
  EXPECT_EQ(written({"troop_note", "party_window", "flag_square"}), expected);
  EXPECT_EQ(console.outText(),
            loaded(concat({warningLine("tableau_materials.txt", "3"),
                           doneLine(), kWritten})));
}

TEST_F(TableauMaterials, CountLineOnlyGivesTheBareFrame) {
  // Blank lines at the end of the file raise no warning, unlike one between two tableaus. A
  // byte-order mark and a blank before the count are skipped.
  for (const std::string_view text : {"0\n", "0", "\xef\xbb\xbf 0\r\n\n  \n"}) {
    SCOPED_TRACE(text);
    console = Console();
    ASSERT_EQ(load(text), LoadStatus::Loaded);
    EXPECT_TRUE(tableaus().empty());
    EXPECT_EQ(console.outText(), loaded(doneLine()));
    EXPECT_EQ(written(), concat({kFrame.opening, kFrame.closing}));
  }
}

TEST_F(TableauMaterials, EmptyFileIsWarnedAtItsMissingCountLine) {
  // An empty file still counts as loaded: the missing count line costs one warning, and no key is
  // waited for.
  ASSERT_EQ(load(""), LoadStatus::Loaded);
  EXPECT_TRUE(tableaus().empty());
  EXPECT_EQ(console.outText(), loaded(concat({warning("1"), doneLine()})));
  EXPECT_EQ(console.keyWaits(), 0);
}

TEST_F(TableauMaterials, CountLineThatDisagreesIsWarnedAndTheRecordsKept) {
  struct Case {
    std::string_view countLine;
    bool warned;
  };
  constexpr Case kCases[] = {
      {"2", false},
      {" 2 ", false},
      {"\xef\xbb\xbf"
       "2",
       false},
      {"1", true},
      {"3", true},
      {"-2", true},
      {"", true},
      {"x", true},
      {"tab_a 0 m 1 1 0 0 1 1 0", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.countLine);
    console = Console();
    records.tableauMaterials.clear();
    ASSERT_EQ(load(concat({c.countLine, "\n"
                                        "tab_a 0 m 1 1 0 0 1 1 0 \n"
                                        "tab_b 0 m 1 1 0 0 1 1 0 \n"})),
              LoadStatus::Loaded);
    ASSERT_EQ(tableaus().size(), 2u);
    EXPECT_EQ(tableaus()[0].id, "a");
    EXPECT_EQ(tableaus()[1].id, "b");
    EXPECT_EQ(
        console.outText(),
        loaded(c.warned ? concat({warning("1"), doneLine()}) : doneLine()));
  }
}

TEST_F(TableauMaterials, MalformedLinesAreWarnedAndKeptInPlace) {
  // Lines 2 to 8: no max_y and no block, no block, a block that ends inside
  // its second operation, a negative operand count, a token after the
  // block, fewer operations than the count, and one well-formed line.
  ASSERT_EQ(load("7\n"
                 "tab_a 0 mat 1 2 3 4 5\n"
                 "tab_b 0 mat 1 2 3 4 5 6\n"
                 "tab_c 0 mat 1 2 3 4 5 6 2 1984 0 1 2 5\n"
                 "tab_d 0 mat 1 2 3 4 5 6 1 1984 -1\n"
                 "tab_e 0 mat 1 2 3 4 5 6 1 1984 0 99\n"
                 "tab_f 0 mat 1 2 3 4 5 6 2 1984 0\n"
                 "tab_g 0 mat 1 2 3 4 5 6 1 1984 0\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("2"), warning("3"), warning("4"), warning("5"),
                     warning("6"), warning("7"), doneLine()})));
  ASSERT_EQ(tableaus().size(), 7u);
  EXPECT_EQ(tableaus()[0].maxX, "5");
  EXPECT_EQ(tableaus()[0].maxY, "");
  EXPECT_EQ(tableaus()[2].block.count, 2);
  // The count stays as read, 2, while the block yields just the operation 1984: the second one
  // states two operands and the line ends after the first.
  EXPECT_EQ(operationsOf(tableaus()[2].block),
            (std::vector<Elements>{{"1984"}}));
  EXPECT_EQ(tableaus()[6].id, "g");

  decode();
  // A missing field is written 0; a block keeps the operations read whole.
  const std::string fields = "0,\"mat\",1,2,3,4,5,6,\r\n\t[";
  const std::string alphaMask =
      "\r\n\t\t(cur_tableau_render_as_alpha_mask),\r\n\t]),\r\n";
  // An empty block is laid out in two ways: b has no count and gets [] on one line, while d states
  // one operation that cannot be read whole and gets its closing bracket on a line of its own.
  EXPECT_EQ(
      written({"a", "b", "c", "d", "e", "f", "g"}),
      concat({kFrame.opening,  "(\"a\",0,\"mat\",1,2,3,4,5,0,\r\n\t[]),\r\n",
              "(\"b\",",       fields,
              "]),\r\n",       "(\"c\",",
              fields,          alphaMask,
              "(\"d\",",       fields,
              "\r\n\t]),\r\n", "(\"e\",",
              fields,          alphaMask,
              "(\"f\",",       fields,
              alphaMask,       "(\"g\",",
              fields,          alphaMask,
              kFrame.closing}));
}

// Ids lose exactly their file prefix; texts are escaped and quoted, and
// numbers go through the rule for unquoted tokens.
TEST_F(TableauMaterials, WritesIdsTextsAndNumbersSafely) {
  struct Case {
    std::string_view line;
    std::string_view written;
  };
  // The prefix is cut once, at the very start and in lower case: tab_tab_x becomes tab_x, while
  // TAB_x and an id that begins with a quote stay whole. In the last case 007 becomes 7 and -010
  // becomes -10, +5 keeps its sign, and 1e5 does not pass as a plain number, so it is quoted.
  constexpr Case kCases[] = {
      {"tab_x 0 m 1 1 0 0 1 1 0", "(\"x\",0,\"m\",1,1,0,0,1,1,"},
      {"tab_tab_x 0 m 1 1 0 0 1 1 0", "(\"tab_x\",0,\"m\",1,1,0,0,1,1,"},
      {"tab_ 0 m 1 1 0 0 1 1 0", "(\"\",0,\"m\",1,1,0,0,1,1,"},
      {"TAB_x 0 m 1 1 0 0 1 1 0", "(\"TAB_x\",0,\"m\",1,1,0,0,1,1,"},
      {"\"tab_x 0 m 1 1 0 0 1 1 0", "(\"\\\"tab_x\",0,\"m\",1,1,0,0,1,1,"},
      {"tab_\"),x 0 m\\ 1 1 0 0 1 1 0",
       "(\"\\\"),x\",0,\"m\\\\\",1,1,0,0,1,1,"},
      {"tab_x 007 m -010 +5 00 0.5 1e5 x),(y 0",
       "(\"x\",7,\"m\",-10,+5,0,0.5,\"1e5\",\"x),(y\","},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    console = Console();
    records.tableauMaterials.clear();
    ASSERT_EQ(load(concat({"1\n", c.line, " \n"})), LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), loaded(doneLine()));
    decode();
    EXPECT_EQ(written(), concat({kFrame.opening, c.written, "\r\n\t[]),\r\n",
                                 kFrame.closing}));
  }
}

} // namespace
} // namespace morvane
