#include "converters/factions.h"
#include "converters/prefix_loads.h"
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

// What module_factions.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_factions import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "factions = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("factions.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("factions.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_factions.py"), doneLine()});

// Four factions, the second and third with the same id: a relation that
// names it reaches the third, so the pairs of the second stand in its own
// list.
constexpr std::string_view kStandard =
    "factionsfile version 1\n"
    "4\n"
    "fac_a A 0 100 \n"
    " 0.500000  0.200000  0.400000  0.000000 \n"
    "0 fac_b B_1 1 200 \n"
    " 0.200000  0.000000  -0.100000  0.300000 \n"
    "2  Lord  Baron fac_b B_2 0 300 \n"
    " 0.400000  -0.100000  1.000000  0.000000 \n"
    "0 fac_c C 0 16777215 \n"
    " 0.000000  0.300000  0.000000  0.000000 \n"
    "1  Chief ";

const std::string kStandardModule =
    concat({kOpening,
            "(\"a\",\"A\",0,0.5,[(\"b\",0.4)],[],100),\r\n"
            "(\"b\",\"B_1\",1,0.0,[(\"a\",0.2),(\"b\",-0.1),(\"c\",0.3)],"
            "[\"Lord\",\"Baron\"],200),\r\n"
            "(\"b\",\"B_2\",0,1.0,[],[],300),\r\n"
            "(\"c\",\"C\",0,0.0,[],[\"Chief\"],16777215),\r\n",
            kClosing});

class Factions : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadFactionsText(text, console, factions), LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "factions") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeFactions(folder, factions, flags, out);
        },
        console, "module_factions.py", names, texts);
  }

  std::vector<FactionRecord> factions;
  FlagWriter flags;
  Console console;
};

TEST_F(Factions, WritesEachRelationPairOnceWhereTheBuildFindsItsPartner) {
  // The standard layout; then another writer's, whose rank lists end their
  // line, with the older generation's short floats and CR LF line ends:
  // the same values, so the same module file, and no warning.
  struct Case {
    std::string_view what;
    std::string_view text;
  };
  const Case kCases[] = {
      {"standard", kStandard},
      {"ranks ending their line, short floats", "factionsfile version 1\r\n"
                                                "4\r\n"
                                                "fac_a A 0 100 \r\n"
                                                " 0.5  0.2  0.4  0 \r\n"
                                                "0 \r\n"
                                                "fac_b B_1 1 200 \r\n"
                                                " 0.2  0  -0.1  0.3 \r\n"
                                                "2  Lord  Baron \r\n"
                                                "fac_b B_2 0 300 \r\n"
                                                " 0.4  -0.1  1  0 \r\n"
                                                "0 \r\n"
                                                "fac_c C 0 16777215 \r\n"
                                                " 0  0.3  0  0 \r\n"
                                                "1  Chief \r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    console = Console();
    factions.clear();
    load(c.text);
    ASSERT_EQ(factions.size(), 4u);
    EXPECT_EQ(written(), kStandardModule);
    EXPECT_EQ(console.outText(), loaded(concat({doneLine(), kWritten})));
  }
}

TEST_F(Factions, WarnsWhatNoModuleValueGivesBack) {
  // Line 7's id lacks its prefix, and so is the first faction's id again;
  // line 9's is the second's again, so the pair of those two first ones
  // has no faction that a relation reaches (warned at line 6). Line 10 is
  // blank; line 12's id has capitals and its flags are no number; line
  // 13's relation is no number; line 14's rank holds a tab, which the build
  // makes "_". The pair of the third and fourth differs
  // (line 11: its non-zero side is written). Line 15 holds three relations
  // where the count line says four: the reading ends there, and six
  // factions are found where line 2 says four.
  load("factionsfile version 1\n"
       "4\n"
       "fac_x X 0 1 \n"
       " 0.000000  0.500000  0.000000  0.000000 \n"
       "0 fac_y Y 0 2 \n"
       " 0.500000  0.000000  0.000000  0.000000 \n"
       "0 x X2 0 3 \n"
       " 0.000000  0.000000  0.000000  0.700000 \n"
       "0 fac_y Y2 0 4 \n"
       "\n"
       " 0.000000  0.000000  0.000000  0.000000 \n"
       "0 fac_Z Z zz 5 \n"
       " 0.000000  0.000000  0.000000  up \n"
       "1  a\tb fac_w W 0 6 \n"
       " 0.000000  0.000000  0.000000 \n"
       "0 fac_v V 0 7 \n");
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("7"), warning("10"), warning("12"), warning("13"),
                     warning("14"), warning("15"), warning("2"), warning("6"),
                     warning("11"), doneLine()})));
  ASSERT_EQ(factions.size(), 6u);
  EXPECT_EQ(written({"zz", "up", "a\tb"}),
            concat({kOpening,
                    "(\"x\",\"X\",0,0.0,[],[],1),\r\n"
                    "(\"y\",\"Y\",0,0.0,[],[],2),\r\n"
                    "(\"x\",\"X2\",0,0.0,[(\"y\",0.7)],[],3),\r\n"
                    "(\"y\",\"Y2\",0,0.0,[(\"Z\",\"up\")],[],4),\r\n"
                    "(\"Z\",\"Z\",\"zz\",0,[],[\"a\tb\"],5),\r\n"
                    "(\"w\",\"W\",0,0,[],[],6),\r\n",
                    kClosing}));
}

