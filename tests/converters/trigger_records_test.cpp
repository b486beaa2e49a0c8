#include "converters/trigger_records.h"
#include "modfile/text_clean.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

TEST(WithoutFilePrefix, CutsExactlyThePrefixOfACleanedToken) {
  struct Case {
    std::string_view token;
    std::string_view id;
  };
  constexpr Case kCases[] = {
      {"spr_barrel", "barrel"},     {"spr_", ""}, {"barrel", "barrel"},
      {"SPR_barrel", "SPR_barrel"}, {"sp", "sp"}, {"spr_spr_x", "spr_x"},
      {"spr_\\\"q", "\\\"q"}, // a cleaned spr_"q: the escape stays whole
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(withoutFilePrefix(c.token, "spr_"), c.id);
  }
}

// A mesh or sound field: 0 is none, and any other index is a bare name
// only where the names mode gives its record one; outside the names mode
// there are no bare names.
TEST(AppendListIndex, WritesABareNameOnlyForANamedIndexOtherThanNone) {
  const std::string_view names[] = {"snd_click", "snd_gong", ""};
  struct Case {
    std::string_view token;
    std::string_view named;   // with `names`
    std::string_view unnamed; // with no names
  };
  constexpr Case kCases[] = {
      {"1", "snd_gong", "1"}, {"01", "snd_gong", "1"}, {"0", "0", "0"},
      {"00", "0", "0"},       {"2", "2", "2"},         {"3", "3", "3"},
      {"-1", "-1", "-1"},     {"+1", "+1", "+1"},      {"1.0", "1.0", "1.0"},
      {"", "0", "0"},         {"x", "\"x\"", "\"x\""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.token);
    std::string out;
    appendListIndex(out, names, c.token);
    EXPECT_EQ(out, c.named);
    out.clear();
    appendListIndex(out, {}, c.token);
    EXPECT_EQ(out, c.unnamed);
  }
}

} // namespace
} // namespace morvane
