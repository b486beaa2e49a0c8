// Numbers read from and written into module text; covered by
// tests/modfile/number_text_test.cpp.
#ifndef MODFILE_NUMBER_TEXT_H_
#define MODFILE_NUMBER_TEXT_H_

#include "modfile/byte_scan.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

/// Reads a decimal number as the C library does (leading white space, an
/// optional sign, the digits up to the first other byte), keeping the exact
/// low 64 bits of the value: longer numbers wrap modulo 2^64. A text without
/// digits gives 0.
std::int64_t parseInt64(std::string_view text);

/// The low 32 bits of parseInt64, as a signed number.
std::int32_t parseInt32(std::string_view text);

/// The most bytes that writeDecimal writes.
inline constexpr std::size_t kMaxDecimalSize = 20;

/// Writes `value` in decimal at `out`, with a leading "-" when negative, and
/// returns the position after it.
char* writeDecimal(char* out, std::int64_t value);

/// Appends `value` in decimal, with a leading "-" when negative.
void appendDecimal(std::string& out, std::int64_t value);

/// Appends `value` in decimal.
void appendUnsigned(std::string& out, std::uint64_t value);

/// True for a token of the form [+-]?[0-9]+.
bool isInteger(std::string_view token);

/// Reads a count token: a decimal integer, read as 32-bit counts are read,
/// that is not negative; false, `count` unchanged, for any other token.
bool readCount(std::string_view token, std::size_t& count);

/// True for a token of the form [+-]?[0-9]+(\.[0-9]*)?.
bool isPlainNumber(std::string_view token);

/// Appends a token that a writer places unquoted in Python source: a plain
/// number as read, less the redundant leading zeros of its integer part
/// (which Python reads as octal or rejects); an empty token as 0; anything
/// else as a double-quoted literal, escaped, so no input becomes code.
void appendUnquoted(std::string& out, std::string_view token);

/// Appends a float token as the shortest Python float literal that parses
/// to the same double (0.150000 gives 0.15, 24.000000 gives 24.0,
/// -0.000000 gives -0.0), so that printing it with six decimals gives the
/// token back whenever the token has six decimals. Any other token, and a
/// number too large for a double, goes through appendUnquoted.
void appendFloat(std::string& out, std::string_view token);

/// Reads the token at the front of `text`, which ends at the first blank, as
/// parseInt64 reads it, and drops the token and that blank from `text`.
inline std::int64_t takeInt64(std::string_view& text) {
  // Nearly every token is an optional "-" and digits: read eight bytes at a
  // time, as parseInt64 would read them. Anything else is cut at its blank
  // first.
  const char* const start = text.data();
  const char* const end = start + text.size();
  const char* position = start;
  const bool negative = position < end && *position == '-';
  if (negative) {
    ++position;
  }
  const char* const digits = position;
  std::uint64_t value = 0;
  while (end - position >= 8) {
    const std::uint64_t word = loadEight(position);
    const std::size_t count = leadingDigits(word);
    if (count == 8) {
      value = value * 100000000 + eightDigitsValue(word);
      position += 8;
      continue;
    }
    if (count > 0) {
      value = value * kPowersOfTen[count] + leadingDigitsValue(word, count);
      position += count;
    }
    break;
  }
  if (end - position < 8) {
    while (position < end && *position >= '0' && *position <= '9') {
      value = value * 10 + static_cast<std::uint64_t>(*position - '0');
      ++position;
    }
  }
  if (position > digits && (position == end || *position == ' ')) {
    const auto taken = static_cast<std::size_t>(position - start);
    text.remove_prefix(position == end ? taken : taken + 1);
    return static_cast<std::int64_t>(negative ? 0 - value : value);
  }
  const std::size_t blank = findByte(text, 0, ' ');
  const std::int64_t parsed = parseInt64(text.substr(0, blank));
  text.remove_prefix(blank == text.size() ? blank : blank + 1);
  return parsed;
}

} // namespace morvane

#endif // MODFILE_NUMBER_TEXT_H_
