/*
 * Checks three token helpers on their edge cases: comparing an id with a converted text, splitting
 * a line into a fixed number of fields, and reading a bounded index.
 */
#include "converters/field_tokens.h"

#include <array>
#include <gtest/gtest.h>
#include <string_view>

namespace morvane {
namespace {

TEST(IsIdentifierOf, ComparesWithTheBuildsIdentifierConversion) {
  struct Case {
    std::string_view id;
    std::string_view text;
    bool made;
  };
  // The text is converted, the id is not, so "Ab" doesn't match itself. In "a-b,|" the hyphen
  // becomes "_" while comma and bar vanish.
  constexpr Case kCases[] = {
      {"chin_size", "Chin_Size", true},
      {"a_b_c_d_e_f_g", "a b\tc'd`e(f)g", true},
      {"a_b", "a-b,|", true},
      {"ab", "a,b", true},
      {"a_b", "a_b_", false},
      {"a_b_", "a_b", false},
      {"Ab", "Ab", false},
      {"", "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isIdentifierOf(c.id, c.text), c.made);
  }
}

// A result of 3 for two fields means "too many", not the true count; unfilled fields are emptied.
TEST(TakeFields, CountsOneTokenPastTheFields) {
  std::array<std::string_view, 2> fields;
  EXPECT_EQ(takeFields(" a  b ", fields), 2u);
  EXPECT_EQ(fields[1], "b");
  EXPECT_EQ(takeFields("a b c d", fields), 3u);
  EXPECT_EQ(takeFields("a", fields), 1u);
  EXPECT_EQ(fields[1], "");
}

TEST(ReadIndex, TakesDigitsBelowTheSize) {
  struct Case {
    std::string_view token;
    bool read;
    std::size_t index;
  };
  // The size is 9, so 9 is already out. The last token is 2^64 + 1, which would wrap to 1 if
  // overflow went unnoticed.
  constexpr Case kCases[] = {
      {"0", true, 0},   {"007", true, 7},
      {"9", false, 0},  {"-1", false, 0},
      {"+1", false, 0}, {"", false, 0},
      {"1x", false, 0}, {"18446744073709551617", false, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.token);
    std::size_t index = 0;
    EXPECT_EQ(readIndex(c.token, 9, index), c.read);
    EXPECT_EQ(index, c.index);
  }
}

} // namespace
} // namespace morvane
