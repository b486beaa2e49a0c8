// Writing a list of any length from the tokens of one text, sized first so
// that the output grows once; covered by tests/modfile/list_text_test.cpp
// and the tests of the converters that write such lists.
#ifndef MODFILE_LIST_TEXT_H_
#define MODFILE_LIST_TEXT_H_

#include "modfile/list_cursor.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

/// A list whose text is at least this long is sized before it is written.
inline constexpr std::size_t kLongListBytes = std::size_t{1} << 20;

/// Appends a list whose elements `appendElement(to, tokens)` appends one at
/// a time, taking their tokens from `tokens`, a walker over `list`; it
/// returns false, appending nothing, once no element is left. A long list is
/// written twice: first element by element into a scratch text, to size it,
/// so that the output grows once, to its size (a text grown past its room
/// holds itself twice while it moves). `appendElement` must depend on
/// nothing but the walker.
template <typename AppendElement>
void appendList(std::string& out, std::string_view list,
                AppendElement&& appendElement) {
  if (list.size() >= kLongListBytes) {
    constexpr std::size_t kScratchBytes = std::size_t{1} << 16;
    constexpr std::size_t kRoomAfterTheList = std::size_t{1} << 12;
    std::string scratch;
    std::size_t size = 0;
    TokenWalker tokens(list);
    while (appendElement(scratch, tokens)) {
      if (scratch.size() >= kScratchBytes) {
        size += scratch.size();
        scratch.clear();
      }
    }
    size += scratch.size();
    if (out.capacity() - out.size() < size + kRoomAfterTheList) {
      out.reserve(out.size() + size + kRoomAfterTheList);
    }
  }
  TokenWalker tokens(list);
  while (appendElement(out, tokens)) {
  }
}

} // namespace morvane

#endif // MODFILE_LIST_TEXT_H_
