#include "converters/party_templates.h"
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

// What module_party_templates.py holds around its records.
constexpr std::string_view kOpening = "from header_common import *\r\n"
                                      "from header_parties import *\r\n"
                                      "from ID_factions import *\r\n"
                                      "from ID_troops import *\r\n"
                                      "from ID_map_icons import *\r\n"
                                      "\r\n"
                                      "from morvane_constant import *\r\n"
                                      "\r\n"
                                      "\r\n"
                                      "party_templates = [\r\n";
constexpr std::string_view kClosing = "]\r\n";

std::string loaded(std::string_view rest) {
  return concat({loadingStart("party_templates.txt"), rest});
}

std::string warning(std::string_view line) {
  return warningLine("party_templates.txt", line);
}

const std::string kWritten =
    concat({writingStart("module_party_templates.py"), doneLine()});

// No stack; an empty slot between two stacks, one with member flags; an id
// with capitals, which the build lowers (warned), and flags with a map icon
// in the low byte.
constexpr std::string_view kTemplates =
    "partytemplatesfile version 1\n"
    "3\n"
    "pt_none none 256 0 0 0 -1 -1 -1 -1 -1 -1 \n"
    "pt_village_defenders Village_Defenders 1 0 1 5 10 5 10 0 -1 11 1 2 64 "
    "-1 -1 -1 \n"
    "pt_Bandits Bandits 257 0 4 0 12 2 6 0 -1 -1 -1 -1 -1 \n";

// The bare names of the names mode, by index; an empty one has none.
std::vector<std::string_view>
namesAt(std::initializer_list<std::pair<std::size_t, std::string_view>> names) {
  std::vector<std::string_view> list;
  for (const auto& [index, name] : names) {
    list.resize(std::max(list.size(), index + 1));
    list[index] = name;
  }
  return list;
}

class PartyTemplates : public testing::Test {
protected:
  void load(std::string_view text) {
    ASSERT_EQ(loadPartyTemplatesText(text, console, templates),
              LoadStatus::Loaded);
  }

  /// The written file, checked with Python 3 with the names of `names`
  /// allowed; `texts` must be whole literals.
  std::string written(std::string_view names = "party_templates",
                      const std::vector<std::string>& texts = {}) {
    return writtenModule(
        [&](OutputFolder& folder, Console& out) {
          return writePartyTemplates(folder, templates, troopNames,
                                     factionNames, flags, out);
        },
        console, "module_party_templates.py", names, texts);
  }

  RecordList<PartyTemplateRecord> templates;
  std::vector<std::string_view> troopNames;
  std::vector<std::string_view> factionNames;
  FlagWriter flags;
  Console console;
};

TEST_F(PartyTemplates, WritesStacksUpToTheLastFilledSlot) {
  load(kTemplates);
  ASSERT_EQ(templates.size(), 3u);
  EXPECT_EQ(console.outText(), loaded(concat({warning("5"), doneLine()})));
  EXPECT_EQ(written(),
            concat({kOpening,
                    "(\"none\",\"none\",256,0,0,0,[]),\r\n"
                    "(\"village_defenders\",\"Village_Defenders\",1,0,1,5,"
                    "[(10,5,10),(),(11,1,2,64)]),\r\n"
                    "(\"Bandits\",\"Bandits\",257,0,4,0,[(12,2,6)]),\r\n",
                    kClosing}));
}

TEST_F(PartyTemplates, WritesTheBareNamesItIsGiven) {
  // Troop 12 and faction 4 have none.
  load(kTemplates);
  troopNames = namesAt({{10, "trp_farmer"}, {11, "trp_peasant_woman"}});
  factionNames = namesAt({{1, "fac_commoners"}});
  EXPECT_EQ(written("party_templates,trp_farmer,trp_peasant_woman,"
                    "fac_commoners"),
            concat({kOpening,
                    "(\"none\",\"none\",256,0,0,0,[]),\r\n"
                    "(\"village_defenders\",\"Village_Defenders\",1,"
                    "0,fac_commoners,5,"
                    "[(trp_farmer,5,10),(),(trp_peasant_woman,1,2,64)]),\r\n"
                    "(\"Bandits\",\"Bandits\",257,0,4,0,"
                    "[(12,2,6)]),\r\n",
                    kClosing}));
}

