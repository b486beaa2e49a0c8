#include "converters/skins.h"
#include "support/expected_console.h"
#include "support/module_check.h"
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

// What module_skins.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_skins import *\r\n"
                                      "from ID_particle_systems import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "skins = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string warnings(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += warningLine("skins.txt", line);
  }
  return text;
}

const std::string kLoading = loadingStart("skins.txt");
const std::string kWritten =
    concat({writingStart("module_skins.py"), doneLine()});

// Two skins as the build lays them out: the first with something in every
// list and a constraint with one pair (the last voice's sound ends in a CR,
// which is part of it), the second with empty lists and CR LF line ends.
constexpr std::string_view kTwoSkins =
    "skins_file version 1\n"
    "2\n"
    "man 0\n"
    " man_body man_calf_l m_handL\n"
    " male_head 2  skinkey_chin_size 240 0 -0.600000 1.000000 Chin_Size  "
    "skinkey_cheek_bones 230 0 0.500000 -0.500000 Cheek-Bones \n"
    "2\n"
    " man_hair_s  man_hair_m \n"
    " 1\n"
    "  beard_e\n"
    "\n"
    " 1  hair_blonde \n"
    " 0 \n"
    " 2  manface_young 4291611852 2 1  hair_blonde  hair_red  4287137928  "
    "manface_old 0 0 0 \n"
    " 2  1 snd_man_grunt  0 snd_man_die\r \n"
    " skel_human 1.000000 \n"
    "1 2\n"
    "1\n"
    "\n"
    "0.500000 1 1  0.200000 3\n"
    "woman 1\r\n"
    " woman_body woman_calf_l f_handL\r\n"
    " female_head 0 \r\n"
    "0\r\n"
    "\r\n"
    " 0\r\n"
    "\r\n"
    " 0 \r\n"
    " 0 \r\n"
    " 0 \r\n"
    " 0 \r\n"
    " skel_human 1.100000 \r\n"
    "0 0\r\n"
    "0\r\n"
    "\r\n";

// A skin whose lists are empty and whose blood particles are 0.
constexpr std::string_view kPlainSkin = "s 0\n"
                                        " b c h\n"
                                        " hd 0 \n"
                                        "0\n"
                                        "\n"
                                        " 0\n"
                                        "\n"
                                        " 0 \n"
                                        " 0 \n"
                                        " 0 \n"
                                        " 0 \n"
                                        " sk 1.000000 \n"
                                        "0 0\n"
                                        "0\n"
                                        "\n";
constexpr std::size_t kPlainSkinLines = 15;

class Skins : public testing::Test {
protected:
  /// Loads `text`, which the records view, kept until the next load.
  void load(std::string_view text) {
    input = text;
    ASSERT_EQ(loadSkinsText(input, console, skins), LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3: it may use no names but
  /// `allowed`. `names` are the particle systems' bare names.
  std::string written(std::span<const std::string_view> names,
                      std::string_view allowed) {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeSkins(folder, skins, names, flags, out);
        },
        console, "module_skins.py", allowed);
  }

  std::vector<SkinRecord> skins;
  std::string input;
  FlagWriter flags;
  Console console;
};

// module_skins.py as written from kTwoSkins, with the first skin's blood
// particles as given.
std::string twoSkinsWritten(std::string_view bloodParticles) {
  return concat(
      {kOpening,
       "(\"man\",0,\"man_body\",\"man_calf_l\",\"m_handL\",\"male_head\","
       "[(240,0,-0.6,1.0,\"Chin_Size\"),(230,0,0.5,-0.5,\"Cheek-Bones\")],"
       "[\"man_hair_s\",\"man_hair_m\"],[\"beard_e\"],[\"hair_blonde\"],[],"
       "[(\"manface_young\",4291611852,[\"hair_blonde\",\"hair_red\"],"
       "[4287137928]),(\"manface_old\",0,[])],[(1,\"snd_man_grunt\"),"
       "(0,\"snd_man_die\\x0d\")],\"skel_human\",1.0,",
       bloodParticles,
       ",[(0.5,1,(0.2,3))]),\r\n"
       "(\"woman\",1,\"woman_body\",\"woman_calf_l\",\"f_handL\","
       "\"female_head\",[],[],[],[],[],[],[],\"skel_human\",1.1),\r\n",
       kClosing});
}

TEST_F(Skins, WritesEveryListByItsCountAndLeavesOutTheDefaults) {
  // The second skin's blood particles and constraints are the defaults,
  // left out.
  load(kTwoSkins);
  ASSERT_EQ(skins.size(), 2u);
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine()}));
  EXPECT_EQ(written({}, "skins"), twoSkinsWritten("1,2"));
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine(), kWritten}));

  // With bare names, blood particle 1 has one and 2 has none. The checker
  // knows no list file's names, so the bare name is its one fault.
  const std::vector<std::string_view> names = {"", "psys_blood", ""};
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  ASSERT_TRUE(writeSkins(output, skins, names, FlagWriter(), console));
  const std::filesystem::path path = folder.path() / "module_skins.py";
  EXPECT_EQ(fileBytes(path), twoSkinsWritten("psys_blood,2"));
  EXPECT_EQ(moduleCheckFaults(path, ""),
            path.string() + ": line 9: name psys_blood\n");
}

