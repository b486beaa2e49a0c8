#include "converters/identifier_lists.h"
#include "support/expected_console.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// --- fixtures, each written from its file's layout -------------------------

// Entries are whole lines less blanks, tabs and CRs at both ends; blank
// lines take no index; inner blanks stay.
constexpr std::string_view kVariables = "g_talk_troop\n"
                                        "  g_spaced\t \r\n"
                                        "\n"
                                        " \t \r\n"
                                        "g with blank\r\r\n"
                                        "G_TALK_TROOP\n"
                                        "$g_is_quick_battle";

// Version 3: the faction count, then a faction line when it is above 0 (an
// empty one for an empty faction element); the trigger count on its own
// line; one blank line after each item. CR LF line ends.
constexpr std::string_view kItemsVersion3 =
    "itemsfile version 3\r\n"
    "3\r\n"
    " itm_steppe_horse Steppe_Horse Steppe_Horse 1  steppe_horse 0  65537 0 "
    "192 41876193280 0.000000 80 0 10 0 2 120 51 40 98 0 8 0\r\n"
    " 2\r\n"
    " 16 17\r\n"
    "0\r\n"
    "\r\n"
    " itm_heraldic_mail Heraldic_Mail Heraldic_Mail 1  heraldic_armor_a 0  "
    "16842765 0 3454 704643236 22.000000 100 0 49 17 7 0 0 0 0 0 0 0\r\n"
    " 0\r\n"
    "1\r\n"
    "-50.000000  3 2071 1 1224979098644774912 2072 1 1224979098644774913 1 4 "
    "936748722493063581 1729382256910270485 1224979098644774912 "
    "1224979098644774913 \r\n"
    "\r\n"
    " short_sword Short_Sword Short_Sword 2  sword_a 0  sword_b 16777216  0 0 "
    "100 0 1.500000 100 0 0 0 0 0 0 0 0 0 0 0\r\n"
    " 0\r\n"
    "\r\n"
    "2\r\n"
    "-51.000000  0 \r\n"
    "-80.000000  1 1 0 \r\n"
    "\r\n";

// Version 2: no faction lines; the older generation's short floats and
// trailing blanks stripped.
constexpr std::string_view kItemsVersion2 =
    "itemsfile version 2\n"
    "2\n"
    " itm_a A A 1  mesh_a 0  1 2 3 4 0.5 100 0 0 0 0 0 0 0 0 0 0 0\n"
    "1\n"
    "-50  1 2071 1 1224979098644774912\n"
    "\n"
    " itm_b B B 0  0 0 0 0 2 100 0 0 0 0 0 0 0 0 0 0 0\n"
    "0\n"
    "\n";

// The rank count (0) opens the next faction's line, and the file ends with
// the last one, without a line break. The third id lacks its prefix.
constexpr std::string_view kFactions = "factionsfile version 1\n"
                                       "3\n"
                                       "fac_commoners Commoners 0 11184810 \n"
                                       "0.100000 0.000000 -0.500000 \n"
                                       "0 fac_outlaws Outlaws 33280 8947848 \n"
                                       "0.000000 -1.000000 0.000000 \n"
                                       "0 outlaws_2 Outlaws 0 8947848 \n"
                                       "-0.500000 0.000000 0.500000 \n"
                                       "0 ";

// Each rank list ends with a line break, and one faction has ranks.
constexpr std::string_view kFactionsRankLines = "factionsfile version 1\n"
                                                "2\n"
                                                "fac_a A 0 1 \n"
                                                "1.000000 0.000000 \n"
                                                "2 Rank_one Rank_two\n"
                                                "fac_b B 0 2 \n"
                                                "0.000000 1.000000 \n"
                                                "0\n";

// The second description begins on a line of its own.
constexpr std::string_view kQuests =
    "questsfile version 1\n"
    "3\n"
    "qst_deliver_message Deliver_Message 0 Deliver_a_message_to_{s13}. \n"
    "qst_escort Escort 1 \n"
    "Escort_the_caravan. \n"
    "qst_none None 0 none \n";

// Six stack slots, each `troop min max flags` or -1.
constexpr std::string_view kPartyTemplates =
    "partytemplatesfile version 1\n"
    "2\n"
    "pt_village_defenders Village_Defenders 6 0 1 7 25 10 20 0 133 0 4 0 -1 -1 "
    "-1 -1 \n"
    "pt_none None 0 0 0 0 -1 -1 -1 -1 -1 -1 \n";

