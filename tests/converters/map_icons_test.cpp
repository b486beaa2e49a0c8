#include "converters/file_kinds.h"
#include "converters/map_icons.h"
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

// What module_map_icons.py holds around its records.
constexpr std::string_view kOpening = "from header_map_icons import *\r\n"
                                      "from module_constants import *\r\n"
                                      "from header_operations import *\r\n"
                                      "from header_triggers import *\r\n"
                                      "from ID_sounds import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "map_icons = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

// The names that a written map icons file may use.
constexpr std::string_view kNames =
    "map_icons,store_trigger_param_1,cur_map_icon_set_tableau_material,"
    "TABLEAU";

std::string loaded(std::string_view file) {
  return concat({loadingStart("map_icons.txt"), file});
}

std::string warning(std::string_view line) {
  return warningLine("map_icons.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_map_icons.py"), doneLine()});

class MapIcons : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadMapIconsText(text, console, records.mapIcons),
              LoadStatus::Loaded);
  }
  void decode() { decodeKind(FileKindId::MapIcons, records, console); }

  /// The written file, checked with Python 3; `texts` must be whole literals.
  std::string written(const std::vector<std::string>& texts = {}) {
    return writtenModule(FileKindId::MapIcons, records, flags, console, names,
                         texts);
  }

  ModuleSet records;
  Console console;
  FlagWriter flags;                        // as read, unless a test sets words
  std::string names = std::string(kNames); // what the file may use
};

TEST_F(MapIcons, WritesTheShortFormWhereTheOffsetsAreTheIntegerZeros) {
  // Offsets as floats (the long form, even when they are 0.000000); the
  // short form's integer zeros, which the short form gives back; the older
  // generation's shortest floats; an icon with a trigger.
  load("map_icons_file version 1\n"
       "4\n"
       "player 0 player 0.150000 2 0.150000 0.173000 0.000000 0\n"
       "\n"
       "\n"
       "town 1 map_town 0.350000 0 0 0 0 0\n"
       "\n"
       "\n"
       "old 0 map_old 1 0 0.5 -0.6 24 0\n"
       "\n"
       "\n"
       "banner 0 map_flag 0.300000 0 0.000000 0.000000 0.000000 1\n"
       "-70.000000  2 2071 1 1224979098644774912 1983 2 1729382256910270464 "
       "1224979098644774912 \n"
       "\n"
       "\n");
  ASSERT_EQ(records.mapIcons.size(), 4u);
  decode();
  EXPECT_EQ(
      written(),
      concat({kOpening,
              "(\"player\",0,\"player\",0.150000,2,0.150000,0.173000,0.000000,"
              "[]),\r\n"
              "(\"town\",1,\"map_town\",0.350000,0),\r\n"
              "(\"old\",0,\"map_old\",1,0,0.5,-0.6,24,[]),\r\n"
              "(\"banner\",0,\"map_flag\",0.300000,0,0.000000,0.000000,"
              "0.000000,[\r\n"
              "(-70.000000,\r\n"
              "\t[\r\n"
              "\t\t(store_trigger_param_1,\":local_0\"),\r\n"
              "\t\t(cur_map_icon_set_tableau_material,TABLEAU+0,\":local_0\"),"
              "\r\n"
              "\t]),\r\n"
              "]),\r\n",
              kClosing}));
  EXPECT_EQ(console.outText(), loaded(concat({doneLine(), kWritten})));
}

TEST_F(MapIcons, WritesFlagsAndEventsAsWordsInTheNamesMode) {
  WordSink sink;
  flags = namesModeFlags(sink);
  names = concat({kNames, ",mcn_no_shadow,ti_on_init_map_icon"});
  // The bit, the bit and one no name covers, zero; an event and an
  // interval of none.
  load("map_icons_file version 1\n3\n"
       "town 1 map_town 0.350000 0 0 0 0 0\n\n\n"
       "odd 3 map_odd 1 0 0 0 0 1\n-70.000000  0 \n\n\n"
       "camp 0 map_camp 1 0 0 0 0 1\n-71.500000  0 \n\n\n");
  decode();
  const std::string text = written();
  EXPECT_EQ(text,
            concat({kOpening,
                    "(\"town\",mcn_no_shadow,\"map_town\",0.350000,0),\r\n"
                    "(\"odd\",mcn_no_shadow|2,\"map_odd\",1,0,[\r\n"
                    "(ti_on_init_map_icon,\r\n\t[]),\r\n]),\r\n"
                    "(\"camp\",0,\"map_camp\",1,0,[\r\n"
                    "(-71.500000,\r\n\t[]),\r\n]),\r\n",
                    kClosing}));
  EXPECT_EQ(flagValues(text, sink.definitions(),
                       "[i[1] for i in map_icons]\n"
                       "[i[5][0][0] for i in map_icons[1:]]\n"),
            "[1, 3, 0]\n"
            "[-70.0, -71.5]\n");
}

TEST_F(MapIcons, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3 is cut short after its scale; line 4 writes a prefix that the
  // id keeps, its scale is no number, and its trigger's block lacks an
  // operand count (line 5); the count line says 3 of 2. A file that is
  // too short for its header lines follows.
  load("map_icons_file version 1\n"
       "3\n"
       "cut 0 m 0.5\n"
       "icon_x 0 m big 0 0 0 0 1\n"
       "-70.000000  1 2071\n");
  EXPECT_EQ(console.outText(), loaded(concat({warning("3"), warning("5"),
                                              warning("2"), doneLine()})));
  ASSERT_EQ(records.mapIcons.size(), 2u);
  decode();
  EXPECT_EQ(written({"big"}), concat({kOpening,
                                      "(\"cut\",0,\"m\",0,0,0,0,0,[]),\r\n"
                                      "(\"icon_x\",0,\"m\",\"big\",0,[\r\n"
                                      "(-70.000000,\r\n"
                                      "\t[\r\n"
                                      "\t]),\r\n"
                                      "]),\r\n",
                                      kClosing}));

  console = Console();
  resetRecords(records);
  load("map_icons_file version 1");
  EXPECT_TRUE(records.mapIcons.empty());
  EXPECT_EQ(console.outText(), loaded(concat({warning("2"), doneLine()})));
}

} // namespace
} // namespace morvane
