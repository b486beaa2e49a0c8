#include "converters/file_kinds.h"
#include "converters/triggers.h"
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

constexpr const ExpectedFrame& kFrame = kExpectedTriggersFrame;

std::string loaded(std::string_view file) {
  return concat({loadingStart("triggers.txt"), file});
}

std::string warning(std::string_view line) {
  return warningLine("triggers.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_triggers.py"), doneLine()});

// The names that a written triggers file may use: operations and operand forms.
constexpr std::string_view kNames = "triggers,eq,assign,reg0,reg1,VAR";

class Triggers : public testing::Test {
protected:
  LoadStatus load(std::string_view text) {
    return loadTriggersText(text, console, records.triggers);
  }
  void decode() { decodeKind(FileKindId::Triggers, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::Triggers, records, flags, console, names,
                         texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

TEST_F(Triggers, ConvertsEachLineToOneTrigger) {
  // Both blocks as 0 tokens, three tokens only, three tokens and 0, a blank
  // line, and two decoded blocks followed by a token that is not read.
  ASSERT_EQ(load("triggersfile version 1\n"
                 "3\n"
                 "0.000000 0.000000 100000000.000000 0 0\n"
                 "1.000000 0.000000 0.000000\n"
                 "\n"
                 "   \n"
                 "-2.0 5 0.000000 0\n"
                 "0.5 0 0 1 31 2 72057594037927936 1 1 2133 2 "
                 "72057594037927937 144115188075855879 99\n"),
            LoadStatus::Loaded);
  ASSERT_EQ(records.triggers.size(), 4u);
  decode();

  const std::string expected = concat(
      {kFrame.opening, kFrame.banner,
       "(0.000000,0.000000,100000000.000000,\r\n\t[],\r\n\t[]),\r\n",
       kFrame.banner, "(1.000000,0.000000,0.000000,\r\n\t[],\r\n\t[]),\r\n",
       kFrame.banner, "(-2.0,5,0.000000,\r\n\t[],\r\n\t[]),\r\n", kFrame.banner,
       "(0.5,0,0,\r\n\t[\r\n\t\t(eq,reg0,1),\r\n\t],\r\n"
       "\t[\r\n\t\t(assign,reg1,VAR+7),\r\n\t]),\r\n",
       kFrame.closing});
  EXPECT_EQ(written(), expected);
  EXPECT_EQ(console.outText(), loaded(concat({doneLine(), kWritten})));
}

TEST_F(Triggers, WritesEventIntervalsAsWordsInTheNamesMode) {
  WordSink sink;
  flags = namesModeFlags(sink);
  names = concat({kNames, ",ti_once,ti_on_switch_to_map"});
  // ti_once only as the rearm interval, an event at the check and the rearm
  // interval but never at the delay, intervals of no event.
  ASSERT_EQ(load("triggersfile version 1\n4\n"
                 "0.000000 0.000000 100000000.000000 0 0\n"
                 "1.000000 0.000000 -75.000000 0 0\n"
                 "-75.000000 -75.000000 0.0 0 0\n"
                 "100000000.000000 100000000.000000 -41.0 0 0\n"),
            LoadStatus::Loaded);
  decode();
  const std::string text = written();
  const std::string_view blocks = ",\r\n\t[],\r\n\t[]),\r\n";
  EXPECT_EQ(
      text,
      concat({kFrame.opening, kFrame.banner, "(0.000000,0.000000,ti_once",
              blocks, kFrame.banner, "(1.000000,0.000000,ti_on_switch_to_map",
              blocks, kFrame.banner, "(ti_on_switch_to_map,-75.000000,0.0",
              blocks, kFrame.banner, "(100000000.000000,100000000.000000,-41.0",
              blocks, kFrame.closing}));
  EXPECT_EQ(flagValues(text, sink.definitions(), "[t[:3] for t in triggers]\n"),
            "[(0.0, 0.0, 100000000.0), (1.0, 0.0, -75.0), "
            "(-75.0, -75.0, 0.0), (100000000.0, 100000000.0, -41.0)]\n");
}

TEST_F(Triggers, HeaderLinesOnlyGiveTheBareFrame) {
  ASSERT_EQ(load("triggersfile version 1\r\n0\r\n"), LoadStatus::Loaded);
  EXPECT_TRUE(records.triggers.empty());
  EXPECT_EQ(written(), concat({kFrame.opening, kFrame.closing}));
}

TEST_F(Triggers, FileShorterThanItsHeaderEndsTheRun) {
  for (const std::string_view text : {"", "triggersfile version 1\n"}) {
    SCOPED_TRACE(text);
    console = Console();
    EXPECT_EQ(load(text), LoadStatus::Ended);
    EXPECT_TRUE(records.triggers.empty());
    EXPECT_EQ(console.outText(), loaded(formatErrorLine("triggers.txt")));
    EXPECT_EQ(console.keyWaits(), 0);
  }
}

TEST_F(Triggers, MalformedLinesAreWarnedAndKeptInPlace) {
  // Two tokens, one token, a condition block that ends inside an operation,
  // a consequence block without its operand count, and one with a negative
  // operand count.
  ASSERT_EQ(load("h1\n"
                 "h2\n"
                 "1.0 2.0\n"
                 "7\n"
                 "1.0 0 0 2 31 2 5\n"
                 "1.0 0 0 0 1 31\n"
                 "1.0 0 0 0 1 31 -1\n"
                 "3.0 0 0 0 0\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("3"), warning("4"), warning("5"),
                           warning("6"), warning("7"), doneLine()})));
  ASSERT_EQ(records.triggers.size(), 6u);
  EXPECT_EQ(records.triggers[0].checkInterval, "1.0");
  EXPECT_EQ(records.triggers[0].delayInterval, "2.0");
  EXPECT_EQ(records.triggers[0].rearmInterval, "");
  EXPECT_EQ(records.triggers[1].checkInterval, "7");
  EXPECT_EQ(records.triggers[2].conditions.count, 2);
  EXPECT_EQ(operationsOf(records.triggers[2].conditions).size(), 0u);
  EXPECT_EQ(records.triggers[5].checkInterval, "3.0");

  decode();
  const std::string file = written();
  EXPECT_NE(
      file.find(concat({kFrame.banner, "(1.0,2.0,0,\r\n\t[],\r\n\t[]),\r\n",
                        kFrame.banner, "(7,0,0,\r\n\t[],\r\n\t[]),\r\n"})),
      std::string::npos);
}

// Intervals go through the rule for unquoted tokens: numbers as read but for
// redundant leading zeros, anything else as a quoted literal.
TEST(AppendTrigger, WritesIntervalsAsUnquotedTokens) {
  struct Case {
    std::string_view interval;
    std::string_view written;
  };
  constexpr Case kCases[] = {
      {"-2.0", "-2.0"},
      {"5", "5"},
      {"0.000000", "0.000000"},
      {"007", "7"},
      {"-010.50", "-10.50"},
      {"00", "0"},
      {"", "0"},
      {"1e5", "\"1e5\""},
      {"x),(y", "\"x),(y\""},
      {"a\\\"b", "\"a\\\\\\\"b\""}, // a cleaned a"b
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.interval);
    const TriggerRecord record = {.checkInterval = std::string(c.interval),
                                  .delayInterval = std::string(1, '0'),
                                  .rearmInterval = std::string(c.interval),
                                  .conditions = {},
                                  .consequences = {}};
    std::string out;
    appendTrigger(out, record, FlagWriter());
    EXPECT_EQ(out, concat({"(", c.written, ",0,", c.written,
                           ",\r\n\t[],\r\n\t[]),\r\n"}));
  }
}

} // namespace
} // namespace morvane
