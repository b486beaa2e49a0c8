// What a troop's module record writes beyond its fields, on records built in
// the test: expressions, face codes and upgrade statements.
#include "converters/troops.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {
namespace {

// A troop with an id and two upgrade tokens, and every other field empty.
TroopRecord troopWithUpgrades(std::string_view id, std::string_view upgrade1,
                              std::string_view upgrade2) {
  TroopRecord record;
  record.id = id;
  record.upgrade1 = upgrade1;
  record.upgrade2 = upgrade2;
  return record;
}

// The expressions of a list of one troop with the given lines.
TroopExpressions decodedTroop(std::string_view attributes,
                              std::string_view proficiencies,
                              std::string_view skills,
                              std::string_view faceWords) {
  TroopRecord record = troopWithUpgrades("t", "0", "0");
  record.attributes = attributes;
  record.proficiencies = proficiencies;
  record.skills = skills;
  record.faceWords = faceWords;
  const std::string_view ids[] = {record.id};
  TroopExpressions expressions;
  buildTroopExpressions(record, ids, expressions);
  return expressions;
}

constexpr std::string_view kAttributes = "6 5 4 4 3";
constexpr std::string_view kProficiencies = "60 10 10 10 10 10 10";
constexpr std::string_view kSkills = "0 0 0 0 0 0";
constexpr std::string_view kFaceWords = "1 2 0 0 0 0 0 0";

TEST(BuildTroopExpressions, BuildsTheExpressionsFromTheNumbers) {
  struct Case {
    std::string_view attributes;
    std::string_view proficiencies;
    std::string_view skills;
    std::string_view attributesText;
    std::string_view proficienciesText;
    std::string_view skillsText;
  };
  const Case cases[] = {
      {kAttributes, kProficiencies, kSkills,
       "(6)|(5<<8)|(4<<16)|(4<<24)|level(3)",
       "wp_one_handed(60)|wp_two_handed(10)|wp_polearm(10)|wp_archery(10)|"
       "wp_crossbow(10)|wp_throwing(10)|wp_firearm(10)",
       "(0)|(0<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160)"},
      // A sign stays, redundant leading zeros go, and entries beyond the
      // counts are ignored.
      {"+7 007 -010 00 1.50 99", "1 2 3 4 5 6 +7 8", "007 1 2 3 4 5 6",
       "(+7)|(7<<8)|(-10<<16)|(0<<24)|level(1.50)",
       "wp_one_handed(1)|wp_two_handed(2)|wp_polearm(3)|wp_archery(4)|"
       "wp_crossbow(5)|wp_throwing(6)|wp_firearm(+7)",
       "(7)|(1<<32)|(2<<64)|(3<<96)|(4<<128)|(5<<160)"},
      // Missing entries are written 0; a text that is not a number is
      // written as a string literal.
      {"1 2", "", "1e5 x", "(1)|(2<<8)|(0<<16)|(0<<24)|level(0)",
       "wp_one_handed(0)|wp_two_handed(0)|wp_polearm(0)|wp_archery(0)|"
       "wp_crossbow(0)|wp_throwing(0)|wp_firearm(0)",
       "(\"1e5\")|(\"x\"<<32)|(0<<64)|(0<<96)|(0<<128)|(0<<160)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attributesText);
    const TroopExpressions troop =
        decodedTroop(c.attributes, c.proficiencies, c.skills, kFaceWords);
    EXPECT_EQ(troop.attributes, c.attributesText);
    EXPECT_EQ(troop.proficiencies, c.proficienciesText);
    EXPECT_EQ(troop.skills, c.skillsText);
  }
}

TEST(BuildTroopExpressions, WritesFaceCodesAsExact64BitWords) {
  const std::string zero(16, '0');
  struct Case {
    std::string_view faceWords;
    std::string faceCode1;
    std::string faceCode2;
  };
  const Case cases[] = {
      {"1 2 0 0 0 0 0 0",
       "0x" + std::string(15, '0') + "1" + std::string(15, '0') + "2" + zero +
           zero,
       "0x" + zero + zero + zero + zero},
      {"-1 0 0 0 0 0 0 0", "0xFFFFFFFFFFFFFFFF" + zero + zero + zero,
       "0x" + zero + zero + zero + zero},
      // 2^63 + 1, 2^64 - 1 and 0xDEADBEEF: all bits kept, digits upper case.
      {"0 0 0 0 9223372036854775809 18446744073709551615 3735928559 +10",
       "0x" + zero + zero + zero + zero,
       "0x8000000000000001FFFFFFFFFFFFFFFF00000000DEADBEEF000000000000000A"},
      // Missing words count as 0.
      {"5", "0x" + std::string(15, '0') + "5" + zero + zero + zero,
       "0x" + zero + zero + zero + zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faceWords);
    const TroopExpressions troop =
        decodedTroop(kAttributes, kProficiencies, kSkills, c.faceWords);
    EXPECT_EQ(troop.faceCode1, c.faceCode1);
    EXPECT_EQ(troop.faceCode2, c.faceCode2);
  }
}

TEST(BuildTroopExpressions, NamesUpgradeTargetsByTroopNumber) {
  struct Case {
    std::string_view upgrade1;
    std::string_view upgrade2;
    std::string_view upgradeLine;
    std::string_view upgrade1After;
    std::string_view upgrade2After;
  };
  const Case cases[] = {
      {"3", "0", "upgrade(troops,\"recruit\",\"veteran\")", "veteran", "0"},
      {"3", "4", "upgrade2(troops,\"recruit\",\"veteran\",\"guard\")",
       "veteran", "guard"},
      {"0", "5", "", "0", "5"},
      {"", "", "", "", ""},
      {"5", "", "upgrade(troops,\"recruit\",\"recruit\")", "recruit", ""},
      // Upgrade numbers take the low 32 bits: 2^32 + 3 is troop 3.
      {"4294967299", "0", "upgrade(troops,\"recruit\",\"veteran\")", "veteran",
       "0"},
      // Numbers that name no troop are kept as read.
      {"6", "0", "upgrade(troops,\"recruit\",\"6\")", "6", "0"},
      {"-1", "4", "upgrade2(troops,\"recruit\",\"-1\",\"guard\")", "-1",
       "guard"},
      {"3", "99", "upgrade2(troops,\"recruit\",\"veteran\",\"99\")", "veteran",
       "99"},
      // A token that is not a number names no troop, not troop 0.
      {"abc", "0", "upgrade(troops,\"recruit\",\"abc\")", "abc", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.upgrade1) + " " + std::string(c.upgrade2));
    const std::string_view ids[] = {"player",  "a",     "b",
                                    "veteran", "guard", "recruit"};
    // The veteran's own upgrade is built too, and changes no id.
    const TroopRecord veteranTroop = troopWithUpgrades("veteran", "4", "0");
    const TroopRecord recruitTroop =
        troopWithUpgrades("recruit", c.upgrade1, c.upgrade2);
    TroopExpressions recruit;
    buildTroopExpressions(recruitTroop, ids, recruit);
    EXPECT_EQ(recruit.upgradeLine, c.upgradeLine);
    EXPECT_EQ(recruit.upgrade1, c.upgrade1After);
    EXPECT_EQ(recruit.upgrade2, c.upgrade2After);
    EXPECT_EQ(ids[5], "recruit");
    TroopExpressions veteran;
    buildTroopUpgrades(veteranTroop, ids, veteran);
    EXPECT_EQ(veteran.upgradeLine, "upgrade(troops,\"veteran\",\"guard\")");
  }
}

} // namespace
} // namespace morvane
