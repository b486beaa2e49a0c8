// Strings: "strings.txt" to module_strings.py; covered by
// tests/converters/strings_test.cpp.
#ifndef CONVERTERS_STRINGS_H_
#define CONVERTERS_STRINGS_H_

#include "modfile/module_frame.h"
#include "modfile/module_text.h"
#include "platform/console.h"

#include <string>
#include <string_view>
#include <vector>

namespace morvane {

/// The module text file that this converter reads.
inline constexpr std::string_view kStringsFile = "strings.txt";

/// The frame of module_strings.py.
extern const ModuleFrame kStringsFrame;

struct StringRecord {
  std::string id;   // the identifier less its first four bytes ("str_")
  std::string text; // token 1, when the line has exactly two tokens

  bool operator==(const StringRecord&) const = default;
};

/// Loads the text of a strings file into `strings`.
[[nodiscard]] LoadStatus loadStringsText(std::string_view text,
                                         Console& console,
                                         std::vector<StringRecord>& strings);

/// Writes module_strings.py into `folder`; false when it failed.
bool writeStrings(OutputFolder& folder,
                  const std::vector<StringRecord>& strings, Console& console);

} // namespace morvane

#endif // CONVERTERS_STRINGS_H_
