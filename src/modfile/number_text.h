// Numbers read from and written into module text; covered by
// tests/modfile/number_text_test.cpp.
#ifndef MODFILE_NUMBER_TEXT_H_
#define MODFILE_NUMBER_TEXT_H_

#include <cstdint>
#include <string>
#include <string_view>

namespace morvane {

/// Reads a decimal number as the C library does (leading white space, an
/// optional sign, the digits up to the first other byte), keeping the exact
/// low 64 bits of the value: longer numbers wrap modulo 2^64. A text without
/// digits gives 0.
std::int64_t parseInt64(std::string_view text);

/// The low 32 bits of parseInt64, as a signed number.
std::int32_t parseInt32(std::string_view text);

/// Appends `value` in decimal, with a leading "-" when negative.
void appendDecimal(std::string& out, std::int64_t value);

/// Appends `value` in decimal.
void appendUnsigned(std::string& out, std::uint64_t value);

/// True for a token of the form [+-]?[0-9]+.
bool isInteger(std::string_view token);

/// True for a token of the form [+-]?[0-9]+(\.[0-9]*)?.
bool isPlainNumber(std::string_view token);

/// Appends a token that a writer places unquoted in Python source: a plain
/// number as read, less the redundant leading zeros of its integer part
/// (which Python reads as octal or rejects); an empty token as 0; anything
/// else as a double-quoted literal, escaped, so no input becomes code.
void appendUnquoted(std::string& out, std::string_view token);

} // namespace morvane

#endif // MODFILE_NUMBER_TEXT_H_
