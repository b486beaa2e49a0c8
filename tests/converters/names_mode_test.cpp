#include "converters/identifier_lists.h"
#include "converters/names_mode.h"
#include "modfile/module_frame.h"
#include "modfile/split_at.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What the names mode makes of each id: the operand's name, or numbered,
// and the bare name.
struct NamedCase {
  std::string_view id;
  bool numbered;
  std::string_view operandName; // when not numbered
  std::string_view bareName;
};

void expectNames(OperandTag tag, std::string_view filePrefix,
                 const std::vector<NamedCase>& cases) {
  const ListFile file = {"test.txt", tag, filePrefix, nullptr};
  IdentifierList list;
  nameRecords(
      file,
      [&](const IdSink& each) {
        for (const NamedCase& c : cases) {
          each(c.id);
        }
      },
      list);
  ASSERT_EQ(list.operandNames.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << i << ": " << cases[i].id);
    std::string_view name;
    EXPECT_EQ(!list.operandNames.find(i, name), cases[i].numbered);
    EXPECT_EQ(name, cases[i].operandName);
    EXPECT_EQ(tokenAt(list.bareNames, i), cases[i].bareName);
  }
}

TEST(NameRecords, NamesTheFirstObjectOfEachNameIgnoringCase) {
  expectNames(OperandTag::Item, "itm_",
              {
                  {"itm_sword", false, "sword", "itm_sword"},
                  {"itm_Sword", true, "", ""},   // the build would find 0
                  {"itm_axe", false, "axe", ""}, // a later record is itm_axe
                  {"itm_axe", true, "", ""},     // itself not the first
                  {"sword_two", true, "", ""},   // no prefix: no name
                  {"itm_two", false, "two", "itm_two"},
                  {"itm_", false, "", ""}, // an empty name, but no bare one
                  {"itm_a\"b", false, "a\\\"b", ""}, // escaped; no bare name
                  {"itm_x);import os", false, "x);import os", ""},
                  {"itm_a.b", false, "a.b", ""},
                  {"", true, "", ""},
              });
}

TEST(NameRecords, ARecordWithoutThePrefixHidesNoLaterOne) {
  expectNames(OperandTag::Faction, "fac_",
              {
                  {"commoners", true, "", ""},
                  {"fac_commoners", false, "commoners", "fac_commoners"},
              });
}

TEST(NameRecords, NamesGlobalsByTheFirstEqualEntryCaseKept) {
  expectNames(OperandTag::Variable, "",
              {
                  {"g_talk_troop", false, "g_talk_troop", ""},
                  {"g_Talk_troop", false, "g_Talk_troop", ""},
                  {"g_talk_troop", true, "", ""},
                  {"$g_appended", true, "", ""},
                  {"g_quote\"", false, "g_quote\\\"", ""},
              });
}

TEST(NameRecords, NamesQuickStringsByTheirTextWithBlanks) {
  expectNames(OperandTag::QuickString, "",
              {
                  {"Hello_there", false, "Hello there", ""},
                  {"", true, "", ""}, // a line without its text
                  {"Hello_there", true, "", ""},
                  {"tab\there", true, "", ""},
                  {"say_\"hi\"", false, "say \\\"hi\\\"", ""},
              });
}

TEST(NameRecords, MapIconsAndActionsHaveNoFilePrefix) {
  expectNames(OperandTag::MapIcon, "",
              {
                  {"player", false, "player", ""},
                  {"town", false, "town", ""},
                  {"Town", true, "", ""},
              });
}

// A kind's records: the first of each id ignoring case gets the operand
// name, escaped unless the kind keeps its ids cleaned; a bare name only for
// a plain lower-case id that no other record shares ignoring case.
TEST(NameKindRecords, NamesTheFirstOfEachIdAndBareNamesTheUnshared) {
  struct KindCase {
    std::string_view id;
    bool numbered;
    std::string_view operandName; // when not numbered
    std::string_view bareName;
  };
  const std::vector<KindCase> cases = {
      {"sword", false, "sword", "itm_sword"},
      {"axe", false, "axe", ""},     // Axe shares it
      {"Axe", true, "", ""},         // the build would find 1
      {"", true, "", ""},            // no name
      {"a\"b", false, "a\\\"b", ""}, // escaped; no bare name
      {"mace", false, "mace", "itm_mace"},
  };
  for (const bool escaped : {false, true}) {
    SCOPED_TRACE(escaped);
    IdentifierList list;
    nameKindRecords(OperandTag::Item,
                    {cases.size(),
                     [&](std::size_t i) {
                       // A kind that keeps its ids cleaned has the quote
                       // escaped already.
                       return escaped && cases[i].id == "a\"b"
                                  ? std::string_view("a\\\"b")
                                  : cases[i].id;
                     },
                     escaped},
                    list);
    EXPECT_TRUE(list.present);
    ASSERT_EQ(list.operandNames.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].id);
      std::string_view name;
      EXPECT_EQ(!list.operandNames.find(i, name), cases[i].numbered);
      EXPECT_EQ(name, cases[i].operandName);
      EXPECT_EQ(tokenAt(list.bareNames, i), cases[i].bareName);
    }
    std::string texts;
    const std::vector<std::string_view> quoted = quotedNames(list, texts);
    EXPECT_EQ(quoted,
              (std::vector<std::string_view>{"\"sword\"", "\"axe\"", "", "",
                                             "\"a\\\"b\"", "\"mace\""}));
  }
}

TEST(MarkLaterMatches, NumbersEveryNameThatAnEarlierOneEqualsIgnoringCase) {
  NameList list;
  list.filled = true;
  list.names = {"start", "Start", "town", "start", ""};
  markLaterMatches(list);
  EXPECT_EQ(list.numbered,
            (std::vector<bool>{false, true, false, true, false}));
}

struct BareCase {
  std::string_view token;
  std::string_view name;
};

TEST(BareNameFor, TakesDigitsThatIndexTheList) {
  const std::vector<std::string_view> names = {"fac_a", "", "fac_c"};
  constexpr BareCase kCases[] = {
      {"0", "fac_a"},
      {"2", "fac_c"},
      {"1", ""},
      {"3", ""},
      {"00", "fac_a"},
      {"-0", ""},
      {"+2", ""},
      {"2x", ""},
      {"", ""},
      {" 2", ""},
      {"99999999999999999999", ""},
  };
  for (const BareCase& c : kCases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(bareNameFor(names, c.token), c.name);
  }
}

TEST(WriteVariablesCopy, CopiesTheFileAsReadAndNothingWithoutIt) {
  TempFolder folder;
  OutputFolder output{folder.path(), "reserved", {}, {}};
  IdentifierLists lists;
  Console console;
  EXPECT_TRUE(writeVariablesCopy(output, lists, console));
  EXPECT_TRUE(folder.entries().empty());
  IdentifierList& variables =
      lists[static_cast<std::size_t>(OperandTag::Variable)];
  variables.present = true;
  variables.text = "g_a\r\n\r\n  g_b \n$g_c";
  EXPECT_TRUE(writeVariablesCopy(output, lists, console));
  EXPECT_EQ(fileBytes(folder.path() / "variables.txt"), variables.text);
  EXPECT_EQ(console.allText(), "");
}

} // namespace
} // namespace morvane
