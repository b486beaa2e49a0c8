#include "converters/file_kinds.h"
#include "converters/presentations.h"
#include "support/expected_console.h"
#include "support/flag_values.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What module_presentations.py holds around its records.
constexpr std::string_view kOpening =
    "from header_common import *\r\n"
    "from header_presentations import *\r\n"
    "from header_mission_templates import *\r\n"
    "from ID_meshes import *\r\n"
    "from header_operations import *\r\n"
    "from header_triggers import *\r\n"
    "from module_constants import *\r\n"
    "\r\n"
    "from morvane_constant import *\r\n"
    "\r\n"
    "\r\n"
    "presentations = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

// The names that a written presentations file may use.
constexpr std::string_view kNames =
    "presentations,start_presentation,presentation_set_duration,assign,reg0,"
    "PRESENTATION";

std::string loaded(std::string_view file) {
  return concat({loadingStart("presentations.txt"), file});
}

std::string warning(std::string_view line) {
  return warningLine("presentations.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_presentations.py"), doneLine()});

class Presentations : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadPresentationsText(text, console, records.presentations),
              LoadStatus::Loaded);
  }
  void decode() { decodeKind(FileKindId::Presentations, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::Presentations, records, flags, console,
                         names, texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

TEST_F(Presentations, ConvertsEachRecordWithItsTriggers) {
  // The count line's leading blank, an extra blank line before the second
  // record (warned: the layout has two), a record without triggers, one
  // with two.
  load("presentationsfile version 1\n"
       " 3\n"
       "prsnt_credits 1 2 1\n"
       "-60.000000  2 900 1 1513209474796486658 902 1 999999 \n"
       "\n"
       "\n"
       "\n"
       "prsnt_menu 3 0 0\n"
       "\n"
       "\n"
       "prsnt_battle 0 0 2\n"
       "-60.000000  1 2133 2 72057594037927936 5 \n"
       "-61.000000  0 \n"
       "\n"
       "\n");
  ASSERT_EQ(records.presentations.size(), 3u);
  decode();
  EXPECT_EQ(written(), concat({kOpening,
                               "(\"credits\",1,2,[\r\n"
                               "(-60.000000,\r\n"
                               "\t[\r\n"
                               "\t\t(start_presentation,PRESENTATION+2),\r\n"
                               "\t\t(presentation_set_duration,999999),\r\n"
                               "\t]),\r\n"
                               "]),\r\n"
                               "(\"menu\",3,0,[]),\r\n"
                               "(\"battle\",0,0,[\r\n"
                               "(-60.000000,\r\n"
                               "\t[\r\n"
                               "\t\t(assign,reg0,5),\r\n"
                               "\t]),\r\n"
                               "(-61.000000,\r\n"
                               "\t[]),\r\n"
                               "]),\r\n",
                               kClosing}));
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("7"), doneLine(), kWritten})));
}

TEST_F(Presentations, WritesFlagsAndEventsAsWordsInTheNamesMode) {
  WordSink sink;
  flags = namesModeFlags(sink);
  names = concat({kNames, ",prsntf_read_only,prsntf_manual_end_only,",
                  "ti_on_presentation_load,ti_on_presentation_run"});
  // Both bits, one, a number in the flags' place that no name covers, zero;
  // events and an interval of none.
  load("presentationsfile version 1\n 4\n"
       "prsnt_a 3 0 2\n-60.000000  0 \n-61.000000  0 \n\n\n"
       "prsnt_b 2 0 1\n-59.000000  0 \n\n\n"
       "prsnt_c 160 0 0\n\n\n"
       "prsnt_d 0 0 0\n\n\n");
  decode();
  const std::string text = written();
  EXPECT_EQ(text,
            concat({kOpening,
                    "(\"a\",prsntf_read_only|prsntf_manual_end_only,0,[\r\n"
                    "(ti_on_presentation_load,\r\n\t[]),\r\n"
                    "(ti_on_presentation_run,\r\n\t[]),\r\n]),\r\n"
                    "(\"b\",prsntf_manual_end_only,0,[\r\n"
                    "(-59.000000,\r\n\t[]),\r\n]),\r\n"
                    "(\"c\",0xa0,0,[]),\r\n"
                    "(\"d\",0,0,[]),\r\n",
                    kClosing}));
  EXPECT_EQ(flagValues(text, sink.definitions(),
                       "[p[1] for p in presentations]\n"
                       "[t[0] for p in presentations for t in p[3]]\n"),
            "[3, 2, 160, 0]\n"
            "[-60.0, -61.0, -59.0]\n");
}

