#include "converters/animations.h"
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

// What module_animations.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_animations import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "animations = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string warnings(const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text += warningLine("actions.txt", line);
  }
  return text;
}

const std::string kLoading = loadingStart("actions.txt");
const std::string kWritten =
    concat({writingStart("module_animations.py"), doneLine()});

class Animations : public testing::Test {
protected:
  /// Loads `text`, which the records view, kept until the next load.
  void load(std::string_view text) {
    input = text;
    ASSERT_EQ(loadAnimationsText(input, console, animations),
              LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {},
                      std::string_view names = "animations") {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeAnimations(folder, animations, flags, out);
        },
        console, "module_animations.py", names, texts);
  }

  std::vector<AnimationRecord> animations;
  std::string input;
  FlagWriter flags;
  Console console;
};

TEST_F(Animations, GivesEachSequenceTheLengthThatItsLiteralsSay) {
  // Sequences of 5, 6, 7 and 8 fields (a given zero is 0.000000); an
  // action without sequences and the line that another compiler writes
  // after it; CR LF line ends.
  load("4\n"
       " anim_stand 0 0  2\r\n"
       "  3.000000 stand_man 0 60 0 0 0.0 0.0 0.0  0.0 \r\n"
       "  2.500000 stand_man 61 90 0 5 0.0 0.0 0.0  0.0 \r\n"
       " walk 256 4  2\n"
       "  1.000000 walk_man 0 32 16 0 0.400000 0.000000 1.200000  0.0 \n"
       "  1.000000 walk_man 0 32 16 0 0.000000 0.000000 0.000000  0.250000 \n"
       " empty 0 0  0\n"
       "  none 0 0\n"
       " jump 0 0  1\n"
       "  1.0 jump 0 10 0 0 0.0 0.0 0.0  0.0\n");
  ASSERT_EQ(animations.size(), 4u);
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine()}));
  EXPECT_EQ(written(),
            concat({kOpening,
                    "[\"anim_stand\",0,0,[3.0,\"stand_man\",0,60,0],"
                    "[2.5,\"stand_man\",61,90,0,5]],\r\n"
                    "[\"walk\",256,4,[1.0,\"walk_man\",0,32,16,0,(0.4,0.0,1.2)]"
                    ",[1.0,\"walk_man\",0,32,16,0,(0.0,0.0,0.0),0.25]],\r\n"
                    "[\"empty\",0,0],\r\n"
                    "[\"jump\",0,0,[1.0,\"jump\",0,10,0]],\r\n",
                    kClosing}));
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine(), kWritten}));
}

TEST_F(Animations, WritesFlagsAsWordsChosenByTheActionIdInTheNamesMode) {
  // The shared priority and blend values are named by the action's id less
  // its prefix ("walk_forward" begins with "walk"); the animation length
  // as its function; a rotation field value without a name.
  load("3\n"
       " anim_walk_forward 268435712 0  2\n"
       "  1.000000 walk_man 0 32 4 0 0.0 0.0 0.0  0.0 \n"
       "  1.000000 walk_man 0 32 268435745 0 0.0 0.0 0.0  0.0 \n"
       " anim_ride_1 3145728 2  1\n"
       "  1.000000 ride 0 10 2 0 0.0 0.0 0.0  0.0 \n"
       " anim_release_thrust 2097155 33579018  2\n"
       "  0.500000 thrust 0 5 6 0 0.0 0.0 0.0  0.0 \n"
       "  0.500000 thrust 5 9 2 0 0.0 0.0 0.0  0.0 \n");
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine()}));
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module = written(
      {}, "animations,acf_enforce_lowerbody,acf_anim_length,blend_in_walk,"
          "arf_cyclic,arf_blend_in_32,arf_make_walk_sound,amf_priority_ride,"
          "arf_blend_in_1,acf_rot_vertical_sword,acf_align_with_ground,"
          "acf_synch_with_horse,amf_priority_attack,amf_play,"
          "amf_rider_rot_thrust,blend_in_release,blend_in_continue");
  EXPECT_EQ(
      module,
      concat(
          {kOpening,
           "[\"anim_walk_forward\",acf_enforce_lowerbody|acf_anim_length(16),"
           "0,[1.0,\"walk_man\",0,32,blend_in_walk],"
           "[1.0,\"walk_man\",0,32,arf_cyclic|arf_blend_in_32|"
           "arf_make_walk_sound]],\r\n"
           "[\"anim_ride_1\",0x300000,amf_priority_ride,"
           "[1.0,\"ride\",0,10,arf_blend_in_1]],\r\n"
           "[\"anim_release_thrust\",acf_rot_vertical_sword|"
           "acf_align_with_ground|acf_synch_with_horse,amf_priority_attack|"
           "amf_play|amf_rider_rot_thrust,"
           "[0.5,\"thrust\",0,5,blend_in_release],"
           "[0.5,\"thrust\",5,9,blend_in_continue]],\r\n",
           kClosing}));
  EXPECT_EQ(evaluatedModule("module_animations.py", module,
                            {constantsStandIn(sink)},
                            "[(a[1], a[2], [s[4] for s in a[3:]]) "
                            "for a in animations]"),
            "[(268435712, 0, [4, 268435745]), (3145728, 2, [2]), "
            "(2097155, 33579018, [6, 2])]");
}

