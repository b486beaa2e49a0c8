#include "converters/file_kinds.h"
#include "converters/scene_props.h"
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

// What module_scene_props.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_scene_props import *\r\n"
                                      "from header_operations import *\r\n"
                                      "from header_triggers import *\r\n"
                                      "from header_sounds import *\r\n"
                                      "from module_constants import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "scene_props = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

// The names that a written scene props file may use.
constexpr std::string_view kNames =
    "scene_props,store_trigger_param_1,spawn_scene_prop,"
    "prop_instance_play_sound,SCENE_PROP,SOUND";

std::string loaded(std::string_view file) {
  return concat({loadingStart("scene_props.txt"), file});
}

std::string warning(std::string_view line) {
  return warningLine("scene_props.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_scene_props.py"), doneLine()});

class SceneProps : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadScenePropsText(text, console, records.sceneProps),
              LoadStatus::Loaded);
  }
  void decode() { decodeKind(FileKindId::SceneProps, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::SceneProps, records, flags, console, names,
                         texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

TEST_F(SceneProps, ConvertsEachRecordWithoutItsHitPoints) {
  // CR CR LF line ends, as in a file converted twice. The barrel's flags
  // hold spr_hit_points(40) and its hit points are 40; the gate's flags
  // hold none, so its 200 disagrees: warned, and the flags are kept.
  load("scene_propsfile version 1\r\r\n"
       " 3\r\r\n"
       "spr_barrel 42041344 40 barrel bo_barrel 1\r\r\n"
       "-43.000000  2 2071 1 1224979098644774912 1974 1 1080863910568919042 "
       "\r\r\n"
       "\r\r\n"
       "\r\r\n"
       "spr_debris 0 0 barrel_debris 0 0\r\r\n"
       "\r\r\n"
       "\r\r\n"
       "spr_gate 98304 200 gate bo_gate 0\r\r\n"
       "\r\r\n"
       "\r\r\n");
  EXPECT_EQ(console.outText(), loaded(concat({warning("10"), doneLine()})));
  ASSERT_EQ(records.sceneProps.size(), 3u);
  decode();
  EXPECT_EQ(written(),
            concat({kOpening,
                    "(\"barrel\",42041344,\"barrel\",\"bo_barrel\",[\r\n"
                    "(-43.000000,\r\n"
                    "\t[\r\n"
                    "\t\t(store_trigger_param_1,\":local_0\"),\r\n"
                    "\t\t(spawn_scene_prop,SCENE_PROP+2),\r\n"
                    "\t]),\r\n"
                    "]),\r\n"
                    "(\"debris\",0,\"barrel_debris\",\"0\",[]),\r\n"
                    "(\"gate\",98304,\"gate\",\"bo_gate\",[]),\r\n",
                    kClosing}));
}

TEST_F(SceneProps, WritesFlagsAndEventsAsWordsInTheNamesMode) {
  WordSink sink;
  flags = namesModeFlags(sink);
  names = concat({kNames, ",sokf_moveable,sokf_destructible,spr_hit_points,",
                  "sokf_enforce_shadows,sokf_dont_move_agent_over,",
                  "sokf_type_ladder,ti_on_scene_prop_destroy,",
                  "ti_on_scene_prop_init"});
  // Bits 20 to 27 as hit points where the prop is destructible and as four
  // bits where it is not; a type field; a type without a name; zero; events
  // and an interval of none.
  load("scene_propsfile version 1\n 5\n"
       "spr_barrel 42041344 40 barrel bo_barrel 1\n-43.000000  0 \n\n\n"
       "spr_wall 3145728 3 wall bo_wall 2\n-40.000000  0 \n-39.000000  0 \n"
       "\n\n"
       "spr_ladder 65547 0 ladder 0 0\n\n\n"
       "spr_odd 4 0 odd 0 0\n\n\n"
       "spr_debris 0 0 debris 0 0\n\n\n");
  decode();
  const std::string text = written();
  EXPECT_EQ(text,
            concat({kOpening,
                    "(\"barrel\",sokf_moveable|sokf_destructible|"
                    "spr_hit_points(40),\"barrel\",\"bo_barrel\",[\r\n"
                    "(ti_on_scene_prop_destroy,\r\n\t[]),\r\n]),\r\n"
                    "(\"wall\",sokf_enforce_shadows|sokf_dont_move_agent_over,"
                    "\"wall\",\"bo_wall\",[\r\n"
                    "(ti_on_scene_prop_init,\r\n\t[]),\r\n"
                    "(-39.000000,\r\n\t[]),\r\n]),\r\n"
                    "(\"ladder\",sokf_moveable|sokf_type_ladder,\"ladder\","
                    "\"0\",[]),\r\n"
                    "(\"odd\",4,\"odd\",\"0\",[]),\r\n"
                    "(\"debris\",0,\"debris\",\"0\",[]),\r\n",
                    kClosing}));
  EXPECT_EQ(flagValues(text, sink.definitions(),
                       "[p[1] for p in scene_props]\n"
                       "[t[0] for p in scene_props for t in p[4]]\n"),
            "[42041344, 3145728, 65547, 4, 0]\n"
            "[-43.0, -40.0, -39.0]\n");
}

TEST_F(SceneProps, HitPointsMustBeThoseOfTheFlags) {
  // Bits 20 to 27 of the flags: 0x1400000 gives 20; 0x10100000 gives 1
  // (bit 28 is no part of it); a flags word of 64 bits gives its own.
  struct Case {
    std::string_view flags;
    std::string_view hitPoints;
    bool warned;
  };
  constexpr Case kCases[] = {
      {"20971520", "20", false},
      {"20971520", "0", true},
      {"269484032", "1", false},
      {"269484032", "257", true},
      {"0", "0", false},
      {"0", "x", true},
      {"0", "-0", false},
      {"18446744073709551615", "255", false},
      {"18446744073709551615", "0", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.flags << " " << c.hitPoints);
    console = Console();
    resetRecords(records);
    load(concat({"scene_propsfile version 1\n 1\nspr_p ", c.flags, " ",
                 c.hitPoints, " m 0 0\n\n\n"}));
    EXPECT_EQ(console.outText(),
              loaded(concat({c.warned ? warning("3") : "", doneLine()})));
    ASSERT_EQ(records.sceneProps.size(), 1u);
    EXPECT_EQ(records.sceneProps[0].flags, c.flags);
  }
}

TEST_F(SceneProps, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3 lacks its physics; line 4 has a mesh with a quote and its
  // trigger's block ends inside its one operation (line 5), which leaves a
  // block of count 1 without operations; line 8 says one trigger where the
  // text ends; the count line says 2 of 3.
  load("scene_propsfile version 1\n"
       " 2\n"
       "spr_cut 0 0 cut_mesh 0\n"
       "spr_odd 0 0 a\"b 0 1\n"
       "-40.000000  1 1974 2 1080863910568919040\n"
       "\n"
       "\n"
       "spr_tail 0 0 m p 1\n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("3"), warning("5"), warning("8"),
                           warning("2"), doneLine()})));
  ASSERT_EQ(records.sceneProps.size(), 3u);
  decode();
  EXPECT_EQ(written({"a\"b"}), concat({kOpening,
                                       "(\"cut\",0,\"cut_mesh\",\"\",[]),\r\n"
                                       "(\"odd\",0,\"a\\\"b\",\"0\",[\r\n"
                                       "(-40.000000,\r\n"
                                       "\t[\r\n"
                                       "\t]),\r\n"
                                       "]),\r\n"
                                       "(\"tail\",0,\"m\",\"p\",[]),\r\n",
                                       kClosing}));
}

} // namespace
} // namespace morvane
