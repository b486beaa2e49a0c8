/*
 * Takes game menus from the text of menus.txt through to the written module_menus.py. Loading
 * fills the records of the fixture, decoding prepares them, and writing produces the Python text,
 * with the console messages of each step gathered in one Console. Tests of the reading rules stop
 * after loading and look at the records and messages, while the others go on to the written text.
 * A test that loads several inputs gives each a new Console, so that its messages can be compared
 * whole.
 */
#include "converters/file_kinds.h"
#include "converters/game_menus.h"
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

// The fixed text around the records: the opening and closing come once, and the banner comes
// before each menu. A file without menus is just the opening and the closing.
constexpr const ExpectedFrame& kFrame = kExpectedGameMenusFrame;

// Messages of a load come after its starting line, so tests pass only what follows: warnings, the
// done line or the text of an early end.
std::string loaded(std::string_view rest) {
  return concat({loadingStart("menus.txt"), rest});
}

// What a load prints when no line was warned about.
const std::string kLoadedDone = loaded(doneLine());

// `line` is the line number as text, counted from 1 with the header lines included.
std::string warning(std::string_view line) {
  return warningLine("menus.txt", line);
}

// The names that a written menus file may use: operations and operand forms.
constexpr std::string_view kNames = "game_menus,jump_to_menu,eq,reg0";

