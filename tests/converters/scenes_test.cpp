#include "converters/scenes.h"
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

// What module_scenes.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_scenes import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "scenes = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string warning(std::string_view line) {
  return warningLine("scenes.txt", line);
}

std::string warnings(const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += warning(line);
  }
  return text;
}

const std::string kLoading = loadingStart("scenes.txt");
const std::string kWritten =
    concat({writingStart("module_scenes.py"), doneLine()});

class Scenes : public testing::Test {
protected:
  /// Loads `text`, which the records view, kept until the next load.
  void load(std::string_view text) {
    input = text;
    ASSERT_EQ(loadScenesText(input, console, scenes), LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(std::span<const std::string_view> troopIds,
                      const std::vector<std::string>& texts = {},
                      std::string_view names = "scenes") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeScenes(folder, scenes, troopIds, flags, out);
        },
        console, "module_scenes.py", names, texts);
  }

  std::vector<SceneRecord> scenes;
  std::string input;
  FlagWriter flags;
  Console console;
};

TEST_F(Scenes, WritesPassagesAndChestTroopsAsIds) {
  // Token 1 with capitals is the id; passages to the exit, to none and to
  // later and earlier scenes; an outer terrain and two without; CR CR LF
  // line ends.
  load("scenesfile version 1\n"
       " 3\n"
       "scn_town_1_center Town_1_Center 0 none none 0.000000 0.000000 "
       "100.000000 100.000000 -100.000000 0x00000001300389800003a4ea \r\r\n"
       "  3  100000  0  2 \r\r\n"
       "  1  1 \r\r\n"
       " outer_terrain_plain \r\r\n"
       "scn_town_1_castle town_1_castle 1 castle_mesh castle_body -10.500000 "
       "-10.000000 10.000000 10.000000 -0.500000 0x0 \n"
       "  0 \n"
       "  0 \n"
       " 0 \n"
       "scn_arena arena 4 none none 0.000000 0.000000 100.000000 100.000000 "
       "0.000000 0x1 \n"
       "  1  1 \n"
       "  2  0  2 \n"
       " 0 \n");
  ASSERT_EQ(scenes.size(), 3u);
  const std::vector<std::string_view> troopIds = {"player", "guard",
                                                  "\\\"smith"};
  checkChestTroops(scenes, troopIds, console);
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine()}));
  EXPECT_EQ(
      written(troopIds, {"\"smith"}),
      concat({kOpening,
              "(\"Town_1_Center\",0,\"none\",\"none\",(0.0,0.0),(100.0,100.0),"
              "-100.0,\"0x00000001300389800003a4ea\",[\"exit\",\"\",\"arena\"],"
              "[\"guard\"],\"outer_terrain_plain\"),\r\n"
              "(\"town_1_castle\",1,\"castle_mesh\",\"castle_body\","
              "(-10.5,-10.0),(10.0,10.0),-0.5,\"0x0\",[],[]),\r\n"
              "(\"arena\",4,\"none\",\"none\",(0.0,0.0),(100.0,100.0),0.0,"
              "\"0x1\",[\"town_1_castle\"],[\"player\",\"\\\"smith\"]),\r\n",
              kClosing}));
}

TEST_F(Scenes, WritesFlagsAsWordsInTheNamesMode) {
  // A bit, three bits, a bit no name covers beside one, zero.
  std::string text = "scenesfile version 1\n 4\n";
  for (const std::string_view scene :
       {"scn_a a 256", "scn_b b 769", "scn_c c 260", "scn_d d 0"}) {
    text += concat({scene, " none none 0.000000 0.000000 100.000000 "
                           "100.000000 0.000000 0x0 \n  0 \n  0 \n 0 \n"});
  }
  load(text);
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, {}, "scenes,sf_generate,sf_indoors,sf_randomize");
  const std::string_view rest =
      ",\"none\",\"none\",(0.0,0.0),(100.0,100.0),0.0,\"0x0\",[],[]),\r\n";
  EXPECT_EQ(module,
            concat({kOpening, "(\"a\",sf_generate", rest,
                    "(\"b\",sf_indoors|sf_generate|sf_randomize", rest,
                    "(\"c\",sf_generate|4", rest, "(\"d\",0", rest, kClosing}));
  EXPECT_EQ(evaluatedModule("module_scenes.py", module,
                            {constantsStandIn(sink)}, "[s[1] for s in scenes]"),
            "[256, 769, 260, 0]");
}

