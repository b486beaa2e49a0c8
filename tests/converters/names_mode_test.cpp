#include "converters/identifier_lists.h"
#include "converters/names_mode.h"
#include "modfile/module_frame.h"
#include "modfile/split_at.h"
#include "support/temp_folder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// What the names mode makes of each id: the operand's name, or numbered,
// and the bare name.
struct NamedCase {
  // The order of the cases matters, since each one's position is its record index.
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

// A kind's records are named by their ids as the module file writes them:
// the first of an id ignoring case gets the operand name; a plain
// lower-case id that no other record shares ignoring case the bare name.
void expectKindNames(OperandTag tag, bool escaped,
                     const std::vector<NamedCase>& cases) {
  IdentifierList list;
  nameKindRecords(
      tag, {cases.size(), [&](std::size_t i) { return cases[i].id; }, escaped},
      list);
  ASSERT_EQ(list.operandNames.size(), cases.size());
  std::string texts;
  const std::vector<std::string_view> quoted = quotedNames(list, texts);
  ASSERT_EQ(quoted.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(testing::Message() << i << ": " << cases[i].id);
    std::string_view name;
    EXPECT_EQ(!list.operandNames.find(i, name), cases[i].numbered);
    if (!cases[i].numbered) {
      EXPECT_EQ(name, cases[i].operandName);
      EXPECT_EQ(quoted[i], concat({"\"", cases[i].operandName, "\""}));
    } else {
      EXPECT_EQ(quoted[i], "");
    }
    EXPECT_EQ(tokenAt(list.bareNames, i), cases[i].bareName);
  }
}

TEST(NameKindRecords, NamesTheFirstOfAnIdAndBareOnlyAPlainUniqueOne) {
  expectKindNames(
      OperandTag::Item, false,
      {
          {"sword", false, "sword", ""}, // Sword shares it ignoring case
          {"Sword", true, "", ""},       // the build would find 0
          {"axe", false, "axe", ""},     // a later record is axe
          {"axe", true, "", ""},         // itself not the first
          {"two", false, "two", "itm_two"},
          {"Capital", false, "Capital", ""}, // not lower case: no bare name
          {"", true, "", ""},                // no id: no name
          {"a\"b", false, "a\\\"b", ""},     // escaped; no bare name
          {"x);import os", false, "x);import os", ""},
          {"a.b", false, "a.b", ""},
          {"a\rb", false, "a\\x0db", ""},
      });
}

TEST(NameKindRecords, GiveTheIdPrefixOfTheirList) {
  // Lists whose file tokens have no prefix, or another one, get their ID
  // files' prefixes; kinds that keep cleaned ids hand them on as they are.
  expectKindNames(OperandTag::MapIcon, true,
                  {{"town", false, "town", "icon_town"}});
  expectKindNames(OperandTag::Tableau, true,
                  {{"banner", false, "banner", "tableau_banner"}});
  expectKindNames(OperandTag::Action, false,
                  {{"stand", false, "stand", "anim_stand"}});
  expectKindNames(OperandTag::Music, false,
                  {{"calm", false, "calm", "track_calm"}});
  expectKindNames(OperandTag::Script, true,
                  {{"game_start", false, "game_start", "script_game_start"},
                   {"a\\\"b", false, "a\\\"b", ""}});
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
  // The second and fourth names match the first one; the empty name has no earlier equal and stays
  // unnumbered.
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
  // An empty result covers both a record without a bare name, as at 1, and a token that is no
  // index: 3 is just past the end, signs and blanks are refused, and the 20-digit number exceeds
  // 64 bits. Leading zeros are accepted.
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
  // Without a variables file, writing nothing still counts as success.
  EXPECT_TRUE(writeVariablesCopy(output, lists, console));
  EXPECT_TRUE(folder.entries().empty());
  IdentifierList& variables =
      lists[static_cast<std::size_t>(OperandTag::Variable)];
  variables.present = true;
  // Mixed line ends, an empty line, outer blanks and a missing final line break would each show if
  // the text were rebuilt from its entries.
  variables.text = "g_a\r\n\r\n  g_b \n$g_c";
  EXPECT_TRUE(writeVariablesCopy(output, lists, console));
  EXPECT_EQ(fileBytes(folder.path() / "variables.txt"), variables.text);
  EXPECT_EQ(console.allText(), "");
}

} // namespace
} // namespace morvane
