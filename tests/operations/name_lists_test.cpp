// The name table: names by index, an index with none, across the words of
// its bits.
#include "operations/name_lists.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

TEST(NameTable, FindsEachIndexsNameAndNoneWhereItHasNone) {
  NameTable table;
  // Over two hundred indexes, so that the bits span several words; every
  // third has no name, every fifth an empty one.
  for (std::size_t i = 0; i < 200; ++i) {
    if (i % 3 == 1) {
      table.addNone();
    } else if (i % 5 == 0) {
      table.add("");
    } else {
      table.add(std::string("n").append(std::to_string(i)));
    }
  }
  ASSERT_EQ(table.size(), 200u);
  for (std::size_t i = 0; i < 200; ++i) {
    SCOPED_TRACE(i);
    std::string_view name = "unset";
    const bool found = table.find(i, name);
    EXPECT_EQ(found, i % 3 != 1);
    if (i % 3 == 1) {
      EXPECT_EQ(name, "unset");
      EXPECT_EQ(table[i], "");
    } else {
      const std::string expected =
          i % 5 == 0 ? "" : std::string("n").append(std::to_string(i));
      EXPECT_EQ(name, expected);
      EXPECT_EQ(table[i], expected);
    }
  }
  std::string_view name;
  EXPECT_FALSE(table.find(200, name));
  EXPECT_FALSE(NameTable().find(0, name));
}

} // namespace
} // namespace morvane
