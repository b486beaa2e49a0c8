/*
 * Checks the table that maps operation numbers to names, both through the look-up and through the
 * list of entries. The total, the count per hundred and the gaps fix which ranges are filled,
 * selected names fix single numbers, and the last test fixes the order and form of the entries.
 * Adding or removing a name means changing the total and the count of its hundred together.
 */
#include "operations/opcode_table.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string_view>

namespace morvane {
namespace {

TEST(OpcodeTable, Has968NamesWithTheListedGaps) {
  int named = 0;
  for (std::uint32_t number = 0; number < 4096; ++number) {
    named += opcodeName(number).empty() ? 0 : 1;
  }
  EXPECT_EQ(named, 968);
  EXPECT_EQ(opcodeEntries().size(), 968u);

  // The last two numbers are 2^30 - 1 and 2^32 - 1, far past the table; the look-up must answer
  // them with an empty name too.
  for (const std::uint32_t number :
       {0u, 2u, 8u, 9u, 10u, 13u, 14u, 2404u, 1073741823u, 4294967295u}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(opcodeName(number), "");
  }
  for (std::uint32_t number = 800; number <= 899; ++number) {
    SCOPED_TRACE(number);
    EXPECT_EQ(opcodeName(number), "");
  }
}

TEST(OpcodeTable, CountsNamesInEachHundredAsListed) {
  // Entries from n*100 to n*100+99, for n from 0 to 24.
  constexpr int kPerHundred[] = {34, 17, 17, 18, 85, 45, 8,  43, 0,
                                 54, 22, 29, 34, 8,  4,  42, 83, 99,
                                 65, 47, 62, 57, 34, 57, 4};
  // The 25 counts add up to 968, the total found below 4096, so no number from 2500 to 4095 has a
  // name.
  for (std::uint32_t hundred = 0; hundred < std::size(kPerHundred); ++hundred) {
    SCOPED_TRACE(hundred * 100);
    int named = 0;
    for (std::uint32_t number = hundred * 100; number < hundred * 100 + 100;
         ++number) {
      named += opcodeName(number).empty() ? 0 : 1;
    }
    EXPECT_EQ(named, kPerHundred[hundred]);
  }
}

struct NameCase {
  std::uint32_t number;
  std::string_view name;
};

TEST(OpcodeTable, NamesTheBoundaryAndTryOperations) {
  constexpr NameCase kCases[] = {
      {1, "call_script"},
      {3, "try_end"},
      {4, "try_begin"},
      {5, "else_try"},
      {6, "try_for_range"},
      {7, "try_for_range_backwards"},
      {11, "try_for_parties"},
      {12, "try_for_agents"},
      {2173, "store_troop_faction"},
      {2403, "set_shader_param_float4x4"},
  };
  for (const NameCase& c : kCases) {
    SCOPED_TRACE(c.number);
    EXPECT_EQ(opcodeName(c.number), c.name);
  }
}

// A leading digit is refused but a leading underscore is allowed.
bool isLowerCaseIdentifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) {
    return false;
  }
  for (const char byte : name) {
    const bool allowed = (byte >= 'a' && byte <= 'z') ||
                         (byte >= '0' && byte <= '9') || byte == '_';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

TEST(OpcodeTable, EntriesAscendWithUniqueLowerCaseIdentifiers) {
  std::set<std::string_view> names;
  // Starting at 0 also requires the first entry to be above 0; the strict comparison rules out a
  // repeated number.
  std::int32_t previous = 0;
  for (const OpcodeEntry& entry : opcodeEntries()) {
    SCOPED_TRACE(entry.number);
    EXPECT_GT(entry.number, previous);
    previous = entry.number;
    EXPECT_TRUE(isLowerCaseIdentifier(entry.name)) << entry.name;
    // insert() reports false in `second` when the name is already in the set.
    EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
  }
}

} // namespace
} // namespace morvane
