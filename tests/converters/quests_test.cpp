#include "converters/prefix_loads.h"
#include "converters/quests.h"
#include "support/expected_console.h"
#include "support/module_evaluation.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What module_quests.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_quests import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "quests = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("quests.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("quests.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_quests.py"), doneLine()});

// An id with capitals, which the build keeps; a description that begins on
// a line of its own; texts with a quote and a backslash; a line whose
// trailing blank was stripped.
constexpr std::string_view kQuests =
    "questsfile version 1\n"
    "3\n"
    "qst_deliver_message Deliver_Message 0 {!}Deliver_a_message_to_{s13}. \n"
    "qst_Escort Escort_\"the\"_lady 1 \n"
    "The_lady_must_reach_{s9}. \n"
    "qst_last Last 4096 Text_\\\n";

class Quests : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadQuestsText(text, console, quests), LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "quests") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeQuests(folder, quests, flags, out);
        },
        console, "module_quests.py", names, texts);
  }

  RecordList<QuestRecord> quests;
  FlagWriter flags;
  Console console;
};

TEST_F(Quests, WritesEachQuestOfFourTokens) {
  load(kQuests);
  ASSERT_EQ(quests.size(), 3u);
  EXPECT_EQ(written({"Escort_\"the\"_lady", "Text_\\"}),
            concat({kOpening,
                    "(\"deliver_message\",\"Deliver_Message\",0,"
                    "\"{!}Deliver_a_message_to_{s13}.\"),\r\n"
                    "(\"Escort\",\"Escort_\\\"the\\\"_lady\",1,"
                    "\"The_lady_must_reach_{s9}.\"),\r\n"
                    "(\"last\",\"Last\",4096,\"Text_\\\\\"),\r\n",
                    kClosing}));
  EXPECT_EQ(console.outText(), loaded(concat({doneLine(), kWritten})));
}

TEST_F(Quests, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 4 is blank; line 5's id lacks its prefix, its flags are no number
  // and it holds two tokens more, which are skipped; the text ends inside
  // line 6's quest, which keeps what was read; line 2 says five quests.
  load("questsfile version 1\n"
       "5\n"
       "qst_a A 0 Text \n"
       "\n"
       "b B x Text extra more \n"
       "qst_c C 1\n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("4"), warning("5"), warning("6"),
                           warning("2"), doneLine()})));
  EXPECT_EQ(written({"x"}), concat({kOpening,
                                    "(\"a\",\"A\",0,\"Text\"),\r\n"
                                    "(\"b\",\"B\",\"x\",\"Text\"),\r\n"
                                    "(\"c\",\"C\",1,\"\"),\r\n",
                                    kClosing}));
}

TEST_F(Quests, WritesFlagsAsWordsInTheNamesMode) {
  // Both bits, one with a bit no name covers, zero, and flags that are no
  // number, which stay as read.
  load("questsfile version 1\n"
       "4\n"
       "qst_a A 3 Text \n"
       "qst_b B 5 Text \n"
       "qst_c C 0 Text \n"
       "qst_d D -2 Text \n");
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "quests,qf_show_progression,qf_random_quest");
  EXPECT_EQ(module, concat({kOpening,
                            "(\"a\",\"A\",qf_show_progression|qf_random_quest,"
                            "\"Text\"),\r\n"
                            "(\"b\",\"B\",qf_show_progression|4,\"Text\"),\r\n"
                            "(\"c\",\"C\",0,\"Text\"),\r\n"
                            "(\"d\",\"D\",-2,\"Text\"),\r\n",
                            kClosing}));
  EXPECT_EQ(evaluatedModule("module_quests.py", module,
                            {constantsStandIn(sink)}, "[q[2] for q in quests]"),
            "[3, 5, 0, -2]");
}

TEST_F(Quests, LoadsEveryPrefixWithinItsBytes) {
  loadEveryPrefix(kQuests, loadQuestsText);
}

} // namespace
} // namespace morvane