TEST_F(Skins, LeavesOutOnlyTheTrailingFieldsThatTheDefaultsGive) {
  // kPlainSkin up to its blood particles, then the end of each case.
  const std::string_view head = kPlainSkin.substr(0, kPlainSkin.find("0 0\n"));
  struct Case {
    std::string_view end;
    std::string_view written; // after the scale
  };
  constexpr Case kCases[] = {
      {"0 0\n0\n\n", ""},
      {"3 0\n0\n\n", ",3"},
      {"0 3\n0\n\n", ",0,3"},
      {"0 0\n1\n\n0.500000 1 0\n", ",0,0,[(0.5,1)]"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.end);
    console = Console();
    skins.clear();
    load(concat({"skins_file version 1\n1\n", head, c.end}));
    EXPECT_EQ(console.outText(), concat({kLoading, doneLine()}));
    EXPECT_EQ(written({}, "skins"),
              concat({kOpening,
                      "(\"s\",0,\"b\",\"c\",\"h\",\"hd\",[],[],[],[],[],[],[],"
                      "\"sk\",1.0",
                      c.written, "),\r\n", kClosing}));
  }
}

TEST_F(Skins, WritesFlagsAsWordsInTheNamesMode) {
  // Zero, the morph key field's least and greatest value, a bit past it.
  std::string text = "skins_file version 1\n4\n";
  for (const std::string_view flagsToken : {"0", "1", "7", "9"}) {
    text += concat({"s ", flagsToken, kPlainSkin.substr(3)});
  }
  load(text);
  EXPECT_EQ(console.outText(), concat({kLoading, doneLine()}));
  WordSink sink;
  flags = wordsWriter(sink);
  const std::string module =
      written({}, "skins,skf_use_morph_key_10,skf_use_morph_key_70");
  std::string expected(kOpening);
  for (const std::string_view words :
       {"0", "skf_use_morph_key_10", "skf_use_morph_key_70",
        "skf_use_morph_key_10|8"}) {
    expected += concat({"(\"s\",", words,
                        ",\"b\",\"c\",\"h\",\"hd\",[],[],[],[],[],[],[],"
                        "\"sk\",1.0),\r\n"});
  }
  expected += kClosing;
  EXPECT_EQ(module, expected);
  EXPECT_EQ(evaluatedModule("module_skins.py", module, {constantsStandIn(sink)},
                            "[s[1] for s in skins]"),
            "[0, 1, 7, 9]");
}

TEST_F(Skins, WarnsAtTheLineThatHoldsTheFault) {
  // Line 3's flags are no number; line 5's key id is not made from its
  // name; line 8 is a second blank line where the layout has one; line
  // 13's color count is no number, which ends the list, so the count line
  // says 3 of 1.
  load("skins_file version 1\n"
       "3\n"
       "man x\n"
       " b c h\n"
       " head 1  skinkey_wrong 1 0 0.500000 0.500000 Chin_Size \n"
       "0\n"
       "\n"
       "\n"
       " 0\n"
       "\n"
       " 0 \n"
       " 0 \n"
       " 1  tex 5 1 x  mat \n"
       " 0 \n");
  EXPECT_EQ(
      console.outText(),
      concat({kLoading, warnings({"3", "5", "8", "13", "2"}), doneLine()}));
  ASSERT_EQ(skins.size(), 1u);
  EXPECT_EQ(written({}, "skins"),
            concat({kOpening,
                    "(\"man\",\"x\",\"b\",\"c\",\"h\",\"head\","
                    "[(1,0,0.5,0.5,\"Chin_Size\")],[],[],[],[],"
                    "[(\"tex\",5,[])],[],\"\",0),\r\n",
                    kClosing}));

  // A text that ends inside a skin, at line 4.
  console = Console();
  skins.clear();
  load("skins_file version 1\n1\nman 0\n b c");
  EXPECT_EQ(console.outText(), concat({kLoading, warnings({"4"}), doneLine()}));
  ASSERT_EQ(skins.size(), 1u);
  EXPECT_EQ(written({}, "skins"),
            concat({kOpening,
                    "(\"man\",0,\"b\",\"c\",\"\",\"\",[],[],[],[],[],[],[],"
                    "\"\",0),\r\n",
                    kClosing}));

  // A blank line before a skin that follows one with constraints (line
  // 20), where the layout has none.
  console = Console();
  skins.clear();
  std::string blankBefore(kTwoSkins);
  blankBefore.insert(blankBefore.find("woman 1"), "\n");
  load(blankBefore);
  EXPECT_EQ(console.outText(),
            concat({kLoading, warnings({"20"}), doneLine()}));
  EXPECT_EQ(skins.size(), 2u);
}

TEST_F(Skins, WarnsAtEachSkinAfterTheSixteenth) {
  std::string text = "skins_file version 1\n18\n";
  for (int i = 0; i < 18; ++i) {
    text += kPlainSkin;
  }
  load(text);
  EXPECT_EQ(skins.size(), 18u);
  const std::size_t seventeenth = 2 + 16 * kPlainSkinLines + 1;
  EXPECT_EQ(console.outText(),
            concat({kLoading,
                    warnings({std::to_string(seventeenth),
                              std::to_string(seventeenth + kPlainSkinLines)}),
                    doneLine()}));
}

TEST_F(Skins, EveryPrefixLoadsAndWritesWithinItsBytes) {
  const std::string_view text = kTwoSkins;
  const std::vector<std::string_view> names = {"", "psys_blood"};
  const TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  std::size_t before = 0;
  for (std::size_t size = 0; size <= text.size(); ++size) {
    SCOPED_TRACE(testing::Message() << "prefix of " << size);
    const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
    std::copy_n(text.data(), size, bytes.get());
    Console out;
    std::vector<SkinRecord> cut;
    ASSERT_EQ(loadSkinsText(std::string_view(bytes.get(), size), out, cut),
              LoadStatus::Loaded);
    EXPECT_GE(cut.size() + 1, before);
    before = cut.size();
    EXPECT_TRUE(writeSkins(output, cut, names, FlagWriter(), out));
  }
  EXPECT_EQ(before, 2u);
}

} // namespace
} // namespace morvane
