/*
 * Runs tables of tokens through the functions that read and write numbers as text. The readers
 * turn any text into an integer, giving 0 where no digits can be read and wrapping where there are
 * too many. Two checks tell which tokens have the form of a number, and two appenders write a
 * token as a number or else as a quoted string. The tables mark where these rules part, such as
 * signs, blanks, leading zeros and exponents.
 */
#include "modfile/number_text.h"
#include "support/test_support.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

namespace morvane {
namespace {

struct Int64Case {
  std::string_view text;
  std::int64_t value;
};

// White space and one sign may come before the digits, and reading stops at the first other
// character, so 0x10 gives 0. Too large a number wraps instead of stopping at the limit:
// 55340232221128654853 is 3 * 2^64 + 5 and gives 5.
TEST(ParseInt64, ReadsLikeTheCLibraryAndWrapsModulo2To64) {
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr Int64Case kCases[] = {
      {"0", 0},
      {"123", 123},
      {"-1", -1},
      {"+7", 7},
      {"007", 7},
      {" \t\n\v\f\r42", 42},
      {"12abc", 12},
      {"1.9", 1},
      {"0x10", 0},
      {"", 0},
      {"abc", 0},
      {"-", 0},
      {"+", 0},
      {"- 1", 0},
      {"--1", 0},
      {"9223372036854775807", kMax},
      {"-9223372036854775808", kMin},
      {"9223372036854775808", kMin},
      {"18446744073709551615", -1},
      {"18446744073709551616", 0},
      {"-18446744073709551615", 1},
      {"55340232221128654853", 5},
      {"1000000000000000000000000000000", 5076944270305263616},
  };
  for (const Int64Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseInt64(c.text), c.value);
  }
}

// Just one blank is dropped, so a second one stays at the front of the rest. A blank at the start
// means an empty token, which reads as 0. A tab does not end a token; it is skipped as white space
// before the 9.
TEST(TakeInt64, ReadsTheTokenBeforeTheFirstBlankAndDropsBoth) {
  struct Case {
    std::string_view text;
    std::int64_t value;
    std::string_view rest;
  };
  constexpr Case kCases[] = {
      {"12 34", 12, "34"},
      {"-1", -1, ""},
      {"007 x", 7, "x"},
      {"1224979098644774947 5", 1224979098644774947, "5"},
      {"18446744073709551615 ", -1, ""},
      {"-9223372036854775808  1", std::numeric_limits<std::int64_t>::min(),
       " 1"},
      // Not an optional "-" and digits up to the blank: read as parseInt64
      // reads the token alone.
      {"+5 6", 5, "6"},
      {"12abc 7", 12, "7"},
      {"1234567890x 7", 1234567890, "7"},
      {"\t9 1", 9, "1"},
      {"- 1", 0, "1"},
      {"abc", 0, ""},
      {" 5", 0, "5"},
      {"", 0, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.text);
    // takeInt64 moves the view it is given, so it works on a copy and the table stays as it is.
    std::string_view text = c.text;
    EXPECT_EQ(takeInt64(text), c.value);
    EXPECT_EQ(text, c.rest);
  }
}

struct Int32Case {
  std::string_view text;
  std::int32_t value;
};

// 2147483648 has only the top bit of the 32 set and so becomes the minimum, while -2147483649 has
// all but that one and becomes 2147483647.
TEST(ParseInt32, TakesTheLow32BitsAsSigned) {
  constexpr Int32Case kCases[] = {
      {"12", 12},
      {" -3x", -3},
      {"2147483647", 2147483647},
      {"2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483649", 2147483647},
      {"4294967295", -1},
      {"4294967296", 0},
      {"4294967297", 1},
      {"18446744073709551615", -1},
      {"none", 0},
  };
  for (const Int32Case& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parseInt32(c.text), c.value);
  }
}

struct PlainCase {
  std::string_view token;
  bool plain;
};

