// Cuts a module text file's bytes into lines; covered by
// tests/modfile/line_reader_test.cpp.
#ifndef MODFILE_LINE_READER_H_
#define MODFILE_LINE_READER_H_

#include <cstddef>
#include <string_view>

namespace morvane {

/// Walks the lines of a text held in memory. A line ends at LF; every CR
/// right before the LF (or before the end of the text, on a last line
/// without LF) belongs to the line end and is not part of the line; a CR
/// elsewhere stays. A last line without LF still counts, and nothing after
/// the final LF is a line.
class LineReader {
public:
  explicit LineReader(std::string_view text) : text_(text) {}

  /// Walks `text`, lines of a file after its first `linesBefore`, whose
  /// numbers go on from there.
  LineReader(std::string_view text, std::size_t linesBefore)
      : text_(text), lineNumber_(linesBefore) {}

  /// Sets `line` to the next line (a view into the text); false at the end.
  bool next(std::string_view& line);

  /// The 1-based number of the line last returned by next(), 0 before it.
  std::size_t lineNumber() const { return lineNumber_; }

  /// The text after the lines returned so far.
  std::string_view rest() const { return text_.substr(position_); }

private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t lineNumber_ = 0;
};

} // namespace morvane

#endif // MODFILE_LINE_READER_H_
