// The build's identifier conversion, as a check.
#include "converters/data_fields.h"

#include "modfile/number_text.h"

namespace morvane {

bool isBuildIdentifier(std::string_view id) {
  for (const char byte : id) {
    // Bytes outside this set pass, among them digits, "_" and the non-ASCII bytes of UTF-8 text;
    // an empty id passes too.
    if ((byte >= 'A' && byte <= 'Z') || byte == ' ' || byte == '\t' ||
        byte == '\'' || byte == '`' || byte == '(' || byte == ')' ||
        byte == '-' || byte == ',' || byte == '|') {
      return false;
    }
  }
  return true;
}

bool isZeroInteger(std::string_view token) {
  if (!isInteger(token)) {
    return false;
  }
  if (token.front() == '+' || token.front() == '-') {
    token.remove_prefix(1);
  }
  // Searching the digits instead of parsing them means no length can overflow: "-00" leaves "00"
  // and passes, "+10" stops at "1".
  return token.find_first_not_of('0') == std::string_view::npos;
}

} // namespace morvane