// At least one digit must stand before the point, but none need follow it: -3. passes and .5 does
// not.
TEST(IsPlainNumber, AcceptsDecimalFormsOnly) {
  constexpr PlainCase kCases[] = {
      {"12", true},     {"-3.", true},   {"+7", true},    {"007", true},
      {"1.5", true},    {"-0.25", true}, {"1e5", false},  {"", false},
      {"+", false},     {"-", false},    {".5", false},   {"-.5", false},
      {"1.2.3", false}, {" 1", false},   {"1 ", false},   {"0x10", false},
      {"1_000", false}, {"+-1", false},  {"1.5.", false},
  };
  for (const PlainCase& c : kCases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(isPlainNumber(c.token), c.plain);
  }
}

// Stricter than isPlainNumber, which takes -3. and 1.5 as well.
TEST(IsInteger, AcceptsSignedDigitsOnly) {
  constexpr PlainCase kCases[] = {
      {"12", true}, {"-3", true},   {"+7", true},   {"007", true},
      {"0", true},  {"-3.", false}, {"1.5", false}, {"", false},
      {"-", false}, {"1e5", false}, {" 1", false},  {"abc", false},
  };
  for (const PlainCase& c : kCases) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(isInteger(c.token), c.plain);
  }
}

struct UnquotedCase {
  std::string_view token;
  std::string_view written;
};

// One zero stays before a point or at the end, so 000.50 becomes 0.50 and 00 becomes 0; signs and
// trailing zeros are kept. An empty token gives 0. Quoting turns a token such as 1;import os into
// a string literal, so it is not read as code.
TEST(AppendUnquoted, WritesNumbersWithoutLeadingZerosAndQuotesTheRest) {
  constexpr UnquotedCase kCases[] = {
      {"007", "7"},
      {"-010", "-10"},
      {"00", "0"},
      {"0", "0"},
      {"-0", "-0"},
      {"+7", "+7"},
      {"+007", "+7"},
      {"100", "100"},
      {"1.", "1."},
      {"000.50", "0.50"},
      {"-00.0", "-0.0"},
      {"", "0"},
      {"__import__('os').system('x')", "\"__import__('os').system('x')\""},
      {"1;import os", "\"1;import os\""},
      {"0)#", "\"0)#\""},
      {"1e5", "\"1e5\""},
      {"-", "\"-\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""},
      // A token cut from a cleaned line is escaped once more.
      {"\\\"", "\"\\\\\\\"\""},
      {"\x01\xd5", "\"\\x01\xd5\""},
  };
  for (const UnquotedCase& c : kCases) {
    SCOPED_TRACE(c.token);
    // The bracket shows that the text is added to the output and does not replace it.
    std::string out = "(";
    appendUnquoted(out, c.token);
    EXPECT_EQ(out, concat({"(", c.written}));
  }
}

TEST(AppendFloat, WritesTheShortestLiteralOfTheSameDouble) {
  constexpr UnquotedCase kCases[] = {
      {"0.150000", "0.15"},     {"24.000000", "24.0"},
      {"-0.600000", "-0.6"},    {"-0.000000", "-0.0"},
      {"0.000000", "0.0"},      {"+2.5", "2.5"},
      {"007.250000", "7.25"},   {"3.", "3.0"},
      {"2.967061", "2.967061"}, {"100000000.000000", "1e+08"},
      {"0.0000001", "1e-07"},   {"", "0"},
      {"1e5", "\"1e5\""},       {"nan", "\"nan\""},
  };
  for (const UnquotedCase& c : kCases) {
    SCOPED_TRACE(c.token);
    std::string out = "(";
    appendFloat(out, c.token);
    EXPECT_EQ(out, concat({"(", c.written}));
  }
  // A number beyond the doubles is written as read.
  const std::string huge = "1" + std::string(400, '0') + ".0";
  // A 1 with 400 zeros lies past the largest double, about 1.8e308, so there is no value to
  // shorten.
  std::string out;
  appendFloat(out, huge);
  EXPECT_EQ(out, huge);
}

} // namespace
} // namespace morvane
