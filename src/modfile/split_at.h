// Splitting a text at a separator string; covered by
// tests/modfile/split_at_test.cpp.
#ifndef MODFILE_SPLIT_AT_H_
#define MODFILE_SPLIT_AT_H_

#include <string_view>
#include <vector>

namespace morvane {

/// Empties `tokens`, then fills it with the non-empty pieces of `text`
/// between non-overlapping occurrences of `separator` (one or more bytes),
/// as views into `text`.
void splitAt(std::string_view text, std::string_view separator,
             std::vector<std::string_view>& tokens);

} // namespace morvane

#endif // MODFILE_SPLIT_AT_H_
