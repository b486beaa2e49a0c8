/*
 * Compares isBuildIdentifier with a table of ids: capitals, blanks, tabs, quotes, brackets,
 * hyphens, commas and bars make it false, while lower-case letters, digits, "_", ".", bytes beyond
 * ASCII and the empty id pass.
 */
#include "converters/data_fields.h"

#include <gtest/gtest.h>
#include <string_view>

namespace morvane {
namespace {

TEST(IsBuildIdentifier, AcceptsWhatTheConversionLeavesAlone) {
  struct Case {
    std::string_view id;
    bool kept;
  };
  constexpr Case kCases[] = {
      {"fac_kingdom_1", true}, {"p_town.1", true},
      {"\xe4\xb8\xad", true},  {"", true},
      {"p_Bridge", false},     {"a b", false},
      {"a\tb", false},         {"a'b", false},
      {"a`b", false},          {"a(b)", false},
      {"a-b", false},          {"a,b", false},
      {"a|b", false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(isBuildIdentifier(c.id), c.kept);
  }
}

} // namespace
} // namespace morvane
