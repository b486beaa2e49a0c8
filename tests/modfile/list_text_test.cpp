// A list written through appendList: the same bytes whether it is short or
// long enough to be sized first, after what the output held.
#include "modfile/list_text.h"

#include <gtest/gtest.h>
#include <string>

namespace morvane {
namespace {

TEST(AppendList, WritesEveryElementOnceAfterTheOutput) {
  for (const std::size_t count :
       {std::size_t{0}, std::size_t{3}, kLongListBytes / 2 + 1}) {
    SCOPED_TRACE(count);
    std::string list;
    std::string expected = "head";
    for (std::size_t i = 0; i < count; ++i) {
      const std::string token = i % 2 == 0 ? "a" : "bc";
      list.append(token).append("  ");
      expected.append(i == 0 ? "(" : ",(").append(token).append(")");
    }
    std::string out = "head";
    appendList(out, list, [](std::string& to, TokenWalker& tokens) {
      const bool first = tokens.taken() == 0;
      std::string_view token;
      if (!tokens.next(token)) {
        return false;
      }
      to.append(first ? "(" : ",(").append(token).append(")");
      return true;
    });
    EXPECT_EQ(out, expected);
  }
}

} // namespace
} // namespace morvane
