#include "converters/parties.h"
#include "converters/prefix_loads.h"
#include "support/expected_console.h"
#include "support/module_evaluation.h"
#include "support/test_support.h"
#include "support/written_module.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// What module_parties.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_parties import *\r\n"
                                      "from ID_factions import *\r\n"
                                      "from ID_troops import *\r\n"
                                      "from ID_map_icons import *\r\n"
                                      "from ID_party_templates import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "parties = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("parties.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("parties.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_parties.py"), doneLine()});

// A bearing of 0, which the module record leaves out; one of the standard
// build (130 degrees); one of the second compiler, which needs decimals,
// on a party whose id has capitals (warned: the build lowers them).
constexpr std::string_view kParties =
    "partiesfile version 1\n"
    "3 3\n"
    " 1 0 0 p_main_party Main_Party 1 0 1 0 0 0 0 -1 -1 17.000000 52.500000 "
    "17.000000 52.500000 17.000000 52.500000 0.0 1 0 1 0 0 \n"
    "0.000000\n"
    " 1 1 1 p_town_1 Sargoth 261 0 0 3 0 0 0 0 0 -1.250000 100.000000 "
    "-1.250000 100.000000 -1.250000 100.000000 0.0 2 5 10 0 64 6 3 0 0 \n"
    "2.268928\n"
    " 1 2 2 p_Bridge_1 Bridge 0 0 0 0 7 7 2 1 1 0.000000 0.000000 0.000000 "
    "0.000000 0.000000 0.000000 0.0 0 \n"
    "2.967061\n";

// The bare names or quoted ids of the names mode, by index; an empty one
// has none.
std::vector<std::string_view>
namesAt(std::initializer_list<std::pair<std::size_t, std::string_view>> names) {
  std::vector<std::string_view> list;
  for (const auto& [index, name] : names) {
    list.resize(std::max(list.size(), index + 1));
    list[index] = name;
  }
  return list;
}

class Parties : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadPartiesText(text, console, parties), LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(std::string_view names = "parties",
                      const std::vector<std::string>& texts = {}) {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writeParties(folder, parties, troopNames, factionNames,
                              templateNames, menuStrings, partyStrings, flags,
                              out);
        },
        console, "module_parties.py", names, texts);
  }

  RecordList<PartyRecord> parties;
  std::vector<std::string_view> troopNames;
  std::vector<std::string_view> factionNames;
  std::vector<std::string_view> templateNames;
  std::vector<std::string_view> menuStrings;
  std::vector<std::string_view> partyStrings;
  FlagWriter flags;
  Console console;
};

TEST_F(Parties, WritesTheFieldsThatTheBuildDoesNotDerive) {
  load(kParties);
  ASSERT_EQ(parties.size(), 3u);
  EXPECT_EQ(console.outText(), loaded(concat({warning("7"), doneLine()})));
  EXPECT_EQ(written(),
            concat({kOpening,
                    "(\"main_party\",\"Main_Party\",1,0,1,0,0,0,-1,"
                    "(17.0,52.5),[(0,1,0)]),\r\n"
                    "(\"town_1\",\"Sargoth\",261,0,0,3,0,0,0,(-1.25,100.0),"
                    "[(5,10,64),(6,3,0)],130),\r\n"
                    "(\"Bridge_1\",\"Bridge\",0,0,0,0,7,2,1,(0.0,0.0),[],"
                    "170.0001),\r\n",
                    kClosing}));
}

