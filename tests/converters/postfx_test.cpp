/*
 * Checks the conversion of postfx.txt into module_postfx.py, from the loaded text through a list
 * of records to the exact Python that is written. The fixture's tests share one record list, flag
 * writer and console between load() and written(), so a test loads first and sets the flag writer
 * before it writes. Names mode output is also evaluated as Python, which shows that the words
 * still give the numbers read. The last test needs no fixture and runs loader and writer over the
 * prefixes of one sample.
 */
#include "converters/postfx.h"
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

// What module_postfx.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_postfx import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "postfx_params = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("postfx.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("postfx.txt", line);
}

// Two effects as the build writes them, two blanks before each group.
constexpr std::string_view kEffects =
    "postfx_paramsfile version 1\n"
    "2\n"
    "pfx_default 0 0  1.000000 1.000000 1.000000 1.000000  0.000000 "
    "0.000000 0.000000 0.000000  0.000000 0.000000 0.000000 0.000000\n"
    "pfx_night 8 1  0.500000 0.100000 1.500000 2.200000  -0.250000 "
    "0.000000 -0.000000 0.000000  1.000000 1.000000 1.000000 1.000000\n";

class Postfx : public testing::Test {
protected:
  // A failed ASSERT_EQ leaves only this helper; the calling test runs on with whatever was loaded.
  void load(std::string_view text) {
    ASSERT_EQ(loadPostfxText(text, console, effects), LoadStatus::Loaded);
  }

  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "postfx_params") {
    // The lambda reads `effects` and `flags` by reference at the time of the call. Writing reports
    // to the same console, so the tests compare the loader's output before they call this.
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writePostfx(folder, effects, flags, out);
        },
        console, "module_postfx.py", names, texts);
  }

  RecordList<PostfxRecord> effects;
  FlagWriter flags;
  Console console;
};

TEST_F(Postfx, WritesEachLineAsOneEffectWithThreeGroups) {
  load(kEffects);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  // Trailing zeros go but one decimal stays (0.500000 gives 0.5, 1.000000 gives 1.0), and
  // -0.000000 keeps its sign.
  EXPECT_EQ(written(),
            concat({kOpening,
                    "(\"default\",0,0,(1.0,1.0,1.0,1.0),(0.0,0.0,0.0,0.0),"
                    "(0.0,0.0,0.0,0.0)),\r\n"
                    "(\"night\",8,1,(0.5,0.1,1.5,2.2),(-0.25,0.0,-0.0,0.0),"
                    "(1.0,1.0,1.0,1.0)),\r\n",
                    kClosing}));
}

TEST_F(Postfx, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3 has a tonemap operator that is no integer, line 4 lacks its
  // third group; the count line says 1 of 2.
  load("postfx_paramsfile version 1\n"
       "1\n"
       "pfx_a 0 x  1 1 1 1  0 0 0 0  0 0 0 0\n"
       "pfx_b 0 0  1 1 1 1  0 0 0 0\n");
  // The count's warning comes after those of the records, and a count of 1 does not stop the
  // second effect from loading.
  EXPECT_EQ(console.outText(), loaded(concat({warning("3"), warning("4"),
                                              warning("2"), doneLine()})));
  // The operator x survives as a quoted literal, so it is listed in `texts`. A group that was read
  // as 0 gives 0.0, while the missing one gives plain 0.
  EXPECT_EQ(written({"x"}),
            concat({kOpening,
                    "(\"a\",0,\"x\",(1.0,1.0,1.0,1.0),(0.0,0.0,0.0,0.0),"
                    "(0.0,0.0,0.0,0.0)),\r\n"
                    "(\"b\",0,0,(1.0,1.0,1.0,1.0),(0.0,0.0,0.0,0.0),"
                    "(0,0,0,0)),\r\n",
                    kClosing}));

  // A file that ends after its header line.
  console = Console();
  // The two effects of the first load are still here; without this the check for an empty list
  // would not speak for the second load alone.
  effects.clear();
  load("postfx_paramsfile version 1\n");
  EXPECT_TRUE(effects.empty());
  EXPECT_EQ(console.outText(), loaded(concat({warning("2"), doneLine()})));
}

TEST_F(Postfx, WritesFlagsAsWordsInTheNamesMode) {
  load("postfx_paramsfile version 1\n"
       "3\n"
       "pfx_a 0 0  1 1 1 1  0 0 0 0  0 0 0 0\n"
       "pfx_b 1 0  1 1 1 1  0 0 0 0  0 0 0 0\n"
       "pfx_c 3 1  1 1 1 1  0 0 0 0  0 0 0 0\n");
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module = written({}, "postfx_params,fxf_highhdr");
  // Flags 3 are split into the named bit 1 and a rest of 2, which has no name and stays a number.
  EXPECT_EQ(module, concat({kOpening,
                            "(\"a\",0,0,(1.0,1.0,1.0,1.0),(0.0,0.0,0.0,0.0),"
                            "(0.0,0.0,0.0,0.0)),\r\n"
                            "(\"b\",fxf_highhdr,0,(1.0,1.0,1.0,1.0),"
                            "(0.0,0.0,0.0,0.0),(0.0,0.0,0.0,0.0)),\r\n"
                            "(\"c\",fxf_highhdr|2,1,(1.0,1.0,1.0,1.0),"
                            "(0.0,0.0,0.0,0.0),(0.0,0.0,0.0,0.0)),\r\n",
                            kClosing}));
  EXPECT_EQ(evaluatedModule("module_postfx.py", module,
                            {constantsStandIn(sink)},
                            "[p[1] for p in postfx_params]"),
            "[0, 1, 3]");
}

TEST(PostfxPrefixes, EveryPrefixLoadsAndWrites) {
  loadAndWriteEveryPrefix<PostfxRecord>(
      kEffects, loadPostfxText,
      [](OutputFolder& folder, const RecordList<PostfxRecord>& effects,
         Console& console) {
        // A default FlagWriter keeps flags as numbers, so no names need defining here.
        return writePostfx(folder, effects, FlagWriter(), console);
      });
}

} // namespace
} // namespace morvane
