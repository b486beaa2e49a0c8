// Ids, token streams and icon flags of the world's data files.
#include "converters/record_fields.h"

#include "converters/data_fields.h"
#include "modfile/number_text.h"

#include <charconv>

namespace morvane {

std::string_view recordId(std::string_view token, std::string_view prefix,
                          IdField field, std::size_t lineNumber,
                          Warnings& warnings) {
  if (!token.starts_with(prefix)) {
    warnings.at(lineNumber);
    return token;
  }
  const std::string_view id = token.substr(prefix.size());
  if (field == IdField::Converted && !isBuildIdentifier(id)) {
    warnings.at(lineNumber);
  }
  return id;
}

bool isBuildName(std::string_view token) {
  return token.find('\t') == std::string_view::npos;
}

bool TokenStream::next(std::string_view& token) {
  if (!cursor_.nextToken(token)) {
    return false;
  }
  // Only blanks and line ends lie between two tokens: every line passed
  // over on the way is blank.
  for (std::size_t line = lastLine_ + 1; line < cursor_.lineNumber(); ++line) {
    warnings_.at(line);
  }
  lastLine_ = cursor_.lineNumber();
  return true;
}

bool readExactInteger(std::string_view token, std::int64_t& value) {
  if (!isInteger(token)) {
    return false;
  }
  if (token.front() == '+') {
    token.remove_prefix(1);
  }
  const char* const end = token.data() + token.size();
  const auto [stop, error] = std::from_chars(token.data(), end, value);
  return error == std::errc() && stop == end;
}

void appendIconFlags(std::string& out, std::string_view token,
                     std::span<const std::string_view> iconNames) {
  std::int64_t value = 0;
  if (!readExactInteger(token, value)) {
    appendUnquoted(out, token);
    return;
  }
  // The icon is the low byte; the bits above it are the flags proper.
  const auto icon = static_cast<std::size_t>(value & 0xFF);
  const std::int64_t rest = value & ~std::int64_t{0xFF};
  const std::string_view name =
      icon != 0 && icon < iconNames.size() ? iconNames[icon] : "";
  if (name.empty()) {
    appendUnquoted(out, token);
    return;
  }
  out.append(name);
  if (rest != 0) {
    out.push_back('|');
    appendDecimal(out, rest);
  }
}

} // namespace morvane
