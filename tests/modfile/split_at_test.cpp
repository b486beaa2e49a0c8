#include "modfile/split_at.h"

#include <gtest/gtest.h>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

using Tokens = std::vector<std::string_view>;

struct SplitCase {
  std::string_view text;
  std::string_view separator;
  Tokens tokens;
};

// One token list for all cases, so each call must empty it first.
void expectSplits(const std::vector<SplitCase>& cases) {
  Tokens tokens = {"stale"};
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << '"' << c.text << "\" at \"" << c.separator << '"');
    splitAt(c.text, c.separator, tokens);
    EXPECT_EQ(tokens, c.tokens);
  }
}

TEST(SplitAt, KeepsNonEmptyPiecesBetweenSeparators) {
  const std::vector<SplitCase> kCases = {
      {"ab  cd ", " ", {"ab", "cd"}},
      {"", " ", {}},
      {"   ", " ", {}},
      {"whole", " ", {"whole"}},
      {" lead", " ", {"lead"}},
      {"a:b::c:", ":", {"a", "b", "c"}},
      {":", ":", {}},
      {"a b", ":", {"a b"}},
      // Pieces and separators across the eight-byte words that are scanned
      // at once.
      {"abcdefg hijklmno  pqrstuvwxyz0123456789 ",
       " ",
       {"abcdefg", "hijklmno", "pqrstuvwxyz0123456789"}},
      {"        x       y", " ", {"x", "y"}},
      // Separators at the ends of sixteen-byte blocks, and a piece across
      // two of them.
      {"abcdefghijklmno pqrstuvwxyz01234 56789abcdefghijklmnopqrstuvwxyz:",
       " ",
       {"abcdefghijklmno", "pqrstuvwxyz01234",
        "56789abcdefghijklmnopqrstuvwxyz:"}},
      {"0123456789abcdef:0123456789abcde::x",
       ":",
       {"0123456789abcdef", "0123456789abcde", "x"}},
      {"1 2 3 4 5 6 7 8 9 10 11",
       " ",
       {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}},
  };
  expectSplits(kCases);
}

TEST(SplitAt, MatchesALongerSeparatorWholeAndWithoutOverlap) {
  const std::vector<SplitCase> kCases = {
      {"5 0 0 0 7 0", " 0", {"5", " 7"}},
      {" 00", " 0", {"0"}},
      {"10 20", " 0", {"10 20"}},
      {"a   b", "  ", {"a", " b"}},
      {"menu_x 0 text mno_a 1 mno_b x",
       " mno_",
       {"menu_x 0 text", "a 1", "b x"}},
      {"mno_a mno_b", " mno_", {"mno_a", "b"}},
      {"x mno_", " mno_", {"x"}},
      {"x mno mno_", " mno_", {"x mno"}},
      {"ab", " mno_", {"ab"}},
  };
  expectSplits(kCases);
}

} // namespace
} // namespace morvane
