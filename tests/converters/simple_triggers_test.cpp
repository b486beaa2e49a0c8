/*
 * Tests the conversion of simple_triggers.txt, where a line holds an interval and an operation
 * block, from reading through decoding to the written Python. The fixture's load, decode and
 * written run in that order, since writing prints a block as decoding left it. Further tests call
 * the parts directly: reading one line, writing one trigger, and the trigger lists that sit inside
 * the records of other files. A malformed trigger line is expected to give a warning with its line
 * number while its trigger stays in place, so the written order still follows the file.
 */
#include "converters/file_kinds.h"
#include "converters/simple_triggers.h"
#include "modfile/line_reader.h"
#include "operations/dataprocess.h"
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

constexpr const ExpectedFrame& kFrame = kExpectedSimpleTriggersFrame;

std::string loaded(std::string_view rest) {
  return concat({loadingStart("simple_triggers.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("simple_triggers.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_simple_triggers.py"), doneLine()});

// The names that the written files may use: operations and operand forms.
constexpr std::string_view kNames =
    "simple_triggers,map_free,call_script,try_begin,eq,gt,else_try,val_add,"
    "try_end,assign,reg0,VAR";

// Holds a whole set of records, not just the triggers, because decoding a call needs the names of
// the scripts.
class SimpleTriggers : public testing::Test {
protected:
  // Gives Loaded even for an empty text, unlike the scripts loader, which ends the run there; the
  // tests check the status to hold that difference.
  LoadStatus load(std::string_view text) {
    return loadSimpleTriggersText(text, console, records.simpleTriggers);
  }
  void decode() { decodeKind(FileKindId::SimpleTriggers, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    // Reads flags and names at the time of the call, so a test may set them before or after
    // loading, but must do so before this.
    return writtenModule(FileKindId::SimpleTriggers, records, flags, console,
                         names, texts);
  }

  const std::vector<SimpleTriggerRecord>& triggers() const {
    return records.simpleTriggers;
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

TEST_F(SimpleTriggers, ConvertsEachLineToOneTrigger) {
  // A call of script 1, an event code with an empty block, a blank line
  // (warned: no layout puts one there), nested tries, and an interval with
  // leading zeros whose line lost its trailing blank.
  records.scripts.emplace_back().name = "game_start";
  // Script 1, which 936748722493063169 (13 * 2^56 + 1) refers to. The entry before it is there to
  // give it that index.
  records.scripts.emplace_back().name = "update_market_prices";
  ASSERT_EQ(load("simple_triggers_file version 1\n"
                 "4\n"
                 "1.000000  2 37 0 1 2 936748722493063169 65536 \n"
                 "-5.000000  0 \n"
                 "\n"
                 "0.5  9 4 0 31 2 1224979098644774912 1 4 0 "
                 "32 2 1224979098644774912 5 5 0 2105 2 144115188075855872 1 "
                 "3 0 3 0 2133 2 72057594037927936 1224979098644774912 \n"
                 "007.5  0\n"),
            LoadStatus::Loaded);
  ASSERT_EQ(triggers().size(), 4u);
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warningLine("simple_triggers.txt", "5"), doneLine()})));
  decode();

  // Nesting adds one tab per open try, and else_try steps back to the level of its try_begin. The
  // interval 007.5 loses its zeros, while 1.000000 keeps its digits as read.
  const std::string expected =
      concat({kFrame.opening,
              "(1.000000,\r\n\t[\r\n"
              "\t\t(map_free),\r\n"
              "\t\t(call_script,\"script_update_market_prices\",65536),\r\n"
              "\t]),\r\n",
              "(-5.000000,\r\n\t[]),\r\n",
              "(0.5,\r\n\t[\r\n"
              "\t\t(try_begin),\r\n"
              "\t\t\t(eq,\":local_0\",1),\r\n"
              "\t\t\t(try_begin),\r\n"
              "\t\t\t\t(gt,\":local_0\",5),\r\n"
              "\t\t\t(else_try),\r\n"
              "\t\t\t\t(val_add,VAR+0,1),\r\n"
              "\t\t\t(try_end),\r\n"
              "\t\t(try_end),\r\n"
              "\t\t(assign,reg0,\":local_0\"),\r\n"
              "\t]),\r\n",
              "(7.5,\r\n\t[]),\r\n", kFrame.closing});
  EXPECT_EQ(written({"script_update_market_prices", ":local_0"}), expected);
  EXPECT_EQ(console.outText(),
            loaded(concat({warningLine("simple_triggers.txt", "5"), doneLine(),
                           kWritten})));
}

TEST_F(SimpleTriggers, WritesEventIntervalsAsWordsInTheNamesMode) {
  WordSink sink;
  flags = namesModeFlags(sink);
  // The check of the written file accepts the names in this list, so the two event words have to
  // be added to it.
  names = concat({kNames, ",ti_simulate_battle,ti_on_switch_to_map"});
  // Events; hours; ti_once's value, which is no rearm interval here.
  ASSERT_EQ(load("simple_triggers_file version 1\n4\n"
                 "-5.000000  0 \n"
                 "24.000000  0 \n"
                 "-75.000000  0 \n"
                 "100000000.000000  0 \n"),
            LoadStatus::Loaded);
  decode();
  const std::string text = written();
  EXPECT_EQ(text, concat({kFrame.opening, "(ti_simulate_battle,\r\n\t[]),\r\n",
                          "(24.000000,\r\n\t[]),\r\n",
                          "(ti_on_switch_to_map,\r\n\t[]),\r\n",
                          "(100000000.000000,\r\n\t[]),\r\n", kFrame.closing}));
  // Evaluates the written file with the definitions of its words, which shows that a word stands
  // for the number it replaced: ti_simulate_battle gives -5.0 again.
  EXPECT_EQ(
      flagValues(text, sink.definitions(), "[t[0] for t in simple_triggers]\n"),
      "[-5.0, 24.0, -75.0, 100000000.0]\n");
}

TEST_F(SimpleTriggers, HeaderLinesOnlyGiveTheBareFrame) {
  // Covers CR LF, a last line without a line break, and blank lines after the header. Blank lines
  // with no trigger after them are not warned, unlike the one between triggers in the first test.
  for (const std::string_view text :
       {"simple_triggers_file version 1\n0\n",
        "simple_triggers_file version 1\r\n0", "h\n0\n\n   \n"}) {
    SCOPED_TRACE(text);
    console = Console();
    ASSERT_EQ(load(text), LoadStatus::Loaded);
    EXPECT_TRUE(triggers().empty());
    EXPECT_EQ(console.outText(), loaded(doneLine()));
    EXPECT_EQ(written(), concat({kFrame.opening, kFrame.closing}));
  }
}

// Too short for its header lines: no triggers, the warning at the first
// line missing, and the run goes on.
TEST_F(SimpleTriggers, FileShorterThanItsHeaderIsWarnedAndLoadsNothing) {
  struct Case {
    std::string_view text;
    std::string_view missingLine;
  };
  constexpr Case kCases[] = {{"", "1"},
                             {"simple_triggers_file version 1\n", "2"},
                             {"simple_triggers_file version 1", "2"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    console = Console();
    EXPECT_EQ(load(c.text), LoadStatus::Loaded);
    EXPECT_TRUE(triggers().empty());
    EXPECT_EQ(console.outText(),
              loaded(concat({warning(c.missingLine), doneLine()})));
    EXPECT_EQ(console.keyWaits(), 0);
  }
}

TEST_F(SimpleTriggers, MalformedLinesAreWarnedAndKeptInPlace) {
  // Lines 3 to 6: an interval without a block, a block that ends inside its
  // second operation, a negative operand count, and a well-formed line.
  ASSERT_EQ(load("simple_triggers_file version 1\n"
                 "4\n"
                 "1.0\n"
                 "2.0  2 37 0 1\n"
                 "3.0  1 37 -1\n"
                 "4.0  1 37 0\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), loaded(concat({warning("3"), warning("4"),
                                              warning("5"), doneLine()})));
  ASSERT_EQ(triggers().size(), 4u);
  EXPECT_EQ(triggers()[0].interval, "1.0");
  // No block at all reads as a block of count 0, which is why this trigger is later written with
  // [] like a valid empty one.
  EXPECT_EQ(triggers()[0].block.count, 0);
  // The count stays as the line gave it, though one operation was kept; code that walks the block
  // must not take count for the number of operations.
  EXPECT_EQ(triggers()[1].block.count, 2);
  EXPECT_EQ(operationsOf(triggers()[1].block), (std::vector<Elements>{{"37"}}));
  EXPECT_EQ(triggers()[3].interval, "4.0");

  decode();
  // Serves the triggers 2.0 and 4.0 alike: the second operation of 2.0 has no operand count and is
  // dropped, which leaves the same single map_free.
  const std::string mapFree = "\r\n\t[\r\n\t\t(map_free),\r\n\t]),\r\n";
  EXPECT_EQ(written(), concat({kFrame.opening, "(1.0,\r\n\t[]),\r\n", "(2.0,",
                               mapFree, "(3.0,\r\n\t[\r\n\t]),\r\n", "(4.0,",
                               mapFree, kFrame.closing}));
}

TEST_F(SimpleTriggers, CountLineThatDisagreesIsWarnedAndTheTriggersKept) {
  struct Case {
    std::string_view countLine;
    bool warned;
  };
  // The text below holds two triggers, so a count of 2 passes, with or without a leading blank; a
  // wrong, negative, empty or unreadable count is warned.
  constexpr Case kCases[] = {{"2", false}, {" 2", false}, {"1", true},
                             {"3", true},  {"-2", true},  {"", true},
                             {"two", true}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.countLine);
    console = Console();
    // Starts the pass without triggers, so that the size checked below comes from this text alone.
    records.simpleTriggers.clear();
    ASSERT_EQ(load(concat({"simple_triggers_file version 1\n", c.countLine,
                           "\n1.0  0 \n2.0  0 \n"})),
              LoadStatus::Loaded);
    // The lines decide how many triggers there are: a count of 1 does not cut the second off, and
    // a count of 3 does not make loading fail.
    ASSERT_EQ(triggers().size(), 2u);
    EXPECT_EQ(triggers()[1].interval, "2.0");
    EXPECT_EQ(
        console.outText(),
        loaded(c.warned ? concat({warning("2"), doneLine()}) : doneLine()));
  }
}

TEST(ReadSimpleTrigger, TakesTheIntervalThenTheBlock) {
  struct Case {
    std::string_view line;
    bool wellFormed;
    std::string_view interval;
    int count;
    std::vector<Elements> operations;
  };
  // A false result still leaves in the record what was read before the fault: the interval, the
  // count, and the complete operations. In "1.0 2 37 0 2133 2 5" operation 2133 asks for two
  // operands and has one, so it is dropped whole and 37 stays.
  const Case kCases[] = {
      {"", false, "", 0, {}},
      {"1.0", false, "1.0", 0, {}},
      {"1.0 0", true, "1.0", 0, {}},
      {"-40.000000 2 37 0 2133 2 5 6",
       true,
       "-40.000000",
       2,
       {{"37"}, {"2133", "5", "6"}}},
      {"1.0 2 37 0 2133 2 5", false, "1.0", 2, {{"37"}}},
      {"1.0 1 37 -1", false, "1.0", 1, {}},
      // The block stops at its count; what follows is not read.
      {"1.0 1 37 0 99", true, "1.0", 1, {{"37"}}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    SimpleTriggerRecord record;
    EXPECT_EQ(readSimpleTrigger(c.line, record), c.wellFormed);
    EXPECT_EQ(record.interval, c.interval);
    EXPECT_EQ(record.block.count, c.count);
    EXPECT_EQ(operationsOf(record.block), c.operations);
  }
}

TEST(AppendSimpleTrigger, WritesTheIntervalUnquotedAndTheBlock) {
  struct Case {
    std::string_view interval;
    std::string_view written;
  };
  // An interval is written as a bare Python value where it can be: 007 becomes 7, as Python 3
  // rejects leading zeros in an integer, and an empty one becomes 0 so that the tuple keeps its
  // first item. Text that is no number is quoted, so its brackets and comma cannot break the list.
  constexpr Case kCases[] = {{"-60.000000", "-60.000000"},
                             {"007", "7"},
                             {"", "0"},
                             {"x),(y", "\"x),(y\""}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.interval);
    SimpleTriggerRecord record;
    record.interval = c.interval;
    // Text already in the buffer must survive, as the function appends. It adds no comma after the
    // trigger; that is left to whoever writes the list.
    std::string out = "before";
    appendSimpleTrigger(out, record, FlagWriter());
    EXPECT_EQ(out, concat({"before(", c.written, ",\r\n\t[])"}));
  }
}

// The trigger lists inside records: `count` lines read from where the
// record's reading stands, decoded, and written as one list.
class TriggerList : public testing::Test {
protected:
  // Stays empty: map_free is an operation and has no operand whose name would have to be looked
  // up.
  NameLists names;
  Console console;
  std::vector<SimpleTriggerRecord> triggers;
};

TEST_F(TriggerList, ReadsCountLinesAndLeavesTheRest) {
  LineReader lines("prsnt_x 0 0 3\n"
                   "-60.000000  1 37 0 \n"
                   "-61.000000  0 \n"
                   "-62.000000\n"
                   "\n");
  std::string_view line;
  // Takes the record's own first line, so that the reader stands where a trigger list begins.
  ASSERT_TRUE(lines.next(line));
  // True although the last of the three lines has no block: a malformed line is warned and kept,
  // and the result tells whether the text held enough lines.
  ASSERT_TRUE(
      readTriggerList(lines, 3, console, "presentations.txt", triggers));
  EXPECT_EQ(console.outText(), warningLine("presentations.txt", "4"));
  ASSERT_EQ(triggers.size(), 3u);
  EXPECT_EQ(triggers[2].interval, "-62.000000");
  // The record's closing blank line is the next one.
  ASSERT_TRUE(lines.next(line));
  // Four lines are used up, the record's and three triggers. Reading one more would swallow the
  // line that closes the record and shift whatever follows.
  EXPECT_EQ(lines.lineNumber(), 5u);
  EXPECT_EQ(line, "");

  // Decoding comes before writing here too; it is what turns code 37 into map_free.
  Decoder decoder(names, console);
  decodeTriggerList(triggers, decoder);
  std::string out;
  appendTriggerList(out, triggers, FlagWriter());
  EXPECT_EQ(out, "[\r\n"
                 "(-60.000000,\r\n\t[\r\n\t\t(map_free),\r\n\t]),\r\n"
                 "(-61.000000,\r\n\t[]),\r\n"
                 "(-62.000000,\r\n\t[]),\r\n"
                 "]");
}

TEST_F(TriggerList, ZeroTriggersReadNothingAndWriteAnEmptyList) {
  LineReader lines("-60.000000  0 \n");
  ASSERT_TRUE(
      readTriggerList(lines, 0, console, "presentations.txt", triggers));
  EXPECT_TRUE(triggers.empty());
  // The reader has not moved at all: its number is still 0, before the first line, though a
  // trigger line is waiting there.
  EXPECT_EQ(lines.lineNumber(), 0u);
  std::string out = "x,";
  appendTriggerList(out, triggers, FlagWriter());
  EXPECT_EQ(out, "x,[]");
  EXPECT_EQ(console.outText(), "");
}

TEST_F(TriggerList, TextThatEndsFirstKeepsTheTriggersRead) {
  LineReader lines("-40.000000  0 \n-42.000000  1 37 0");
  // Five triggers are asked for and two lines exist, so the result is false. The second line
  // counts although it has no line break.
  EXPECT_FALSE(readTriggerList(lines, 5, console, "scene_props.txt", triggers));
  ASSERT_EQ(triggers.size(), 2u);
  EXPECT_EQ(triggers[1].interval, "-42.000000");
  EXPECT_EQ(triggers[1].block.count, 1);
  // The early end is reported by the result alone, without a message, which leaves it to the
  // caller to warn at a line of its choice.
  EXPECT_EQ(console.outText(), "");
}

} // namespace
} // namespace morvane
