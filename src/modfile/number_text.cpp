// Decimal parsing with wrap-around and the one rule for unquoted tokens.
#include "modfile/number_text.h"

#include "modfile/byte_scan.h"
#include "modfile/text_clean.h"

#include <charconv>

namespace morvane {
namespace {

// Turns decimal text into integers and back, and decides how a token may stand unquoted in Python
// source. Parsing is lenient: parseInt64 takes the digits it finds and wraps, parseInt32 narrows
// that result, and neither reports bad input. isPlainNumber and isInteger instead judge the whole
// token, so readCount and appendUnquoted ask them first.
bool isDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

bool isCSpace(char byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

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
  // The length test comes first so that the load stays inside the text. "1234567890" takes
  // 12345678 here and leaves "90" to the loop below.
  while (end - position >= 8 && isEightDigits(loadEight(position))) {
    value = value * 100000000 + eightDigitsValue(loadEight(position));
    position += 8;
  }
  while (position < end && isDigit(*position)) {
    value = value * 10 + static_cast<std::uint64_t>(*position - '0');
    ++position;
  }
  if (negative) {
    // Negating while unsigned avoids signed overflow: "-9223372036854775808" wraps to exactly the
    // lowest 64-bit value.
    value = 0 - value;
  }
  return static_cast<std::int64_t>(value);
}

std::int32_t parseInt32(std::string_view text) {
  // Drops the upper half, so 4294967297 becomes 1 and 2147483648 becomes -2147483648.
  return static_cast<std::int32_t>(
      static_cast<std::uint32_t>(static_cast<std::uint64_t>(parseInt64(text))));
}

char* writeDecimal(char* out, std::int64_t value) {
  // The caller must provide kMaxDecimalSize bytes, enough for the lowest value's sign and 19
  // digits; no terminating zero is written.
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
  if (position < token.size() &&
      (token[position] == '+' || token[position] == '-')) {
    ++position;
  }
  const std::size_t digitsStart = position;
  while (position < token.size() && isDigit(token[position])) {
    ++position;
  }
  // A digit is required before the point, so "-" and ".5" fail while "5." passes.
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

void appendFloat(std::string& out, std::string_view token) {
  if (token.empty() || !isPlainNumber(token)) {
    appendUnquoted(out, token);
    return;
  }
  // from_chars takes no leading "+", and a "-" must stay on a zero.
  const bool negative = token[0] == '-';
  const std::string_view digits =
      token[0] == '+' || negative ? token.substr(1) : token;
  double value = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) {
    appendUnquoted(out, token); // too large for a double: written as read
    return;
  }
  char text[32];
  const auto written =
      std::to_chars(text, text + sizeof text, negative ? -value : value);
  const std::string_view shortest(text,
                                  static_cast<std::size_t>(written.ptr - text));
  out.append(shortest);
  // Without a point or an exponent Python would read an integer.
  if (shortest.find_first_of(".e") == std::string_view::npos) {
    out.append(".0");
  }
}

bool readCount(std::string_view token, std::size_t& count) {
  if (!isInteger(token)) {
    return false;
  }
  // Wrapping happens before the sign test: "4294967295" reads as -1 and is refused, while "-0" is
  // accepted as 0.
  const std::int32_t value = parseInt32(token);
  if (value < 0) {
    return false;
  }
  count = static_cast<std::size_t>(value);
  return true;
}

} // namespace morvane