// The test framework builds a new fixture for each test, so records, console and names never carry
// over from one test to another.
class GameMenus : public testing::Test {
protected:
  // Nothing is cleared here. A test that loads again into the same records resets them itself.
  LoadStatus load(std::string_view text) {
    return loadGameMenusText(text, console, records.gameMenus);
  }
  // Runs on whatever load() has put into the records, and reports to the same console.
  void decode() { decodeKind(FileKindId::GameMenus, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::GameMenus, records, flags, console, names,
                         texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

TEST_F(GameMenus, ConvertsMenusWithTheirOptions) {
  // Options end in "." or another closing text; the last option of the file
  // has lost its trailing blank; the second menu has an empty options line.
  ASSERT_EQ(load("menusfile version 1\n"
                 " 3\n"
                 "menu_start 0 Welcome_\"home\" none 1 2060 1 "
                 "864691128455135233 5\n"
                 " mno_go 0 Go_on 0 .  mno_back 1 31 2 72057594037927936 1 "
                 "Back 1 2060 1 864691128455135232 Leave \n"
                 "menu_empty 1 Nothing none 0\n"
                 "\n"
                 "menu_last 0 End none 0\n"
                 " mno_stay 0 Stay 0 .  mno_exit 0 Exit 0 Bye"),
            LoadStatus::Loaded);
  ASSERT_EQ(records.gameMenus.size(), 3u);
  // Decoding waits until the whole file is loaded; the jump in the first menu refers to the second
  // one.
  decode();

  // A menu operand carries its kind above bit 56 and the position below it: 864691128455135233 is
  // 12 * 2^56 + 1, so it names menu 1, mnu_empty, and the same number less 1 names mnu_start.
  // 72057594037927936 is 2^56, written as reg0. The 5 after the first menu's block does not decide
  // how many options are written, since two come out. A closing text of "." is left out of the
  // written option, while Leave and Bye are written.
  const std::string expected = concat(
      {kFrame.opening, kFrame.banner,
       "(\"start\",0,\r\n"
       "\"Welcome_\\\"home\\\"\",\r\n"
       "\"none\",\r\n\t[\r\n\t\t(jump_to_menu,\"mnu_empty\"),\r\n\t],\r\n"
       "  [ #Option List Begin\r\n"
       "\t(\"go\",\r\n\t[],\r\n"
       "\t\"Go_on\",\r\n\t[]),\r\n"
       "\t(\"back\",\r\n\t[\r\n\t\t(eq,reg0,1),\r\n\t],\r\n"
       "\t\"Back\",\r\n\t[\r\n\t\t(jump_to_menu,\"mnu_start\"),\r\n\t],"
       "\"Leave\"),\r\n"
       "  ]),\r\n",
       kFrame.banner,
       "(\"empty\",1,\r\n\"Nothing\",\r\n\"none\",\r\n\t[],\r\n"
       "  [ #Option List Begin\r\n"
       "  ]),\r\n",
       kFrame.banner,
       "(\"last\",0,\r\n\"End\",\r\n\"none\",\r\n\t[],\r\n"
       "  [ #Option List Begin\r\n"
       "\t(\"stay\",\r\n\t[],\r\n\t\"Stay\",\r\n\t[]),\r\n"
       "\t(\"exit\",\r\n\t[],\r\n\t\"Exit\",\r\n\t[],\"Bye\"),\r\n"
       "  ]),\r\n",
       kFrame.closing});
  // The quotes inside the first text are escaped in the file, so it is checked here in its
  // unescaped form.
  EXPECT_EQ(written({"Welcome_\"home\"", "mnu_empty", "Leave", "Bye"}),
            expected);
  EXPECT_EQ(console.outText(),
            concat({kLoadedDone, writingStart("module_menus.py"), doneLine()}));
}

TEST_F(GameMenus, WritesFlagsAsWordsInTheNamesMode) {
  // The sink receives the words used while the file is written, so its definitions are complete
  // only after written() has run.
  WordSink sink;
  // This replaces the fixture's default before anything is written. The extra names have to be
  // allowed as well, since the file now uses words where it had numbers.
  flags = namesModeFlags(sink);
  names = concat({kNames, ",mnf_join_battle,mnf_auto_enter,menu_text_color,",
                  "mnf_scale_picture,mnf_disable_all_keys"});
  // Bits with a text colour, bits alone, a bit no name covers, zero.
  ASSERT_EQ(load("menusfile version 1\n 4\n"
                 "menu_a 4294967313 A none 0\n\n"
                 "menu_b 4608 B none 0\n\n"
                 "menu_c 2 C none 0\n\n"
                 "menu_d 0 D none 0\n\n"),
            LoadStatus::Loaded);
  decode();
  const std::string text = written();
  // A menu of the fixture: its id, its text and its flags' words.
  const auto menu = [](std::string_view id, std::string_view menuText,
                       std::string_view flagWords) {
    return concat({kFrame.banner, "(\"", id, "\",", flagWords, ",\r\n\"",
                   menuText,
                   "\",\r\n\"none\",\r\n\t[],\r\n"
                   "  [ #Option List Begin\r\n  ]),\r\n"});
  };
  EXPECT_EQ(text,
            concat({kFrame.opening,
                    menu("a", "A",
                         "mnf_join_battle|mnf_auto_enter|"
                         "menu_text_color(0x1)"),
                    menu("b", "B", "mnf_scale_picture|mnf_disable_all_keys"),
                    menu("c", "C", "2"), menu("d", "D", "0"), kFrame.closing}));
  // Evaluates the written file together with the definitions and takes the second field of each
  // menu. 4294967313 is 2^32 + 0x10 + 0x1, so the colour and both bits must add up to it again.
  EXPECT_EQ(
      flagValues(text, sink.definitions(), "[m[1] for m in game_menus]\n"),
      "[4294967313, 4608, 2, 0]\n");
}

// Each closing text is tried with and without the blank after it. The single letter D is the
// tightest case, as removing one character too many would leave nothing. The record keeps ".",
// even though the written file leaves it out.
TEST_F(GameMenus, LastOptionKeepsItsClosingTextWithoutTrailingBlank) {
  struct Case {
    std::string_view optionsLine;
    std::string_view closingText;
  };
  constexpr Case kCases[] = {
      {" mno_a 0 A 0 . ", "."},       {" mno_a 0 A 0 .", "."},
      {" mno_a 0 A 0 Done ", "Done"}, {" mno_a 0 A 0 Done", "Done"},
      {" mno_a 0 A 0 D", "D"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.optionsLine);
    // Both are reset for each row, because the checks below expect exactly one menu and the
    // messages of one load.
    resetRecords(records);
    console = Console();
    ASSERT_EQ(
        load(concat({"h1\nh2\nmenu_m 0 M none 0\n", c.optionsLine, "\n"})),
        LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), kLoadedDone);
    ASSERT_EQ(records.gameMenus.size(), 1u);
    ASSERT_EQ(records.gameMenus[0].options.size(), 1u);
    EXPECT_EQ(records.gameMenus[0].options[0].text, "A");
    EXPECT_EQ(records.gameMenus[0].options[0].closingText, c.closingText);
  }
}

// The token mno_b stands where the number of consequences should be and is taken as the start of
// an option, not as a broken number. Both options are kept, and the line is warned about once.
TEST_F(GameMenus, TokenBeginningWithMnoStartsAnotherOption) {
  ASSERT_EQ(load("h1\nh2\n"
                 "menu_m 0 M none 0\n"
                 " mno_a 0 Say mno_b 0 . \n"),
            LoadStatus::Loaded);
  // "a 0 Say" lacks its consequences and closing text.
  EXPECT_EQ(console.outText(), loaded(concat({warning("4"), doneLine()})));
  ASSERT_EQ(records.gameMenus.size(), 1u);
  ASSERT_EQ(records.gameMenus[0].options.size(), 2u);
  EXPECT_EQ(records.gameMenus[0].options[0].id, "a");
  EXPECT_EQ(records.gameMenus[0].options[0].text, "Say");
  EXPECT_EQ(records.gameMenus[0].options[1].id, "b");
  EXPECT_EQ(records.gameMenus[0].options[1].text, ".");
}

// Menu a has no options line at all, so the next line is recognised by its menu_ beginning and is
// not used up as options. The same holds for c, and d shows that the file may end there too. None
// of this is warned about.
TEST_F(GameMenus, MenuLineInPlaceOfOptionsLineStartsTheNextMenu) {
  ASSERT_EQ(load("h1\nh2\n"
                 "menu_a 0 A none 0\n"
                 "menu_b 0 B none 0\n"
                 " mno_x 0 X 0 . \n"
                 "menu_c 0 C none 0\n"
                 "menu_d 0 D none 0\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), kLoadedDone);
  ASSERT_EQ(records.gameMenus.size(), 4u);
  EXPECT_EQ(records.gameMenus[0].id, "a");
  EXPECT_TRUE(records.gameMenus[0].options.empty());
  EXPECT_EQ(records.gameMenus[1].id, "b");
  ASSERT_EQ(records.gameMenus[1].options.size(), 1u);
  EXPECT_EQ(records.gameMenus[1].options[0].id, "x");
  EXPECT_EQ(records.gameMenus[2].id, "c");
  EXPECT_TRUE(records.gameMenus[2].options.empty());
  EXPECT_EQ(records.gameMenus[3].id, "d");
  EXPECT_TRUE(records.gameMenus[3].options.empty());
}

// A line of blanks counts as an option without an id, unlike a line of no characters, which means
// no options. It makes no difference whether a good option comes first: loading stops with Ended,
// the done line is not printed, and no key press is waited for.
TEST_F(GameMenus, EmptyOptionEndsTheRun) {
  for (const std::string_view optionsLine :
       {"   ", " mno_ ", " mno_a 0 A 0 .  mno_  "}) {
    SCOPED_TRACE(optionsLine);
    resetRecords(records);
    console = Console();
    EXPECT_EQ(load(concat({"h1\nh2\nmenu_m 0 M none 0\n", optionsLine,
                           "\nmenu_n 0 N none 0\n"})),
              LoadStatus::Ended);
    EXPECT_EQ(console.outText(), loaded(concat({kEmptyMenuOptionText, "\n"})));
    EXPECT_EQ(console.keyWaits(), 0);
  }
}

// Where a menu line is expected, a line of blanks ends the reading quietly. The load still
// succeeds, and menu_b after it is not read.
TEST_F(GameMenus, BlankMenuLineEndsTheMenus) {
  ASSERT_EQ(load("h1\nh2\n"
                 "menu_a 0 A none 0\n"
                 " mno_x 0 X 0 . \n"
                 "  \n"
                 "menu_b 0 B none 0\n"
                 " mno_y 0 Y 0 . \n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), kLoadedDone);
  ASSERT_EQ(records.gameMenus.size(), 1u);
  EXPECT_EQ(records.gameMenus[0].id, "a");
}

// An empty file and a file that stops inside or after its header all load as zero menus without a
// warning.
TEST_F(GameMenus, HeaderLinesAreNotRequired) {
  for (const std::string_view text : {"", "h1\n", "h1\nh2\n"}) {
    SCOPED_TRACE(text);
    console = Console();
    EXPECT_EQ(load(text), LoadStatus::Loaded);
    EXPECT_EQ(console.outText(), kLoadedDone);
    EXPECT_TRUE(records.gameMenus.empty());
  }
  // A new Console is used because written() reports to it as well.
  console = Console();
  EXPECT_EQ(written(), concat({kFrame.opening, kFrame.closing}));
}

// The first five bytes of token 0 go, counted as read: an escape that the
// clean-up wrote goes or stays whole.
TEST_F(GameMenus, MenuIdLosesItsFirstFiveBytes) {
  struct Case {
    std::string_view token;
    std::string_view id;
  };
  // Five bytes go, counted in the token as it was in the file, where a quote is one byte although
  // it is kept as two characters. From m"enu_ab the bytes m, ", e, n and u go and _ab stays. Of
  // six quotes one is left, in its escaped form. A token shorter than five bytes gives an empty
  // id.
  constexpr Case kCases[] = {
      {"menu_town", "town"},
      {"menu_", ""},
      {"menu", ""},
      {"m", ""},
      {"menu\"x", "x"},
      {"m\"enu_ab", "_ab"},
      {"\"\"\"\"\"\"", "\\\""},
  };
  // All tokens go into one file, so menu i belongs to case i. The second line break after each is
  // its empty options line.
  std::string text = "h1\nh2\n";
  for (const Case& c : kCases) {
    text.append(c.token).append(" 0 T none 0\n\n");
  }
  ASSERT_EQ(load(text), LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), kLoadedDone);
  ASSERT_EQ(records.gameMenus.size(), std::size(kCases));
  for (std::size_t i = 0; i < std::size(kCases); ++i) {
    SCOPED_TRACE(kCases[i].token);
    EXPECT_EQ(records.gameMenus[i].id, kCases[i].id);
  }
  // Even an id that is a lone escaped quote must come out as a valid Python literal.
  written({"\"", "x", "_ab"});
}

TEST_F(GameMenus, ShortLinesAreWarnedAndKept) {
  // Line 3 lacks its second text, line 5 its block, line 6 an option's text;
  // line 7 ends inside its block, line 8 lacks an option's closing text, and
  // line 10 ends inside an option's block.
  ASSERT_EQ(load("h1\nh2\n"
                 "menu_a 0 A\n"
                 "\n"
                 "menu_b 0 B none\n"
                 " mno_x 0 \n"
                 "menu_c 0 C none 2 31 2\n"
                 " mno_y 0 Y 0 \n"
                 "menu_d 0 D none 0\n"
                 " mno_z 0 Z 1 31 \n"
                 "menu_e 0 E none 0\n"
                 " mno_v 0 V 0 .  mno_w 0 W 0 . \n"),
            LoadStatus::Loaded);
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("3"), warning("5"), warning("6"), warning("7"),
                     warning("8"), warning("10"), doneLine()})));
  ASSERT_EQ(records.gameMenus.size(), 5u);
  EXPECT_EQ(records.gameMenus[0].firstText, "A");
  EXPECT_EQ(records.gameMenus[0].secondText, "");
  ASSERT_EQ(records.gameMenus[1].options.size(), 1u);
  EXPECT_EQ(records.gameMenus[1].options[0].id, "x");
  EXPECT_EQ(records.gameMenus[2].options[0].text, "Y");
  EXPECT_EQ(records.gameMenus[2].options[0].closingText, "");
  EXPECT_EQ(records.gameMenus[4].options.size(), 2u);

  // Records with lacking parts must still pass through decoding and give a file that Python
  // accepts.
  decode();
  written();
}

} // namespace
} // namespace morvane
