// The record fields that the particle systems, skins, animations and scenes
// converters share; covered by tests/converters/field_tokens_test.cpp and
// those converters' tests.
#ifndef CONVERTERS_FIELD_TOKENS_H_
#define CONVERTERS_FIELD_TOKENS_H_

#include "modfile/list_cursor.h"
#include "modfile/module_text.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace morvane {

/// Reads the header line when the file has one, then the count line, whose
/// first token is the count; a text that ends before the count line warns
/// at the line where it should stand. Neither line is split whole.
CountLine readListStart(ListCursor& cursor, Header header, Warnings& warnings);

/// Sets `fields` to the first tokens of `line`, the ones it lacks empty, and
/// returns how many tokens the line holds, counting no further than one
/// past the fields (enough to tell a line with more).
std::size_t takeFields(std::string_view line,
                       std::span<std::string_view> fields);

/// How the build writes a numeric field: `%d` or `%f`.
enum class NumberType : unsigned char { Integer, Float };

/// Whether `token` is a number of that type as the build writes it: an
/// integer (isInteger), or a plain number (isPlainNumber) for a float.
bool holdsNumber(std::string_view token, NumberType type);

/// Reads `token` as the index of an entry of a list of `size` entries:
/// digits only, the value below `size`; false, `index` unchanged, for any
/// other token.
bool readIndex(std::string_view token, std::size_t size, std::size_t& index);

/// Whether the build's identifier conversion of `text` (lower case; blank,
/// tab, "'", "`", "(", ")" and "-" made "_"; "," and "|" dropped) gives
/// `id`.
bool isIdentifierOf(std::string_view id, std::string_view text);

} // namespace morvane

#endif // CONVERTERS_FIELD_TOKENS_H_