TEST_F(Animations, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 2 has no master flags. Line 4's flags are no number and its count
  // says 3 of 2; line 5 leaves out some of x y z, line 6 is blank inside
  // the action, line 7 leaves out x y z before a given v8. Line 8 repeats
  // an id (the count line counts distinct ids, 3 here), line 9 lacks
  // fields, line 10 is blank between actions, and line 11's count is no
  // number: the list ends there.
  load("3\n"
       " old 1  1\n"
       "  1.000000 r 0 1 0 0 0.0 0.0 0.0  0.0 \n"
       " walk x 0  3\n"
       "  1.000000 r 0 1 0 0 0.0 0.500000 0.0  0.0 \n"
       "\n"
       "  1.000000 r 0 1 0 0 0.0 0.0 0.0  0.500000 \n"
       " walk 0 0  1\n"
       "  1.000000 r 0 1\n"
       "\n"
       " bad 0 0 x\n"
       " after 0 0  0\n");
  EXPECT_EQ(console.outText(),
            concat({kLoading,
                    warnings({"2", "4", "5", "6", "7", "8", "9", "10", "11"}),
                    doneLine()}));
  ASSERT_EQ(animations.size(), 4u);
  EXPECT_EQ(written(),
            concat({kOpening,
                    "[\"old\",1,0,[1.0,\"r\",0,1,0]],\r\n"
                    "[\"walk\",\"x\",0,[1.0,\"r\",0,1,0,0,(0.0,0.5,0.0)],"
                    "[1.0,\"r\",0,1,0,0,(0.0,0.0,0.0),0.5]],\r\n"
                    "[\"walk\",0,0,[1.0,\"r\",0,1,0]],\r\n"
                    "[\"bad\",0,0],\r\n",
                    kClosing}));
}

TEST_F(Animations, EveryPrefixLoadsAndWritesWithinItsBytes) {
  const std::string text =
      "3\n"
      " a 0 0  2\n"
      "  1.000000 r 0 1 0 0 0.0 0.0 0.0  0.0 \n"
      "  1.000000 r 0 1 0 0 0.500000 0.0 0.0  0.250000 \r\n"
      " b 0 0  0\n"
      "  none 0 0\n"
      " c 0  1\n"
      "  1.000000 r\r 0 1 0 3 0.0 0.0 0.0  0.0\r";
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  std::size_t before = 0;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    Console out;
    std::vector<AnimationRecord> cut;
    ASSERT_EQ(loadAnimationsText(std::string_view(bytes.get(), size), out, cut),
              LoadStatus::Loaded);
    EXPECT_GE(cut.size() + 1, before);
    before = cut.size();
    EXPECT_TRUE(writeAnimations(output, cut, FlagWriter(), out));
  }
  EXPECT_EQ(before, 3u);
}

} // namespace
} // namespace morvane
