/*
 * Feeds particle system text to the loader, has the records written as a Python module, and
 * compares the console output and the module text with what is expected. Tests on the fixture call
 * load first, which fills the records, then written, which turns them into the module. Both report
 * to the same console, so its text grows from step to step. The names-mode test swaps the flag
 * writer in between, and the prefix test uses its own console and records.
 */
#include "converters/particle_systems.h"
#include "support/expected_console.h"
#include "support/module_evaluation.h"
#include "support/temp_folder.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What module_particle_systems.py holds around its records.
constexpr std::string_view kOpening =
    "from header_common import *\r\n"
    "from header_particle_systems import *\r\n"
    "\r\n"
    "from morvane_constant import *\r\n"
    "\r\n"
    "\r\n"
    "particle_systems = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("particle_systems.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("particle_systems.txt", line);
}

// Appended to the load output once written has run, as both steps share a console.
const std::string kWritten =
    concat({writingStart("module_particle_systems.py"), doneLine()});

// The five channel lines and the motion line that every system of the
// fixtures shares.
constexpr std::string_view kMiddle =
    "0.000000 1.000000   1.000000 0.000000\n"
    "0.500000 1.000000   1.000000 1.000000\n"
    "0.500000 0.900000   1.000000 0.900000\n"
    "0.500000 0.800000   1.000000 0.800000\n"
    "0.000000 0.150000   1.000000 0.150000\n"
    "8.200000 8.200000 0.200000   0.000000 0.000000 -15.000000   5.200000 \n";
// Each channel line gives two pairs, the motion line two triples and a single number, with
// needless zeros dropped: 0.150000 becomes 0.15. No comma ends it, so a record can close here or
// go on with its angular fields.
constexpr std::string_view kMiddleWritten =
    "(0.0,1.0),(1.0,0.0),(0.5,1.0),(1.0,1.0),(0.5,0.9),(1.0,0.9),"
    "(0.5,0.8),(1.0,0.8),(0.0,0.15),(1.0,0.15),(8.2,8.2,0.2),(0.0,0.0,-15.0),"
    "5.2";

class ParticleSystems : public testing::Test {
protected:
  /// Loads `text`, which the records view, kept until the next load.
  void load(std::string_view text) {
    // The copy matters when a test passes a temporary from concat: the records would otherwise
    // view freed bytes by the time written reads them.
    input = text;
    // A failed ASSERT_EQ leaves just this helper, not the test that called it.
    ASSERT_EQ(loadParticleSystemsText(input, console, systems),
              LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "particle_systems") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          // The flag writer is read when this runs, so a test that wants words must set it before
          // calling written.
          return writeParticleSystems(folder, systems, flags, out);
        },
        console, "module_particle_systems.py", names, texts);
  }

  RecordList<ParticleSystemRecord> systems;
  std::string input;
  FlagWriter flags;
  Console console;
};

TEST_F(ParticleSystems, LeavesOutTheAngularFieldsThatTheBuildWritesAsLiterals) {
  // Both left out, the damping alone, both given (a given zero is
  // 0.000000); CR LF line ends, and an id whose quote is escaped.
  const std::string text = concat(
      {"particle_systemsfile version 1\n3\n",
       "psys_game_rain 4106 prtcl_rain  500 0.500000 0.330000 1.000000 "
       "10.000000 0.000000 \n",
       kMiddle, "0.0 0.0 \n",
       "psys_torch_fire 4098 prt_mesh_fire_1  50 0.350000 0.200000 0.030000 "
       "10.000000 0.000000 \r\n",
       kMiddle, "0.700000 0.0 \r\n",
       "psys_a\"b 0 m  1 1.000000 0.000000 "
       "0.000000 0.000000 0.000000 \n",
       kMiddle, "0.000000 0.500000 \n"});
  load(text);
  ASSERT_EQ(systems.size(), 3u);
  EXPECT_EQ(systems[0].id, "game_rain");
  // The record keeps the token as read; shortening it to 0.7 is left to the writer.
  EXPECT_EQ(systems[1].angularSpeed, "0.700000");
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  EXPECT_EQ(
      written({"a\"b"}),
      concat({kOpening,
              "(\"game_rain\",4106,\"prtcl_rain\",500,0.5,0.33,1.0,10.0,0.0,",
              kMiddleWritten, "),\r\n",
              "(\"torch_fire\",4098,\"prt_mesh_fire_1\",50,0.35,0.2,0.03,10.0,"
              "0.0,",
              kMiddleWritten, ",0.7),\r\n",
              "(\"a\\\"b\",0,\"m\",1,1.0,0.0,0.0,0.0,0.0,", kMiddleWritten,
              ",0.0,0.5),\r\n", kClosing}));
  EXPECT_EQ(console.outText(), loaded(concat({doneLine(), kWritten})));
}

