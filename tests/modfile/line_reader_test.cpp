#include "modfile/line_reader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace morvane {
namespace {

std::vector<std::string> linesOf(std::string_view text) {
  LineReader reader(text);
  std::vector<std::string> lines;
  std::string_view line;
  while (reader.next(line)) {
    lines.emplace_back(line);
  }
  return lines;
}

TEST(LineReader, CutsAtLfAndDropsOneCrBeforeIt) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf("a\nb\n"), (Lines{"a", "b"}));
  EXPECT_EQ(linesOf("a\r\nb\r\n"), (Lines{"a", "b"}));
  EXPECT_EQ(linesOf("a\r\r\nb"), (Lines{"a\r", "b"}));
  EXPECT_EQ(linesOf("a\rb\n"), (Lines{"a\rb"}));
  EXPECT_EQ(linesOf("\n\n"), (Lines{"", ""}));
  EXPECT_EQ(linesOf(""), Lines{});
}

TEST(LineReader, KeepsALastLineWithoutLf) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(linesOf("a\nlast"), (Lines{"a", "last"}));
  EXPECT_EQ(linesOf("only"), (Lines{"only"}));
}

TEST(LineReader, CountsLinesFromOne) {
  LineReader reader("x\ny\n");
  std::string_view line;
  EXPECT_EQ(reader.lineNumber(), 0u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 1u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 2u);
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 2u);
}

} // namespace
} // namespace morvane