// The count twice; two lines per party, the first starting with a blank.
constexpr std::string_view kParties =
    "partiesfile version 1\n"
    "2 2\n"
    " 1 0 0 p_main_party Main_Party 1048576 0 0 13 0 0 0 0 0 17.000000 "
    "52.500000 17.000000 52.500000 17.000000 52.500000 0.0 1 0 1 0 0 \n"
    "0.000000\n"
    " 1 1 1 p_town_1 Sargoth 260 0 0 1 0 0 0 0 0 -17.6 79.7 -17.6 79.7 -17.6 "
    "79.7 0.0 0 \n"
    "1.570796\n";

// Four lines per scene, the count with a leading blank.
constexpr std::string_view kScenes =
    "scenesfile version 1\n"
    " 2\n"
    "scn_old_keep old_keep 256 none none 0.000000 0.000000 120.000000 "
    "120.000000 -100.000000 0x0000000030000500000d2348000030c4000053bf \n"
    "  1  100000 \n"
    "  0 \n"
    " 0 \n"
    "scn_town_1_center town_1_center 0 sargoth sargoth_bo 0.000000 0.000000 "
    "100.000000 100.000000 -100.000000 0x30000 \n"
    "  2  0  1 \n"
    "  1  5 \n"
    " outer_plain \n";

// Eight lines per system; the second in the older generation's short
// floats, its trailing blanks stripped.
constexpr std::string_view kParticleSystems =
    "particle_systemsfile version 1\n"
    "2\n"
    "psys_game_rain 4096 prtcl_rain  500 0.500000 0.330000 1.000000 10.000000 "
    "0.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "0.000000 1.000000   1.000000 1.000000 \n"
    "8.200000 8.200000 0.200000   0.000000 0.000000 -10.000000   0.000000 \n"
    "0.000000 0.500000 \n"
    "psys_torch_fire 0 prt_fire  40 1 0.7 -0.1 0 0\n"
    "0.5 0.8   1 0\n"
    "0.5 1   1 0.9\n"
    "0.5 0.7   1 0.3\n"
    "0.5 0.2   1 0\n"
    "0 0.1   1 0.2\n"
    "0.1 0.1 0.1   0 0 0.5   0\n"
    "200 0.5\n";

// Two records, one with an empty block, each followed by two blank lines.
constexpr std::string_view kPresentations =
    "presentationsfile version 1\n"
    " 2\n"
    "prsnt_game_credits 1 53 2\n"
    "-60.000000  1 2071 1 1224979098644774912 \n"
    "-61.000000  0 \n"
    "\n"
    "\n"
    "prsnt_multiplayer_message_1 3 0 0\n"
    "\n"
    "\n";

// The second record's id lacks its prefix.
constexpr std::string_view kSceneProps =
    "scene_propsfile version 1\n"
    " 2\n"
    "spr_gourd 1146880 1 gourd bo_gourd 1\n"
    "-43.000000  2 1969 3 1008806316530991145 1 2 1975 0 \n"
    "\n"
    "\n"
    "invalid_object 0 0 question_mark 0 0\n"
    "\n"
    "\n";

// Version 3: the samples, the sound count alone, then the sounds with
// `sample param` pairs. CR CR LF line ends.
constexpr std::string_view kSoundsVersion3 = "soundsfile version 3\r\r\n"
                                             "3\r\r\n"
                                             " click.wav 0\r\r\n"
                                             " tick.wav 2\r\r\n"
                                             " drum.wav 4096\r\r\n"
                                             "2\r\r\n"
                                             "snd_click 0 2 0 0 1 10 \r\r\n"
                                             "snd_drums 4096 1 2 0 \r\r\n";

// Version 2: one sample number each.
constexpr std::string_view kSoundsVersion2 = "soundsfile version 2\n"
                                             "2\n"
                                             " a.wav 0\n"
                                             " b.wav 0\n"
                                             "2\n"
                                             "snd_a 0 1 0 \n"
                                             "snd_b 0 2 0 1 \n";

// Ids without a prefix; the second icon's offsets in the short form.
constexpr std::string_view kMapIcons =
    "map_icons_file version 1\n"
    "3\n"
    "player 0 player 0.150000 17 0.150000 0.173000 0.000000 0\n"
    "\n"
    "\n"
    "custom_banner_01 0 custom_map_banner_01 0.300000 0 0 0 0 1\n"
    "-70.000000  2 2071 1 1224979098644774912 521 0 \n"
    "\n"
    "\n"
    "town 0 map_town_a 0.35 0 0.000000 0.000000 0.000000 0\n"
    "\n"
    "\n";

