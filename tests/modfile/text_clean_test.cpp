/*
 * Checks how a raw text line is turned into the inside of a quoted literal, and how bytes are
 * later cut from its front. The first tests give cleanLine, appendEscaped and appendQuoted raw
 * bytes and compare the exact escaped text. The last two cut already escaped text with
 * dropLeadingBytes, the second by comparing it with escaping the shortened raw line.
 */
#include "modfile/text_clean.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace morvane {
namespace {

struct CleanCase {
  std::string_view line;
  std::string_view cleaned;
};

TEST(CleanLine, EscapesQuotesAndTrimsBlanksOnly) {
  constexpr CleanCase kCases[] = {
      {"  say \"hi\" now  ", "say \\\"hi\\\" now"},
      {"\"\"", "\\\"\\\""},
      {"\ta\t", "\ta\t"},
      {" \t a \t ", "\t a \t"},
      {"   ", ""},
      {"", ""},
      {"plain", "plain"},
  };
  // Starts filled and is shared by all cases, so text left from an earlier call must not leak into
  // a result.
  std::string scratch = "left over";
  for (const CleanCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(cleanLine(c.line, scratch), c.cleaned);
  }
}

TEST(CleanLine, EscapesBackslashesAndControlBytesInLowerCaseHex) {
  // The view with a zero byte needs its explicit length, since a plain literal would end at that
  // byte. Only spaces are trimmed: a carriage return between them stays, as \x0d.
  const CleanCase kCases[] = {
      {"a\\b", "a\\\\b"},
      {"\\\"", "\\\\\\\""},
      {"\\x41", "\\\\x41"},
      {std::string_view("a\0b", 3), "a\\x00b"},
      {"\x01\x08", "\\x01\\x08"},
      {"\x0b\x0c\x1b\x1f", "\\x0b\\x0c\\x1b\\x1f"},
      {"a\nb", "a\\x0ab"},
      {"a\rb", "a\\x0db"},
      {"line end\r", "line end\\x0d"},
      {"  \r  ", "\\x0d"},
      {"~\x7f", "~\\x7f"},
      {"\x80\xd5\xfd\xe4\xb8\xad\xff", "\x80\xd5\xfd\xe4\xb8\xad\xff"},
      {" \xd5\"\xfd ", "\xd5\\\"\xfd"},
  };
  std::string scratch;
  for (const CleanCase& c : kCases) {
    SCOPED_TRACE(c.cleaned);
    EXPECT_EQ(cleanLine(c.line, scratch), c.cleaned);
  }
}

TEST(AppendEscaped, AppendsWithoutTrimming) {
  // The quote already in the buffer must stay unescaped, as only the appended text is escaped.
  std::string out = "(\"";
  appendEscaped(out, " a\"b\\c\x01\t\x7f\xe4 ");
  EXPECT_EQ(out, "(\" a\\\"b\\\\c\\x01\t\\x7f\xe4 ");
}

TEST(AppendQuoted, QuotesTheEscapedText) {
  std::string out = "(";
  appendQuoted(out, "a\"b\\c\r");
  EXPECT_EQ(out, "(\"a\\\"b\\\\c\\x0d\"");
}

// The count is in bytes of the raw line, so one count can remove two or four characters of the
// cleaned text.
struct DropCase {
  std::string_view cleaned;
  std::size_t count;
  std::string_view rest;
};

TEST(DropLeadingBytes, CountsEachEscapeAsOneByte) {
  // For example, cutting 3 from ab\x1fcd removes a, b and the four characters of \x1f, leaving cd.
  // A count past the end gives an empty rest.
  constexpr DropCase kCases[] = {
      {"trp_player", 4, "player"},
      {"menu_town", 5, "town"},
      {"trp_\\\"x", 4, "\\\"x"},
      {"\\\"ab", 1, "ab"},
      {"a\\\"b", 1, "\\\"b"},
      {"a\\\"b", 2, "b"},
      {"\\\\\\\"z", 1, "\\\"z"},
      {"\\\\x41", 1, "x41"},
      {"\\x01abc", 1, "abc"},
      {"ab\\x1fcd", 2, "\\x1fcd"},
      {"ab\\x1fcd", 3, "cd"},
      {"\xd5\xfd\\\"x", 2, "\\\"x"},
      {"\\\"a", 0, "\\\"a"},
      {"abc\\\"", 3, "\\\""},
      {"abc\\\"", 4, ""},
      {"\\x01", 1, ""},
      {"ab", 5, ""},
      {"", 3, ""},
  };
  for (const DropCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.cleaned << " less " << c.count);
    EXPECT_EQ(dropLeadingBytes(c.cleaned, c.count), c.rest);
  }
}

// Cutting a cleaned line must give what cleaning the cut line as read gives,
// for every cut, so no cut can leave half an escape behind.
TEST(DropLeadingBytes, MatchesCuttingTheLineAsRead) {
  // No line starts or ends with a space, so cleanLine trims nothing and counts into the raw and
  // cleaned text agree.
  constexpr std::string_view kLines[] = {
      "a\"\\\x01\x7f\xe4z",
      "\\\\\"\"x\x1b\x1b",
      "\\x41\\\"",
  };
  std::string scratch;
  for (const std::string_view line : kLines) {
    const std::string cleaned(cleanLine(line, scratch));
    for (std::size_t count = 0; count <= line.size() + 1; ++count) {
      SCOPED_TRACE(testing::Message() << line << " less " << count);
      std::string expected;
      // The loop goes one past the end, where substr would throw without the clamp.
      appendEscaped(expected, line.substr(std::min(count, line.size())));
      EXPECT_EQ(dropLeadingBytes(cleaned, count), expected);
    }
  }
}

} // namespace
} // namespace morvane
