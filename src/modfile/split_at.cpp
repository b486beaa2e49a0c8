// Splitting with a memchr fast path for the one-byte separator that nearly
// every line uses.
#include "modfile/split_at.h"

#include <cassert>
#include <cstring>

namespace morvane {
namespace {

void splitAtByte(std::string_view text, char separator,
                 std::vector<std::string_view>& tokens) {
  const char* position = text.data();
  const char* const end = text.data() + text.size();
  while (position < end) {
    const void* found =
        std::memchr(position, separator, static_cast<std::size_t>(end - position));
    const char* pieceEnd = found != nullptr ? static_cast<const char*>(found) : end;
    if (pieceEnd > position) {
      tokens.emplace_back(position, static_cast<std::size_t>(pieceEnd - position));
    }
    position = pieceEnd + 1;
  }
}

} // namespace

void splitAt(std::string_view text, std::string_view separator,
             std::vector<std::string_view>& tokens) {
  assert(!separator.empty() && "callers split at a non-empty separator");
  tokens.clear();
  if (separator.size() == 1) {
    splitAtByte(text, separator.front(), tokens);
    return;
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t found = text.find(separator, start);
    const std::size_t pieceEnd = found == std::string_view::npos ? text.size() : found;
    if (pieceEnd > start) {
      tokens.push_back(text.substr(start, pieceEnd - start));
    }
    if (found == std::string_view::npos) {
      return;
    }
    start = found + separator.size();
  }
}

} // namespace morvane
