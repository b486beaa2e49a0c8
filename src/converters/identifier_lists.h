// The identifier of every record of the list files whose records operands
// name by position, read in file order; covered by
// tests/converters/identifier_lists_test.cpp.
#ifndef CONVERTERS_IDENTIFIER_LISTS_H_
#define CONVERTERS_IDENTIFIER_LISTS_H_

#include "operations/name_lists.h"
#include "platform/console.h"

#include <array>
#include <cstddef>
#include <functional>
#include <string_view>

namespace morvane {

/// Takes one record's id after another, in file order.
using IdSink = std::function<void(std::string_view id)>;

/// One list file: its name, the tag of the operands that name its records,
/// the prefix its ids carry in the file ("itm_"; empty for map icons and
/// actions, whose ids have none; "tab_" for tableaus), and its reader.
struct ListFile {
  std::string_view fileName;
  OperandTag tag;
  std::string_view filePrefix;
  /// Hands each record's id token, as the file holds it (a view into
  /// `text`), to `ids`, in file order; a record whose id cannot be read
  /// keeps its place with an empty view. Warns on `console`
  /// (warnMalformedLine with the file's name) once per malformed line, and
  /// at the count line when the records found are not as many as it says.
  void (*read)(std::string_view text, Console& console, const IdSink& ids);
};

/// How many list files kListFiles holds.
inline constexpr std::size_t kListFileCount = 2;

/// Every list file that names records by position, by tag.
extern const std::array<ListFile, kListFileCount> kListFiles;

/// The list file of `tag`, or null when no list file names that tag's
/// records.
const ListFile* listFileFor(OperandTag tag);

} // namespace morvane

#endif // CONVERTERS_IDENTIFIER_LISTS_H_