TEST_F(PartyTemplates, WritesFlagFieldsAsWordsInTheNamesMode) {
  // The flags: the icon by its map icon's name (none for icon 2 or an icon
  // past the list), the label field, carries_goods, the gold as a shift, a
  // label field value without a name. The personality: whole-value
  // aliases, or the fields with an unnamed courage. Each stack's flags.
  load("partytemplatesfile version 1\n"
       "5\n"
       "pt_a A 0 0 0 137 -1 -1 -1 -1 -1 -1 \n"
       "pt_b B 4097 0 0 7 1 1 2 1 2 1 1 3 -1 -1 -1 -1 \n"
       "pt_c C 217580156997346306 0 0 35 -1 -1 -1 -1 -1 -1 \n"
       "pt_d D 13315 0 0 344 -1 -1 -1 -1 -1 -1 \n"
       "pt_e E 1048585 0 0 312 -1 -1 -1 -1 -1 -1 \n");
  EXPECT_EQ(console.outText(), loaded(doneLine()));
  const std::vector<std::string_view> icons =
      namesAt({{0, "icon_player"}, {1, "icon_town"}, {3, "icon_bandit"}});
  FlagContext context;
  context.mapIcons = icons;
  WordSink sink;
  flags = wordsWriter(sink, context);
  const std::string module =
      written("party_templates,icon_town,pf_label_medium,pf_label_large,"
              "carries_goods,pf_is_static,icon_bandit,pf_limit_members,"
              "soldier_personality,merchant_personality,aggressiveness_2,"
              "courage_8,aggressiveness_5,banditness,bandit_personality,"
              "pmf_is_prisoner");
  EXPECT_EQ(module,
            concat({kOpening,
                    "(\"a\",\"A\",0,0,0,soldier_personality,[]),\r\n"
                    "(\"b\",\"B\",icon_town|pf_label_medium,0,0,"
                    "merchant_personality,[(1,1,2,pmf_is_prisoner),"
                    "(2,1,1,pmf_is_prisoner|2)]),\r\n"
                    "(\"c\",\"C\",pf_label_large|carries_goods(5)|(3<<56)|"
                    "pf_is_static|2,0,0,aggressiveness_2|3,[]),\r\n"
                    "(\"d\",\"D\",icon_bandit|pf_is_static|0x3000,0,0,"
                    "courage_8|aggressiveness_5|banditness,[]),\r\n"
                    "(\"e\",\"E\",pf_limit_members|9,0,0,bandit_personality,"
                    "[]),\r\n",
                    kClosing}));
  EXPECT_EQ(evaluatedModule(
                "module_party_templates.py", module,
                {constantsStandIn(sink), idFileStandIn("ID_map_icons", icons)},
                "[(t[2], t[5], [s[3] for s in t[6] if len(s) > 3]) "
                "for t in party_templates]"),
            "[(0, 137, []), (4097, 7, [1, 3]), (217580156997346306, 35, []), "
            "(13315, 344, []), (1048585, 312, [])]");
}

TEST_F(PartyTemplates, MalformedLinesAreWarnedAndKeptInPlace) {
  // Line 3's second slot is cut short; line 4 is blank; line 5's flags are
  // no number and it holds seven slots, of which the build keeps six; line
  // 6's name holds a tab, which the build makes "_"; line 2 says four
  // templates.
  load("partytemplatesfile version 1\n"
       "4\n"
       "pt_short Short 0 0 0 0 -1 5 1\n"
       "\n"
       "pt_long Long x 0 0 0 -1 -1 -1 -1 -1 7 1 2 0 8 1 1 0 \n"
       "pt_tab Ta\tb 0 0 0 0 -1 -1 -1 -1 -1 -1 \n");
  EXPECT_EQ(console.outText(),
            loaded(concat({warning("3"), warning("4"), warning("5"),
                           warning("6"), warning("2"), doneLine()})));
  EXPECT_EQ(written("party_templates", {"x"}),
            concat({kOpening,
                    "(\"short\",\"Short\",0,0,0,0,[(),(5,1,0)]),\r\n"
                    "(\"long\",\"Long\",\"x\",0,0,0,"
                    "[(),(),(),(),(),(7,1,2)]),\r\n"
                    "(\"tab\",\"Ta\tb\",0,0,0,0,[]),\r\n",
                    kClosing}));
}

TEST_F(PartyTemplates, LoadsEveryPrefixWithinItsBytes) {
  loadEveryPrefix(kTemplates, loadPartyTemplatesText);
}

} // namespace
} // namespace morvane
