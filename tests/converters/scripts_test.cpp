/*
 * Tests how the text of scripts.txt becomes module_scripts.py. A test loads a text into the
 * fixture's records, decodes them in place, then compares the written Python and the console
 * output with what it expects. The order matters: decoding turns operation codes and tagged
 * operands into names by looking into the scripts and strings of the same records, and writing
 * prints the records as decoding left them. The console gathers the messages of these steps in one
 * text, so the point at which a test compares it decides which messages belong there. The last
 * test takes the loader alone and varies its thread count.
 */
#include "converters/file_kinds.h"
#include "converters/scripts.h"
#include "support/expected_console.h"
#include "support/expected_frames.h"
#include "support/part_loading.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

const std::string kLoading = loadingStart("scripts.txt");
const std::string kWriting = writingStart("module_scripts.py");
const std::string kDone = doneLine();

constexpr const ExpectedFrame& kFrame = kExpectedScriptsFrame;

// The names that a written scripts file may use: operations and operand forms.
constexpr std::string_view kNames =
    "scripts,try_begin,try_end,assign,call_script,eq,reg0";

// GoogleTest builds a new fixture for each test, so records and console start empty there; a test
// that loops over several texts has to renew them itself.
class ScriptsConverter : public testing::Test {
protected:
  // Hands the status back instead of asserting it, because a short header is expected to give
  // Ended.
  LoadStatus load(std::string_view text) {
    return loadScriptsText(text, console, records.scripts);
  }
  void decode() { decodeKind(FileKindId::Scripts, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    // Writing adds its own start and done messages to the console, so a test that expects them in
    // the output must call this before it compares outText.
    return writtenModule(FileKindId::Scripts, records, console, kNames, texts);
  }

  std::vector<std::string> scriptNames() const {
    std::vector<std::string> names;
    for (const ScriptRecord& record : records.scripts) {
      names.push_back(record.name);
    }
    return names;
  }

  ModuleSet records;
  Console console;
};

/// One written script: its banner, its name line, then its block.
std::string script(std::string_view name, std::string_view block) {
  // The block brings its own leading line break, which is why nothing follows the comma after the
  // name.
  return concat({kFrame.banner, "  (\"", name, "\",", block, "),\r\n"});
}

std::string warning(std::string_view line) {
  return warningLine("scripts.txt", line);
}

TEST_F(ScriptsConverter, WritesScriptsThatNameScriptsAndStrings) {
  for (const char* id : {"hello", "bye"}) {
    StringRecord record;
    record.id = id;
    records.strings.push_back(record);
  }
  // An operand carries its kind in the high bits and an index in the low ones: 936748722493063169
  // is 13 * 2^56 + 1, script 1, written as "script_init"; 216172782113783809 is 3 * 2^56 + 1,
  // string 1, written as "str_bye". The call in init names script 3 where the last index is 2, so
  // its number stays as read.
  ASSERT_EQ(load("scriptsfile version 1\n"
                 "3\n"
                 "game_start -1\n"
                 "4 4 0 2133 2 72057594037927936 936748722493063169"
                 " 1 2 936748722493063170 216172782113783809 3 0\n"
                 "init -1\n"
                 "2 1 1 936748722493063171"
                 " 2133 2 1224979098644774916 216172782113783808\n"
                 "tick -1\n"
                 "0\n"),
            LoadStatus::Loaded);
  decode();

  EXPECT_EQ(
      written(),
      concat({kFrame.opening,
              script("game_start",
                     "\r\n\t[\r\n"
                     "\t\t(try_begin),\r\n"
                     "\t\t\t(assign,reg0,\"script_init\"),\r\n"
                     "\t\t\t(call_script,\"script_tick\",\"str_bye\"),\r\n"
                     "\t\t(try_end),\r\n"
                     "\t]"),
              script("init", "\r\n\t[\r\n"
                             "\t\t(call_script,936748722493063171),\r\n"
                             "\t\t(assign,\":local_4\",\"str_hello\"),\r\n"
                             "\t]"),
              script("tick", "\r\n\t[]"), kFrame.closing}));
  // The out of range message stands between the two done lines because it comes from decoding,
  // after loading has finished and before writing starts.
  EXPECT_EQ(console.outText(),
            concat({kLoading, kDone, outOfRangeLine(), kWriting, kDone}));
  // The 3 is the index taken from 936748722493063171, one past the last of the three scripts.
  EXPECT_EQ(console.errText(), subscriptErrorText("597", "3"));
  EXPECT_EQ(console.keyWaits(), 1);
}

TEST_F(ScriptsConverter, StopsAtABlankLineSoLaterScriptsAreOutOfRange) {
  // The blank line stands where a name line is due, and a line of spaces counts as blank too. A
  // blank line in the place of a block is another case: it gives a warning and loading goes on.
  for (const std::string_view blank : {"", "   "}) {
    SCOPED_TRACE(testing::Message() << "blank line of " << blank.size());
    resetRecords(records);
    console = Console();
    ASSERT_EQ(load(concat({"h\nh\n"
                           "first -1\n"
                           "1 1 1 936748722493063169\n",
                           blank,
                           "\n"
                           "second -1\n"
                           "0\n"})),
              LoadStatus::Loaded);
    // With second left out the list has one entry, so the call of script 1 in first, valid by the
    // file's own text, points past the end.
    EXPECT_EQ(scriptNames(), std::vector<std::string>{"first"});
    decode();
    EXPECT_EQ(
        written(),
        concat({kFrame.opening,
                script("first", "\r\n\t[\r\n"
                                "\t\t(call_script,936748722493063169),\r\n"
                                "\t]"),
                kFrame.closing}));
    EXPECT_EQ(console.outText(),
              concat({kLoading, kDone, outOfRangeLine(), kWriting, kDone}));
    EXPECT_EQ(console.errText(), subscriptErrorText("597", "1"));
  }
}

TEST_F(ScriptsConverter, DropsANameLineAtTheEndOfTheFile) {
  // The same text with and without its last line break: both leave last without a block line, and
  // it is dropped without a warning.
  for (const std::string_view text :
       {"h\nh\nfirst -1\n0\nlast -1\n", "h\nh\nfirst -1\n0\nlast -1"}) {
    SCOPED_TRACE(text);
    resetRecords(records);
    console = Console();
    EXPECT_EQ(load(text), LoadStatus::Loaded);
    EXPECT_EQ(scriptNames(), std::vector<std::string>{"first"});
    EXPECT_EQ(console.outText(), concat({kLoading, kDone}));
  }
}

TEST_F(ScriptsConverter, EndsTheRunWhenTheHeaderIsShort) {
  // The header is two lines, and none of these texts has both. The run ends with the format error
  // in place of the done line, and without waiting for a key.
  for (const std::string_view text : {"", "h\n", "h"}) {
    SCOPED_TRACE(text);
    console = Console();
    EXPECT_EQ(load(text), LoadStatus::Ended);
    EXPECT_TRUE(records.scripts.empty());
    EXPECT_EQ(console.outText(),
              concat({kLoading, formatErrorLine("scripts.txt")}));
    EXPECT_EQ(console.keyWaits(), 0);
  }
  console = Console();
  // Two lines are enough even when the second has no line break and is no number: the count line
  // is not held against the scripts found.
  EXPECT_EQ(load("h\nh"), LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), concat({kLoading, kDone}));
}

