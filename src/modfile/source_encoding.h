// The source-encoding line that a generated file with non-ASCII bytes needs;
// covered by tests/modfile/source_encoding_test.cpp.
#ifndef MODFILE_SOURCE_ENCODING_H_
#define MODFILE_SOURCE_ENCODING_H_

#include <cstddef>
#include <string_view>

namespace morvane {

/// Room that a file's buffer keeps in front of its text for the line.
inline constexpr std::size_t kEncodingLineRoom = 32;

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

/// The line, CR LF included, that must begin a Python file of `text`: empty
/// for plain ASCII, the utf-8 declaration for valid UTF-8, else latin-1,
/// which keeps every byte as it is.
std::string_view encodingLineFor(std::string_view text);

} // namespace morvane

#endif // MODFILE_SOURCE_ENCODING_H_
