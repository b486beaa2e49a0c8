#include "modfile/list_cursor.h"
#include "support/expected_console.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {
namespace {

// Every token line of `text`, tokens joined by "|", lines by "/", with the
// warnings that the blank lines passed over give.
struct TokenLines {
  std::string lines;
  std::string console;
};

TokenLines readTokenLines(std::string_view text, std::size_t layoutBlanks) {
  Console console;
  Warnings warnings(console, "x.txt");
  ListCursor cursor(text);
  Tokens tokens;
  TokenLines read;
  while (cursor.nextTokenLine(tokens, warnings, layoutBlanks)) {
    read.lines += std::to_string(cursor.lineNumber()) + ":";
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (i > 0) {
        read.lines.push_back('|');
      }
      read.lines.append(tokens[i]);
    }
    read.lines += "/";
  }
  read.console = console.outText();
  return read;
}

TEST(ListCursor, SplitsAtBlanksOnlyAndKeepsInnerCarriageReturns) {
  struct Case {
    std::string_view text;
    std::string_view lines;
  };
  const Case kCases[] = {
      {"a b\n", "1:a|b/"},
      {"  a   b  \r\r\n", "1:a|b/"},
      {"a\rb\tc d\r\n", "1:a\rb\tc|d/"},
      {"a \r b", "1:a|\r|b/"},
      {"\xef\xbb\xbf"
       "a\nb",
       "1:a/2:b/"},
      {"a\n\n \r \n\r\nb\n", "1:a/5:b/"},
      {"", ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(readTokenLines(c.text, 0).lines, c.lines);
  }
}

TEST(ListCursor, WarnsAtBlankLinesThatTheLayoutDoesNotPutThere) {
  // Lines 2 to 4 are blank; with one of them the layout's, lines 3 and 4
  // are warned about. Blank lines at the end are no fault.
  const std::string_view text = "a\n\n \r\n \nb\n\n\n";
  EXPECT_EQ(readTokenLines(text, 1).console,
            warningLine("x.txt", "3") + warningLine("x.txt", "4"));
  EXPECT_EQ(readTokenLines(text, 3).console, "");
}

TEST(TokenWalker, WalksTheTokensOfALineWithoutStoringThem) {
  TokenWalker walker("  a \rb  c ");
  std::string_view token;
  ASSERT_TRUE(walker.next(token));
  EXPECT_EQ(token, "a");
  EXPECT_EQ(walker.rest(), "\rb  c ");
  ASSERT_TRUE(walker.next(token));
  EXPECT_EQ(token, "\rb");
  ASSERT_TRUE(walker.next(token));
  EXPECT_EQ(token, "c");
  EXPECT_FALSE(walker.next(token));
  EXPECT_EQ(walker.rest(), "");
  EXPECT_EQ(countTokens(" x  y z"), 3u);
  EXPECT_EQ(countTokens("   "), 0u);
}

TEST(TokenWalker, FindsEveryTokensEndWhateverItsLengthAndBytes) {
  // Tokens of every length around the word of eight bytes and the short
  // token's bound, of bytes that differ from a blank by one bit or by the
  // high bit (which a borrow between the bytes of a word could confuse),
  // each followed by one or two blanks or by the line's end.
  const std::string kBytes = {'!',    '0',    '\x21', '\x60', '\xa0',
                              '\x1f', '\xe1', '\r',   'a'};
  for (std::size_t length = 1; length <= 41; ++length) {
    for (const char byte : kBytes) {
      for (const std::string_view gap : {" ", "  "}) {
        std::string token(length, byte);
        token[length / 2] = 'x';
        const std::string line = token + std::string(gap) + token;
        SCOPED_TRACE(testing::Message()
                     << length << " bytes of " << static_cast<int>(byte));
        TokenWalker walker(line);
        std::string_view got;
        ASSERT_TRUE(walker.next(got));
        EXPECT_EQ(got, token);
        ASSERT_TRUE(walker.next(got));
        EXPECT_EQ(got, token);
        EXPECT_FALSE(walker.next(got));
      }
    }
  }
}

TEST(ListCursor, ReadsAStreamOfTokensAcrossLines) {
  ListCursor cursor("x a\r\r\n b\rc \r\n\r\n  d\r");
  std::vector<std::string> tokens;
  std::vector<std::size_t> lines;
  std::vector<bool> began;
  std::string_view token;
  while (cursor.nextToken(token)) {
    tokens.emplace_back(token);
    lines.push_back(cursor.lineNumber());
    began.push_back(cursor.tokenBeganLine());
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"x", "a", "b\rc", "d"}));
  EXPECT_EQ(lines, (std::vector<std::size_t>{1, 1, 2, 4}));
  EXPECT_EQ(began, (std::vector<bool>{true, false, true, true}));
}

TEST(ListCursor, HoldsTheLastTokenLineForTheNextReader) {
  ListCursor cursor("a\n\nb c\nd");
  Tokens tokens;
  ASSERT_TRUE(cursor.nextTokenLine(tokens));
  ASSERT_TRUE(cursor.nextTokenLine(tokens));
  EXPECT_EQ(cursor.lineNumber(), 3u);
  cursor.holdLine();
  ASSERT_TRUE(cursor.nextTokenLine(tokens));
  EXPECT_EQ(tokens, (Tokens{"b", "c"}));
  ASSERT_TRUE(cursor.nextTokenLine(tokens));
  EXPECT_EQ(tokens, (Tokens{"d"}));
  EXPECT_FALSE(cursor.nextTokenLine(tokens));
}

TEST(ReadCountedLines, WarnsAtBlankLinesInsideARecordOnly) {
  // Two trigger lines with a blank line between them, then the two blank
  // lines that end the record and the next record.
  const std::string_view text = "rec 2\n"
                                "1.0  0 \n"
                                "\n"
                                "2.0  0 \n"
                                "\n"
                                "\n"
                                "next 0\n";
  Console console;
  Warnings warnings(console, "x.txt");
  ListCursor cursor(text);
  Tokens tokens;
  ASSERT_TRUE(cursor.nextTokenLine(tokens));
  std::vector<std::size_t> taken;
  EXPECT_TRUE(
      readCountedLines(cursor, 2, 1, isTriggerLine, warnings, tokens,
                       [&](auto, std::size_t line) { taken.push_back(line); }));
  EXPECT_EQ(taken, (std::vector<std::size_t>{2, 4}));
  EXPECT_EQ(console.outText(), warningLine("x.txt", "3"));
  // A count that says more than the lines: the next record stays a record.
  ListCursor shortRecord("rec 3\n1.0  0 \n\n\nnext 0\n");
  Console shortConsole;
  Warnings shortWarnings(shortConsole, "x.txt");
  ASSERT_TRUE(shortRecord.nextTokenLine(tokens));
  EXPECT_TRUE(readCountedLines(shortRecord, 3, 1, isTriggerLine, shortWarnings,
                               tokens, [](auto, std::size_t) {}));
  EXPECT_EQ(shortConsole.outText(), warningLine("x.txt", "1"));
  ASSERT_TRUE(shortRecord.nextTokenLine(tokens));
  EXPECT_EQ(tokens, (Tokens{"next", "0"}));
}

} // namespace
} // namespace morvane
