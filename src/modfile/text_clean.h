// Line clean-up and the byte-exact cuts made on cleaned text; covered by
// tests/modfile/text_clean_test.cpp.
#ifndef MODFILE_TEXT_CLEAN_H_
#define MODFILE_TEXT_CLEAN_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

/// Cleans one line: escapes every double quote (\"), backslash (\\) and
/// control byte other than tab (\xNN, two lower-case hex digits), then trims
/// blanks (byte 32 only) at both ends. Returns a view into `line` when
/// nothing needed escaping, into `scratch` otherwise.
std::string_view cleanLine(std::string_view line, std::string& scratch);

/// Appends `text` escaped as cleanLine escapes it, without trimming, so it
/// can stand inside a double-quoted Python literal.
void appendEscaped(std::string& out, std::string_view text);

/// Appends `text` as a double-quoted Python literal, escaped as
/// appendEscaped escapes it.
void appendQuoted(std::string& out, std::string_view text);

/// Removes the first `count` bytes of the line as read from a cleaned text:
/// an escape that cleanLine wrote counts as the one byte it stands for and is
/// removed or kept whole. A shorter text becomes empty.
std::string_view dropLeadingBytes(std::string_view cleaned, std::size_t count);

/// A record's id as its module file writes it: the cleaned token less the
/// file's `prefix` where it begins with it (an escape counting as one byte),
/// else the token whole.
std::string_view withoutFilePrefix(std::string_view token,
                                   std::string_view prefix);

} // namespace morvane

#endif // MODFILE_TEXT_CLEAN_H_