TEST_F(Presentations, WritesIdsWithoutThePrefixAndNumbersAsUnquotedTokens) {
  // An id without the prefix stays whole, and so does one whose prefix is
  // in capitals; a quote in an id is escaped; numbers lose redundant
  // leading zeros; a token that is no number is a quoted literal.
  load("presentationsfile version 1\n"
       " 6\n"
       "prsnt_a 0 0 0\n"
       "a_b 1 0 0\n"
       "PRSNT_up 0 0 0\n"
       "prsnt_say\"hi\" 0 0 0\n"
       "prsnt_b 007 -01 0\n"
       "prsnt_c 1e3 m 0\n");
  decode();
  EXPECT_EQ(written({"say\"hi\"", "1e3", "m"}),
            concat({kOpening,
                    "(\"a\",0,0,[]),\r\n"
                    "(\"a_b\",1,0,[]),\r\n"
                    "(\"PRSNT_up\",0,0,[]),\r\n"
                    "(\"say\\\"hi\\\"\",0,0,[]),\r\n"
                    "(\"b\",7,-1,[]),\r\n"
                    "(\"c\",\"1e3\",\"m\",[]),\r\n",
                    kClosing}));
  EXPECT_EQ(console.outText(), loaded(concat({doneLine(), kWritten})));
}

TEST_F(Presentations, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3 is cut short (its last token is read as the trigger count, and
  // no trigger follows it); line 5 says two triggers and has one, whose
  // block ends inside its second operation (line 6), and the record after
  // it is not taken as a trigger; line 10's count is no number; line 11
  // says one trigger where the text ends; the count line says 4 of 5.
  load("presentationsfile version 1\n"
       " 4\n"
       "prsnt_cut 1\n"
       "\n"
       "prsnt_short 0 0 2\n"
       "-60.000000  2 902 1 999999 900 1\n"
       "\n"
       "prsnt_next 0 0 0\n"
       "\n"
       "prsnt_bad_count 0 0 x\n"
       "prsnt_tail 2 0 1\n");
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("3"), warning("5"), warning("6"), warning("10"),
                     warning("11"), warning("2"), doneLine()})));
  ASSERT_EQ(records.presentations.size(), 5u);
  EXPECT_EQ(records.presentations[0].id, "cut");
  EXPECT_EQ(records.presentations[1].id, "short");
  ASSERT_EQ(records.presentations[1].triggers.size(), 1u);
  EXPECT_EQ(records.presentations[1].triggers[0].block.count, 2);
  EXPECT_EQ(operationsOf(records.presentations[1].triggers[0].block),
            (std::vector<Elements>{{"902", "999999"}}));
  EXPECT_EQ(records.presentations[2].id, "next");
  EXPECT_EQ(records.presentations[3].id, "bad_count");
  EXPECT_EQ(records.presentations[4].id, "tail");
  EXPECT_TRUE(records.presentations[4].triggers.empty());

  decode();
  EXPECT_EQ(written(), concat({kOpening,
                               "(\"cut\",0,0,[]),\r\n"
                               "(\"short\",0,0,[\r\n"
                               "(-60.000000,\r\n"
                               "\t[\r\n"
                               "\t\t(presentation_set_duration,999999),\r\n"
                               "\t]),\r\n"
                               "]),\r\n"
                               "(\"next\",0,0,[]),\r\n"
                               "(\"bad_count\",0,0,[]),\r\n"
                               "(\"tail\",2,0,[]),\r\n",
                               kClosing}));
}

TEST_F(Presentations, TextShorterThanItsHeaderLoadsNoRecords) {
  struct Case {
    std::string_view text;
    std::string_view missingLine;
  };
  constexpr Case kCases[] = {{"", "1"}, {"presentationsfile version 1\n", "2"}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    console = Console();
    resetRecords(records);
    load(c.text);
    EXPECT_TRUE(records.presentations.empty());
    EXPECT_EQ(console.outText(),
              loaded(concat({warning(c.missingLine), doneLine()})));
    EXPECT_EQ(written(), concat({kOpening, kClosing}));
  }
}

} // namespace
} // namespace morvane
