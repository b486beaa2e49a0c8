/*
 * Checks how LineReader cuts a text into lines: where it cuts, which CRs it drops, what it makes
 * of an unfinished last line and how it counts. The table cases go through linesOf, which calls
 * next() until it returns false.
 */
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

struct LinesCase {
  std::string_view text;
  std::vector<std::string> lines;
};

TEST(LineReader, CutsAtLfAndDropsEveryCrBeforeIt) {
  // A CR goes only when nothing but CRs stands between it and the LF: "a\r b\r\r\n" keeps its
  // first one. A closing LF adds no empty line, so "\n\n" gives two.
  const LinesCase kCases[] = {
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\r\nb", {"a", "b"}},
      {"a\r\r\r\nb\r\r\n", {"a", "b"}},
      {"a\rb\n", {"a\rb"}},
      {"a\r b\r\r\n", {"a\r b"}},
      {"\r\nx\n\r\r\n", {"", "x", ""}},
      {"\n\n", {"", ""}},
      {"", {}},
  };
  for (const LinesCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linesOf(c.text), c.lines);
  }
}

TEST(LineReader, KeepsALastLineWithoutLf) {
  // CRs at the end of the text go as well. After "a\n" a lone CR still makes a line, an empty one.
  const LinesCase kCases[] = {
      {"a\nlast", {"a", "last"}},   {"only", {"only"}},
      {"a\nlast\r", {"a", "last"}}, {"a\nlast\r\r", {"a", "last"}},
      {"a\n\r", {"a", ""}},         {"\r", {""}},
  };
  for (const LinesCase& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(linesOf(c.text), c.lines);
  }
}

TEST(LineReader, CountsLinesFromOne) {
  LineReader reader("x\ny\n");
  std::string_view line;
  EXPECT_EQ(reader.lineNumber(), 0u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 1u);
  ASSERT_TRUE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 2u);
  // A call that finds no line leaves the number at that of the last line read.
  EXPECT_FALSE(reader.next(line));
  EXPECT_EQ(reader.lineNumber(), 2u);
}

} // namespace
} // namespace morvane