// 768 is 512 + 256 but comes out as one word, since the two bits form one field. 4626 is 4096 +
// 512 + 16 + 2, with a word for each bit. 4106 is 4096 + 8 + 2, and the 8 without a name stays a
// number at the end.
TEST_F(ParticleSystems, WritesFlagsAsWordsInTheNamesMode) {
  // The billboard field's value of both bits, bits, zero, a bit no name
  // covers.
  const std::string text = concat(
      {"particle_systemsfile version 1\n4\n",
       "psys_a 768 m  1 1.000000 0.000000 0.000000 0.000000 0.000000 \n",
       kMiddle, "0.0 0.0 \n",
       "psys_b 4626 m  1 1.000000 0.000000 0.000000 0.000000 0.000000 \n",
       kMiddle, "0.0 0.0 \n",
       "psys_c 0 m  1 1.000000 0.000000 0.000000 0.000000 0.000000 \n", kMiddle,
       "0.0 0.0 \n",
       "psys_d 4106 m  1 1.000000 0.000000 0.000000 0.000000 0.000000 \n",
       kMiddle, "0.0 0.0 \n"});
  load(text);
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "particle_systems,psf_billboard_drop,psf_billboard_3d,"
                  "psf_global_emit_dir,psf_always_emit,psf_randomize_rotation");
  EXPECT_EQ(
      module,
      concat({kOpening,
              "(\"a\",psf_billboard_drop,\"m\",1,1.0,0.0,0.0,0.0,0.0,",
              kMiddleWritten, "),\r\n",
              "(\"b\",psf_billboard_3d|psf_global_emit_dir|psf_always_emit|"
              "psf_randomize_rotation,\"m\",1,1.0,0.0,0.0,0.0,0.0,",
              kMiddleWritten, "),\r\n", "(\"c\",0,\"m\",1,1.0,0.0,0.0,0.0,0.0,",
              kMiddleWritten, "),\r\n",
              "(\"d\",psf_always_emit|psf_randomize_rotation|8,\"m\",1,1.0,0.0,"
              "0.0,0.0,0.0,",
              kMiddleWritten, "),\r\n", kClosing}));
  // Evaluating the flags field proves that the words combine to the numbers loaded, which
  // comparing text alone can't show.
  EXPECT_EQ(evaluatedModule("module_particle_systems.py", module,
                            {constantsStandIn(sink)},
                            "[p[1] for p in particle_systems]"),
            "[768, 4626, 0, 4106]");
}

TEST_F(ParticleSystems, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3: no prefix and flags that are no integer; line 4 lacks a key
  // value; line 5 is blank inside the system; line 11 leaves out the speed
  // but gives the damping. The second system ends with the text (line 13).
  // The count line says 3 of 2.
  load(concat({"particle_systemsfile version 1\n3\n", "rain x m 5 1 1 1 1 1\n",
               "0.000000 1.000000   1.000000\n"
               "\n",
               kMiddle.substr(kMiddle.find('\n') + 1), "0.0 0.500000 \n",
               "psys_b 0 m 1 1 1 1 1 1\n", "0.000000 1.000000\n"}));
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("3"), warning("4"), warning("5"), warning("11"),
                     warning("13"), warning("2"), doneLine()})));
  ASSERT_EQ(systems.size(), 2u);
  EXPECT_EQ(
      written(),
      concat(
          {kOpening,
           "(\"rain\",\"x\",\"m\",5,1.0,1.0,1.0,1.0,1.0,(0.0,1.0),"
           "(1.0,0),",
           kMiddleWritten.substr(kMiddleWritten.find("(0.5")), ",0.0,0.5),\r\n",
           "(\"b\",0,\"m\",1,1.0,1.0,1.0,1.0,1.0,(0.0,1.0),(0,0),(0,0),(0,0),"
           "(0,0),(0,0),(0,0),(0,0),(0,0),(0,0),(0,0,0),(0,0,0),0,0,0),\r\n",
           kClosing}));
}

TEST_F(ParticleSystems, EveryPrefixLoadsAndWritesWithinItsBytes) {
  const std::string text = concat(
      {"particle_systemsfile version 1\n2\n", "psys_a 1 m 5 1 1 1 1 1\n",
       kMiddle, "0.0 0.0\n", "psys_b 1 m 5 1 1 1 1 1\n", kMiddle, "0.5 0.0\n"});
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  std::size_t before = 0;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    // A heap block of exactly the prefix's size, with no terminator, lets a memory checker notice
    // a read past the end. It is declared before the records that view it, so it outlives them.
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    Console out;
    RecordList<ParticleSystemRecord> cut;
    ASSERT_EQ(
        loadParticleSystemsText(std::string_view(bytes.get(), size), out, cut),
        LoadStatus::Loaded);
    // One more byte may lower the count by one at most: after 2 systems, 1 passes and 0 fails.
    // Adding on the left avoids an unsigned wrap when the earlier count is 0.
    EXPECT_GE(cut.size() + 1, before);
    before = cut.size();
    EXPECT_TRUE(writeParticleSystems(output, cut, FlagWriter(), out));
  }
  // The last pass takes the whole text, so both systems must be there.
  EXPECT_EQ(before, 2u);
}

} // namespace
} // namespace morvane
