// Strings: "strings.txt" to module_strings.py; covered by
// tests/converters/strings_test.cpp.
#ifndef CONVERTERS_STRINGS_H_
#define CONVERTERS_STRINGS_H_

#include "modfile/module_text.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kStringsFile = "strings.txt";

struct StringRecord {
  std::string id;   // the identifier less its first four bytes ("str_")
  std::string text; // token 1, when the line has exactly two tokens

  bool operator==(const StringRecord&) const = default;
};

extern std::vector<StringRecord> stringList;

/// Loads "strings.txt" of the working folder into stringList.
[[nodiscard]] LoadStatus loadStrings();

/// Loads the text of a strings file into stringList.
[[nodiscard]] LoadStatus loadStringsText(std::string_view text);

/// Writes module_strings.py into `folder`; false when it failed.
bool writeStrings(const std::filesystem::path& folder);

/// Appends the records of module_strings.py.
void appendStrings(std::string& out);

} // namespace morvane

#endif // CONVERTERS_STRINGS_H_
