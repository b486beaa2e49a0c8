#include "converters/music.h"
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

// What module_music.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_music import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "tracks = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("music.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("music.txt", line);
}

// Tracks as the build writes them: play flags with continue flags beside
// the flags; a file name that a track before has taken ignoring case; one
// with a quote and a backslash.
constexpr std::string_view kTracks =
    "5\n"
    "cant_find_this.ogg 0 0\n"
    "armorer.ogg 1024 1024\n"
    "ambushed_by_neutral.ogg 33554432 34603008\n"
    "Armorer.mp3 128 384\n"
    "q\"\\.ogg 0 0\n";

class Music : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadMusicText(text, console, tracks), LoadStatus::Loaded);
  }

  std::vector<std::string> ids() const {
    std::vector<std::string> ids;
    for (const MusicTrackRecord& track : tracks) {
      ids.push_back(track.id);
    }
    return ids;
  }

  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "tracks") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeMusic(folder, tracks, flags, out);
        },
        console, "module_music.py", names, texts);
  }

  std::vector<MusicTrackRecord> tracks;
  FlagWriter flags;
  Console console;
};

TEST_F(Music, WritesEachTrackWithAnIdAndItsContinueFlags) {
  load(kTracks);
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  EXPECT_EQ(written({"q\"\\.ogg"}),
            concat({kOpening,
                    "(\"cant_find_this\",\"cant_find_this.ogg\",0,0),\r\n"
                    "(\"armorer\",\"armorer.ogg\",1024,0),\r\n"
                    "(\"ambushed_by_neutral\",\"ambushed_by_neutral.ogg\","
                    "33554432,1048576),\r\n"
                    "(\"Armorer_2\",\"Armorer.mp3\",128,256),\r\n"
                    "(\"q__\",\"q\\\"\\\\.ogg\",0,0),\r\n",
                    kClosing}));
}

TEST_F(Music, WritesFlagsAndContinueFlagsAsWordsInTheNamesMode) {
  // Continue flags that complete the cultures (written with the whole
  // alias), none, one bit; a bit no name covers; flags that are no flag
  // value, written as read, and their continue flags as without names.
  load("5\n"
       "a.ogg 33 1087\n"
       "b.ogg 65 65\n"
       "c.ogg 63 575\n"
       "d.ogg 67108864 67108864\n"
       "e.ogg -1 -1\n");
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "tracks,mtf_culture_1,mtf_culture_6,mtf_culture_all,"
                  "mtf_sit_fight,mtf_looping,mtf_sit_tavern");
  EXPECT_EQ(module, concat({kOpening,
                            "(\"a\",\"a.ogg\",mtf_culture_1|mtf_culture_6,"
                            "mtf_culture_all|mtf_sit_fight),\r\n"
                            "(\"b\",\"b.ogg\",mtf_culture_1|mtf_looping,0),\r\n"
                            "(\"c\",\"c.ogg\",mtf_culture_all,mtf_sit_tavern),"
                            "\r\n"
                            "(\"d\",\"d.ogg\",0x4000000,0),\r\n"
                            "(\"e\",\"e.ogg\",-1,0),\r\n",
                            kClosing}));
  // The build writes the flags and the flags with the continue flags.
  EXPECT_EQ(evaluatedModule("module_music.py", module, {constantsStandIn(sink)},
                            "[(t[2], t[2] | t[3]) for t in tracks]"),
            "[(33, 1087), (65, 65), (63, 575), (67108864, 67108864), "
            "(-1, -1)]");
}

TEST(TrackIdBase, DropsAShortExtensionAndReplacesOtherBytes) {
  struct Case {
    std::string_view file;
    std::string_view id;
  };
  constexpr Case kCases[] = {
      {"armorer.ogg", "armorer"},
      {"Fight Song.MP3", "Fight_Song"},
      {"a.b.ogg", "a_b"},
      {"x.flac2", "x_flac2"}, // an extension of five bytes stays
      {"x.o-g", "x_o_g"},
      {"x.", "x_"},
      {"noext", "noext"},
      {"dir/x.wav", "dir_x"},
      {"\xe6\x88\x98.ogg", "___"},
      {".ogg", "track"},
      {"", "track"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(trackIdBase(c.file), c.id);
  }
}

TEST_F(Music, TakenIdsGetTheFirstFreeSuffixIgnoringCase) {
  load("8\n"
       "a.ogg 0 0\n"
       "A.mp3 0 0\n"
       "a_2.ogg 0 0\n"
       "a.wav 0 0\n"
       "x_3.ogg 0 0\n"
       "x.ogg 0 0\n"
       "X.ogg 0 0\n"
       "x.mp3 0 0\n");
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  EXPECT_EQ(ids(), (std::vector<std::string>{"a", "A_2", "a_2_2", "a_3", "x_3",
                                             "x", "X_2", "x_4"}));
}

TEST_F(Music, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 2's play flags lack a bit of its flags, line 3's flags are no
  // integer, line 4 lacks its play flags, line 5 has a fourth token; the
  // count line says 2 of 4, and all four are kept.
  load("2\n"
       "a.ogg 3 1\n"
       "b.ogg x 0\n"
       "c.ogg 0\n"
       "d.ogg 0 0 0\n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("2"), warning("3"), warning("4"),
                           warning("5"), warning("1"), doneLine()})));
  EXPECT_EQ(written({"x"}), concat({kOpening,
                                    "(\"a\",\"a.ogg\",3,0),\r\n"
                                    "(\"b\",\"b.ogg\",\"x\",0),\r\n"
                                    "(\"c\",\"c.ogg\",0,0),\r\n"
                                    "(\"d\",\"d.ogg\",0,0),\r\n",
                                    kClosing}));
}

TEST(MusicPrefixes, EveryPrefixLoadsAndWrites) {
  loadAndWriteEveryPrefix<MusicTrackRecord>(
      kTracks, loadMusicText,
      [](OutputFolder& folder, const std::vector<MusicTrackRecord>& tracks,
         Console& console) {
        return writeMusic(folder, tracks, FlagWriter(), console);
      });
}

} // namespace
} // namespace morvane