constexpr std::string_view kSkills =
    "2\n"
    "skl_trade Trade 0 10 Every_level_reduces_your_trade_penalty. \n"
    "skl_leadership Leadership 1 10 Every_point_adds_five_troops.\n";

constexpr std::string_view kMeshes =
    "2\n"
    "mesh_load_window 0 load_window 0.000000 0.000000 0.000000 0.000000 "
    "0.000000 0.000000 1.000000 1.000000 1.000000\n"
    "pic_bandits 0 pic_bandits 0 0 0 0 0 0 1 1 1\n";

// The id of an entry is its text; a tab stays in it.
constexpr std::string_view kQuickStrings = "3\n"
                                           "qstr_Hello_there Hello_there\n"
                                           "qstr_{s1}_wins {s1}_wins \n"
                                           "qstr_Tab_text Tab\ttext\n";

// Nine fields, then the block.
constexpr std::string_view kTableaus =
    "2\n"
    "tab_troop_note_alpha_mask 0 mat_troop_portrait_mask 1024 1024 0 0 400 "
    "400 5 23 2 1224979098644774912 1 1985 1 8947848 1987 3 10 11 15 1984 0 "
    "1 2 936748722493063583 1224979098644774912 \n"
    "tab_empty 0 mat_x 256 256 0 0 100 100 0 \n";

// Each action's line with its master flags, then its sequences.
constexpr std::string_view kActions =
    "2\n"
    " stand 0 0  1\n"
    "  3.000000 anim_human 0 45 0 0 0.000000 0.000000 0.000000 0.000000\n"
    " ready_swing 1 2  2\n"
    "  1.000000 swing_a 0 1 0 0 0.000000 0.000000 0.000000 0.000000\n"
    "  0.500000 swing_b 2 3 0 0 0.000000 0.100000 0.000000 0.000000\n";

// The older generation: no master flags.
constexpr std::string_view kActionsOlder = "2\n"
                                           " stand 0  1\n"
                                           "  3 anim_human 0 45 0 0 0 0 0 0\n"
                                           " none 0  0\n";

// --- reading ---------------------------------------------------------------

const ListFile& listFile(std::string_view fileName) {
  const auto found =
      std::find_if(kListFiles.begin(), kListFiles.end(),
                   [&](const ListFile& f) { return f.fileName == fileName; });
  EXPECT_NE(found, kListFiles.end()) << fileName;
  return found != kListFiles.end() ? *found : kListFiles[0];
}

struct ListRead {
  std::vector<std::string> ids;
  std::string console;
};

ListRead readList(std::string_view fileName, std::string_view text) {
  Console console;
  std::vector<std::string_view> ids;
  listFile(fileName).read(text, console, ids);
  return {std::vector<std::string>(ids.begin(), ids.end()), console.outText()};
}

std::string warningsAt(std::string_view fileName,
                       const std::vector<std::string_view>& lines) {
  std::string text;
  for (const std::string_view line : lines) {
    text.append(warningLine(fileName, line));
  }
  return text;
}

struct Case {
  std::string_view what;
  std::string_view file;
  std::string_view text;
  std::vector<std::string> ids;
  std::vector<std::string_view> warnedLines;
};

