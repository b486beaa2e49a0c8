#include "converters/skills.h"
#include "support/every_prefix.h"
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

// What module_skills.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_skills import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "skills = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("skills.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("skills.txt", line);
}

// Two skills as the build writes them, one with a text that needs escapes
// and bytes of UTF-8, in a file with CR LF line ends and a last line of one
// blank.
constexpr std::string_view kSkills =
    "2\r\n"
    "skl_trade Trade 0 10 Reduces_the_trade_penalty_by_5%_a_level.\r\n"
    "skl_reserved_9 \xe5\x90\x8d 0065536 010 A_\"quoted\"_\\_text\r\n"
    " ";

class Skills : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadSkillsText(text, console, skills), LoadStatus::Loaded);
  }

  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "skills") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeSkills(folder, skills, flags, out);
        },
        console, "module_skills.py", names, texts);
  }

  RecordList<SkillRecord> skills;
  FlagWriter flags;
  Console console;
};

TEST_F(Skills, WritesEachLineAsOneSkill) {
  load(kSkills);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  ASSERT_EQ(skills.size(), 2u);
  EXPECT_EQ(written({"A_\"quoted\"_\\_text"}),
            concat({"# -*- coding: utf-8 -*-\r\n", kOpening,
                    "(\"trade\",\"Trade\",0,10,"
                    "\"Reduces_the_trade_penalty_by_5%_a_level.\"),\r\n"
                    "(\"reserved_9\",\"\xe5\x90\x8d\",65536,10,"
                    "\"A_\\\"quoted\\\"_\\\\_text\"),\r\n",
                    kClosing}));
}

TEST_F(Skills, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 2 lacks its text, line 3 its prefix and has a sixth token, line 4
  // holds a max level that is no integer, line 5 is blank between records;
  // the count line says 5 of 4.
  load("5\n"
       "skl_a A 0 10\n"
       "b B 0 10 Text extra\n"
       "skl_c C 0 ten Text\n"
       "  \n"
       "skl_d D 0 1 Text\n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("2"), warning("3"), warning("4"),
                           warning("5"), warning("1"), doneLine()})));
  EXPECT_EQ(written({"ten"}), concat({kOpening,
                                      "(\"a\",\"A\",0,10,\"\"),\r\n"
                                      "(\"b\",\"B\",0,10,\"Text\"),\r\n"
                                      "(\"c\",\"C\",0,\"ten\",\"Text\"),\r\n"
                                      "(\"d\",\"D\",0,1,\"Text\"),\r\n",
                                      kClosing}));

  // A file without its count line.
  console = Console();
  skills.clear();
  load("");
  EXPECT_TRUE(skills.empty());
  EXPECT_EQ(console.outText(), loaded(concat({warning("1"), doneLine()})));
}

TEST_F(Skills, WritesFlagsAsWordsInTheNamesMode) {
  // The base attribute's zero is written; a field value without a name; a
  // token with leading zeros.
  load("5\n"
       "skl_a A 0 10 Text\n"
       "skl_b B 16 10 Text\n"
       "skl_c C 258 10 Text\n"
       "skl_d D 21 10 Text\n"
       "skl_e E 0003 10 Text\n");
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "skills,sf_base_att_str,sf_effects_party,sf_base_att_int,"
                  "sf_inactive,sf_base_att_cha");
  EXPECT_EQ(module,
            concat({kOpening,
                    "(\"a\",\"A\",sf_base_att_str,10,\"Text\"),\r\n"
                    "(\"b\",\"B\",sf_base_att_str|sf_effects_party,10,"
                    "\"Text\"),\r\n"
                    "(\"c\",\"C\",sf_base_att_int|sf_inactive,10,\"Text\"),\r\n"
                    "(\"d\",\"D\",sf_effects_party|5,10,\"Text\"),\r\n"
                    "(\"e\",\"E\",sf_base_att_cha,10,\"Text\"),\r\n",
                    kClosing}));
  EXPECT_EQ(evaluatedModule("module_skills.py", module,
                            {constantsStandIn(sink)}, "[s[2] for s in skills]"),
            "[0, 16, 258, 21, 3]");
}

TEST(SkillsPrefixes, EveryPrefixLoadsAndWrites) {
  loadAndWriteEveryPrefix<SkillRecord>(
      kSkills, loadSkillsText,
      [](OutputFolder& folder, const RecordList<SkillRecord>& skills,
         Console& console) {
        return writeSkills(folder, skills, FlagWriter(), console);
      });
}

} // namespace
} // namespace morvane
