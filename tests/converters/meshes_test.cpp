/*
 * Mesh text goes from string literals through loadMeshesText into a list of records, and
 * writeMeshes turns that list into Python source, which is compared character by character. The
 * fixture holds the records, the flag writer and the console that both steps share, so a test
 * loads first, picks its flag writer if it needs words, and then writes. Console text is compared
 * too, since a damaged line shows up as a warning there while its record is still written. A last
 * test runs load and write over prefixes of one sample.
 */
#include "converters/meshes.h"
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

// What module_meshes.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_meshes import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "meshes = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("meshes.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("meshes.txt", line);
}

// A mesh as the build writes it, one of the older generation whose floats
// lost their trailing zeros, and the same id again (operands take the
// first, which is no fault here).
constexpr std::string_view kMeshes =
    "3\n"
    "mesh_pic_bandits 0 pic_bandits 0.000000 0.000000 0.000000 0.000000 "
    "0.000000 0.000000 1.000000 1.000000 1.000000\n"
    "mesh_flag 1 flag_a 0.15 -0.000000 0 90 0.5 2.96706 24 1 1\n"
    "mesh_flag 0 none -1.250000 0.000000 0.000000 0.000000 0.000000 "
    "0.000000 1.000000 1.000000 1.000000\n";

class Meshes : public testing::Test {
protected:
  // ASSERT_EQ needs a function that returns void, and a failure ends this helper rather than the
  // calling test.
  void load(std::string_view text) {
    ASSERT_EQ(loadMeshesText(text, console, meshes), LoadStatus::Loaded);
  }

  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "meshes") {
    // The lambda reads meshes and flags when it is called, so both must be set before written()
    // runs. `names` lists what the module may use, and `texts` the strings expected as whole
    // literals, such as an unreadable number kept in quotes.
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeMeshes(folder, meshes, flags, out);
        },
        console, "module_meshes.py", names, texts);
  }

  RecordList<MeshRecord> meshes;
  FlagWriter flags;
  Console console;
};

TEST_F(Meshes, WritesEachLineAsOneMeshWithShortestFloats) {
  load(kMeshes);
  // Compared before written(), which is handed the same console.
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  // The mesh_ prefix is dropped, and floats are written in their shortest form with a decimal
  // point: 90 becomes 90.0, -1.250000 becomes -1.25, and -0.000000 keeps its sign as -0.0. Both
  // records with the id flag are written, in file order.
  EXPECT_EQ(written(),
            concat({kOpening,
                    "(\"pic_bandits\",0,\"pic_bandits\",0.0,0.0,0.0,0.0,0.0,"
                    "0.0,1.0,1.0,1.0),\r\n"
                    "(\"flag\",1,\"flag_a\",0.15,-0.0,0.0,90.0,0.5,2.96706,"
                    "24.0,1.0,1.0),\r\n"
                    "(\"flag\",0,\"none\",-1.25,0.0,0.0,0.0,0.0,0.0,1.0,1.0,"
                    "1.0),\r\n",
                    kClosing}));
}

TEST_F(Meshes, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 2 lacks its last float, line 3 has flags and a float that are no
  // plain numbers, line 4 lacks its prefix, line 5 has a thirteenth token.
  load("4\n"
       "mesh_a 0 a 1 2 3 4 5 6 7 8\n"
       "mesh_b 0x10 b 1e5 0 0 0 0 0 1 1 1\n"
       "c 0 c 0 0 0 0 0 0 1 1 1\n"
       "mesh_d 0 d 0 0 0 0 0 0 1 1 1 1\n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("2"), warning("3"), warning("4"),
                           warning("5"), doneLine()})));
  // The missing last float is filled with the integer 0, not 0.0. 0x10 and 1e5 are kept as quoted
  // text, the id without a prefix stays c, and the thirteenth token is dropped.
  EXPECT_EQ(written({"0x10", "1e5"}),
            concat({kOpening,
                    "(\"a\",0,\"a\",1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,0),\r\n"
                    "(\"b\",\"0x10\",\"b\",\"1e5\",0.0,0.0,0.0,0.0,0.0,1.0,"
                    "1.0,1.0),\r\n"
                    "(\"c\",0,\"c\",0.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0),\r\n"
                    "(\"d\",0,\"d\",0.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,1.0),\r\n",
                    kClosing}));
}

TEST_F(Meshes, WritesFlagsAsWordsInTheNamesMode) {
  load("3\n"
       "mesh_a 0 a 0 0 0 0 0 0 1 1 1\n"
       "mesh_b 1 b 0 0 0 0 0 0 1 1 1\n"
       "mesh_c 3 c 0 0 0 0 0 0 1 1 1\n");
  WordSink sink;
  flags = wordsWriter(sink);
  // The word must be in the list of permitted names, because the default list holds meshes alone.
  const std::string module = written({}, "meshes,render_order_plus_1");
  EXPECT_EQ(module, concat({kOpening,
                            "(\"a\",0,\"a\",0.0,0.0,0.0,0.0,0.0,0.0,1.0,1.0,"
                            "1.0),\r\n"
                            "(\"b\",render_order_plus_1,\"b\",0.0,0.0,0.0,0.0,"
                            "0.0,0.0,1.0,1.0,1.0),\r\n"
                            "(\"c\",render_order_plus_1|2,\"c\",0.0,0.0,0.0,"
                            "0.0,0.0,0.0,1.0,1.0,1.0),\r\n",
                            kClosing}));
  // Evaluating the module shows that the words still stand for the numbers read: flags 3 was
  // written as render_order_plus_1|2, and 1|2 gives 3 again.
  EXPECT_EQ(evaluatedModule("module_meshes.py", module,
                            {constantsStandIn(sink)}, "[m[1] for m in meshes]"),
            "[0, 1, 3]");
}

TEST(MeshesPrefixes, EveryPrefixLoadsAndWrites) {
  loadAndWriteEveryPrefix<MeshRecord>(
      kMeshes, loadMeshesText,
      [](OutputFolder& folder, const RecordList<MeshRecord>& meshes,
         Console& console) {
        // A default FlagWriter keeps flags as numbers, so no word definitions are needed here.
        return writeMeshes(folder, meshes, FlagWriter(), console);
      });
}

} // namespace
} // namespace morvane
