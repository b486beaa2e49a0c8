// Decimal parsing with wrap-around and the one rule for unquoted tokens.
#include "modfile/number_text.h"

#include <bit>
#include <charconv>

#include "modfile/byte_scan.h"
#include "modfile/text_clean.h"

namespace morvane {
namespace {

bool isDigit(char byte) { return byte >= '0' && byte <= '9'; }

bool isCSpace(char byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

// True when every byte of the word is a decimal digit: its high half is 3,
// and adding 6 to it does not carry into the high half.
bool isEightDigits(std::uint64_t word) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
  const std::uint64_t high = word & kHighHalves;
  const std::uint64_t carried = (word + 0x0606060606060606) & kHighHalves;
  return (high | carried >> 4) == 0x3333333333333333;
}

// The value of eight digits loaded by loadEight: pairs of digits, then
// pairs of pairs, each combined in one multiplication.
std::uint64_t eightDigitsValue(std::uint64_t word) {
  constexpr std::uint64_t kLanes = 0x000000FF000000FF;
  word -= 0x3030303030303030;
  word = word * 10 + (word >> 8);
  return (((word & kLanes) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & kLanes) * (1 + (10000ULL << 32)))) >>
         32;
}

// How many of the word's bytes, from the first, are decimal digits. Below
// the first byte that is not a digit, no borrow or carry of the sums reaches
// a byte, so that byte is found exactly.
std::size_t leadingDigits(std::uint64_t word) {
  const std::uint64_t values = word - 0x3030303030303030;
  const std::uint64_t notDigits =
      ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  return notDigits == 0
             ? 8
             : static_cast<std::size_t>(std::countr_zero(notDigits)) / 8;
}

// The value of the first `count` bytes of the word, all digits (`count`
// from 1 to 7): moved to the last places, behind zeros.
std::uint64_t leadingDigitsValue(std::uint64_t word, std::size_t count) {
  const std::uint64_t zeros = 0x3030303030303030;
  const int shift = static_cast<int>(8 * (8 - count));
  return eightDigitsValue(word << shift | (zeros >> (64 - shift)));
}

constexpr std::uint64_t kPowersOfTen[8] = {1,     10,     100,     1000,
                                           10000, 100000, 1000000, 10000000};

} // namespace

std::int64_t parseInt64(std::string_view text) {
  const char* position = text.data();
  const char* const end = position + text.size();
  while (position < end && isCSpace(*position)) {
    ++position;
  }
  bool negative = false;
  if (position < end && (*position == '+' || *position == '-')) {
    negative = *position == '-';
    ++position;
  }
  // Operands run to 19 digits: eight at a time while they last. The sum
  // wraps modulo 2^64 exactly as taking one digit at a time would.
  std::uint64_t value = 0;
  while (end - position >= 8 && isEightDigits(loadEight(position))) {
    value = value * 100000000 + eightDigitsValue(loadEight(position));
    position += 8;
  }
  while (position < end && isDigit(*position)) {
    value = value * 10 + static_cast<std::uint64_t>(*position - '0');
    ++position;
  }
  if (negative) {
    value = 0 - value;
  }
  return static_cast<std::int64_t>(value);
}

std::int64_t takeInt64(std::string_view& text) {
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
    while (position < end && isDigit(*position)) {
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

std::int32_t parseInt32(std::string_view text) {
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(parseInt64(text))));
}

char* writeDecimal(char* out, std::int64_t value) {
  return std::to_chars(out, out + kMaxDecimalSize, value).ptr;
}

void appendDecimal(std::string& out, std::int64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

void appendUnsigned(std::string& out, std::uint64_t value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, result.ptr);
}

bool isInteger(std::string_view token) {
  return isPlainNumber(token) && token.find('.') == std::string_view::npos;
}

bool isPlainNumber(std::string_view token) {
  std::size_t position = 0;
  if (position < token.size() && (token[position] == '+' || token[position] == '-')) {
    ++position;
  }
  const std::size_t digitsStart = position;
  while (position < token.size() && isDigit(token[position])) {
    ++position;
  }
  if (position == digitsStart) {
    return false;
  }
  if (position < token.size() && token[position] == '.') {
    ++position;
    while (position < token.size() && isDigit(token[position])) {
      ++position;
    }
  }
  return position == token.size();
}

void appendUnquoted(std::string& out, std::string_view token) {
  if (token.empty()) {
    out.push_back('0');
    return;
  }
  if (!isPlainNumber(token)) {
    out.push_back('"');
    appendEscaped(out, token);
    out.push_back('"');
    return;
  }
  std::size_t position = 0;
  if (token[0] == '+' || token[0] == '-') {
    out.push_back(token[0]);
    position = 1;
  }
  // Keep the last digit of the integer part even when it is a zero.
  while (position + 1 < token.size() && token[position] == '0' &&
         isDigit(token[position + 1])) {
    ++position;
  }
  out.append(token.substr(position));
}

} // namespace morvane
