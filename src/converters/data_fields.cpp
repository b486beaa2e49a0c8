// The build's identifier conversion, as a check.
#include "converters/data_fields.h"

namespace morvane {

bool isBuildIdentifier(std::string_view id) {
  for (const char byte : id) {
    if ((byte >= 'A' && byte <= 'Z') || byte == ' ' || byte == '\t' ||
        byte == '\'' || byte == '`' || byte == '(' || byte == ')' ||
        byte == '-' || byte == ',' || byte == '|') {
      return false;
    }
  }
  return true;
}

} // namespace morvane
