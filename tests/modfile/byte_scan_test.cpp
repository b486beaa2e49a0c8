/*
 * Checks the loading of eight bytes as one number and the searches for a byte, mainly at places
 * where a search by words can go wrong: each position within a word, the step from one word to the
 * next and the bytes after the last whole word. A search that finds nothing gives the size of the
 * text.
 */
#include "modfile/byte_scan.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

TEST(LoadEight, PutsTheFirstByteLowest) {
  EXPECT_EQ(loadEight("\x01\x02\x03\x04\x05\x06\x07\xff"), 0xff07060504030201u);
}

TEST(FindByte, FindsTheFirstMatchAtEveryPositionOfAWord) {
  // Bytes that differ from a blank in one bit only, or only in the high
  // bit, around a blank placed at each position of the first three words.
  constexpr char kFiller[] = "\xa0!0\x00\x21\xe0\x7f\x80"
                             "\xa0!0\x00\x21\xe0\x7f\x80"
                             "\xa0!0\x00\x21\xe0\x7f\x80"
                             "ab";
  // 24 bytes of filler, two letters and the closing zero. The letters are a literal of their own
  // because "\x80ab" would read as one escape.
  static_assert(sizeof kFiller == 27);
  for (std::size_t position = 0; position < 24; ++position) {
    SCOPED_TRACE(position);
    // The length is given because the filler holds zero bytes.
    std::string text(kFiller, 26);
    text[position] = ' ';
    EXPECT_EQ(findByte(text, 0, ' '), position);
    // A second blank right behind the first must be found by a search that starts on it; at
    // position 23 it replaces the a.
    text[position + 1] = ' ';
    EXPECT_EQ(findByte(text, position + 1, ' '), position + 1);
    EXPECT_EQ(findByte(text, position + 2, ' '), text.size());
  }
}

TEST(FindByte, GivesTheSizeWhenNothingMatches) {
  // 17 letters put the colon at 17, past two whole words of eight.
  const std::string_view text = "abcdefghijklmnopq:";
  EXPECT_EQ(findByte(text, 0, ' '), text.size());
  EXPECT_EQ(findByte(text, 0, ':'), 17u);
  EXPECT_EQ(findByte(text, 17, ':'), 17u);
  EXPECT_EQ(findByte(text, 18, ':'), text.size());
  EXPECT_EQ(findByte(text, 40, ':'), text.size());
  EXPECT_EQ(findByte("", 0, ' '), 0u);
}

TEST(FindNthByte, CountsMatchesAcrossWords) {
  // Blanks at 0, 3, 4, 11, 12, 13, 14, 15, 16 and 21.
  const std::string_view text = " ab  cdefgh      ijkl mn";
  constexpr std::size_t kBlanks[] = {0, 3, 4, 11, 12, 13, 14, 15, 16, 21};
  for (std::size_t start = 0; start < text.size(); ++start) {
    std::size_t count = 0;
    for (const std::size_t blank : kBlanks) {
      // Matches are counted from start on: from 5 the first is at 11 and the seventh at 21, and
      // asking for an eighth gives the size.
      if (blank < start) {
        continue;
      }
      ++count;
      SCOPED_TRACE(testing::Message() << start << " " << count);
      EXPECT_EQ(findNthByte(text, start, count, ' '), blank);
    }
    EXPECT_EQ(findNthByte(text, start, count + 1, ' '), text.size());
  }
  EXPECT_EQ(findNthByte(text, 30, 1, ' '), text.size());
}

} // namespace
} // namespace morvane