TEST_F(Parties, WritesTheNamesItIsGiven) {
  // Faction 0 and template 0 have no name; troop 6 neither.
  load(kParties);
  troopNames = namesAt({{0, "trp_player"}, {5, "trp_swadian_recruit"}});
  factionNames = namesAt({{3, "fac_kingdom_1"}});
  templateNames = namesAt({{1, "pt_kingdom_hero_party"}});
  menuStrings = namesAt({{0, "\"start_game_0\""}});
  partyStrings = namesAt({{1, "\"town_1\""}});
  EXPECT_EQ(written("parties,trp_player,trp_swadian_recruit,fac_kingdom_1,"
                    "pt_kingdom_hero_party"),
            concat({kOpening,
                    "(\"main_party\",\"Main_Party\",1,\"start_game_0\","
                    "pt_kingdom_hero_party,0,0,0,-1,(17.0,52.5),"
                    "[(trp_player,1,0)]),\r\n"
                    "(\"town_1\",\"Sargoth\",261,\"start_game_0\",0,"
                    "fac_kingdom_1,0,0,0,(-1.25,100.0),"
                    "[(trp_swadian_recruit,10,64),(6,3,0)],130),\r\n"
                    "(\"Bridge_1\",\"Bridge\",0,\"start_game_0\",0,0,7,2,"
                    "\"town_1\",(0.0,0.0),[],170.0001),\r\n",
                    kClosing}));
}

TEST_F(Parties, WritesFlagFieldsAsWordsInTheNamesMode) {
  // The flags: pf_town, pf_castle and pf_village (each with the label
  // field) before the icon, which names a map icon; carries_goods, the gold
  // as a shift and an icon without a name; a label field value without a
  // name. The personality (whole-value aliases, or the fields), its copy
  // derived; the ai behaviour, with its zero word; each stack's flags.
  load("partiesfile version 1\n"
       "5 5\n"
       " 1 0 0 p_a A 4219905 0 0 0 137 137 0 -1 -1 1.000000 1.000000 "
       "1.000000 1.000000 1.000000 1.000000 0.0 1 0 1 0 0 \n"
       "0.000000\n"
       " 1 1 1 p_b B 4215810 0 0 0 7 7 4 2 2 1.000000 1.000000 1.000000 "
       "1.000000 1.000000 1.000000 0.0 2 5 10 0 1 6 3 0 3 \n"
       "0.000000\n"
       " 1 2 2 p_c C 2114563 0 0 0 35 35 12 -1 -1 1.000000 1.000000 "
       "1.000000 1.000000 1.000000 1.000000 0.0 0 \n"
       "0.000000\n"
       " 1 3 3 p_d D 221802281715105796 0 0 0 312 312 11 -1 -1 1.000000 "
       "1.000000 1.000000 1.000000 1.000000 1.000000 0.0 0 \n"
       "0.000000\n"
       " 1 4 4 p_e E 28672 0 0 0 0 0 1 -1 -1 1.000000 1.000000 1.000000 "
       "1.000000 1.000000 1.000000 0.0 0 \n"
       "0.000000\n");
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  const std::vector<std::string_view> icons = namesAt({{0, "icon_player"},
                                                       {1, "icon_town"},
                                                       {2, "icon_castle"},
                                                       {3, "icon_village"}});
  FlagContext context;
  context.mapIcons = icons;
  WordSink sink;
  flags = wordsWriter(sink, context);
  const std::string module = written(
      "parties,icon_town,pf_town,icon_castle,pf_castle,icon_village,"
      "pf_village,pf_civilian,carries_goods,pf_always_visible,"
      "soldier_personality,merchant_personality,aggressiveness_2,"
      "bandit_personality,ai_bhvr_hold,ai_bhvr_attack_party,"
      "ai_bhvr_driven_by_party,ai_bhvr_travel_to_party,pmf_is_prisoner");
  EXPECT_EQ(module,
            concat({kOpening,
                    "(\"a\",\"A\",icon_town|pf_town,0,0,0,soldier_personality,"
                    "ai_bhvr_hold,-1,(1.0,1.0),[(0,1,0)]),\r\n"
                    "(\"b\",\"B\",icon_castle|pf_castle,0,0,0,"
                    "merchant_personality,ai_bhvr_attack_party,2,(1.0,1.0),"
                    "[(5,10,pmf_is_prisoner),(6,3,pmf_is_prisoner|2)]),\r\n"
                    "(\"c\",\"C\",icon_village|pf_village,0,0,0,"
                    "aggressiveness_2|3,0xc,-1,(1.0,1.0),[]),\r\n"
                    "(\"d\",\"D\",pf_civilian|carries_goods(20)|(3<<56)|4,0,0,"
                    "0,bandit_personality,ai_bhvr_driven_by_party,-1,(1.0,1.0),"
                    "[]),\r\n"
                    "(\"e\",\"E\",pf_always_visible|0x3000,0,0,0,0,"
                    "ai_bhvr_travel_to_party,-1,(1.0,1.0),[]),\r\n",
                    kClosing}));
  EXPECT_EQ(evaluatedModule(
                "module_parties.py", module,
                {constantsStandIn(sink), idFileStandIn("ID_map_icons", icons)},
                "[(p[2], p[6], p[7], [s[2] for s in p[10]]) for p in parties]"),
            "[(4219905, 137, 0, [0]), (4215810, 7, 4, [1, 3]), "
            "(2114563, 35, 12, []), (221802281715105796, 312, 11, []), "
            "(28672, 0, 1, [])]");
}