TEST_F(Scenes, WarnsAtReferencesThatNoIdGivesBack) {
  // Line 3: token 1 holds a tab, which the build would make "_"; line 7:
  // token 0 is not made from token 1, the water level is no number, and
  // its id repeats the first scene's, so the passage to it (line 4) names
  // the first. Line 8 names a scene whose id is "exit", line 12 one outside
  // the list. Line 11 lacks its terrain, line 13 two of its chest troops,
  // and line 14 holds two outer terrains; the count says 4 of 3. Of the chest
  // troops, line 5 names a troop whose id an earlier one has, line 9 one
  // outside the list; line 13, warned already, is not warned again.
  load("scenesfile version 1\n"
       " 4\n"
       "scn_a_b a\tb 0 none none 0 0 1 1 0 0x0 \n"
       "  1  1 \n"
       "  1  2 \n"
       " 0 \n"
       "scn_other a\tb 0 m b 0 0 1 1 x 0x0 \n"
       "  1  2 \n"
       "  1  9 \n"
       " 0 \n"
       "scn_exit exit 0 m b 0 0 1 1 0 \n"
       "  1  7 \n"
       "  2  5 \n"
       " t u \n"
       "\n");
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(console.outText(),
            concat({kLoading,
                    warnings({"3", "7", "11", "13", "14", "2", "4", "8", "12"}),
                    doneLine()}));
  const std::vector<std::string_view> troopIds = {"p", "q", "q"};
  console = Console();
  checkChestTroops(scenes, troopIds, console);
  EXPECT_EQ(console.outText(), warnings({"5", "9"}));
  EXPECT_EQ(written(troopIds),
            concat({kOpening,
                    "(\"a\tb\",0,\"none\",\"none\",(0.0,0.0),(1.0,1.0),0.0,"
                    "\"0x0\",[\"a\tb\"],[\"q\"]),\r\n"
                    "(\"a\tb\",0,\"m\",\"b\",(0.0,0.0),(1.0,1.0),\"x\",\"0x0\","
                    "[\"exit\"],[9]),\r\n"
                    "(\"exit\",0,\"m\",\"b\",(0.0,0.0),(1.0,1.0),0.0,\"\","
                    "[\"\"],[5],\"t\"),\r\n",
                    kClosing}));

  // A text that ends after a passages line warns there once, for both
  // faults, and so after a chest troops line.
  struct Cut {
    std::string_view end;
    std::string_view line;
  };
  constexpr Cut kCuts[] = {{"  1  5 \n", "4"}, {"  0 \n  1  5 \n", "5"}};
  for (const Cut& cut : kCuts) {
    SCOPED_TRACE(cut.end);
    console = Console();
    scenes.clear();
    load(concat(
        {"scenesfile version 1\n 1\nscn_a a 0 m b 0 0 1 1 0 0x0 \n", cut.end}));
    checkChestTroops(scenes, troopIds, console);
    EXPECT_EQ(console.outText(),
              concat({kLoading, warnings({cut.line}), doneLine()}));
  }
}

TEST_F(Scenes, EveryPrefixLoadsAndWritesWithinItsBytes) {
  const std::string text = "scenesfile version 1\n"
                           " 2\n"
                           "scn_a a 0 m b 0 0 1 1 0 0x0 \n"
                           "  2  1  100000 \n"
                           "  1  0 \n"
                           " 0 \n"
                           "scn_b b 0 m b 0 0 1 1 0 0x0 \n"
                           "  1  0 \n"
                           "  0 \n"
                           " outer \n";
  const std::vector<std::string_view> troopIds = {"p"};
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  std::size_t before = 0;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    Console out;
    std::vector<SceneRecord> cut;
    ASSERT_EQ(loadScenesText(std::string_view(bytes.get(), size), out, cut),
              LoadStatus::Loaded);
    EXPECT_GE(cut.size() + 1, before);
    before = cut.size();
    checkChestTroops(cut, troopIds, out);
    EXPECT_TRUE(writeScenes(output, cut, troopIds, FlagWriter(), out));
  }
  EXPECT_EQ(before, 2u);
}

} // namespace
} // namespace morvane