const std::vector<Case>& wellFormedCases() {
  static const std::vector<Case> kCases = {
      {"variables",
       "variables.txt",
       kVariables,
       {"g_talk_troop", "g_spaced", "g with blank", "G_TALK_TROOP",
        "$g_is_quick_battle"},
       {}},
      {"items, version 3",
       "item_kinds1.txt",
       kItemsVersion3,
       {"itm_steppe_horse", "itm_heraldic_mail", "short_sword"},
       {}},
      {"items, version 2",
       "item_kinds1.txt",
       kItemsVersion2,
       {"itm_a", "itm_b"},
       {}},
      {"factions",
       "factions.txt",
       kFactions,
       {"fac_commoners", "fac_outlaws", "outlaws_2"},
       {}},
      {"factions, rank lists ending their lines",
       "factions.txt",
       kFactionsRankLines,
       {"fac_a", "fac_b"},
       {}},
      {"quests",
       "quests.txt",
       kQuests,
       {"qst_deliver_message", "qst_escort", "qst_none"},
       {}},
      {"party templates",
       "party_templates.txt",
       kPartyTemplates,
       {"pt_village_defenders", "pt_none"},
       {}},
      {"parties", "parties.txt", kParties, {"p_main_party", "p_town_1"}, {}},
      {"scenes",
       "scenes.txt",
       kScenes,
       {"scn_old_keep", "scn_town_1_center"},
       {}},
      {"particle systems",
       "particle_systems.txt",
       kParticleSystems,
       {"psys_game_rain", "psys_torch_fire"},
       {}},
      {"presentations",
       "presentations.txt",
       kPresentations,
       {"prsnt_game_credits", "prsnt_multiplayer_message_1"},
       {}},
      {"scene props",
       "scene_props.txt",
       kSceneProps,
       {"spr_gourd", "invalid_object"},
       {}},
      {"sounds, version 3",
       "sounds.txt",
       kSoundsVersion3,
       {"snd_click", "snd_drums"},
       {}},
      {"sounds, version 2",
       "sounds.txt",
       kSoundsVersion2,
       {"snd_a", "snd_b"},
       {}},
      {"map icons",
       "map_icons.txt",
       kMapIcons,
       {"player", "custom_banner_01", "town"},
       {}},
      {"skills", "skills.txt", kSkills, {"skl_trade", "skl_leadership"}, {}},
      {"meshes",
       "meshes.txt",
       kMeshes,
       {"mesh_load_window", "pic_bandits"},
       {}},
      {"quick strings",
       "quick_strings.txt",
       kQuickStrings,
       {"Hello_there", "{s1}_wins", "Tab\ttext"},
       {}},
      {"tableaus",
       "tableau_materials.txt",
       kTableaus,
       {"tab_troop_note_alpha_mask", "tab_empty"},
       {}},
      {"actions", "actions.txt", kActions, {"stand", "ready_swing"}, {}},
      {"actions, older generation",
       "actions.txt",
       kActionsOlder,
       {"stand", "none"},
       {}},
      {"a byte-order mark before the header",
       "presentations.txt",
       "\xef\xbb\xbfpresentationsfile version 1\n 1\nprsnt_a 0 0 0\n\n\n",
       {"prsnt_a"},
       {}},
      {"a byte-order mark before the count line",
       "meshes.txt",
       "\xef\xbb\xbf"
       "1\nmesh_a 0 a 0 0 0 0 0 0 1 1 1\n",
       {"mesh_a"},
       {}},
      {"a byte-order mark stays part of the first variable",
       "variables.txt",
       "\xef\xbb\xbfg_first\ng_second\n",
       {"\xef\xbb\xbfg_first", "g_second"},
       {}},
      {"a last line of one blank",
       "skills.txt",
       "1\nskl_a A 0 10 Text\n \n",
       {"skl_a"},
       {}},
  };
  return kCases;
}

TEST(IdentifierLists, ReadEveryRecordsIdInFileOrder) {
  for (const Case& c : wellFormedCases()) {
    SCOPED_TRACE(c.what);
    const ListRead read = readList(c.file, c.text);
    EXPECT_EQ(read.ids, c.ids);
    EXPECT_EQ(read.console, "");
  }
}

TEST(IdentifierLists, AppendViewsIntoTheText) {
  for (const Case& c : wellFormedCases()) {
    SCOPED_TRACE(c.what);
    Console console;
    std::vector<std::string_view> ids = {"kept"};
    listFile(c.file).read(c.text, console, ids);
    ASSERT_EQ(ids.size(), c.ids.size() + 1);
    EXPECT_EQ(ids[0], "kept");
    for (std::size_t i = 1; i < ids.size(); ++i) {
      EXPECT_GE(ids[i].data(), c.text.data());
      EXPECT_LE(ids[i].data() + ids[i].size(), c.text.data() + c.text.size());
    }
  }
}