TEST(BearingDegrees, GivesTheFewestDecimalsThatTheBuildTurnsBack) {
  // A bearing of 0 in any spelling is left out; -0.0 needs its point, as
  // Python's integer 0 has no sign; the older generation's short spelling
  // is the six-decimal value 2.268930. Where no degrees give the token
  // back, the degrees as computed are written and `exact` cleared.
  struct Case {
    std::string_view token;
    std::string_view degrees;
    bool exact;
  };
  // A bearing so large that its degrees pass the largest double.
  const std::string huge = "1" + std::string(307, '0') + ".000000";
  const Case kCases[] = {
      {"0.000000", "", true},
      {"0", "", true},
      {"", "", true},
      {"2.268928", "130", true},
      {"2.967061", "170.0001", true},
      {"0.017453", "1", true},
      {"-0.017453", "-1", true},
      {"-0.000000", "-0.0", true},
      {"2.26893", "130.0001", true},
      {"1e5", "\"1e5\"", false},
      {huge, "1.7976931348623157e+308", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.token);
    bool exact = !c.exact;
    EXPECT_EQ(bearingDegrees(c.token, exact), c.degrees);
    EXPECT_EQ(exact, c.exact);
  }
}

TEST_F(Parties, MalformedAndDerivedFieldsAreWarned) {
  // Line 3's index, personality copy, last y copy and stack zero differ
  // from what the build derives; line 4 holds a second token; line 5 is
  // blank; line 6's flags are no number and its stack count says two of
  // one; line 7's bearing is no number; line 8 is cut short and the text
  // ends before its bearing; line 2 says four parties.
  load("partiesfile version 1\n"
       "4 4\n"
       " 1 5 0 p_a A 0 0 0 0 1 2 0 -1 -1 1.000000 2.000000 1.000000 2.000000 "
       "1.000000 2.500000 0.0 1 3 4 1 0 \n"
       "0.000000 extra\n"
       "\n"
       " 1 1 1 p_b B x 0 0 0 0 0 0 0 0 1.000000 1.000000 1.000000 1.000000 "
       "1.000000 1.000000 0.0 2 3 4 0 0 \n"
       "bad\n"
       " 1 2 2 p_c C 0\n");
  EXPECT_EQ(
      console.outText(),
      loaded(concat({warning("3"), warning("4"), warning("5"), warning("6"),
                     warning("7"), warning("8"), warning("2"), doneLine()})));
  ASSERT_EQ(parties.size(), 3u);
  EXPECT_EQ(written("parties", {"x", "bad"}),
            concat({kOpening,
                    "(\"a\",\"A\",0,0,0,0,1,0,-1,(1.0,2.0),[(3,4,0)]),\r\n"
                    "(\"b\",\"B\",\"x\",0,0,0,0,0,0,(1.0,1.0),[(3,4,0)],"
                    "\"bad\"),\r\n"
                    "(\"c\",\"C\",0,0,0,0,0,0,0,(0,0),[]),\r\n",
                    kClosing}));
}

TEST_F(Parties, LoadsEveryPrefixWithinItsBytes) {
  loadEveryPrefix(kParties, loadPartiesText);
}

} // namespace
} // namespace morvane
