// The source-encoding line that a generated file with non-ASCII bytes needs;
// covered by tests/modfile/source_encoding_test.cpp.
#ifndef MODFILE_SOURCE_ENCODING_H_
#define MODFILE_SOURCE_ENCODING_H_

#include <cstddef>
#include <string_view>

namespace morvane {

/// What a generated file's bytes are, which decides its encoding line.
enum class SourceEncoding : unsigned char { Ascii, Utf8, Latin1 };

/// Follows the encoding of a text given in pieces that each end between
/// two characters, as the pieces of a module file do (each ends after a
/// record, whose last byte is ASCII).
class EncodingScan {
public:
  /// Takes in the next piece.
  void add(std::string_view piece);

  /// What the pieces so far are, together.
  SourceEncoding encoding() const;

private:
  bool high_ = false; // a byte of 128 or more
  bool utf8_ = true;  // every piece well-formed UTF-8
};

/// What `text` is: plain ASCII, well-formed UTF-8 with some byte of 128 or
/// more, or other bytes (read as latin-1).
SourceEncoding sourceEncodingOf(std::string_view text);

/// The line, CR LF included, that must begin a Python file of that
/// encoding: empty for plain ASCII, the utf-8 declaration, or latin-1, which
/// keeps every byte as it is.
std::string_view encodingLine(SourceEncoding encoding);

/// True when `text` is well-formed UTF-8 (no overlong forms, no surrogates,
/// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

/// The encoding line of a Python file of `text`.
inline std::string_view encodingLineFor(std::string_view text) {
  return encodingLine(sourceEncodingOf(text));
}

} // namespace morvane

#endif // MODFILE_SOURCE_ENCODING_H_