// Faults: the record keeps its place; one warning per malformed line, at
// the line where the fault is found; a count that cannot be read stops the
// reading; the count line is warned about when the records found are not
// as many as it says.
const std::vector<Case>& malformedCases() {
  static const std::vector<Case> kCases = {
      // Files without records.
      {"an empty file", "item_kinds1.txt", "", {}, {}},
      {"an empty count-less file", "variables.txt", "", {}, {}},
      {"only blank lines", "variables.txt", " \n\t\r\n\r\n", {}, {}},
      {"only the header", "item_kinds1.txt", "itemsfile version 3\n", {}, {}},
      {"only the header of a count-first file", "meshes.txt", "2\n", {}, {"1"}},
      {"only the header, saying 0", "quick_strings.txt", "0\n", {}, {}},
      {"only the header lines",
       "quests.txt",
       "questsfile version 1\n 1\n",
       {},
       {"2"}},
      // Count lines.
      {"a count line that says more",
       "skills.txt",
       "3\nskl_a A 0 10 Text\nskl_b B 0 10 Text\n",
       {"skl_a", "skl_b"},
       {"1"}},
      {"a count line that says fewer",
       "parties.txt",
       "partiesfile version 1\n1 2\n"
       " 1 0 0 p_a A 0 0 0 0 0 0 0 0 0 1 2 1 2 1 2 0.0 0 \n0.0\n"
       " 1 1 1 p_b B 0 0 0 0 0 0 0 0 0 1 2 1 2 1 2 0.0 0 \n0.0\n",
       {"p_a", "p_b"},
       {"2"}},
      {"a negative count line",
       "meshes.txt",
       "-1\nmesh_a 0 a 0 0 0 0 0 0 1 1 1\n",
       {"mesh_a"},
       {"1"}},
      {"a count line without a number, warned when met",
       "meshes.txt",
       "many\nmesh_a 0 a 0 0 0 0 0 0\n",
       {"mesh_a"},
       {"1", "2"}},
      {"an empty count line",
       "factions.txt",
       "factionsfile version 1\n\nfac_a A 0 1 \n1.0 \n0 ",
       {"fac_a"},
       {"2"}},
      // Records cut short by the end of the text.
      {"an item cut inside a trigger's block",
       "item_kinds1.txt",
       "itemsfile version 3\n2\n"
       " itm_a A A 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n 0\n0\n\n"
       " itm_b B B 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n 0\n1\n"
       "-50.000000  3 2071 1 7 2072",
       {"itm_a", "itm_b"},
       {"10"}},
      {"an item cut before its faction line",
       "item_kinds1.txt",
       "itemsfile version 3\n2\n"
       " itm_a A A 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n 2\n",
       {"itm_a"},
       {"4", "2"}},
      {"a faction cut inside its relations",
       "factions.txt",
       "factionsfile version 1\n2\nfac_a A 0 1 \n1.0 0.0 \n0 fac_b B 0",
       {"fac_a", "fac_b"},
       {"5"}},
      {"a faction without its closing rank count",
       "factions.txt",
       "factionsfile version 1\n1\nfac_a A 0 1 \n1.0 \n",
       {"fac_a"},
       {"4"}},
      {"a quest cut short",
       "quests.txt",
       "questsfile version 1\n2\nqst_a A 0 Text \nqst_b B",
       {"qst_a", "qst_b"},
       {"4"}},
      {"a party without its bearing",
       "parties.txt",
       "partiesfile version 1\n1 1\n"
       " 1 0 0 p_a A 0 0 0 0 0 0 0 0 0 1 2 1 2 1 2 0.0 1 5 1 0 0 \n",
       {"p_a"},
       {"3"}},
      {"a scene cut after its passages",
       "scenes.txt",
       "scenesfile version 1\n 1\n"
       "scn_a a 0 none none 0 0 1 1 -1 0x0 \n  1  100000 \n",
       {"scn_a"},
       {"4"}},
      {"a particle system cut after three lines",
       "particle_systems.txt",
       "particle_systemsfile version 1\n1\n"
       "psys_a 0 prt_a 1 1 1 1 1 1 \n0 1 1 1 \n0 1 1 1 \n",
       {"psys_a"},
       {"5"}},
      {"a map icon cut before its trigger line",
       "map_icons.txt",
       "map_icons_file version 1\n1\nicon_a 0 a 1 0 0 0 0 1\n\n",
       {"icon_a"},
       {"3"}},
      {"an action cut before its sequences",
       "actions.txt",
       "1\n stand 0 0  2\n  1 a 0 1 0 0 0 0 0 0\n",
       {"stand"},
       {"3"}},
      {"a tableau cut inside its block",
       "tableau_materials.txt",
       "1\ntab_a 0 mat_a 1 1 0 0 1 1 2 23 2 5",
       {"tab_a"},
       {"2"}},
      // Lines of the wrong shape keep their records in place.
      {"an item line that lacks a field",
       "item_kinds1.txt",
       "itemsfile version 3\n2\n"
       " itm_a A A 1  m 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0\n 1\n 3\n0\n\n"
       " itm_b B B 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n 0\n0\n\n",
       {"itm_a", "itm_b"},
       {"3"}},
      {"a faction line that lists another count of factions",
       "item_kinds1.txt",
       "itemsfile version 3\n1\n"
       " itm_a A A 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n 2\n 3\n0\n\n",
       {"itm_a"},
       {"5"}},
      {"a trigger count that says more than the triggers",
       "item_kinds1.txt",
       "itemsfile version 2\n2\n"
       " itm_a A A 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n2\n"
       "-50.000000  0 \n\n"
       " itm_b B B 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n0\n\n",
       {"itm_a", "itm_b"},
       {"4"}},
      {"a trigger count of 2^31 - 1",
       "item_kinds1.txt",
       "itemsfile version 2\n1\n"
       " itm_a A A 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n2147483647\n"
       "-50.000000  0 \n\n",
       {"itm_a"},
       {"5"}},
      {"a trigger count that is not a number stops the reading",
       "item_kinds1.txt",
       "itemsfile version 2\n2\n"
       " itm_a A A 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\nx\n\n"
       " itm_b B B 0  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n0\n\n",
       {"itm_a"},
       {"4", "2"}},
      {"a negative trigger count stops the reading",
       "presentations.txt",
       "presentationsfile version 1\n 2\nprsnt_a 0 0 -1\n\n\nprsnt_b 0 0 0\n",
       {"prsnt_a"},
       {"3", "2"}},
      {"a first line that is its id alone stops the reading",
       "scene_props.txt",
       "scene_propsfile version 1\n 2\nspr_a\n\n\nspr_b 0 0 a 0 0\n\n\n",
       {"spr_a"},
       {"3", "2"}},
      {"a first line of another length keeps its trigger count last",
       "scene_props.txt",
       "scene_propsfile version 1\n 2\nspr_a 0 0 a 0 extra 1\n"
       "-40.000000  0 \n\n\nspr_b 0 0 a 0 0\n\n\n",
       {"spr_a", "spr_b"},
       {"3"}},
      {"faulty blocks in trigger lines",
       "presentations.txt",
       "presentationsfile version 1\n 2\nprsnt_a 0 0 4\n"
       "-60.000000  1 2071 -1 5 \n"           // a negative operand count
       "-61.000000  2 2071 0 \n"              // the line ends inside the block
       "-62.000000  2147483647 1 0 \n"        // a count of 2^31 - 1
       "-63.000000  1 2071 0 9 \n\n\n"        // a token after the block
       "prsnt_b 0 0 1\n-60.000000  x \n\n\n", // a count that is no number
       {"prsnt_a", "prsnt_b"},
       {"4", "5", "6", "7", "11"}},
      {"a block whose operand count is 2^31 - 1",
       "tableau_materials.txt",
       "2\ntab_a 0 mat_a 1 1 0 0 1 1 1 23 2147483647 5\n"
       "tab_b 0 mat_a 1 1 0 0 1 1 0\n",
       {"tab_a", "tab_b"},
       {"2"}},
      {"a mesh count of -1",
       "item_kinds1.txt",
       "itemsfile version 2\n1\n"
       " itm_a A A -1  0 0 0 0 1 100 0 0 0 0 0 0 0 0 0 0 0\n0\n\n",
       {"itm_a"},
       {"3"}},
      {"a quest line of five tokens",
       "quests.txt",
       "questsfile version 1\n2\nqst_a A 0 Text extra \nqst_b B 0 Text \n",
       {"qst_a", "qst_b"},
       {"3"}},
      {"a quest line of three tokens",
       "quests.txt",
       "questsfile version 1\n3\nqst_a A 0 \nqst_b B 0 Text \n"
       "qst_c C 0 Text \n",
       {"qst_a", "qst_c"},
       {"4", "2"}},
      {"a rank count that is no number stops the reading",
       "factions.txt",
       "factionsfile version 1\n2\nfac_a A 0 1 \n1.0 0.0 \nx fac_b B 0 2 \n"
       "0.0 1.0 \n0 ",
       {"fac_a"},
       {"5", "2"}},
      // The game reads the relations as the count line's number of tokens:
      // where a faction's lines hold another number, its end is open.
      {"a faction line with tokens after its color stops the reading",
       "factions.txt",
       "factionsfile version 1\n2\nfac_a A 0 1 2 \n1.0 0.0 \n0 fac_b B 0 2 \n"
       "0.0 1.0 \n0 ",
       {"fac_a"},
       {"3", "2"}},
      {"a relations line of another count stops the reading",
       "factions.txt",
       "factionsfile version 1\n2\nfac_a A 0 1 \n1.0 \n0 fac_b B 0 2 \n"
       "0.0 1.0 \n0 ",
       {"fac_a"},
       {"4", "2"}},
      {"a count line without a count leaves only the first faction",
       "factions.txt",
       "factionsfile version 1\nx\nfac_a A 0 1 \n1.0 0.0 \n0 fac_b B 0 2 \n"
       "0.0 1.0 \n0 ",
       {"fac_a"},
       {"2"}},
      {"party template slots that do not fill the line",
       "party_templates.txt",
       "partytemplatesfile version 1\n3\npt_a A 0 0 0 0 5 1 2 \n"
       "pt_b B 0 0 0 0 -1 -1 -1 -1 -1 -1 -1 \npt_c C 0 0 0 0\n",
       {"pt_a", "pt_b", "pt_c"},
       {"3", "4", "5"}},
      {"a party line too short for its id",
       "parties.txt",
       "partiesfile version 1\n2 2\n 1 0 0\n0.0\n"
       " 1 1 1 p_b B 0 0 0 0 0 0 0 0 0 1 2 1 2 1 2 0.0 1 5 1 0 0 \n0.0\n",
       {"", "p_b"},
       {"3"}},
      {"a party whose stacks disagree with their count",
       "parties.txt",
       "partiesfile version 1\n1 1\n"
       " 1 0 0 p_a A 0 0 0 0 0 0 0 0 0 1 2 1 2 1 2 0.0 2 5 1 0 0 \n0.0 1.0\n",
       {"p_a"},
       {"3", "4"}},
      {"scene lists that disagree with their counts",
       "scenes.txt",
       "scenesfile version 1\n 2\n"
       "scn_a a 0 none none 0 0 1 1 -1 0x0 \n  2  100000 \n  x \n 0 \n"
       "scn_b b 0 none none 0 0 1 1 -1 \n  0 \n  0 \n outer extra \n",
       {"scn_a", "scn_b"},
       {"4", "5", "7", "10"}},
      {"particle system lines of other lengths",
       "particle_systems.txt",
       "particle_systemsfile version 1\n1\n"
       "psys_a 0 prt_a 1 1 1 1 1 \n0 1 1 1 \n0 1 1 \n0 1 1 1 \n0 1 1 1 \n"
       "0 1 1 1 \n0 0 0 0 0 0 0 \n0 0 0\n",
       {"psys_a"},
       {"3", "5", "10"}},
      {"sample and sound counts that disagree",
       "sounds.txt",
       "soundsfile version 3\n2\n a.wav 0\n3\nsnd_a 0 1 0 0 \n",
       {"snd_a"},
       {"2", "4"}},
      {"sample and sound lines of other lengths",
       "sounds.txt",
       "soundsfile version 3\n2\n a.wav\n b.wav 0 1\n2\n"
       "snd_a 0 1 0 \nsnd_b 0 1 0 0 \n",
       {"snd_a", "snd_b"},
       {"3", "4", "6"}},
      {"version 2 sound pairs",
       "sounds.txt",
       "soundsfile version 2\n1\n a.wav 0\n1\nsnd_a 0 1 0 0 \n",
       {"snd_a"},
       {"5"}},
      {"no sound count line",
       "sounds.txt",
       "soundsfile version 3\n1\n a.wav 0\n",
       {},
       {}},
      {"mesh lines of other lengths",
       "meshes.txt",
       "2\nmesh_a 0 a 0 0 0 0 0 0 1 1\nmesh_b 0 b 0 0 0 0 0 0 1 1 1 1\n",
       {"mesh_a", "mesh_b"},
       {"2", "3"}},
      {"skill lines of other lengths, and blank lines",
       "skills.txt",
       "2\n\nskl_a A 0 10\n\n\nskl_b B 0 10 Text more\n",
       {"skl_a", "skl_b"},
       {"3", "6"}},
      {"quick string lines of other shapes",
       "quick_strings.txt",
       "4\nqstr_a A\n<<<<<<<_HEAD\n\nqstr_b B extra words\nqstr_c C\n",
       {"A", "", "", "C"},
       {"3", "5"}},
      {"quick strings fewer than the count",
       "quick_strings.txt",
       "3\nqstr_a A\n",
       {"A"},
       {"1"}},
      {"a tableau without a block",
       "tableau_materials.txt",
       "2\ntab_a 0 mat_a 1 1 0 0 1\ntab_b 0 mat_a 1 1 0 0 1 1 0\n",
       {"tab_a", "tab_b"},
       {"2"}},
      {"a sequence count that says more than the sequences",
       "actions.txt",
       "2\n stand 0 0  3\n  1 a 0 1 0 0 0 0 0 0\n walk 0 0  0\n",
       {"stand", "walk"},
       {"2"}},
      {"action and sequence lines of other lengths",
       "actions.txt",
       "2\n stand 0 0 0  1\n  1 a 0 1 0 0 0 0 0\n walk 0  0\n",
       {"stand", "walk"},
       {"2", "3"}},
      {"an action line that is its id alone stops the reading",
       "actions.txt",
       "2\n stand\n walk 0 0  0\n",
       {"stand"},
       {"2", "1"}},
  };
  return kCases;
}

