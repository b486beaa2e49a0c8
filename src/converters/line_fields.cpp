// Fixed fields of record lines, and their checks.
#include "converters/line_fields.h"

#include "modfile/number_text.h"

#include <charconv>

namespace morvane {

std::size_t takeFields(TokenWalker& walker,
                       std::span<std::string_view> fields) {
  std::size_t taken = 0;
  // Once the line has no more tokens, every later call finds none either.
  for (std::string_view& field : fields) {
    // Cleared before the walk, so a field the line has no token for ends up empty instead of
    // keeping what the caller's array held.
    field = {};
    if (walker.next(field)) {
      ++taken;
    }
  }
  return taken;
}

bool readFields(std::string_view line, std::span<std::string_view> fields) {
  TokenWalker walker(line);
  std::string_view extra;
  // The fields must be taken before the probe for an extra token. With three fields, "a b" fails
  // on the count and "a b c d" on the probe; the fields found stay filled either way.
  return takeFields(walker, fields) == fields.size() && !walker.next(extra);
}

std::string_view idWithout(std::string_view token, std::string_view prefix,
                           bool& wellFormed) {
  if (!token.starts_with(prefix)) {
    // Cleared here but never set to true, so the caller must start the flag as true and may share
    // it between checks.
    wellFormed = false;
    return token;
  }
  return token.substr(prefix.size());
}

bool allIntegers(std::initializer_list<std::string_view> tokens) {
  for (const std::string_view token : tokens) {
    if (!isInteger(token)) {
      return false;
    }
  }
  return true;
}

bool allPlainNumbers(std::span<const std::string_view> tokens) {
  for (const std::string_view token : tokens) {
    if (!isPlainNumber(token)) {
      return false;
    }
  }
  return true;
}

bool readInt64(std::string_view token, std::int64_t& value) {
  if (!isInteger(token)) {
    return false;
  }
  // std::from_chars takes a leading minus but no plus, so "+12" is parsed as "12".
  if (token.front() == '+') {
    token.remove_prefix(1);
  }
  // Parsed into a local so that an integer too large for 64 bits, such as 9223372036854775808,
  // leaves `value` as it was.
  std::int64_t parsed = 0;
  const char* const end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, parsed);
  if (error != std::errc() || stop != end) {
    return false;
  }
  value = parsed;
  return true;
}

void appendFloats(std::string& out, std::span<const std::string_view> floats) {
  for (std::size_t i = 0; i < floats.size(); ++i) {
    if (i > 0) {
      out.push_back(',');
    }
    appendFloat(out, floats[i]);
  }
}

ListHead readHead(ListCursor& cursor, Header header, Warnings& warnings) {
  ListHead head = readListHead(cursor, header, warnings);
  if (!head.count.present) {
    warnings.at(cursor.lineNumber() + 1);
  }
  return head;
}

} // namespace morvane
