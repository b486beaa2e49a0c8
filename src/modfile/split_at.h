// Splitting a text at a separator string; covered by
// tests/modfile/split_at_test.cpp.
#ifndef MODFILE_SPLIT_AT_H_
#define MODFILE_SPLIT_AT_H_

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace morvane {

/// Empties `tokens`, then fills it with the non-empty pieces of `text`
/// between non-overlapping occurrences of `separator` (one or more bytes),
/// as views into `text`.
void splitAt(std::string_view text, std::string_view separator,
             std::vector<std::string_view>& tokens);

/// Token `index` of a list, or an empty view when the list is shorter: what
/// a record keeps of a field that its line lacks.
inline std::string_view tokenAt(std::span<const std::string_view> tokens,
                                std::size_t index) {
  return index < tokens.size() ? tokens[index] : std::string_view();
}

} // namespace morvane

#endif // MODFILE_SPLIT_AT_H_
