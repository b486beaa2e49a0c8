/*
 * Exercises the append cycle of the builder: room() hands out a write pointer, copyText() fills it
 * and returns the new end, and commit() makes the bytes up to that end part of the text.
 */
#include "modfile/text_builder.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

TEST(TextBuilder, KeepsWhatWasCommittedWhileItGrows) {
  TextBuilder builder;
  EXPECT_EQ(builder.text(), "");
  std::string expected;
  // Pieces of every length up to past the first storage's size, so the
  // text moves several times.
  for (std::size_t length = 0; length < 5000; length += 7) {
    const std::string piece(length, static_cast<char>('a' + length % 26));
    // The extra byte is for the '|' written after the piece.
    char* out = builder.room(length + 1);
    out = copyText(out, piece);
    *out++ = '|';
    builder.commit(out);
    expected.append(piece).push_back('|');
  }
  EXPECT_EQ(builder.text(), expected);
}

TEST(TextBuilder, CommitsOnlyUpToTheGivenEnd) {
  TextBuilder builder;
  char* out = builder.room(10);
  out = copyText(out, "abc");
  builder.commit(out);
  out = builder.room(10);
  // Committing the unmoved pointer adds nothing, so an empty piece leaves "abc" alone.
  builder.commit(copyText(out, std::string_view()));
  EXPECT_EQ(builder.text(), "abc");
  builder.clear();
  EXPECT_EQ(builder.text(), "");
  builder.commit(copyText(builder.room(2), "de"));
  EXPECT_EQ(builder.text(), "de");
}

TEST(CopyText, CopiesEveryLengthExactly) {
  const std::string_view source = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (std::size_t length = 0; length <= source.size(); ++length) {
    SCOPED_TRACE(length);
    // The copy starts at index 1 and is at most 36 bytes long, so at least three dots remain
    // behind it and one before it; a write outside the range would change a dot.
    std::string out(40, '.');
    char* end = copyText(out.data() + 1, source.substr(0, length));
    EXPECT_EQ(end, out.data() + 1 + length);
    std::string expected(40, '.');
    expected.replace(1, length, source.substr(0, length));
    EXPECT_EQ(out, expected);
  }
}

} // namespace
} // namespace morvane
