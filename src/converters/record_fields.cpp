// Ids and token streams of the world's data files.
#include "converters/record_fields.h"

#include "converters/data_fields.h"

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

} // namespace morvane