TEST(IdentifierLists, KeepEachFaultyRecordsPlaceAndWarnOncePerLine) {
  for (const Case& c : malformedCases()) {
    SCOPED_TRACE(c.what);
    const ListRead read = readList(c.file, c.text);
    EXPECT_EQ(read.ids, c.ids);
    EXPECT_EQ(read.console, warningsAt(c.file, c.warnedLines));
  }
}

// Every prefix, held in storage of exactly its size so that the sanitizers
// catch a read past its end, reads without fault, and reads the whole
// text's ids but for its last one, which the cut may have changed or added.
TEST(IdentifierLists, ReadEveryPrefixWithinItsBytes) {
  for (const std::vector<Case>* cases :
       {&wellFormedCases(), &malformedCases()}) {
    for (const Case& c : *cases) {
      SCOPED_TRACE(c.what);
      const std::vector<std::string> whole = readList(c.file, c.text).ids;
      for (std::size_t size = 0; size <= c.text.size(); ++size) {
        SCOPED_TRACE(testing::Message() << "prefix of " << size);
        const std::unique_ptr<char[]> bytes(new char[size == 0 ? 1 : size]);
        std::copy_n(c.text.data(), size, bytes.get());
        Console console;
        std::vector<std::string_view> ids;
        listFile(c.file).read(std::string_view(bytes.get(), size), console,
                              ids);
        ASSERT_LE(ids.size(), whole.size() + 1);
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
          EXPECT_EQ(ids[i], whole[i]) << "id " << i;
        }
      }
    }
  }
}