TEST_F(ScriptsConverter, WarnsOfMalformedBlocksAndKeepsTheirScripts) {
  ASSERT_EQ(load("h\n"
                 "h\n"
                 "a -1\n"
                 "2 31 2 1 1 3\n" // line 4: operand count missing
                 "b -1\n"
                 "\n" // line 6: no tokens
                 "c -1\n"
                 "1 2133 -1 5\n" // line 8: negative operand count
                 "d -1\n"
                 "1 2133 2 5\n" // line 10: an operand missing
                 "e -1\n"
                 "-1 2133 2 a\"b 007\n"
                 "f -1\n"
                 "0\n"),
            LoadStatus::Loaded);
  EXPECT_EQ(console.outText(), concat({kLoading, warning("4"), warning("6"),
                                       warning("8"), warning("10"), kDone}));
  EXPECT_EQ(scriptNames(),
            (std::vector<std::string>{"a", "b", "c", "d", "e", "f"}));
  ASSERT_EQ(records.scripts.size(), 6u);
  // The block said two operations; the complete one before the fault is kept and the one cut short
  // is dropped.
  EXPECT_EQ(operationsOf(records.scripts[0].block),
            (std::vector<Elements>{{"31", "1", "1"}}));

  decode();
  // The count picks the layout, not the operations kept: b has count 0 and gets [] on one line,
  // while c and d have count 1 with nothing left and get an open list without entries.
  EXPECT_EQ(
      written({"a\\\"b"}),
      concat({kFrame.opening, script("a", "\r\n\t[\r\n\t\t(eq,1,1),\r\n\t]"),
              script("b", "\r\n\t[]"), script("c", "\r\n\t[\r\n\t]"),
              script("d", "\r\n\t[\r\n\t]"),
              // Never decoded: its tokens go through the unquoted rule.
              script("e", "\r\n\t[\r\n\t\t(2133,\"a\\\\\\\"b\",7),\r\n\t]"),
              script("f", "\r\n\t[]"), kFrame.closing}));
}

// Parts begin at a name line wherever they are cut: warnings keep their
// line numbers, a blank name line ends the scripts in any part, and a last
// name line alone is dropped.
TEST(LoadScriptsText, LoadsTheSameInParts) {
  // Fits the loader to the helper's call, which supplies the thread count that the other tests
  // leave at its default.
  const auto load = [](std::string_view text, Console& console,
                       std::vector<ScriptRecord>& scripts, unsigned threads) {
    return loadScriptsText(text, console, scripts, threads);
  };
  const std::string_view scripts = "a -1\r\n"
                                   "1 31 2 1 1\r\n"
                                   "b -1\n"
                                   "2 31 2 1 1 3\n" // operand count missing
                                   "c -1\n"
                                   "\n" // no tokens
                                   "d 0\r\r\n"
                                   "1 2133 2 72057594037927937 5\n";
  // The endings cover a text that stops after a block, one more whole script, a name line alone,
  // and two blank name lines. The bad block after the first blank line must give no warning, since
  // loading has ended before it.
  for (const std::string_view end :
       {"", "e -1\n0\n", "e -1\n", "\nf -1\n1 2133 2 5\n", "  \ng -1\n"}) {
    SCOPED_TRACE(end);
    expectSameLoadingInParts<ScriptRecord>(
        concat({"scriptsfile version 1\n5\n", scripts, end}), load);
  }
}

} // namespace
} // namespace morvane
