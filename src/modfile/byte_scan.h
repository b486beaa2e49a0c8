// Scans of text eight bytes at a time, for the loops that run over every
// byte of a file, and the digits of such a word; covered by
// tests/modfile/byte_scan_test.cpp.
#ifndef MODFILE_BYTE_SCAN_H_
#define MODFILE_BYTE_SCAN_H_

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace morvane {

/// Eight bytes as one word, the first in the lowest byte, on any machine.
inline std::uint64_t loadEight(const char* bytes) {
  std::uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, bytes, sizeof word);
  } else {
    for (int i = 0; i < 8; ++i) {
      word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    }
  }
  return word;
}

/// A word whose byte i has its high bit set, and no other bit, exactly when
/// byte i of `word` equals `byte`: the equal bytes become zero after the xor,
/// and only a zero byte has neither its high bit nor a carry out of its low
/// seven bits.
inline std::uint64_t bytesEqualTo(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLowSeven = 0x7f7f7f7f7f7f7f7f;
  const std::uint64_t x =
      word ^ (0x0101010101010101 * static_cast<unsigned char>(byte));
  return ~(((x & kLowSeven) + kLowSeven) | x | kLowSeven);
}

/// The position of the first `byte` in `text` at or after `start`, or the
/// text's size when there is none.
inline std::size_t findByte(std::string_view text, std::size_t start,
                            char byte) {
  std::size_t i = start;
  for (; i < text.size() && text.size() - i >= 8; i += 8) {
    const std::uint64_t found = bytesEqualTo(loadEight(text.data() + i), byte);
    if (found != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
  }
  while (i < text.size() && text[i] != byte) {
    ++i;
  }
  return i < text.size() ? i : text.size();
}

/// The position of the `count`-th `byte` in `text` at or after `start`
/// (`count` at least 1), or the text's size when there are fewer.
inline std::size_t findNthByte(std::string_view text, std::size_t start,
                               std::size_t count, char byte) {
  std::size_t i = start;
  for (; i < text.size() && text.size() - i >= 8; i += 8) {
    std::uint64_t found = bytesEqualTo(loadEight(text.data() + i), byte);
    // One bit per found byte, in the byte's top bit: the product sums them
    // into the highest byte.
    const auto inWord =
        static_cast<std::size_t>(((found >> 7) * 0x0101010101010101) >> 56);
    if (inWord >= count) {
      for (; count > 1; --count) {
        found &= found - 1;
      }
      return i + static_cast<std::size_t>(std::countr_zero(found)) / 8;
    }
    count -= inWord;
  }
  for (; i < text.size(); ++i) {
    if (text[i] == byte && --count == 0) {
      return i;
    }
  }
  return text.size();
}

/// True when every byte of the word is a decimal digit: its high half is 3,
/// and adding 6 to it does not carry into the high half.
inline bool isEightDigits(std::uint64_t word) {
  constexpr std::uint64_t kHighHalves = 0xF0F0F0F0F0F0F0F0;
  const std::uint64_t high = word & kHighHalves;
  const std::uint64_t carried = (word + 0x0606060606060606) & kHighHalves;
  return (high | carried >> 4) == 0x3333333333333333;
}

/// The value of eight digits loaded by loadEight: pairs of digits, then
/// pairs of pairs, each combined in one multiplication.
inline std::uint64_t eightDigitsValue(std::uint64_t word) {
  constexpr std::uint64_t kLanes = 0x000000FF000000FF;
  word -= 0x3030303030303030;
  word = word * 10 + (word >> 8);
  return (((word & kLanes) * (100 + (1000000ULL << 32))) +
          (((word >> 16) & kLanes) * (1 + (10000ULL << 32)))) >>
         32;
}

/// How many of the word's bytes, from the first, are decimal digits. Below
/// the first byte that is not a digit, no borrow or carry of the sums reaches
/// a byte, so that byte is found exactly.
inline std::size_t leadingDigits(std::uint64_t word) {
  const std::uint64_t values = word - 0x3030303030303030;
  const std::uint64_t notDigits =
      ((values + 0x7676767676767676) | values) & 0x8080808080808080;
  return notDigits == 0
             ? 8
             : static_cast<std::size_t>(std::countr_zero(notDigits)) / 8;
}

/// The value of the first `count` bytes of the word, all digits (`count`
/// from 1 to 7): moved to the last places, behind zeros.
inline std::uint64_t leadingDigitsValue(std::uint64_t word, std::size_t count) {
  const std::uint64_t zeros = 0x3030303030303030;
  const int shift = static_cast<int>(8 * (8 - count));
  return eightDigitsValue(word << shift | (zeros >> (64 - shift)));
}

inline constexpr std::uint64_t kPowersOfTen[8] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};

} // namespace morvane

#endif // MODFILE_BYTE_SCAN_H_