TEST(IdentifierLists, NameEachListFileWithItsTagAndPrefix) {
  struct Row {
    std::string_view fileName;
    OperandTag tag;
    std::string_view filePrefix;
  };
  constexpr Row kRows[] = {
      {"variables.txt", OperandTag::Variable, ""},
      {"item_kinds1.txt", OperandTag::Item, "itm_"},
      {"factions.txt", OperandTag::Faction, "fac_"},
      {"quests.txt", OperandTag::Quest, "qst_"},
      {"party_templates.txt", OperandTag::PartyTemplate, "pt_"},
      {"parties.txt", OperandTag::Party, "p_"},
      {"scenes.txt", OperandTag::Scene, "scn_"},
      {"particle_systems.txt", OperandTag::ParticleSystem, "psys_"},
      {"scene_props.txt", OperandTag::SceneProp, "spr_"},
      {"sounds.txt", OperandTag::Sound, "snd_"},
      {"map_icons.txt", OperandTag::MapIcon, ""},
      {"skills.txt", OperandTag::Skill, "skl_"},
      {"meshes.txt", OperandTag::Mesh, "mesh_"},
      {"presentations.txt", OperandTag::Presentation, "prsnt_"},
      {"quick_strings.txt", OperandTag::QuickString, ""},
      {"tableau_materials.txt", OperandTag::Tableau, "tab_"},
      {"actions.txt", OperandTag::Action, ""},
  };
  ASSERT_EQ(std::size(kRows), kListFiles.size());
  for (std::size_t i = 0; i < kListFiles.size(); ++i) {
    SCOPED_TRACE(kRows[i].fileName);
    EXPECT_EQ(kListFiles[i].fileName, kRows[i].fileName);
    EXPECT_EQ(kListFiles[i].tag, kRows[i].tag);
    EXPECT_EQ(kListFiles[i].filePrefix, kRows[i].filePrefix);
    EXPECT_NE(kListFiles[i].read, nullptr);
    EXPECT_EQ(listFileFor(kRows[i].tag), &kListFiles[i]);
  }
  for (const OperandTag tag :
       {OperandTag::Plain, OperandTag::String, OperandTag::Troop,
        OperandTag::MissionTemplate, OperandTag::GameMenu, OperandTag::Script,
        OperandTag::Local, OperandTag::Music, OperandTag::Unrecognized}) {
    EXPECT_EQ(listFileFor(tag), nullptr) << static_cast<int>(tag);
  }
}

} // namespace
} // namespace morvane
