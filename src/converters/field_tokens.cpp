// The record fields that four data-only converters share.
#include "converters/field_tokens.h"

#include "modfile/number_text.h"

#include <charconv>
#include <cstdint>

namespace morvane {

CountLine readListStart(ListCursor& cursor, Header header, Warnings& warnings) {
  std::string_view line;
  if (header == Header::Present && !cursor.nextLine(line)) {
    warnings.at(1);
    return CountLine();
  }
  if (!cursor.nextLine(line)) {
    warnings.at(cursor.lineNumber() + 1);
    return CountLine();
  }
  TokenWalker walker(line);
  std::string_view first;
  // A blank count line gives an empty span, which countLineOf then has to judge.
  const std::size_t tokens = walker.next(first) ? 1 : 0;
  return countLineOf(std::span<const std::string_view>(&first, tokens),
                     cursor.lineNumber(), warnings);
}

std::size_t takeFields(std::string_view line,
                       std::span<std::string_view> fields) {
  TokenWalker walker(line);
  std::size_t count = 0;
  for (std::string_view& field : fields) {
    // Cleared first, so a field beyond the last token does not keep an earlier line's value.
    field = {};
    if (walker.next(field)) {
      ++count;
    }
  }
  std::string_view extra;
  // With three fields, a line of five tokens returns 4 and a line of two returns 2.
  if (count == fields.size() && walker.next(extra)) {
    ++count;
  }
  return count;
}

bool holdsNumber(std::string_view token, NumberType type) {
  return type == NumberType::Integer ? isInteger(token) : isPlainNumber(token);
}

bool readIndex(std::string_view token, std::size_t size, std::size_t& index) {
  // The empty test is needed because the search also finds nothing wrong in an empty token.
  if (token.empty() ||
      token.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  std::uint64_t value = 0;
  const char* const end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  // Digits too many for 64 bits set `error`. A `size` of 0 refuses every value.
  if (error != std::errc() || stop != end || value >= size) {
    return false;
  }
  index = static_cast<std::size_t>(value);
  return true;
}

bool isIdentifierOf(std::string_view id, std::string_view text) {
  std::size_t position = 0;
  for (const char byte : text) {
    if (byte == ',' || byte == '|') {
      continue;
    }
    char converted = byte;
    if (byte >= 'A' && byte <= 'Z') {
      converted = static_cast<char>(byte - 'A' + 'a');
    } else if (byte == ' ' || byte == '\t' || byte == '\'' || byte == '`' ||
               byte == '(' || byte == ')' || byte == '-') {
      converted = '_';
    }
    // The length test comes first, so `id` is not read past its end: "A-b," gives "a_b" and
    // matches that id.
    if (position == id.size() || id[position] != converted) {
      return false;
    }
    ++position;
  }
  // An `id` with characters left over does not match.
  return position == id.size();
}

} // namespace morvane
