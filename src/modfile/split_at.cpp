// Splitting with a fast path for the one-byte separator that nearly every
// line uses: sixteen bytes at a time where the machine compares them in one
// step (SSE2), else eight bytes at a time in a word.
#include "modfile/split_at.h"

#include "modfile/byte_scan.h"

#include <bit>
#include <cassert>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

void splitAtByte(std::string_view text, char separator,
                 std::vector<std::string_view>& tokens) {
  // Each separator in a block of bytes ends a piece.
  const char* const data = text.data();
  std::size_t start = 0; // where the current piece begins
  std::size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time where the machine compares them in one step.
  const __m128i separators = _mm_set1_epi8(separator);
  for (; text.size() - i >= 16; i += 16) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    auto found = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, separators)));
    while (found != 0) {
      const std::size_t end =
          i + static_cast<std::size_t>(std::countr_zero(found));
      if (end > start) {
        tokens.emplace_back(data + start, end - start);
      }
      start = end + 1;
      found &= found - 1;
    }
  }
#endif
  for (; text.size() - i >= 8; i += 8) {
    std::uint64_t found = bytesEqualTo(loadEight(data + i), separator);
    while (found != 0) {
      const std::size_t end =
          i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
      if (end > start) {
        tokens.emplace_back(data + start, end - start);
      }
      start = end + 1;
      found &= found - 1;
    }
  }
  for (; i < text.size(); ++i) {
    if (data[i] == separator) {
      if (i > start) {
        tokens.emplace_back(data + start, i - start);
      }
      start = i + 1;
    }
  }
  if (text.size() > start) {
    tokens.emplace_back(data + start, text.size() - start);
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
    const std::size_t pieceEnd =
        found == std::string_view::npos ? text.size() : found;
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