TEST_F(Factions, EndsTheReadingWhereNothingSaysWhereTheNextFactionBegins) {
  // A faction line with a fifth token, and a rank count that is no number:
  // the faction keeps what was read, and nothing after it is read.
  struct Case {
    std::string_view what;
    std::string_view text;
    std::string_view warnedLine;
    std::string_view module;
  };
  const Case kCases[] = {
      {"faction line too long",
       "factionsfile version 1\n2\n"
       "fac_a A 0 1 more\n"
       " 0.000000  0.000000 \n"
       "0 fac_b B 0 2 \n",
       "3", "(\"a\",\"A\",0,0,[],[],1),\r\n"},
      {"rank count no number",
       "factionsfile version 1\n2\n"
       "fac_a A 0 1 \n"
       " 1.000000  0.000000 \n"
       "x fac_b B 0 2 \n",
       "5", "(\"a\",\"A\",0,1.0,[],[],1),\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    console = Console();
    factions.clear();
    load(c.text);
    EXPECT_EQ(console.outText(), loaded(concat({warning(c.warnedLine),
                                                warning("2"), doneLine()})));
    EXPECT_EQ(written(), concat({kOpening, c.module, kClosing}));
  }
}

TEST_F(Factions, WritesFlagsAsWordsInTheNamesMode) {
  // The rating byte holds 100 less the rating, which may be negative; a bit
  // no name covers; zero.
  load("factionsfile version 1\n"
       "4\n"
       "fac_a A 23041 100 \n"
       " 0.000000  0.000000  0.000000  0.000000 \n"
       "0 fac_b B 51200 200 \n"
       " 0.000000  0.000000  0.000000  0.000000 \n"
       "0 fac_c C 65537 300 \n"
       " 0.000000  0.000000  0.000000  0.000000 \n"
       "0 fac_d D 0 400 \n"
       " 0.000000  0.000000  0.000000  0.000000 \n"
       "0 ");
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "factions,ff_always_hide_label,max_player_rating");
  EXPECT_EQ(module,
            concat({kOpening,
                    "(\"a\",\"A\",ff_always_hide_label|max_player_rating(10),"
                    "0.0,[],[],100),\r\n"
                    "(\"b\",\"B\",max_player_rating(-100),0.0,[],[],200),\r\n"
                    "(\"c\",\"C\",ff_always_hide_label|0x10000,0.0,[],[],"
                    "300),\r\n"
                    "(\"d\",\"D\",0,0.0,[],[],400),\r\n",
                    kClosing}));
  EXPECT_EQ(evaluatedModule("module_factions.py", module,
                            {constantsStandIn(sink)},
                            "[f[2] for f in factions]"),
            "[23041, 51200, 65537, 0]");
}

TEST_F(Factions, BuildsRangesSideBySideAsInOrder) {
  // Enough factions to be built in ranges: each at 0.5 with its neighbours,
  // each pair in the earlier one's list.
  constexpr std::size_t kCount = 300;
  std::string text = "factionsfile version 1\n" + std::to_string(kCount) + "\n";
  std::string expected(kOpening);
  for (std::size_t k = 0; k < kCount; ++k) {
    const std::string id = std::to_string(k);
    text += concat({k == 0 ? "" : "0 ", "fac_f", id, " F", id, " 0 100 \n"});
    for (std::size_t m = 0; m < kCount; ++m) {
      text += m + 1 == k || m == k + 1 ? " 0.500000 " : " 0.000000 ";
    }
    text += "\n";
    const std::string pair =
        k + 1 < kCount ? "(\"f" + std::to_string(k + 1) + "\",0.5)" : "";
    expected += concat(
        {"(\"f", id, "\",\"F", id, "\",0,0.0,[", pair, "],[],100),\r\n"});
  }
  text += "0 ";
  expected += kClosing;
  load(text);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    EXPECT_EQ(writtenOnThreads(
                  [&](OutputFolder& folder, Console& out) {
                    return writeFactions(folder, factions, FlagWriter(), out);
                  },
                  console, "module_factions.py", threads),
              expected);
  }
}

TEST_F(Factions, LoadsEveryPrefixWithinItsBytes) {
  loadEveryPrefix(kStandard, loadFactionsText);
}

} // namespace
} // namespace morvane
